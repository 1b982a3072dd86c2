/*
 * Draws the box that tells the user which call is being made, and the label that counts its tries.
 * The window is built on a freshly painted lower half with the status row cleared, and the label
 * is written straight to its screen position, so it goes on after the window.
 */
#include "dialing/call_window.h"

#include "calls/number_composition.h"
#include "phonelist/version_box.h"
#include "records/calling_card.h"
#include "records/date_time_texts.h"
#include "screen/background_pattern.h"
#include "screen/layout.h"
#include "screen/status_text.h"

namespace vox {

namespace {

constexpr size_t kNumberShown = 70;

}  // namespace

std::string CallWindowNumber(const CallRecord& call) {
  std::string number = call.number;
  if (call.cardUsed) number = WithoutCardPart(number);  // the card number is never shown
  // Cut after the card part is gone, so the limit counts just what is shown: 75 characters become
  // the first 70 and " >>", while exactly 70 stay whole.
  if (number.size() > kNumberShown) number = number.substr(0, kNumberShown) + " >>";
  return ZerosToLetterO(number);
}

void ShowCallWindow(DialContext& ctx, const CallRecord& call) {
  ScreenKit& kit = ctx.kit;
  kit.DropWindow(WindowSlot::Menu);
  PaintPattern(kit.screen(), layout::kLowerHalf);
  DrawVersionBox(ctx.kit);
  ShowStatusText(kit.screen(), {}, "");
  kit.HideMouse();
  kit.DropWindow(WindowSlot::Menu);
  kit.OpenWindow(WindowSlot::Menu, {kNoTitle, layout::kCallWindow, attr::kWhiteOnBlue,
                                    WindowStyle{.border = Border::Double, .shadow = true}});
  kit.PrintInWindow(call.shownName, 1, Centred{});
  kit.PrintInWindow(ZerosToLetterO(call.note.empty() ? "- No Description -" : call.note), 2,
                    Centred{});
  kit.PrintInWindow(CallWindowNumber(call), 3, Centred{});
}

void ShowTryLabel(TextScreen& screen, int tryCounter, bool lettersO) {
  std::string label = " Try #" + std::to_string(tryCounter) + " ";
  if (lettersO) label = ZerosToLetterO(label);
  screen.PutText(layout::kTryLabel.row, layout::kTryLabel.col, label, attr::kStatusRow);
}

}  // namespace vox
