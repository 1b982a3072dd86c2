#include "phonelist/entry_form.h"

#include <string>
#include <vector>

#include "core/number_text.h"
#include "screen/background_pattern.h"
#include "screen/key_wait.h"
#include "screen/layout.h"
#include "screen/status_text.h"

namespace vox {

namespace {

constexpr int kNameField = 1;
constexpr int kNoteField = 2;
constexpr int kNumberField = 3;
constexpr int kNameWidth = 36;
constexpr int kTextWidth = 60;
constexpr uint8_t kFieldColour = attr::kBlackOnGrey;
constexpr uint8_t kClickColour = attr::kWhiteOnRed;

enum class FormKind { Add, Edit };

void DrawForm(ScreenKit& kit, FormKind kind) {
  kit.DropWindow(WindowSlot::List);
  if (kind == FormKind::Add) kit.DropWindow(WindowSlot::Menu);
  PaintPattern(kit.screen(), layout::kLowerHalf);
  kit.OpenWindow(
      WindowSlot::List,
      {CentredTitle(kind == FormKind::Add ? " Add to Voxtrel's list " : " Edit an entry "),
       layout::kEntryForm, attr::kWhiteOnBlue,
       WindowStyle{.border = Border::Double, .shadow = true, .titleInside = true}});
  kit.PrintInWindow("Name:", 2, 2);
  kit.PrintInWindow("Note:", 5, 2);
  kit.PrintInWindow("Number:", 8, 2);
  kit.PrintInWindow(" F1=Save    ESC=Abort ", 11, Centred{});  // on the bottom border
}

FormField TextField(int row, int width) {
  return {.row = row,
          .col = layout::kEntryFieldCol,
          .width = width,
          .colour = kFieldColour,
          .editColour = kFieldColour,
          .clickColour = kClickColour};
}

// The name, the note and the number, fields 1 to 3.
Form EntryFields() {
  FormField number = TextField(layout::kNumberFieldRow, kTextWidth);
  number.caseRule = CaseRule::Capitals;
  number.allowed = kNumberCharacters;
  return {.exitKeys = {Key::Esc, Key::F1},
          .fields = {TextField(layout::kNameFieldRow, kNameWidth),
                     TextField(layout::kNoteFieldRow, kTextWidth), number}};
}

// The form's texts as an entry, or nothing when the form was left with Esc
// or lacks a name or a number. The form hands its values back without
// trailing blanks, so a field of blanks alone counts as empty: an entry
// without a name to find it by, or without a number to dial, is no entry.
std::optional<PhoneEntry> RunEntryForm(ScreenKit& kit, FormKind kind, PhoneEntry entry) {
  DrawForm(kit, kind);
  std::vector<std::string> values = {entry.name, entry.note.substr(0, kTextWidth), entry.number};
  // Editing starts at the start of the old text and typing changes it, where
  // adding keeps the input style last set.
  if (kind == FormKind::Edit) kit.SetInputStyle({.cursorAtStart = true, .replaceOnType = false});
  int field = kNameField;
  if (kit.RunForm(EntryFields(), field, values) == Key::Esc) return std::nullopt;
  entry.name = values[kNameField - 1];
  entry.note = values[kNoteField - 1];
  entry.note.resize(kTextWidth, ' ');
  entry.number = values[kNumberField - 1];
  if (entry.name.empty() || entry.number.empty()) return std::nullopt;
  return entry;
}

}  // namespace

bool IsListFull(const PhoneList& list) { return list.count() >= kEntryLimit; }

void ShowListFullMessage(ScreenKit& kit) {
  kit.Beep();
  ShowStatusText(kit.screen(), {.textCol = 2},
                 "There is only enough room for" + NumberText(kEntryLimit) +
                     " entries.   Press a key to continue.");
  WaitForKey(kit.devices(), {.dropTypedAhead = false});
}

EntryChange AddEntry(ScreenKit& kit, PhoneList& list) {
  if (IsListFull(list)) return EntryChange::Discarded;
  std::optional<PhoneEntry> entry = RunEntryForm(kit, FormKind::Add, PhoneEntry{});
  if (!entry) return EntryChange::Discarded;
  entry->calls = 0;
  list.entries.push_back(*entry);
  return EntryChange::Made;
}

EntryChange EditEntry(ScreenKit& kit, PhoneList& list, int index) {
  if (index < 1 || index > list.count()) return EntryChange::Discarded;
  PhoneEntry& old = list.entries[static_cast<size_t>(index - 1)];
  std::optional<PhoneEntry> entry = RunEntryForm(kit, FormKind::Edit, old);
  if (!entry) return EntryChange::Discarded;
  old = *entry;  // the call count came along unchanged
  return EntryChange::Made;
}

}  // namespace vox
