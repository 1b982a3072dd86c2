#include "dialing/call_progress.h"

#include <algorithm>

#include "core/failure.h"
#include "core/leading_number.h"
#include "dialing/call_result.h"
#include "dialing/link_watch.h"
#include "dialing/modem_control.h"
#include "dialing/phone_call.h"
#include "records/call_timer.h"
#include "records/status_line.h"
#include "screen/background_pattern.h"
#include "screen/layout.h"
#include "screen/status_text.h"

namespace vox {

namespace {

constexpr int kMessageWidth = 38;  // row 25 columns the progress messages clear

// The pause between a result (or R) and the redial. The user's redial-pause
// setting says how long that is to be, so it is honoured; the result's
// message stays for at least its 2 seconds, also when the setting is shorter.
int RedialPauseSeconds(const Settings& settings) {
  constexpr int kMessageSeconds = 2;
  return std::max(kMessageSeconds, settings.redialSeconds);
}

bool KeypadTonesOn(const DialContext& ctx) { return ctx.settings.options.keypadTones; }

bool IsDigitKey(const KeyEvent& key) {
  return key.kind == KeyEvent::Kind::Plain && key.code >= '0' && key.code <= '9';
}

void ShowKeypadHelp(ScreenKit& kit, bool callStarted) {
  kit.DropWindow(WindowSlot::Menu);  // the call window stays on the screen as drawn
  kit.OpenWindow(WindowSlot::Menu, {kNoTitle, layout::kKeypadHelp, attr::kWhiteOnBlue,
                                    WindowStyle{.border = Border::Double, .shadow = true}});
  kit.SetWindowColour(callStarted ? attr::kYellowOnBlue : attr::kWhiteOnBlue);
  kit.PrintInWindow("- Lift phone and press ENTER to talk.", 1, 2);
  kit.SetWindowColour(attr::kWhiteOnBlue);
  kit.PrintInWindow(callStarted ? "- Press ESC to cancel." : "- Press R to redial, ESC to cancel.",
                    2, 2);
  kit.PrintInWindow("- You may send touch-tone sounds", 3, 2);
  kit.PrintInWindow("  by pressing the keypad keys.", 4, 2);
}

// Busy, no answer or no dial tone: the message for 2 seconds, then the next dial.
ProgressEnd HandleResult(DialContext& ctx, CallState& call, CallResult result) {
  ShowStatusText(ctx.kit.screen(), {.textCol = 2}, ResultMessage(result));
  call.modemResponse.clear();
  call.progressWord.clear();
  if (ctx.phoneMode) EndListedPhoneCall(ctx, call.phone);
  WaitSeconds(ctx, RedialPauseSeconds(ctx.settings));
  if (ctx.cancelFlag) return EndAttempt(ctx, call);
  return {ProgressExit::NextAttempt};
}

ProgressEnd RedialNow(DialContext& ctx, CallState& call) {
  TextScreen& screen = ctx.kit.screen();
  RepaintLowerLeft(screen);
  ShowStatusText(screen, {.blankedCols = kMessageWidth, .textCol = 2},
                 "Pausing before redialing...");
  call.modemResponse.clear();
  call.progressWord.clear();
  HangUpOnTheWayOut(ctx, call);  // also with hang-up suppression on
  WaitSeconds(ctx, RedialPauseSeconds(ctx.settings));
  if (ctx.cancelFlag) return EndAttempt(ctx, call);
  return {ProgressExit::NextAttempt};
}

// What a key read at the top of a pass leads to.
enum class KeyAct { None, KeypadTones, TakeCall, EndAttempt, RedialNow, Answered };

KeyAct KeyActFor(const DialContext& ctx, const CallState& call, const KeyEvent& key) {
  const bool keypad = KeypadTonesOn(ctx);
  if (keypad && IsDigitKey(key)) return KeyAct::KeypadTones;
  if (key.IsPlain(ascii::kEnter)) return KeyAct::TakeCall;
  if (key.IsPlain(ascii::kEsc)) return KeyAct::EndAttempt;
  if (keypad && !call.callStarted && (key.IsPlain('R') || key.IsPlain('r')))
    return KeyAct::RedialNow;
  return KeyAct::None;
}

// What ended the passes of the loop: a key that leads out, or a result.
struct PassesEnd {
  KeyAct act = KeyAct::None;
  char key = 0;
  CallResult result = CallResult::None;
};

// The modem's word on row 25 while it waits for the far end (RINGING, VOICE,
// RING); it changes nothing else. Beside the call timer when keypad tones
// are on, else in place of the text, which it keeps in short.
void ShowProgressWord(DialContext& ctx, std::string_view word) {
  TextScreen& screen = ctx.kit.screen();
  if (KeypadTonesOn(ctx)) {
    ShowBesideCallTimer(screen, word);
  } else {
    ShowStatusText(screen, {.blankedCols = kMessageWidth},
                   " " + std::string(word) + ": lift phone, ENTER to talk.");
  }
  // The cleared columns reach the bar of the longest date, and the loop may
  // sleep a second before it draws the clock again.
  ShowStatusClock(screen, ctx.devices().clock);
}

// The refusal of a dial command: the number is not dialled again. (After
// keypad tones have started the call it was the tones that were refused;
// the call goes on, and row 25 says so.)
std::string DialRefusalText(std::string_view response) {
  const CommandAnswer answer = FindCommandAnswer(response);
  return "The modem answered " + (answer.words.empty() ? std::string("ERROR") : answer.words) +
         " to the dial command: the number was not dialled. Check it and the dial prefix.";
}

// Every character waiting, read; all that one pass read is the last chunk
// (which every check of the modem's words empties), since a port may hand a
// numeric code and its CR to two reads. A phone's lines go to its watch
// instead: nothing checks a phone's words, so a chunk kept for them would
// grow for as long as the call is asked for its state.
void ReadResponse(ModemLink& link, CallState& call, bool phoneMode) {
  while (link.ModemWaiting() != 0) {
    std::string chunk = link.ReadModem();
    if (chunk.empty()) break;  // a count without data must not hold the loop
    AppendResponse(call.modemResponse, chunk);
    if (phoneMode) FeedPhoneWatch(call.phone, chunk);
    else call.lastChunk += chunk;
  }
}

// The landline modem's result words in what it sent, and its words while it
// waits shown on row 25.
CallResult LookAtModemWords(DialContext& ctx, CallState& call) {
  const CallResult result = FindCallResult(call.modemResponse, call.lastChunk);
  call.lastChunk.clear();
  if (result == CallResult::Refused && call.callStarted) {
    // Refused tones: the call itself goes on.
    call.modemResponse.clear();
    ShowProgressWord(ctx, "ERROR");
  } else if (result != CallResult::None) {
    return result;
  }
  if (const std::string_view word = LatestProgressWord(call.modemResponse);
      !word.empty() && word != call.progressWord) {
    call.progressWord = word;
    ShowProgressWord(ctx, word);
  }
  return CallResult::None;
}

}  // namespace

void ShowBesideCallTimer(TextScreen& screen, std::string_view word) {
  constexpr int kBesideTimerCol = 25;
  screen.Fill(kStatusLine, kBesideTimerCol, kMessageWidth - kBesideTimerCol + 1, 1, ' ',
              attr::kStatusRow);
  screen.PutText(kStatusLine, kBesideTimerCol, word, attr::kStatusRow);
}

void RepaintLowerLeft(TextScreen& screen) { PaintPattern(screen, layout::kLowerLeft); }

void HangUpOnTheWayOut(DialContext& ctx, CallState& call) {
  if (ctx.phoneMode)
    return HangUpPhone(ctx, call.phone);  // a phone's call ends with AT+CHUP, never ATH0
  try {
    SendHangUp(ctx);
  } catch (const RuntimeFailure&) {
  }
}

ProgressEnd EndAttempt(DialContext& ctx, CallState& call) {
  if (call.callStarted) {
    // A phone keeps its call until told: "/H" does not leave it up.
    if (!ctx.hangUpSuppressed || ctx.phoneMode) HangUpOnTheWayOut(ctx, call);
    return {ProgressExit::EndCall};
  }
  TextScreen& screen = ctx.kit.screen();
  RepaintLowerLeft(screen);
  ShowStatusText(screen, {.blankedCols = kMessageWidth, .textCol = 2}, "Returning to the menu...");
  HangUpOnTheWayOut(ctx, call);  // also with hang-up suppression on
  PaintPattern(screen, layout::kLowerHalf);
  if (ctx.drawVersionBox) ctx.drawVersionBox();
  return {ProgressExit::Restart};
}

void ShowCallProgressTop(DialContext& ctx, const CallState& call) {
  TextScreen& screen = ctx.kit.screen();
  const bool keypad = KeypadTonesOn(ctx);
  if (keypad) ShowStatusText(screen, {.blankedCols = kMessageWidth}, " Call timer: OO:OO:OO  ");
  else if (ctx.phoneMode)  // what the phone said of the call so far; Enter talks all the same
    ShowStatusText(screen, {.blankedCols = kMessageWidth, .textCol = 2},
                   call.progressWord.empty() ? "Dialing..." : call.progressWord);
  else
    ShowStatusText(screen, {.blankedCols = kMessageWidth}, " Lift phone and press ENTER to talk.");
  RepaintLowerLeft(screen);
  if (keypad) ShowKeypadHelp(ctx.kit, call.callStarted);
}

namespace {

// The passes, until a key or a result leads out. The link is watched only
// here, where every pass reads what woke it: the waits of the ways out (the
// hang-up command, the pause before a redial) do not read the modem, and its
// unread echo or "OK" would wake a watched wait at once, over and over.
PassesEnd RunPasses(DialContext& ctx, CallState& call, CallRecord& record) {
  Devices& devices = ctx.devices();
  LinkWatch watch(devices.waiter, ctx.Link());
  for (;;) {
    if (std::optional<KeyEvent> key = devices.keyboard.ReadKey()) {
      const KeyAct act = KeyActFor(ctx, call, *key);
      if (act != KeyAct::None) return {act, static_cast<char>(key->code)};
    }
    ShowStatusClock(devices.screen, devices.clock);
    if (call.callStarted) UpdateCallTimer(devices.screen, devices.clock, record);
    CallResult result = CallResult::None;
    if (ctx.phoneMode) {
      const PhoneLook look = LookAtPhoneCall(ctx, call);
      if (look.answered) return {KeyAct::Answered};
      result = look.result;
    } else {
      result = LookAtModemWords(ctx, call);
    }
    if (result != CallResult::None) return {KeyAct::None, 0, result};
    ctx.Link().CheckLine();
    if (ctx.Link().ModemWaiting() == 0) {
      // One sleep until a key, modem data or the next second of the clock.
      devices.waiter.Wait(devices.clock.NextTickMs());
      continue;
    }
    if (ctx.beforeModemRead) ctx.beforeModemRead();
    ReadResponse(ctx.Link(), call, ctx.phoneMode);
  }
}

}  // namespace

ProgressEnd RunCallProgress(DialContext& ctx, CallState& call, CallRecord& record) {
  const PassesEnd end = RunPasses(ctx, call, record);
  switch (end.act) {
    case KeyAct::KeypadTones: return {ProgressExit::KeypadTones, end.key};
    case KeyAct::TakeCall: return {ProgressExit::TakeCall};
    case KeyAct::EndAttempt: return EndAttempt(ctx, call);
    case KeyAct::RedialNow: return RedialNow(ctx, call);
    case KeyAct::Answered:
      // The phone says the other side answered: the call counts from now
      // (so a phone gone while the tones go out leaves it timed, tones
      // included), the tones after the number go out, and the call is
      // taken as Enter takes it.
      if (!call.callStarted) {
        call.callStarted = true;
        record.startTime = ctx.devices().clock.TimeText();
        record.startDate = ctx.devices().clock.DateText();
      }
      if (!call.phone.tonesSent) {
        call.phone.tonesSent = true;
        SendPhoneTones(ctx, call.phone, call.phone.tones);
      }
      return {ProgressExit::TakeCall};
    case KeyAct::None: break;
  }
  if (end.result == CallResult::Connection) {
    LeaveToList(ctx, call);
    return {ProgressExit::LeftToList};
  }
  if (end.result == CallResult::Refused) {
    // (A phone's refusal is the answer to its dial command, DialByPhone's.)
    call.refusal = DialRefusalText(call.modemResponse);
    LeaveToList(ctx, call);
    return {ProgressExit::Refused};
  }
  return HandleResult(ctx, call, end.result);
}

void LeaveToList(DialContext& ctx, CallState& call) {
  TextScreen& screen = ctx.kit.screen();
  ctx.kit.DropWindow(WindowSlot::Menu);
  PaintPattern(screen, layout::kCallWindowArea);
  PaintPattern(screen, layout::kModemErrorRow);
  ctx.link = nullptr;
  call.link.reset();  // drops DTR
}

}  // namespace vox
