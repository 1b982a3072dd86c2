// The state of a phone's call, asked once a second during the call progress
// and the call timer.
#include "dialing/phone_call.h"
#include "records/status_line.h"
#include "screen/status_text.h"

namespace vox {

namespace {

constexpr int kMessageWidth = 38;  // as the call progress messages
constexpr int64_t kGiveUpToneMs = 3000;

// "AT+CLCC" when its second has come.
void AskWhenDue(DialContext& ctx, PhoneWatch& watch) {
  const int64_t now = ctx.devices().clock.NowMs();
  if (watch.awaitingCommand || !TimeToAskPhone(watch, now)) return;
  watch.asking = true;
  watch.askedMs = now;
  watch.listedThisTime = false;
  watch.listedState = -1;
  ctx.Link().WriteModemLine("AT+CLCC");
}

std::string_view StatusWords(PhoneCallStatus status) {
  switch (status) {
    case PhoneCallStatus::Dialling: return "Dialing...";
    case PhoneCallStatus::Ringing: return "Ringing...";
    default: return "";
  }
}

// The next digit typed during the call, once the phone has answered the
// one before (or given no answer for 3 seconds) and no listing is awaited.
void SendQueuedTone(DialContext& ctx, PhoneWatch& watch) {
  const int64_t now = ctx.devices().clock.NowMs();
  if (watch.awaitingCommand && now - watch.commandSentMs >= kGiveUpToneMs)
    watch.awaitingCommand = false;
  if (watch.toneQueue.empty() || watch.awaitingCommand || watch.asking) return;
  watch.awaitingCommand = true;
  watch.commandSentMs = now;
  ctx.Link().WriteModemLine("AT+VTS=" + watch.toneQueue.substr(0, 1));
  watch.toneQueue.erase(0, 1);
}

}  // namespace

PhoneLook LookAtPhoneCall(DialContext& ctx, CallState& call) {
  PhoneWatch& watch = call.phone;
  if (const std::string_view words = StatusWords(watch.status);
      !words.empty() && words != call.progressWord) {
    call.progressWord = words;
    // With keypad tones on row 25 holds the call timer: the words go beside it.
    TextScreen& screen = ctx.kit.screen();
    if (ctx.settings.options.keypadTones) ShowBesideCallTimer(screen, words);
    else ShowStatusText(screen, {.blankedCols = kMessageWidth, .textCol = 2}, std::string(words));
    ShowStatusClock(screen, ctx.devices().clock);  // the cleared columns may reach the date
  }
  if (watch.result != CallResult::None) return {watch.result, false};
  // Gone from the list before it was answered: nobody took it.
  if (watch.status == PhoneCallStatus::Gone) return {CallResult::NoAnswer, false};
  if (watch.status == PhoneCallStatus::Active) return {CallResult::None, true};
  AskWhenDue(ctx, watch);
  return {};
}

bool PhoneCallEnded(DialContext& ctx, PhoneWatch& watch) {
  if (!ctx.link) return false;  // the phone went away: the timer goes on without it
  ctx.link->CheckLine();
  ReadPhoneAnswers(*ctx.link, watch);
  if (watch.result == CallResult::NoAnswer || watch.status == PhoneCallStatus::Gone) return true;
  SendQueuedTone(ctx, watch);
  AskWhenDue(ctx, watch);
  return false;
}

}  // namespace vox
