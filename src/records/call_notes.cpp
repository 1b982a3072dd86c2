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
  std::vector<std::string> lines(call.noteLines.begin(), call.noteLines.end());
  kit.RunForm(NotesForm(), notesCursorLine, lines);
  for (int n = 0; n < kNoteLineCount; ++n) call.noteLines[n] = lines[n];
  kit.DropWindow(WindowSlot::Dialog);
  screen.Restore(saved);
  screen.SetCursor(1, 1);
  kit.HideCursor();
}

}  // namespace vox
