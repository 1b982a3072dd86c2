#include "records/log_pager.h"

#include <optional>
#include <string>
#include <system_error>

#include "platform/key_press_wait.h"
#include "platform/text_line_reader.h"

namespace vox {

namespace {

constexpr int kTabWidth = 8;
// Rows a page may fill above its prompt row without the first scrolling off
// the screen.
constexpr int kVisibleRows = kScreenRows - 1;

// Printing as on a plain console: text goes on at the cursor, wraps at the
// last column and scrolls the screen up from the bottom row.
class Console {
 public:
  Console(TextScreen& screen, uint8_t attr) : screen_(screen), attr_(attr) {
    row_ = screen.Cursor().row;
    col_ = screen.Cursor().col;
  }

  // A line of exactly 80 characters takes one row, not one and an empty one.
  void PrintLine(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
      if (col_ > kScreenCols) NewLine();
      screen_.Put(row_, col_++, static_cast<uint8_t>(text[i]), attr_);
    }
    NewLine();
  }
  void PrintText(std::string_view text) {
    screen_.PutText(row_, col_, text, attr_);
    col_ += static_cast<int>(text.size());
    ShowCursor();
  }
  void BlankRow() {
    screen_.Fill(row_, 1, kScreenCols, 1, ' ', attr_);
    col_ = 1;
    ShowCursor();
  }

 private:
  void NewLine() {
    col_ = 1;
    if (++row_ > kScreenRows) {
      ScrollUp();
      row_ = kScreenRows;
    }
    ShowCursor();
  }
  void ScrollUp() {
    for (int r = 1; r < kScreenRows; ++r)
      for (int c = 1; c <= kScreenCols; ++c) {
        Cell cell = screen_.At(r + 1, c);
        screen_.Put(r, c, cell.ch, cell.attr);
      }
    screen_.Fill(kScreenRows, 1, kScreenCols, 1, ' ', attr_);
  }
  void ShowCursor() {
    screen_.SetCursor(row_, col_ > kScreenCols ? kScreenCols : col_);
    screen_.ShowCursor(true);
  }

  TextScreen& screen_;
  uint8_t attr_;
  int row_ = 1;
  int col_ = 1;
};

// Tabs (a log edited by hand) to the next of every eighth column.
std::string ExpandTabs(const std::string& line) {
  std::string text;
  for (char c : line) {
    if (c != '\t') {
      text += c;
      continue;
    }
    do text += ' ';
    while (text.size() % kTabWidth != 0);
  }
  return text;
}

int RowsOf(const std::string& text) {
  int rows = static_cast<int>((text.size() + kScreenCols - 1) / kScreenCols);
  return rows < 1 ? 1 : rows;
}

void AskToContinue(Devices& devices, Console& console) {
  console.PrintText(kContinuePrompt);
  WaitForKeyPress(devices);
  console.BlankRow();
}

}  // namespace

PagerOutcome PageCallLog(Devices& devices, const std::filesystem::path& path, uint8_t attr) {
  std::optional<TextLineReader> reader = TextLineReader::Open(path);
  if (!reader) return PagerOutcome::ReadFailed;
  Console console(devices.screen, attr);
  int count = 0;  // rows printed since the last prompt
  std::string line;
  try {
    while (reader->ReadLine(line)) {
      std::string text = ExpandTabs(line);
      // A line that wraps counts the rows it takes; one that would push the
      // page's first rows off the top is kept for the next page. (Lines of
      // the log itself are at most 78 characters; long ones come from long
      // dialled numbers or from editing by hand.)
      if (count > 0 && count + RowsOf(text) > kVisibleRows) {
        AskToContinue(devices, console);
        count = 0;
      }
      console.PrintLine(text);
      count += RowsOf(text);
      if (count >= kPageLines) {
        AskToContinue(devices, console);
        count = 0;
      }
    }
  } catch (const std::system_error&) {
    return PagerOutcome::ReadFailed;
  }
  if (count != 0) {
    console.PrintText(kContinuePrompt);
    WaitForKeyPress(devices);
  }
  return PagerOutcome::Shown;
}

}  // namespace vox
