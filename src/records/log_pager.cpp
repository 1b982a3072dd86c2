#include "records/log_pager.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/files/text_line_reader.h"
#include "records/last_page_reader.h"
#include "records/log_page.h"
#include "screen/key_wait.h"

namespace vox {

namespace {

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
    for (char c : text) {
      if (col_ > kScreenCols) NewLine();
      screen_.Put(row_, col_++, static_cast<uint8_t>(c), attr_);
    }
    NewLine();
  }
  void PrintText(std::string_view text) {
    screen_.PutText(row_, col_, text, attr_);
    col_ += static_cast<int>(text.size());
    ShowCursor();
  }
  void BlankRow() {
    screen_.Fill({row_, 1, kScreenCols, 1}, ' ', attr_);
    col_ = 1;
    ShowCursor();
  }

 private:
  void NewLine() {
    col_ = 1;
    if (++row_ > kScreenRows) {
      screen_.ScrollUp(attr_);
      row_ = kScreenRows;
    }
    ShowCursor();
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

// Where the pager goes from a prompt, besides on.
enum class Turn { Leave, FirstPage, LastPage };

std::optional<Turn> TurnOf(const KeyEvent& key) {
  if (key.IsPlain(ascii::kEsc) || key.IsPlain('q') || key.IsPlain('Q')) return Turn::Leave;
  if (key.IsExtended(scan::kHome)) return Turn::FirstPage;
  if (key.IsExtended(scan::kEnd)) return Turn::LastPage;
  return std::nullopt;  // any other key continues
}

std::optional<Turn> Ask(Devices& devices, Console& console) {
  console.PrintText(kPagerPrompt);
  return TurnOf(WaitForKey(devices, {.clickAnswers = false}));
}

// A prompt between pages: on goes on at the prompt's row, blanked.
std::optional<Turn> AskToContinue(Devices& devices, Console& console) {
  std::optional<Turn> turn = Ask(devices, console);
  if (!turn) console.BlankRow();
  return turn;
}

// The prompt after the end of the file: on leaves, the prompt stays.
Turn AskAtEnd(Devices& devices, Console& console) {
  return Ask(devices, console).value_or(Turn::Leave);
}

// The log from its first line, page by page. nullopt when it cannot be
// opened.
std::optional<Turn> PageFromStart(Devices& devices, const std::filesystem::path& path,
                                  uint8_t attr) {
  std::optional<TextLineReader> reader = TextLineReader::Open(path);
  if (!reader) return std::nullopt;
  Console console(devices.screen, attr);
  int count = 0;  // rows printed since the last prompt
  std::string line;
  while (reader->ReadLine(line)) {
    const std::string text = ExpandTabs(line);
    const int rows = RowsOf(text);
    // A line that wraps counts the rows it takes; one that would push the
    // page's first rows off the top is kept for the next page. (Lines of
    // the log itself are at most 78 characters; long ones come from long
    // dialled numbers or from editing by hand.)
    if (count > 0 && count + rows > kVisibleRows) {
      if (std::optional<Turn> turn = AskToContinue(devices, console)) return turn;
      count = 0;
    }
    console.PrintLine(text);
    count += rows;
    if (count >= kPageLines) {
      if (std::optional<Turn> turn = AskToContinue(devices, console)) return turn;
      count = 0;
    }
  }
  return count == 0 ? Turn::Leave : AskAtEnd(devices, console);
}

// The last page from the end of the file, without reading what comes
// before it, then the prompt of the end.
std::optional<Turn> ShowLastPage(Devices& devices, const std::filesystem::path& path,
                                 uint8_t attr) {
  std::optional<std::vector<std::string>> lines = ReadLastPage(path);
  if (!lines) return std::nullopt;
  if (lines->empty()) return Turn::Leave;
  Console console(devices.screen, attr);
  for (const std::string& text : *lines) console.PrintLine(text);
  return AskAtEnd(devices, console);
}

}  // namespace

PagerOutcome PageCallLog(Devices& devices, const std::filesystem::path& path, uint8_t attr) {
  Turn turn = Turn::FirstPage;
  try {
    for (bool first = true;; first = false) {
      // The first page starts at the cursor; Home and End on a clear screen.
      if (!first) devices.screen.Clear(attr);
      std::optional<Turn> next = turn == Turn::FirstPage ? PageFromStart(devices, path, attr)
                                                         : ShowLastPage(devices, path, attr);
      if (!next) return PagerOutcome::ReadFailed;
      if (*next == Turn::Leave) return PagerOutcome::Shown;
      turn = *next;
    }
  } catch (const RuntimeFailure&) {
    return PagerOutcome::ReadFailed;
  }
}

}  // namespace vox
