#include "dialing/call_progress.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "calls/call_result.h"
#include "core/failure.h"
#include "dialing/call_window.h"
#include "dialing/keypad_tones.h"
#include "dialing/line_command.h"
#include "dialing/modem_control.h"
#include "lines/hayes/hayes_line.h"
#include "lines/phone/phone_line.h"
#include "lines/phone/phone_number_parts.h"
#include "phonelist/version_box.h"
#include "platform/process/waiter.h"
#include "records/call_timer.h"
#include "records/status_line.h"
#include "screen/background_pattern.h"
#include "screen/layout.h"
#include "screen/status_text.h"

namespace vox {

namespace {

constexpr int kMessageWidth = 38;  // row 25 columns the progress messages clear
constexpr int kDialingWidth = 43;  // and "Dialing..." before them

// The pause between a result (or R) and the redial. The user's redial-pause
// setting says how long that is to be, so it is honoured; the result's
// message stays for at least its 2 seconds, also when the setting is shorter.
std::chrono::seconds RedialPause(const Settings& settings) {
  constexpr int kMessageSeconds = 2;
  return std::chrono::seconds(std::max(kMessageSeconds, settings.redialSeconds));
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

std::string_view ResultText(RedialResult result) {
  switch (result) {
    case RedialResult::Busy: return ResultMessage(CallResult::Busy);
    case RedialResult::NoAnswer: return ResultMessage(CallResult::NoAnswer);
    case RedialResult::NoDialTone: return ResultMessage(CallResult::NoDialTone);
    case RedialResult::None: break;
  }
  return "";
}

// The top of the screen: the status row, the lower left repainted, and the
// keypad help window when keypad tones are on.
void DrawProgressTop(DialContext& ctx, const CallView& view) {
  TextScreen& screen = ctx.kit.screen();
  switch (view.status) {
    case CallStatus::CallTimer:
      ShowStatusText(screen, {.blankedCols = kMessageWidth}, " Call timer: OO:OO:OO  ");
      break;
    // What a line that tells the call's state said so far; Enter talks all the same.
    case CallStatus::Dialing:
      ShowStatusText(screen, {.blankedCols = kMessageWidth, .textCol = 2}, "Dialing...");
      break;
    case CallStatus::LineState:
      ShowStatusText(screen, {.blankedCols = kMessageWidth, .textCol = 2}, view.progressWord);
      break;
    default:
      ShowStatusText(screen, {.blankedCols = kMessageWidth},
                     " Lift phone and press ENTER to talk.");
      break;
  }
  RepaintLowerLeft(screen);
  if (view.keypadTones) ShowKeypadHelp(ctx.kit, view.callStarted);
}

// A word or call state on row 25 while the far end is awaited; it changes
// nothing else. Beside the call timer when keypad tones are on, else in
// place of the text.
void DrawProgressWord(DialContext& ctx, const CallView& view) {
  TextScreen& screen = ctx.kit.screen();
  if (view.keypadTones) ShowBesideCallTimer(screen, view.progressWord);
  else if (view.status == CallStatus::LineState)
    ShowStatusText(screen, {.blankedCols = kMessageWidth, .textCol = 2}, view.progressWord);
  else  // a modem's word, with the text it stands for kept in short
    ShowStatusText(screen, {.blankedCols = kMessageWidth},
                   " " + view.progressWord + ": lift phone, ENTER to talk.");
  // The cleared columns reach the bar of the longest date, and the loop may
  // sleep a second before it draws the clock again.
  ShowStatusClock(screen, ctx.devices().clock);
}

void DrawCallView(DialContext& ctx, const CallView& view, bool top) {
  if (top) return DrawProgressTop(ctx, view);
  TextScreen& screen = ctx.kit.screen();
  switch (view.status) {
    case CallStatus::ProgressWord:
    case CallStatus::LineState: return DrawProgressWord(ctx, view);
    case CallStatus::Result:
      ShowStatusText(screen, {.textCol = 2}, ResultText(view.result));
      return;
    case CallStatus::Pausing:
      RepaintLowerLeft(screen);
      ShowStatusText(screen, {.blankedCols = kMessageWidth, .textCol = 2},
                     "Pausing before redialing...");
      return;
    case CallStatus::Returning:
      RepaintLowerLeft(screen);
      ShowStatusText(screen, {.blankedCols = kMessageWidth, .textCol = 2},
                     "Returning to the menu...");
      return;
    default: return;
  }
}

void RecordStart(Clock& clock, CallState& call, CallRecord& record) {
  call.callStarted = true;
  StartCallRecord(clock, record);
}

ProgressEnd EndFor(DialContext& ctx, CallState& call, CallEnd end) {
  switch (end) {
    case CallEnd::TakeCall: return {ProgressExit::TakeCall};
    case CallEnd::EndCall: return {ProgressExit::EndCall};
    case CallEnd::Restart:
      if (call.session && call.session->View().status == CallStatus::Returning) {
        PaintPattern(ctx.kit.screen(), layout::kLowerHalf);
        DrawVersionBox(ctx.kit);
      }
      return {ProgressExit::Restart};
    case CallEnd::NextAttempt: return {ProgressExit::NextAttempt};
    case CallEnd::LeftToList: LeaveToList(ctx, call); return {ProgressExit::LeftToList};
    case CallEnd::Refused:
      call.refusal = call.session ? call.session->View().refusal : "";
      // A serial line that refused to get ready or to dial leaves its
      // window to the refusal's.
      if (!call.link || (call.session && call.session->ProgressShown())) LeaveToList(ctx, call);
      return {ProgressExit::Refused};
    case CallEnd::NotResponding:
      ShowModemNotResponding(ctx.kit, ctx.problemLines);
      throw EndOfRun{};
    case CallEnd::Lost: break;
  }
  // A line that says why it went away (a SIP phone program that ended, a
  // service's phone gone) is told in its words.
  const std::string said = call.session ? call.session->View().lostBecause : "";
  if (!said.empty()) throw LineUnavailable(said, FailureKind::Lost);
  throw RuntimeFailure("the line went away", FailureKind::Lost);
}

}  // namespace

CallKey CallKeyOf(const KeyEvent& key) {
  if (key.IsExtended(scan::FKey(5))) return CallKey::Notes;
  if (key.kind != KeyEvent::Kind::Plain) return CallKey::Other;
  if (key.code >= '0' && key.code <= '9') return CallKey::Digit;
  if (key.IsPlain(ascii::kEnter)) return CallKey::Enter;
  if (key.IsPlain(ascii::kEsc)) return CallKey::Esc;
  if (key.IsPlain('R') || key.IsPlain('r')) return CallKey::Redial;
  if (key.IsPlain('Q') || key.IsPlain('q')) return CallKey::Quit;
  return CallKey::Other;
}

void ShowBesideCallTimer(TextScreen& screen, std::string_view word) {
  constexpr int kBesideTimerCol = 25;
  screen.Fill({kStatusLine, kBesideTimerCol, kMessageWidth - kBesideTimerCol + 1, 1}, ' ',
              attr::kStatusRow);
  screen.PutText(kStatusLine, kBesideTimerCol, word, attr::kStatusRow);
}

void RepaintLowerLeft(TextScreen& screen) { PaintPattern(screen, layout::kLowerLeft); }

namespace {

// A serial line's command that takes the device's own time, waited out on
// the screen until its Acknowledged (or Cancelled).
void CarryAndWait(DialContext& ctx, CallState& call, const LineCommand& command) {
  CarryLineCommand(ctx, *call.line, command);
}

// A command of a serial line: a landline modem's hang-ups wait out its
// seconds (one gone meanwhile does not stop the way out); a phone keeps its
// call until told (its call ends with its own hang-up, "/H" or not) and
// sends tones one command each until the call is timed, when they queue on
// the line. Preparing, dialling and the user's keys are the session's to
// follow.
void CarrySerialCommand(DialContext& ctx, CallState& call, const LineCommand& command) {
  const bool phone = call.line->Traits().keepsCall;
  switch (command.kind) {
    case LineCommandKind::EndCall:
    case LineCommandKind::HangUp:
      if (phone) return CarryAndWait(ctx, call, command);
      try {
        CarryAndWait(ctx, call, command);
      } catch (const RuntimeFailure&) {
      }
      return;
    case LineCommandKind::SendTones:
      if (phone && !call.timed) return CarryAndWait(ctx, call, command);
      break;
    case LineCommandKind::HandOver:
      if (!phone) return;  // the taken call's hang-up is TakeCall's
      break;
    case LineCommandKind::MakeSureEnded: return CarryAndWait(ctx, call, command);
    default: break;
  }
  call.line->Send(command, ctx.devices().clock.Now());
}

// The serial port's line over the call's open link.
std::unique_ptr<Line> ListenOnPort(DialContext& ctx, CallState& call) {
  if (!call.link) throw RuntimeFailure("the modem link is not open");
  ModemLink& link = *call.link;
  if (ctx.serialPhone)
    return std::make_unique<PhoneLine>(link, call.phone, ctx.settings, ctx.devices().clock);
  return std::make_unique<HayesLine>(
      link, HayesLine::CallText{.response = call.modemResponse, .lastChunk = call.lastChunk},
      ctx.settings, ctx.hangUpSuppressed);
}

}  // namespace

void CarryCommand(DialContext& ctx, CallState& call, const LineCommand& command) {
  if (!call.line && call.link) OpenPortLine(ctx, call);  // a call that came in
  if (!call.line) return;                                // a line gone has nothing left to end
  if (call.link) return CarrySerialCommand(ctx, call, command);
  try {
    call.line->Send(command, ctx.devices().clock.Now());
  } catch (const RuntimeFailure&) {
    // A line gone meanwhile does not stop the way out.
    if (command.kind != LineCommandKind::EndCall && command.kind != LineCommandKind::HangUp) throw;
  }
}

void MakeSureCallEnded(DialContext& ctx, CallState& call, bool farEnd) {
  if (!call.line) return;
  // A line driven by commands knows whether it still holds a call.
  if (!call.link) return CarryCommand(ctx, call, {LineCommandKind::HangUp, ""});
  // A landline modem cannot hold one; NO CARRIER said so of a phone's call
  // gone from its list: nothing left to end.
  if (!call.line->Traits().keepsCall) return;
  if (farEnd && call.phone.status == PhoneCallStatus::Gone) return;
  CarryCommand(ctx, call, {LineCommandKind::MakeSureEnded, ""});
}

void OpenPortLine(DialContext& ctx, CallState& call) { call.line = ListenOnPort(ctx, call); }

void StartCallSession(DialContext& ctx, CallState& call) {
  CallSessionOptions options;
  options.keypadTones = ctx.settings.options.keypadTones;
  options.redialPause = RedialPause(ctx.settings);
  options.callStarted = call.callStarted;
  if (!call.line) OpenPortLine(ctx, call);
  // A line driven by commands sends the tones after the number itself.
  if (call.link) options.tonesAfterAnswer = call.phone.tones;
  call.session.emplace(call.line->Traits(), options);
}

std::optional<ProgressEnd> ApplyCallEffects(DialContext& ctx, CallState& call, CallRecord& record,
                                            const CallEffects& effects) {
  Clock& clock = ctx.devices().clock;
  for (const CallEffect& effect : effects) {
    switch (effect.kind) {
      case CallEffect::Kind::Command:
        CarryCommand(ctx, call, effect.command);
        if (call.session) call.session->CommandDone(clock.Now());
        break;
      case CallEffect::Kind::Redraw:
        if (call.session) DrawCallView(ctx, call.session->View(), effect.top);
        break;
      case CallEffect::Kind::CallStarted: RecordStart(clock, call, record); break;
      case CallEffect::Kind::OpenKeypadBox:
        // The box runs here, in the screen's own loop; Esc in it hangs up.
        if (SendKeypadTones(ctx, call, record, effect.digit) == KeypadEnd::Restart)
          return ProgressEnd{ProgressExit::Restart};
        break;
      case CallEffect::Kind::OpenNotes: break;  // only a timed call has notes
      case CallEffect::Kind::Dialing:
        // The try label's digits as they are from the dial on.
        ShowTryLabel(ctx.kit.screen(), ctx.tryCounter, false);
        ShowStatusText(ctx.kit.screen(), {.blankedCols = kDialingWidth, .textCol = 2},
                       "Dialing...");
        break;
      case CallEffect::Kind::Abandoned:
        MakeSureCallEnded(ctx, call, false);
        if (call.session) call.session->CommandDone(clock.Now());
        break;
      case CallEffect::Kind::Ended: return EndFor(ctx, call, effect.end);
    }
  }
  return std::nullopt;
}

namespace {
// The progress loop itself, from the pass it is at.
ProgressEnd RunProgressLoop(DialContext& ctx, CallState& call, CallRecord& record);
}  // namespace

ProgressEnd RunCallProgress(DialContext& ctx, CallState& call, CallRecord& record) {
  StartCallSession(ctx, call);
  if (std::optional<ProgressEnd> end =
          ApplyCallEffects(ctx, call, record, call.session->Start({}, ctx.devices().clock.Now())))
    return *end;
  return RunProgressLoop(ctx, call, record);
}

ProgressEnd RunLineCall(DialContext& ctx, CallState& call, CallRecord& record) {
  // A phone on the port sends what follows the number's first "~" or "|"
  // as tones once the far end answers.
  if (call.link && ctx.serialPhone) call.phone.tones = SplitPhoneNumber(record.number).tones;
  StartCallSession(ctx, call);
  if (std::optional<ProgressEnd> end =
          ApplyCallEffects(ctx, call, record, call.session->Begin(record.number)))
    return *end;
  return RunProgressLoop(ctx, call, record);
}

ProgressEnd ContinueCallProgress(DialContext& ctx, CallState& call, CallRecord& record) {
  // A serial line's preparation or dial cut short by a failure is not taken
  // up again: the pass goes on from the progress screen, read afresh.
  if (call.link && call.session && !call.session->ProgressShown()) call.line.reset();
  return RunProgressLoop(ctx, call, record);
}

namespace {

ProgressEnd RunProgressLoop(DialContext& ctx, CallState& call, CallRecord& record) {
  Devices& devices = ctx.devices();
  if (!call.session || call.session->Ended() || !call.line) {
    // A new pass after a failure abandoned a way out of the screen.
    StartCallSession(ctx, call);
    call.session->Resume();
  }
  CallSession& session = *call.session;
  Line& line = *call.line;
  for (;;) {
    if (call.callStarted) session.CountAsStarted(devices.clock.Now());
    const std::optional<KeyEvent> key = devices.keyboard.ReadKey();
    if (key) {
      const CallEffects effects =
          session.OnKey(CallKeyOf(*key), static_cast<char>(key->code), devices.clock.Now());
      if (std::optional<ProgressEnd> end = ApplyCallEffects(ctx, call, record, effects))
        return *end;
    }
    ShowStatusClock(devices.screen, devices.clock);
    if (call.callStarted && session.InProgress())
      UpdateCallTimer(devices.screen, devices.clock, record);
    if (std::optional<ProgressEnd> end =
            ApplyCallEffects(ctx, call, record, session.OnTick(devices.clock.Now())))
      return *end;
    const bool reading = session.ReadsLine();
    if (reading) {
      for (const LineEvent& event : line.Pump(devices.clock.Now())) {
        if (event.kind == LineEventKind::Note) ShowLineNote(devices.screen, event);
        // Only a key pressed from now on goes on from a serial line's bar.
        if (event.kind == LineEventKind::WaitsForKey && call.link) ctx.kit.FlushKeys();
        const CallEffects effects = session.OnLineEvent(event, devices.clock.Now());
        if (std::optional<ProgressEnd> end = ApplyCallEffects(ctx, call, record, effects))
          return *end;
      }
    } else if (ctx.link) {
      ctx.link->CheckLine();  // a line gone is noticed in every wait
    }
    // The line is read, and its descriptors watched, only on the progress
    // screen itself: its waits (a result's pause, the second after keypad
    // tones, a hang-up command) leave what comes for the progress screen or
    // the next dial, and data nobody reads would wake every sleep.
    SleepForCall(devices, reading ? &line : nullptr, session.NextWake());
  }
}

}  // namespace

void SleepForCall(Devices& devices, const Line* line, std::optional<MonoTime> wake) {
  MonoTime until = devices.clock.NextTick();
  if (wake) until = std::min(until, *wake);
  std::vector<std::unique_ptr<ScopedWatch>> watches;
  if (line) {
    for (int fd : line->WaitFds())
      watches.push_back(std::make_unique<ScopedWatch>(devices.waiter, fd));
    if (const std::optional<MonoTime> at = line->NextWake()) until = std::min(until, *at);
  }
  devices.waiter.Wait(MonoMs(until));
}

void LeaveToList(DialContext& ctx, CallState& call) {
  TextScreen& screen = ctx.kit.screen();
  ctx.kit.DropWindow(WindowSlot::Menu);
  PaintPattern(screen, layout::kCallWindowArea);
  PaintPattern(screen, layout::kModemErrorRow);
  ctx.link = nullptr;
  call.CloseLink();  // drops DTR
}

}  // namespace vox
