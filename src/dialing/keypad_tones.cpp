#include "dialing/keypad_tones.h"

#include <string>

#include "dialing/call_progress.h"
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

// The digits typed, starting as the digit pressed; false when left with Esc.
bool TypeDigits(ScreenKit& kit, std::string& digits) {
  // Not replace-on-type: the cursor stands after the digit that opened the
  // box and the first key typed adds to it, so 7 then 123 holds 7123. The
  // digit pressed on the call progress screen is one of the tones wanted.
  kit.SetInputStyle({.cursorAtStart = false, .replaceOnType = false});
  const Key exitKey = kit.InputLine(
      "", layout::kKeypadField, {.prompt = attr::kWhiteOnBlue, .field = attr::kBlackOnGrey}, digits,
      {.exitKeys = {Key::Esc}, .allowed = "0123456789", .caseRule = CaseRule::Capitals});
  // The box is not closed: the top of the call progress screen covers it.
  return exitKey != Key::Esc;
}

}  // namespace

KeypadEnd SendKeypadTones(DialContext& ctx, CallState& call, CallRecord& record, char digit) {
  if (!call.session) throw RuntimeFailure("no call is under way");
  OpenKeypadBox(ctx.kit);
  std::string digits(1, digit);
  const bool entered = TypeDigits(ctx.kit, digits);
  const CallEffects effects = call.session->KeypadDone(digits, !entered, ctx.devices().clock.Now());
  if (ApplyCallEffects(ctx, call, record, effects)) return KeypadEnd::Restart;
  if (!digits.empty()) RepaintLowerLeft(ctx.kit.screen());
  return KeypadEnd::BackToProgress;
}

}  // namespace vox
