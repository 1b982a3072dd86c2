#pragma once
// The commands that change the list or which list is current: each sets the
// traps its steps need and hands back the next route.

#include "shell/program.h"
#include "shell/route.h"

namespace vox {

// A full list: the message, then the quick return. Otherwise the form; a
// new entry is saved and the restart path follows.
Route RunAddEntry(Program& program);
// The form over the entry that was highlighted; a change is saved and the
// restart path follows.
Route RunEditEntry(Program& program);
// The red pick window, deleting one entry per F10 until Esc; then the main
// screen's full entry.
Route RunRemoveEntries(Program& program);
// The sort menu; Esc leads to the quick return, a finished or abandoned
// sort to the restart path.
Route RunSortList(Program& program);
// Picks a list file of the directory as the current list; the restart path
// follows.
Route RunLoadList(Program& program);
// Names a new list; the restart path follows.
Route RunCreateList(Program& program);

// Once per list (by base name) per run, when the list just read has records
// beyond the entry limit: row 25 says that only the first 300 are shown,
// until a key is pressed.
void TellOfEntriesBeyondLimit(Program& program);

}  // namespace vox
