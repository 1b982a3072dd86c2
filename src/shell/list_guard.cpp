/*
 * Takes the current list's lock into Program::listLock and decides from its state whether the list
 * may be changed or deleted. HoldCurrentList fills that lock; until it has run, ListInUseElsewhere
 * finds no lock and answers no. A lock that another program holds and one that is blocked both
 * count as a refusal. Refusals and notices go to the status row and wait there for a key, so these
 * calls can stop the program until the user answers.
 */
#include "shell/list_guard.h"

#include <string>

#include "screen/key_wait.h"
#include "screen/status_text.h"

namespace vox {

namespace {

using State = LockHolderFile::State;

void ShowUntilKey(Program& program, const std::string& text) {
  ShowStatusText(program.kit.screen(), {.textCol = 2}, text);
  program.kit.HideCursor();
  WaitForKey(program.devices);
}

// The list is guarded by another Voxtrel, or its lock cannot be had:
// something else (a link, a directory, another user's file) stands under the
// lock file's name, and a second writer could not be kept out.
bool Unguarded(State state) { return state == State::HeldByOther || state == State::Blocked; }

std::string InUseText(const Program& program) {
  if (program.listLock && program.listLock->state() == State::Blocked) {
    return "Not a lock file of yours: " + program.listLock->path().filename().string() +
           ": read only.  Press a key.";
  }
  const long pid = program.listLock ? program.listLock->holderPid() : 0;
  // A holder number of 4321 gives " (PID 4321)"; zero or less adds nothing, so the sentence still
  // reads whole.
  const std::string who = pid > 0 ? " (PID " + std::to_string(pid) + ")" : "";
  return "This list is in use by another Voxtrel" + who + ": read only.  Press a key.";
}

}  // namespace

void HoldCurrentList(Program& program) {
  const std::filesystem::path wanted = ListLockPath(program.state.listBaseName, program.dir);
  std::optional<LockHolderFile>& lock = program.listLock;
  // Only a lock that is held is kept. One that was refused is asked for again at each call, even
  // for the same list.
  if (lock && lock->path() == wanted && lock->state() == State::Held) return;
  lock.reset();  // the old list's lock goes before the new one is asked for
  lock = LockList(program.state.listBaseName, program.dir);
  // Forgetting the name lets the notice be given again if the same list is later found in use.
  if (!Unguarded(lock->state())) program.state.inUseNoticeGivenFor.clear();
}

bool ListInUseElsewhere(const Program& program) {
  return program.listLock && Unguarded(program.listLock->state());
}

void TellOfListInUse(Program& program) {
  if (!ListInUseElsewhere(program) || program.state.inUseNoticeGivenFor == program.list.baseName)
    return;
  program.state.inUseNoticeGivenFor = program.list.baseName;
  ShowUntilKey(program, InUseText(program));
}

bool MayChangeList(Program& program) {
  if (!ListInUseElsewhere(program)) return true;
  // The state at hand dates from the last attempt, and the other program may have let go since, so
  // the lock is asked for anew before refusing.
  HoldCurrentList(program);
  if (!ListInUseElsewhere(program)) return true;
  program.kit.Beep();
  ShowUntilKey(program, InUseText(program));
  return false;
}

bool MayDeleteList(Program& program, const std::string& baseName) {
  const std::filesystem::path path = ListLockPath(baseName, program.dir);
  // When the list to delete is the current one and its lock is already held here, no second lock
  // is taken on the same path.
  if (program.listLock && program.listLock->path() == path &&
      program.listLock->state() == State::Held)
    return true;
  const LockHolderFile lock = LockHolderFile::Take(path);  // let go again at once
  if (!Unguarded(lock.state())) return true;
  const std::string who =
      lock.holderPid() > 0 ? " (PID " + std::to_string(lock.holderPid()) + ")" : "";
  program.kit.Beep();
  ShowUntilKey(program,
               lock.state() == State::Blocked
                   ? "Not a lock file of yours: " + path.filename().string() + ".  Press a key."
                   : "That list is in use by another Voxtrel" + who + ".  Press a key.");
  return false;
}

Route TellOfListChangedElsewhere(Program& program) {
  // An empty path has an empty file name, which selects the message that names no kept file.
  const std::string kept = program.state.unsavedKeptAs.filename().string();
  ShowUntilKey(program, kept.empty() ? "Changed by another program, so not saved.  Press a key."
                                     : "Changed by another program, so not saved: see " + kept +
                                           ".  Press a key.");
  return Route::RestartPath;
}

}  // namespace vox
