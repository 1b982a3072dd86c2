#include "records/call_notes.h"

#include <vector>

namespace vox {

namespace {

constexpr int kNotesForm = 1;
constexpr int kNotesFormRows = 25;
constexpr int kFirstFieldRow = 4;
constexpr int kFieldCol = 3;
constexpr int kFieldWidth = 76;
constexpr int kNotesWindowCol = 2;
constexpr int kNotesWindowWidth = 78;

void DefineNoteFields(ScreenKit& kit) {
  kit.DefineForm(kNotesForm, kNotesFormRows, "E1", 0);
  for (int n = 1; n <= kNoteLineCount; ++n) {
    // Typing that fills a line goes on to the next one; the last line keeps it.
    const int code = n < kNoteLineCount ? ScreenKit::kCodeAutoAdvance + ScreenKit::kCodeAny
                                        : ScreenKit::kCodeAny;
    kit.DefineField(kNotesForm, n, code, kFirstFieldRow + n - 1, kFieldCol, kFieldWidth,
                    attr::kBlackOnGrey, attr::kBlackOnGrey, attr::kWhiteOnRed, "");
  }
}

}  // namespace

void EditNotes(ScreenKit& kit, std::string_view title, CallRecord& call, int& notesCursorLine) {
  TextScreen& screen = kit.screen();
  const TextScreen::Snapshot saved = screen.Save();
  screen.Clear(attr::kWhiteOnBlue);
  kit.DropWindow(slot::kDialog);
  kit.SetInputStyle(false, false, true);  // the cursor after the text, typing adds to it
  kit.OpenWindow(slot::kDialog, title, 1, kNotesWindowCol, kNotesWindowWidth, kScreenRows,
                 attr::kWhiteOnBlue, style::kDoubleBorder + style::kTitleInside);
  DefineNoteFields(kit);
  if (notesCursorLine == 0) {
    for (std::string& line : call.noteLines) line.clear();
    notesCursorLine = 1;
  }
  std::vector<std::string> lines(call.noteLines.begin(), call.noteLines.end());
  kit.RunForm(kNotesForm, notesCursorLine, lines);
  for (int n = 0; n < kNoteLineCount; ++n) call.noteLines[n] = lines[n];
  kit.DropWindow(slot::kDialog);
  screen.Restore(saved);
  screen.SetCursor(1, 1);
  kit.HideCursor();
}

}  // namespace vox
