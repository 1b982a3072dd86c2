// Dialling, tones and hanging up through a phone.
#include <algorithm>

#include "dialing/link_watch.h"
#include "dialing/phone_call.h"
#include "records/status_line.h"
#include "screen/key_wait.h"
#include "screen/status_text.h"

namespace vox {

namespace {

constexpr int kDialAnswerMs = 8000;  // a phone answers a dial at once; as AwaitOK's 1 + 7 s
constexpr int kListingAnswerMs = 3000;
constexpr int kStatusRoom = 36;  // row 25 up to the status-row date

// Sleeps and reads until done(escaped) or the time is over. Keys typed
// meanwhile are used up, as in the wait for a modem's OK (a key left waiting
// would wake every sleep at once); whether the latest look read Esc is for
// done to weigh, and what the wait gives back.
template <typename Done>
bool ReadUntil(DialContext& ctx, PhoneWatch& watch, int64_t deadline, Done done) {
  Devices& devices = ctx.devices();
  ModemLink& link = ctx.Link();
  LinkWatch linkWatch(devices.waiter, link);
  for (;;) {
    ShowStatusClock(devices.screen, devices.clock);
    const bool escaped = PollKey(ctx) == WaitEnd::Esc;
    link.CheckLine();
    ReadPhoneAnswers(link, watch);
    if (done(escaped) || devices.clock.NowMs() >= deadline) return escaped;
    devices.waiter.Wait(std::min(deadline, devices.clock.NextTickMs()));
  }
}

}  // namespace

void ReadPhoneAnswers(ModemLink& link, PhoneWatch& watch) {
  while (link.ModemWaiting() != 0) {
    const std::string chunk = link.ReadModem();
    if (chunk.empty()) break;  // a count without data must not hold the loop
    FeedPhoneWatch(watch, chunk);
  }
}

namespace {

// What Esc does while a command waits for its answer.
enum class EscInWait { Ignored, Ends };

struct AwaitedAnswer {
  CommandAnswer::Kind kind = CommandAnswer::Kind::None;
  bool escaped = false;  // Esc ended the wait (EscInWait::Ends)
};

AwaitedAnswer SendAndAwait(DialContext& ctx, PhoneWatch& watch, const std::string& line,
                           int timeoutMs, EscInWait esc) {
  Clock& clock = ctx.devices().clock;
  // The answer to an AT+CLCC or a tone still on its way must not be taken for this one's.
  if (watch.asking || watch.awaitingCommand)
    ReadUntil(ctx, watch, clock.NowMs() + kListingAnswerMs,
              [&](bool) { return !watch.asking && !watch.awaitingCommand; });
  watch.asking = false;
  watch.awaitingCommand = true;
  watch.commandSentMs = clock.NowMs();
  watch.commandAnswer = CommandAnswer::Kind::None;
  ctx.Link().WriteModemLine(line);
  const bool escaped = ReadUntil(ctx, watch, clock.NowMs() + timeoutMs, [&](bool escNow) {
    return !watch.awaitingCommand || (esc == EscInWait::Ends && escNow);
  });
  watch.awaitingCommand = false;
  return {watch.commandAnswer, escaped && esc == EscInWait::Ends};
}

}  // namespace

CommandAnswer::Kind PhoneCommand(DialContext& ctx, PhoneWatch& watch, const std::string& line,
                                 int timeoutMs) {
  return SendAndAwait(ctx, watch, line, timeoutMs, EscInWait::Ignored).kind;
}

PhoneDialResult DialByPhone(DialContext& ctx, CallState& call, const std::string& number) {
  const PhoneNumberParts parts = SplitPhoneNumber(number);
  call.phone = PhoneWatch{};
  call.phone.tones = parts.tones;
  // The ";" makes it a voice call: without it a phone starts a data call.
  const std::string command = "ATD" + parts.dialled + ";";
  // A phone slow to answer may be dialling already: Esc must not wait for it.
  // BUSY, NO ANSWER, NO CARRIER or NO DIALTONE may be the dial's answer.
  call.phone.awaitingDial = true;
  const AwaitedAnswer answer =
      SendAndAwait(ctx, call.phone, command, kDialAnswerMs, EscInWait::Ends);
  call.phone.awaitingDial = false;
  if (answer.escaped) return PhoneDialResult::Cancelled;
  if (answer.kind != CommandAnswer::Kind::Error) return PhoneDialResult::Dialled;
  ctx.refusal = "The phone answered " + call.phone.refusal + " to " + command +
                ": the number was not dialled. Check it and the dial prefix.";
  EndListedPhoneCall(ctx, call.phone);  // a phone that dials all the same is not left so
  return PhoneDialResult::Refused;
}

void SendPhoneTones(DialContext& ctx, PhoneWatch& watch, const std::string& tones) {
  TextScreen& screen = ctx.kit.screen();
  for (char c : tones) {
    if (c == '~') {
      WaitSeconds(ctx, ctx.settings.tildeSeconds);  // cut short, it only hurries the tones
    } else if (c == '|') {
      ShowStatusText(screen, {.blankedCols = kStatusRoom}, " Press a key when ready.");
      Devices& devices = ctx.devices();
      WaitForKey(devices, {.dropTypedAhead = true, .clickAnswers = false, .eachSecond = [&] {
                             ShowStatusClock(devices.screen, devices.clock);
                           }});
      ShowStatusText(screen, {.blankedCols = kStatusRoom, .textCol = 2}, "Sending tones...");
    } else if (IsPhoneDigit(c)) {
      PhoneCommand(ctx, watch, std::string("AT+VTS=") + c);
    }
  }
}

void EndListedPhoneCall(DialContext& ctx, PhoneWatch& watch) {
  if (!ctx.link) return;
  try {
    if (!watch.listingUnsupported) {
      watch.listedThisTime = false;
      watch.listedState = -1;
      const CommandAnswer::Kind answer = PhoneCommand(ctx, watch, "AT+CLCC", kListingAnswerMs);
      if (answer == CommandAnswer::Kind::Ok && !ListedOurCall(watch)) return;
    }
  } catch (const RuntimeFailure&) {
    return;  // a phone gone has no call left to end
  }
  HangUpPhone(ctx, watch);  // listed, or the phone cannot tell: ended to be sure
}

void HangUpPhone(DialContext& ctx, PhoneWatch& watch) {
  if (!ctx.link) return;  // a phone that went away has no call to end
  try {
    if (PhoneCommand(ctx, watch, "AT+CHUP") == CommandAnswer::Kind::Error)
      PhoneCommand(ctx, watch, "ATH");
  } catch (const RuntimeFailure&) {
  }
}

}  // namespace vox
