#include "dialing/keypad_tones.h"

#include <string>

#include "dialing/call_progress.h"
#include "dialing/modem_control.h"

namespace vox {

namespace {

constexpr int kBoxRow = 18;
constexpr int kBoxCol = 5;
constexpr int kBoxWidth = 38;
constexpr int kBoxHeight = 4;
constexpr int kFieldRow = 20;
constexpr int kFieldCol = 7;
constexpr int kFieldWidth = 34;

void OpenKeypadBox(ScreenKit& kit) {
  RepaintLowerLeft(kit.screen());
  kit.DropWindow(slot::kMenu);
  kit.OpenWindow(slot::kMenu, "", kBoxRow, kBoxCol, kBoxWidth, kBoxHeight, attr::kWhiteOnBlue,
                 style::kDoubleBorder + style::kShadow);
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
  kit.SetInputStyle(false, false, true);
  kit.SetInputKeys("E", "0123456789");
  const int exitKey = kit.InputLine("", "U", kFieldRow, kFieldCol, kFieldWidth,
                                    attr::kWhiteOnBlue, attr::kBlackOnGrey, digits);
  // The box is not closed: the top of the call progress screen covers it.
  return exitKey != keycode::kEsc;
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
    HangUpOnTheWayOut(ctx);  // also with hang-up suppression on
    return KeypadEnd::Restart;
  }
  WriteTones(ctx.Link(), digits);
  RepaintLowerLeft(ctx.kit.screen());
  WaitSeconds(ctx, 1);
  if (!ctx.cancelFlag) return KeypadEnd::BackToProgress;
  // The call has started by now: Esc ends it with its notes and log.
  return EndAttempt(ctx, call).exit == ProgressExit::EndCall ? KeypadEnd::EndCall
                                                             : KeypadEnd::Restart;
}

}  // namespace vox
