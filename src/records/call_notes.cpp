#include "records/call_notes.h"

#include <vector>

#include "screen/layout.h"

namespace vox {

namespace {

Form NotesForm() {
  Form form{.exitKeys = {Key::Esc, Key::F1}};
  for (int n = 1; n <= kNoteLineCount; ++n) {
    FormField line{.row = layout::kFirstNoteLine.row + n - 1,
                   .col = layout::kFirstNoteLine.col,
                   .width = layout::kFirstNoteLine.width,
                   .colour = attr::kBlackOnGrey,
                   .editColour = attr::kBlackOnGrey,
                   .clickColour = attr::kWhiteOnRed};
    // Typing that fills a line goes on to the next one; the last line keeps it.
    if (n < kNoteLineCount) line.kind = FieldKind::AdvanceWhenFull;
    form.fields.push_back(line);
  }
  return form;
}

struct KeepTypedLines {
  std::vector<std::string>& lines;
  CallRecord& call;
  ~KeepTypedLines() {
    for (size_t n = 0; n < call.noteLines.size() && n < lines.size(); ++n) {
      std::string& line = call.noteLines[n] = lines[n];
      line.erase(line.find_last_not_of(' ') + 1);  // as the form gives them back
    }
  }
};

}  // namespace

void EditNotes(ScreenKit& kit, std::string_view title, CallRecord& call, int& notesCursorLine) {
  TextScreen& screen = kit.screen();
  const TextScreen::Snapshot saved = screen.Save();
  screen.Clear(attr::kWhiteOnBlue);
  kit.DropWindow(WindowSlot::Dialog);
  kit.SetInputStyle({.cursorAtStart = false, .replaceOnType = false});  // typing adds to it
  kit.OpenWindow(WindowSlot::Dialog, {CentredTitle(title), layout::kNotesWindow, attr::kWhiteOnBlue,
                                      WindowStyle{.border = Border::Double, .titleInside = true}});
  if (notesCursorLine == 0) {
    for (std::string& line : call.noteLines) line.clear();
    notesCursorLine = 1;
  }
  {
    // The lines as typed so far go back to the call however the form ends:
    // a stop signal that ends the program while the window is open still
    // logs them.
    std::vector<std::string> lines(call.noteLines.begin(), call.noteLines.end());
    KeepTypedLines keep{lines, call};
    kit.RunForm(NotesForm(), notesCursorLine, lines);
  }
  kit.DropWindow(WindowSlot::Dialog);
  screen.Restore(saved);
  screen.SetCursor(1, 1);
  kit.HideCursor();
}

}  // namespace vox
