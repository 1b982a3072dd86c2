#pragma once
// The one active error trap: the recovery point a failure resumes at. Each
// operation that can fail sets the trap that suits it; a new trap replaces the
// old one (traps are never stacked).

#include <exception>

namespace vox {

enum class Trap {
  NotEnoughMemoryScreen,
  MissingFilesScreen,
  DiskFullScreen,
  ConfigureDialog,
  SampleList,
  MainScreen,
  RestartPath,
  ModemPortMessage,
  CallProgress,
  ListCreation,
  LogCreation,
};

class ErrorTraps {
 public:
  void Set(Trap trap) { active_ = trap; }
  Trap Active() const { return active_; }

 private:
  Trap active_ = Trap::NotEnoughMemoryScreen;
};

// One step of a command under a trap of its own: the trap that was active
// comes back when the step ends. A failure inside the step leaves the step's
// trap active, so that the failure resumes where the step said.
class TrapScope {
 public:
  TrapScope(ErrorTraps& traps, Trap trap)
      : traps_(traps), previous_(traps.Active()), failuresBefore_(std::uncaught_exceptions()) {
    traps_.Set(trap);
  }
  ~TrapScope() {
    if (std::uncaught_exceptions() == failuresBefore_) traps_.Set(previous_);
  }
  TrapScope(const TrapScope&) = delete;
  TrapScope& operator=(const TrapScope&) = delete;

 private:
  ErrorTraps& traps_;
  Trap previous_;
  int failuresBefore_;
};

}  // namespace vox
