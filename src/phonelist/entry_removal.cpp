#include "phonelist/entry_removal.h"

#include <string>
#include <vector>

#include "core/failure.h"
#include "core/number_text.h"
#include "screen/key_wait.h"
#include "screen/layout.h"
#include "screen/status_text.h"

namespace vox {

namespace {

constexpr Key kSearchKey = Key::F5;
constexpr Key kDeleteKey = Key::F10;

std::vector<std::string> Names(const PhoneList& list) {
  std::vector<std::string> names;
  for (const PhoneEntry& entry : list.entries) names.push_back(entry.name);
  return names;
}

std::vector<std::string> NoteLines(const PhoneList& list) {
  std::vector<std::string> lines;
  for (const PhoneEntry& entry : list.entries) lines.push_back(NoteLine(entry));
  return lines;
}

}  // namespace

void DrawRemoveWindow(ScreenKit& kit, const PhoneList& list) {
  kit.DropWindow(WindowSlot::List);
  kit.OpenWindow(WindowSlot::List,
                 {CentredTitle("F10=delete         ESC=Quit"), layout::kListWindow,
                  attr::kWhiteOnRed, WindowStyle{.border = Border::Single, .titleInside = true}});
  kit.OpenInfoLine(layout::kInfoLine, attr::kWhiteOnBlue);
  kit.PrintInWindow(" Total entries:" + NumberText(list.count()) + " ", 11, Centred{});
  kit.screen().PutText(layout::kRemoveDivider.row, layout::kRemoveDivider.col, " F5=narrow search ",
                       attr::kWhiteOnRed);  // on the title divider
  kit.HideCursor();
}

void ShowLastEntryMessage(ScreenKit& kit) {
  kit.Beep();
  kit.PrintInWindow("You must keep at least one", 3, Centred{});
  kit.PrintInWindow("entry in the list at all times.", 5, Centred{});
  kit.PrintInWindow("Press a key to continue.", 7, Centred{});
  WaitForKey(kit.devices(), {.dropTypedAhead = false});
}

RemovePick PickEntryToRemove(ScreenKit& kit, const PhoneList& list, int& current) {
  PickOptions options;
  options.exitKeys = {Key::Esc, kDeleteKey, kSearchKey};
  options.mouse = MousePick::DoubleClick;
  options.hScroll = true;
  options.barColour = attr::kBlackOnGrey;
  kit.FlushKeys();
  kit.SetWindowColour(attr::kWhiteOnRed);
  PickPosition position;
  position.current = current;
  for (;;) {
    const Key key = kit.RunPickList(Names(list), NoteLines(list), options, position).key;
    current = position.current;
    if (key == Key::Esc) return RemovePick::Quit;
    if (key == kSearchKey) return RemovePick::Search;
    // F10 and a double click (which ends the list as Enter) delete. Shift-Tab
    // ends every pick list too, but deletes nothing: no entry is lost to a
    // key the window does not offer for it.
    if (key == kDeleteKey || key == Key::Enter) return RemovePick::Delete;
  }
}

void ShowDeleting(ScreenKit& kit, const PhoneEntry& entry) {
  ShowStatusText(kit.screen(), {}, " Deleting " + entry.name);
}

void RemoveEntryFromFile(PhoneList& list, int index, const std::filesystem::path& dir,
                         FileSystemCalls& calls) {
  if (index < 1 || index > list.count()) return;
  PhoneList shorter = list;
  shorter.entries.erase(shorter.entries.begin() + (index - 1));
  WritePhoneList(shorter, dir, calls);
  if (ReadPhoneList(list, dir) != ListRead::Read)
    throw RuntimeFailure("the list file cannot be read back");
}

}  // namespace vox
