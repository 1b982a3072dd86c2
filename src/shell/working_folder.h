#pragma once
// The folder the program works in: the current directory, or the one
// VOXTREL_DIR names (so "VOXTREL_DIR=~/phone voxtrel" works from anywhere).
// Started from the desktop's menu, where the current directory is the home
// folder, it is the program's own data folder instead.

#include <filesystem>
#include <optional>
#include <string>

namespace vox {

// The variables that choose the folder (null: not set).
struct FolderVariables {
  const char* voxtrelDir = nullptr;
  const char* xdgDataHome = nullptr;
  const char* home = nullptr;
};

// $XDG_DATA_HOME/voxtrel, or ~/.local/share/voxtrel where XDG_DATA_HOME is
// not set or not an absolute path; nullopt when neither can be told.
std::optional<std::filesystem::path> DataFolder(const FolderVariables& variables);

// Changes to the folder VOXTREL_DIR names, before anything is read or
// written; else, fromMenu, to the data folder, made owner-only where it is
// missing; else stays. An empty variable counts as unset. VOXTREL_DIR's
// folder is never created. Returns the problem when the folder does not
// exist or cannot be entered.
std::optional<std::string> EnterWorkingFolder(const FolderVariables& variables, bool fromMenu);

}  // namespace vox
