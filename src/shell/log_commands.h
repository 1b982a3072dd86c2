#pragma once
// The call log's two commands: logging a finished call (then the next marked
// entry or the restart path) and showing the log.

#include "shell/program.h"
#include "shell/route.h"

namespace vox {

// Appends Program::callRecord to the current list's log, raises the called
// entry's count, saves the list, clears the served mark, then dials the next
// marked entry or takes the restart path.
Route LogCall(Program& program);
// The same after the log was found missing (also where a failure while
// looking for the log resumes): the log is created with its header, only
// when nothing of that name exists, then the call is logged.
Route CreateLogAndLogCall(Program& program);

// The current call logged on the way out of a run a stop signal ended: as
// LogCall (the record appended, the entry's count raised and the list
// saved), but nothing waits for a key and nothing is dialled next. A
// record the log does not take is kept in the log's recovery file.
void LogCallOnStop(Program& program);

// Options menu item 3: the log through the built-in pager or the viewer
// program of the settings, then the restart path. A missing log shows
// nothing.
Route ViewCallLog(Program& program);

}  // namespace vox
