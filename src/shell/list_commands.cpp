#include "shell/list_commands.h"

#include <optional>
#include <string>

#include "core/number_text.h"
#include "phonelist/entry_form.h"
#include "phonelist/entry_removal.h"
#include "phonelist/list_creation.h"
#include "phonelist/list_files.h"
#include "phonelist/list_sort.h"
#include "phonelist/menu_area.h"
#include "screen/key_wait.h"
#include "screen/status_text.h"
#include "shell/background.h"
#include "shell/list_guard.h"
#include "shell/main_screen.h"

namespace vox {
namespace {

void SaveList(Program& program) {
  program.traps.Set(Trap::MissingFilesScreen);
  WritePhoneList(program.list, program.dir, *program.files);
}

// The entry the narrow search settled on, kept within the list.
int SearchedEntry(const Program& program) {
  const int found = program.main.highlighted;
  return found >= 1 && found <= program.list.count() ? found : 1;
}

// The pick window until F10 or a double click picks an entry (its
// position) or Esc ends the command (nothing).
std::optional<int> PickOrSearch(Program& program) {
  int current = 1;  // every pass of the window starts at the first entry
  for (;;) {
    switch (PickEntryToRemove(program.kit, program.list, current)) {
      case RemovePick::Quit: return std::nullopt;
      case RemovePick::Delete: return current;
      case RemovePick::Search:
        SearchList(program);
        current = SearchedEntry(program);
        break;
    }
  }
}

}  // namespace

void TellOfEntriesBeyondLimit(Program& program) {
  const PhoneList& list = program.list;
  if (!list.recordsPastLimitAt || program.state.limitNoticeGivenFor == list.baseName) return;
  program.state.limitNoticeGivenFor = list.baseName;
  ShowStatusText(program.kit.screen(), {.textCol = 2},
                 "Only the first" + NumberText(kEntryLimit) +
                     " entries of this list are shown.   Press a key to continue.");
  WaitForKey(program.devices, {.dropTypedAhead = false});
}

Route RunAddEntry(Program& program) {
  if (!MayChangeList(program)) return Route::QuickReturn;
  if (IsListFull(program.list)) {
    ShowListFullMessage(program.kit);
    return Route::QuickReturn;
  }
  program.traps.Set(Trap::NotEnoughMemoryScreen);  // while the form is defined
  if (AddEntry(program.kit, program.list) == EntryChange::Made) SaveList(program);
  return Route::RestartPath;
}

Route RunEditEntry(Program& program) {
  if (!MayChangeList(program)) return Route::QuickReturn;
  program.traps.Set(Trap::NotEnoughMemoryScreen);  // while the form is defined
  if (EditEntry(program.kit, program.list, program.main.highlighted) == EntryChange::Made)
    SaveList(program);
  return Route::RestartPath;
}

Route RunRemoveEntries(Program& program) {
  if (!MayChangeList(program)) return Route::QuickReturn;
  ScreenKit& kit = program.kit;
  program.state.marks.clear();
  RepaintPattern(program, layout::kLowerHalf);
  for (;;) {
    DrawRemoveWindow(kit, program.list);
    if (program.list.count() == 0) {
      // The main screen puts the sample list in place of the empty one.
      ShowLastEntryMessage(kit);
      return Route::MainScreenFull;
    }
    std::optional<int> doomed = PickOrSearch(program);
    if (!doomed) return Route::MainScreenFull;
    program.traps.Set(Trap::MissingFilesScreen);
    ShowDeleting(kit, program.list.entries[static_cast<size_t>(*doomed - 1)]);
    RemoveEntryFromFile(program.list, *doomed, program.dir, *program.files);
  }
}

namespace {

// A link or another user's file under the backup's name (in a folder others
// write to) is never written through: the list is sorted all the same, and
// row 25 says there is no backup.
void TellOfBackupRefused(Program& program) {
  program.kit.Beep();
  ShowStatusText(program.kit.screen(), {.textCol = 2},
                 "Sorted, but no backup: " + program.list.baseName +
                     ".old is a link or not a file of yours.  Press a key.");
  program.kit.HideCursor();
  WaitForKey(program.devices);
}

}  // namespace

Route RunSortList(Program& program) {
  if (!MayChangeList(program)) return Route::QuickReturn;
  ScreenKit& kit = program.kit;
  program.state.marks.clear();
  std::optional<SortOrder> order = AskSortOrder(kit);
  if (!order) return Route::QuickReturn;
  program.traps.Set(Trap::MissingFilesScreen);
  ScratchFile scratch = CreateSortScratch(program.list, program.dir, *program.files);
  program.main.highlighted = 1;  // shown after the restart
  {
    TrapScope writing(program.traps, Trap::DiskFullScreen);
    // Abandoned, the list file is untouched; the restart reads it again.
    if (WriteSortedEntries(kit, program.list, program.dir, *order, scratch) == SortRun::Abandoned)
      return Route::RestartPath;
    ShowSavingList(kit);
  }
  const SortBackup backup = ReplaceListBySorted(program.list, program.dir, scratch);
  {
    TrapScope removing(program.traps, Trap::DiskFullScreen);
    RemoveSortScratch(scratch);
  }
  if (backup == SortBackup::Refused) TellOfBackupRefused(program);
  return Route::RestartPath;
}

Route RunLoadList(Program& program) {
  ScreenKit& kit = program.kit;
  program.main.highlighted = 1;
  program.state.marks.clear();
  ClearMenuArea(kit);
  // A directory that cannot be read goes to the main screen's trap.
  const std::vector<std::string> names = ListFileNames(program.dir);
  if (names.empty()) {
    kit.Beep();
    return Route::RestartPath;
  }
  if (std::optional<std::string> picked = AskListToLoad(kit, names))
    program.state.listBaseName = BaseNameOfListFile(*picked);
  return Route::RestartPath;
}

Route RunCreateList(Program& program) {
  program.traps.Set(Trap::ListCreation);
  program.state.marks.clear();
  // The current base name changes only once the new list is settled, so
  // every way out before that keeps the list that was current.
  std::string name;
  for (;;) {
    NewList answer = AskForNewList(program.kit, program.dir, name);
    switch (answer.kind) {
      case NewList::Kind::Cancelled: return Route::RestartPath;
      case NewList::Kind::Fresh:
        program.state.listBaseName = answer.baseName;
        return Route::RestartPath;
      case NewList::Kind::ReplaceExisting:
        // A file that cannot be deleted would come back as the "new" list:
        // the user is told, and the list that was current stays current.
        if (!MayDeleteList(program, answer.baseName)) return Route::RestartPath;
        if (!DeleteListFile(answer.existing)) {
          ShowCannotDelete(program.kit, answer.existing);
          return Route::RestartPath;
        }
        // Another file of that name in other letter case would now be read
        // as the list: it is warned about in turn, so the new list starts
        // empty and no file goes unannounced.
        name = answer.baseName;
        break;
    }
  }
}

}  // namespace vox
