#include "records/status_line.h"

#include <string>

#include "platform/text/glyphs.h"
#include "records/date_time_texts.h"
#include "screen/colours.h"
#include "screen/window_style.h"

namespace vox {

namespace {

constexpr int kDateEndCol = 58;
// The bar of the longest date (18 characters) stands here.
constexpr int kDateFieldCol = 38;
constexpr int kClockBarCol = 61;

}  // namespace

void ShowStatusDate(TextScreen& screen, Clock& clock) {
  std::string date = ZerosToLetterO(FormatLongDate(DateText(clock)));
  int barCol = kDateEndCol - 2 - static_cast<int>(date.size());
  // When the day drops to one digit the date moves right; the column it
  // leaves is blanked so no stale bar stays behind.
  if (barCol > kDateFieldCol) {
    screen.Fill({kStatusLine, kDateFieldCol, barCol - kDateFieldCol, 1}, ' ', attr::kStatusRow);
  }
  screen.PutText(kStatusLine, barCol, std::string(1, glyph::kVertical) + "  " + date,
                 attr::kStatusRow);
  screen.ShowCursor(false);
}

void ShowStatusClock(TextScreen& screen, Clock& clock) {
  ShowStatusDate(screen, clock);
  std::string text =
      std::string(1, glyph::kVertical) + " Time: " + ZerosToLetterO(FormatClock(TimeText(clock)));
  screen.PutText(kStatusLine, kClockBarCol, text, attr::kStatusRow);
  screen.ShowCursor(false);
}

}  // namespace vox
