/*
 * Works out the folder from the variables it is handed and makes it the process's current
 * directory, so relative paths resolve there afterwards. File-system errors come back as text
 * built from an error_code.
 */
#include "shell/working_folder.h"

#include <system_error>

#include "platform/files/owner_only_folder.h"

namespace vox {

namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

// The two callers' words for named complete the sentence, as in: cannot work in the folder
// VOXTREL_DIR names, "/x": ...
std::optional<std::string> Enter(const std::filesystem::path& folder, const std::string& named) {
  std::error_code error;
  std::filesystem::current_path(folder, error);
  if (!error) return std::nullopt;
  return "cannot work in the folder " + named + ", \"" + folder.string() + "\": " + error.message();
}

}  // namespace

std::optional<std::filesystem::path> DataFolder(const FolderVariables& variables) {
  // A relative value such as "data" falls through to HOME, since it would mean another folder in
  // each directory.
  if (IsSet(variables.xdgDataHome) && variables.xdgDataHome[0] == '/')
    return std::filesystem::path(variables.xdgDataHome) / "voxtrel";
  if (IsSet(variables.home))
    return std::filesystem::path(variables.home) / ".local" / "share" / "voxtrel";
  return std::nullopt;
}

std::optional<std::string> EnterWorkingFolder(const FolderVariables& variables, bool fromMenu) {
  if (IsSet(variables.voxtrelDir)) return Enter(variables.voxtrelDir, "VOXTREL_DIR names");
  if (!fromMenu) return std::nullopt;
  std::optional<std::filesystem::path> folder = DataFolder(variables);
  if (!folder) return "cannot tell the data folder: neither XDG_DATA_HOME nor HOME is set";
  // The folder has to exist before Enter can change to it.
  if (std::error_code error = MakeOwnerOnlyFolder(*folder))
    return "cannot make the folder \"" + folder->string() + "\": " + error.message();
  return Enter(*folder, "of Voxtrel's data");
}

}  // namespace vox
