#include "dialing/keypad_tones.h"

#include <string>

#include "dialing/call_progress.h"
#include "dialing/modem_control.h"
#include "dialing/phone_call.h"
#include "screen/layout.h"

namespace vox {

namespace {

void OpenKeypadBox(ScreenKit& kit) {
  RepaintLowerLeft(kit.screen());
  kit.DropWindow(WindowSlot::Menu);
  kit.OpenWindow(WindowSlot::Menu, {kNoTitle, layout::kKeypadBox, attr::kWhiteOnBlue,
                                    WindowStyle{.border = Border::Double, .shadow = true}});
  kit.PrintInWindow(" Press keypad keys. Then hit ENTER.", 1, 1);
}

// The call counts as started from the moment the box opens, also when
// nothing is sent in the end; the timer and the log take their start from it.
void MarkCallStarted(Clock& clock, CallState& call, CallRecord& record) {
  if (call.callStarted) return;
  call.callStarted = true;
  record.startTime = clock.TimeText();
  record.startDate = clock.DateText();
}

// The digits typed, starting as the digit pressed; false when left with Esc.
bool TypeDigits(ScreenKit& kit, std::string& digits) {
  // Not replace-on-type: the cursor stands after the digit that opened the
  // box and the first key typed adds to it, so 7 then 123 holds 7123. The
  // digit pressed on the call progress screen is one of the tones wanted.
  kit.SetInputStyle({.cursorAtStart = false, .replaceOnType = false});
  const Key exitKey = kit.InputLine(
      "", layout::kKeypadField, attr::kWhiteOnBlue, attr::kBlackOnGrey, digits,
      {.exitKeys = {Key::Esc}, .allowed = "0123456789", .caseRule = CaseRule::Capitals});
  // The box is not closed: the top of the call progress screen covers it.
  return exitKey != Key::Esc;
}

// The modem stayed in command mode after the dial command ended with ";":
// this dial command only sends the digits as tones and leaves it there.
void WriteTones(ModemLink& link, const std::string& digits) {
  link.WriteModem("ATDT" + digits);
  link.WriteModemLine(";");
}

}  // namespace

KeypadEnd SendKeypadTones(DialContext& ctx, CallState& call, CallRecord& record, char digit) {
  OpenKeypadBox(ctx.kit);
  MarkCallStarted(ctx.devices().clock, call, record);
  std::string digits(1, digit);
  const bool entered = TypeDigits(ctx.kit, digits);
  if (digits.empty()) return KeypadEnd::BackToProgress;
  if (!entered) {
    HangUpOnTheWayOut(ctx, call);  // also with hang-up suppression on
    return KeypadEnd::Restart;
  }
  // A phone sends tones one AT+VTS each: a dial command would start a call.
  if (ctx.phoneMode) SendPhoneTones(ctx, call.phone, digits);
  else WriteTones(ctx.Link(), digits);
  RepaintLowerLeft(ctx.kit.screen());
  WaitSeconds(ctx, 1);
  if (!ctx.cancelFlag) return KeypadEnd::BackToProgress;
  // The call has started by now: Esc ends it with its notes and log.
  return EndAttempt(ctx, call).exit == ProgressExit::EndCall ? KeypadEnd::EndCall
                                                             : KeypadEnd::Restart;
}

}  // namespace vox
