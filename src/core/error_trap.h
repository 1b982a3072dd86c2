#pragma once
// The one active error trap: the recovery point a failure resumes at. Each
// operation that can fail sets the trap that suits it; a new trap replaces the
// old one (traps are never stacked).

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

}  // namespace vox
