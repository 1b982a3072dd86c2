#include "dialing/call_window.h"

#include <limits>

#include "dialing/dial_string.h"
#include "platform/leading_number.h"
#include "records/date_time_texts.h"
#include "screen/background_pattern.h"
#include "screen/status_text.h"

namespace vox {

namespace {

constexpr int kCallWindowRow = 9;
constexpr int kCallWindowWidth = 77;
constexpr int kCallWindowHeight = 6;
constexpr size_t kNumberShown = 70;
constexpr int kTryLabelRow = 13;
constexpr int kTryLabelCol = 36;

std::string TryCounterText(double tryCounter) {
  // The project's rounding rather than std::llround, which would make the
  // program load libm for this one call.
  return std::to_string(RoundWithin(tryCounter, std::numeric_limits<long long>::min(),
                                    std::numeric_limits<long long>::max()));
}

}  // namespace

std::string CallWindowNumber(const CallRecord& call) {
  std::string number = call.number;
  if (call.cardUsed) {
    // The calling-card number is never shown: it stands after the last bar.
    size_t bar = number.rfind(kCardBar);
    if (bar != std::string::npos) number.erase(bar);
  }
  if (number.size() > kNumberShown) number = number.substr(0, kNumberShown) + " >>";
  return ZerosToLetterO(number);
}

void ShowCallWindow(DialContext& ctx, const CallRecord& call) {
  ScreenKit& kit = ctx.kit;
  kit.DropWindow(slot::kMenu);
  PaintPattern(kit.screen(), kCallWindowRow, 1, kScreenCols, kScreenRows - kCallWindowRow + 1);
  if (ctx.drawVersionBox) ctx.drawVersionBox();
  ShowStatusText(kit.screen(), kScreenCols, 1, "");
  kit.HideMouse();
  kit.DropWindow(slot::kMenu);
  kit.OpenWindow(slot::kMenu, "", kCallWindowRow, kCentre, kCallWindowWidth, kCallWindowHeight,
                 attr::kWhiteOnBlue, style::kDoubleBorder + style::kShadow);
  kit.PrintInWindow(call.shownName, 1, kCentre);
  kit.PrintInWindow(ZerosToLetterO(call.note.empty() ? "- No Description -" : call.note), 2,
                    kCentre);
  kit.PrintInWindow(CallWindowNumber(call), 3, kCentre);
}

void ShowTryLabel(TextScreen& screen, double tryCounter, bool lettersO) {
  std::string label = " Try #" + TryCounterText(tryCounter) + " ";
  if (lettersO) label = ZerosToLetterO(label);
  screen.PutText(kTryLabelRow, kTryLabelCol, label, attr::kStatusRow);
}

}  // namespace vox
