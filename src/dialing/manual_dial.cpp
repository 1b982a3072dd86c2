#include "dialing/manual_dial.h"

#include <optional>
#include <string_view>

#include "dialing/list_call.h"
#include "phonelist/version_box.h"
#include "platform/text/glyphs.h"
#include "screen/background_pattern.h"
#include "screen/layout.h"

namespace vox {

namespace {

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
  kit.DropWindow(WindowSlot::Menu);
  kit.PlaceMouse(layout::kManualDialMouse);
  PaintPattern(kit.screen(), layout::kLowerHalf);
  DrawVersionBox(ctx.kit);
  kit.OpenWindow(WindowSlot::Menu,
                 {CentredTitle(glyph::InDoubleLine(" Manual Dialing ")), layout::kManualDialWindow,
                  attr::kBlackOnGrey, WindowStyle{.border = Border::Double, .shadow = true}});
  kit.PrintInWindow(Prompt(ctx.settings.tildeSeconds), 1, Centred{});
}

// The field, starting as text; nullopt when it was left with Esc or empty.
std::optional<std::string> TypeNumber(ScreenKit& kit, std::string& text) {
  // The field's own style, whatever the command before it left: the cursor
  // at the start of the number offered, the first key typed replacing it
  // (Enter dials it again, the cursor keys edit it).
  kit.SetInputStyle({.cursorAtStart = true, .replaceOnType = true});
  const Key exitKey = kit.InputLine(
      "", layout::kManualNumberField, {.prompt = attr::kBlackOnGrey, .field = attr::kBlackOnGrey},
      text, {.allowed = std::string(kTypable), .caseRule = CaseRule::Capitals});
  kit.CloseInputLine();
  if (text.empty() || exitKey == Key::Esc) return std::nullopt;
  return text;
}

void CloseManualWindow(ScreenKit& kit) {
  kit.DropWindow(WindowSlot::Menu);
  PaintPattern(kit.screen(), layout::kCallWindowArea);  // the window and its shadow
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
