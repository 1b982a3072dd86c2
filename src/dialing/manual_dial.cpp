#include "dialing/manual_dial.h"

#include <optional>
#include <string_view>

#include "dialing/list_call.h"
#include "screen/background_pattern.h"

namespace vox {

namespace {

constexpr int kLowerHalfRow = 9;    // rows 9 to 25 repainted before the window
constexpr int kWindowRows = 7;      // rows 9 to 15: the window and its shadow
constexpr int kWindowRow = 10;
constexpr int kWindowCol = 2;
constexpr int kWindowWidth = 77;
constexpr int kWindowHeight = 4;
constexpr int kFieldRow = 12;
constexpr int kFieldCol = 11;
constexpr int kFieldWidth = 60;
constexpr std::string_view kTitle = "@\xB5 Manual Dialing \xC6";  // ╡ Manual Dialing ╞
// Lower-case letters are made capitals before this check, so a to j type
// the macro letters A to J.
constexpr std::string_view kTypable = "~#*()-0123456789ABCDEFGHIJT";
constexpr std::string_view kDiallable = " ~0123456789-()";

std::string Prompt(int tildeSeconds) {
  return "Type a phone number.  Use ~ to pause " + std::to_string(tildeSeconds) +
         " sec.  Press ENTER to dial.";
}

void OpenManualWindow(DialContext& ctx) {
  ScreenKit& kit = ctx.kit;
  kit.DropWindow(slot::kMenu);
  kit.PlaceMouse(11, 2);
  PaintPattern(kit.screen(), kLowerHalfRow, 1, kScreenCols, kScreenRows - kLowerHalfRow + 1);
  if (ctx.drawVersionBox) ctx.drawVersionBox();
  kit.OpenWindow(slot::kMenu, kTitle, kWindowRow, kWindowCol, kWindowWidth, kWindowHeight,
                 attr::kBlackOnGrey, style::kDoubleBorder + style::kShadow);
  kit.PrintInWindow(Prompt(ctx.settings.tildeSeconds), 1, kCentre);
}

// The field, starting as text; nullopt when it was left with Esc or empty.
std::optional<std::string> TypeNumber(ScreenKit& kit, std::string& text) {
  // The field's own style, whatever the command before it left: the cursor
  // at the start of the number offered, the first key typed replacing it
  // (Enter dials it again, the cursor keys edit it).
  kit.SetInputStyle(true, true, true);
  kit.SetInputKeys("", kTypable);
  const int exitKey = kit.InputLine("", "U", kFieldRow, kFieldCol, kFieldWidth,
                                    attr::kBlackOnGrey, attr::kBlackOnGrey, text);
  kit.CloseInputLine();
  if (text.empty() || exitKey == keycode::kEsc) return std::nullopt;
  return text;
}

void CloseManualWindow(ScreenKit& kit) {
  kit.DropWindow(slot::kMenu);
  PaintPattern(kit.screen(), kLowerHalfRow, 1, kScreenCols, kWindowRows);
}

}  // namespace

bool ManualNumberDiallable(const std::string& composed) {
  return composed.find_first_not_of(kDiallable) == std::string::npos;
}

CallRecord ManualCallRecord(const ComposedNumber& composed) {
  CallRecord call;
  call.label = composed.text;
  call.shownName = "Dialing";
  call.number = composed.text;
  call.cardUsed = composed.cardUsed;
  return call;
}

ManualDial DialManually(DialContext& ctx, std::string& lastTyped) {
  for (;;) {
    OpenManualWindow(ctx);
    std::optional<std::string> typed = TypeNumber(ctx.kit, lastTyped);
    if (!typed) {
      CloseManualWindow(ctx.kit);
      return {};
    }
    const ComposedNumber composed = ComposeNumber(*typed, ctx.settings);
    if (composed.macrosCutOff) {
      // As for a list entry: not the number the user meant. The message
      // waits for a key, then the window comes again to change the number.
      TellMacrosCutOff(ctx.kit);
      continue;
    }
    if (ManualNumberDiallable(composed.text)) return {true, ManualCallRecord(composed)};
    ctx.kit.Beep();
  }
}

}  // namespace vox
