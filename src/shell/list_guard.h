#pragma once
// Keeping two programs from saving over each other's changes to one list:
// the list's lock, and what the user is told when another program has it or
// has changed the file.

#include "shell/program.h"
#include "shell/route.h"

namespace vox {

// Holds the current list's lock (taken again if it is not held, or held for
// another list); called before the list is read.
void HoldCurrentList(Program& program);

// Whether another program holds the current list's lock.
bool ListInUseElsewhere(const Program& program);

// Once per list while it stays in use elsewhere: row 25 says so, with the
// other program's process number, until a key.
void TellOfListInUse(Program& program);

// Whether a command may change the list. The lock is asked for again first;
// while another program still holds it, row 25 says so, with a beep, until
// a key, and the answer is no.
bool MayChangeList(Program& program);

// Whether the list baseName may be deleted: not while another program holds
// its lock (row 25 says so, with a beep, until a key).
bool MayDeleteList(Program& program, const std::string& baseName);

// After a save found the file changed by another program: row 25 says that
// nothing was saved and where the text was kept, until a key; then the
// restart path, which reads the other program's list.
Route TellOfListChangedElsewhere(Program& program);

}  // namespace vox
