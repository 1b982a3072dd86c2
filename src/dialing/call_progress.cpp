#include "dialing/call_progress.h"

#include <algorithm>

#include "core/failure.h"
#include "dialing/call_result.h"
#include "dialing/link_watch.h"
#include "dialing/modem_control.h"
#include "platform/leading_number.h"
#include "records/call_timer.h"
#include "records/status_line.h"
#include "screen/background_pattern.h"
#include "screen/status_text.h"

namespace vox {

namespace {

constexpr int kMessageWidth = 38;  // row 25 columns the progress messages clear
constexpr int kLowerLeftRow = 17;  // rows 17 to 24, columns 1 to 47
constexpr int kLowerLeftWidth = 47;
constexpr int kLowerLeftHeight = 8;
constexpr int kCallWindowRow = 9;
constexpr int kCallWindowRows = 7;  // rows 9 to 15: the call window and its shadow

// The pause between a result (or R) and the redial. The user's redial-pause
// setting says how long that is to be, so it is honoured; the result's
// message stays for at least its 2 seconds, also when the setting is shorter.
int RedialPauseSeconds(const Settings& settings) {
  constexpr int kMessageSeconds = 2;
  constexpr double kLongestPause = 3600;  // a hand-edited setting cannot hold the line for ever
  const double setting = std::clamp(NumberValue(settings.redialPause), 0.0, kLongestPause);
  // Rounded without std::lround, which would make the program load libm.
  return std::max(kMessageSeconds, static_cast<int>(RoundWithin(setting, 0, static_cast<long long>(kLongestPause))));
}

bool KeypadTonesOn(const DialContext& ctx) { return ctx.settings.options.keypadTones != 0; }

bool IsDigitKey(const KeyEvent& key) {
  return key.kind == KeyEvent::Kind::Plain && key.code >= '0' && key.code <= '9';
}

void ShowKeypadHelp(ScreenKit& kit, bool callStarted) {
  kit.DropWindow(slot::kMenu);  // the call window stays on the screen as drawn
  kit.OpenWindow(slot::kMenu, "", kLowerLeftRow, 2, 42, 6, attr::kWhiteOnBlue,
                 style::kDoubleBorder + style::kShadow);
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
  ShowStatusText(ctx.kit.screen(), kScreenCols, 2, ResultMessage(result));
  call.modemResponse.clear();
  WaitSeconds(ctx, RedialPauseSeconds(ctx.settings));
  if (ctx.cancelFlag) return EndAttempt(ctx, call);
  return {ProgressExit::NextAttempt};
}

ProgressEnd RedialNow(DialContext& ctx, CallState& call) {
  TextScreen& screen = ctx.kit.screen();
  RepaintLowerLeft(screen);
  ShowStatusText(screen, kMessageWidth, 2, "Pausing before redialing...");
  call.modemResponse.clear();
  HangUpOnTheWayOut(ctx);  // also with hang-up suppression on
  WaitSeconds(ctx, RedialPauseSeconds(ctx.settings));
  if (ctx.cancelFlag) return EndAttempt(ctx, call);
  return {ProgressExit::NextAttempt};
}

// What a key read at the top of a pass leads to.
enum class KeyAct { None, KeypadTones, TakeCall, EndAttempt, RedialNow };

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

// Every character waiting, read; the latest read is the last chunk.
void ReadResponse(ModemLink& link, CallState& call) {
  while (link.ModemWaiting() != 0) {
    std::string chunk = link.ReadModem();
    if (chunk.empty()) break;  // a count without data must not hold the loop
    call.lastChunk = chunk;
    AppendResponse(call.modemResponse, chunk);
  }
}

}  // namespace

void RepaintLowerLeft(TextScreen& screen) {
  PaintPattern(screen, kLowerLeftRow, 1, kLowerLeftWidth, kLowerLeftHeight);
}

void HangUpOnTheWayOut(DialContext& ctx) {
  try {
    SendHangUp(ctx);
  } catch (const RuntimeFailure&) {
  }
}

ProgressEnd EndAttempt(DialContext& ctx, CallState& call) {
  if (call.callStarted) {
    if (!ctx.hangUpSuppressed) HangUpOnTheWayOut(ctx);
    return {ProgressExit::EndCall};
  }
  TextScreen& screen = ctx.kit.screen();
  RepaintLowerLeft(screen);
  ShowStatusText(screen, kMessageWidth, 2, "Returning to the menu...");
  HangUpOnTheWayOut(ctx);  // also with hang-up suppression on
  PaintPattern(screen, kCallWindowRow, 1, kScreenCols, kScreenRows - kCallWindowRow + 1);
  if (ctx.drawVersionBox) ctx.drawVersionBox();
  return {ProgressExit::Restart};
}

void ShowCallProgressTop(DialContext& ctx, const CallState& call) {
  TextScreen& screen = ctx.kit.screen();
  const bool keypad = KeypadTonesOn(ctx);
  ShowStatusText(screen, kMessageWidth, 1,
                 keypad ? " Call timer: OO:OO:OO  " : " Lift phone and press ENTER to talk.");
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
    const CallResult result = FindCallResult(call.modemResponse, call.lastChunk);
    call.lastChunk.clear();
    if (result != CallResult::None) return {KeyAct::None, 0, result};
    if (ctx.Link().ModemWaiting() == 0) {
      // One sleep until a key, modem data or the next second of the clock.
      devices.waiter.Wait(devices.clock.NextTickMs());
      continue;
    }
    if (ctx.beforeModemRead) ctx.beforeModemRead();
    ReadResponse(ctx.Link(), call);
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
    case KeyAct::None: break;
  }
  if (end.result == CallResult::Connection) {
    LeaveToList(ctx, call);
    return {ProgressExit::LeftToList};
  }
  return HandleResult(ctx, call, end.result);
}

void LeaveToList(DialContext& ctx, CallState& call) {
  TextScreen& screen = ctx.kit.screen();
  ctx.kit.DropWindow(slot::kMenu);
  PaintPattern(screen, kCallWindowRow, 1, kScreenCols, kCallWindowRows);
  PaintPattern(screen, kScreenRows - 1, 1, kScreenCols, 1);
  ctx.link = nullptr;
  call.link.reset();  // drops DTR
}

}  // namespace vox
