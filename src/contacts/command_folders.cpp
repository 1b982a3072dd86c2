/*
 * Checks the folder a command is to work in, falling back to the current one, and scans arguments
 * for requests for information.
 */
#include "contacts/command_folders.h"

#include <string_view>
#include <system_error>

namespace vox {

ListFolderChoice ListFolderOf(const char* voxtrelDir) {
  if (voxtrelDir == nullptr || *voxtrelDir == '\0') return {".", std::nullopt};
  std::error_code error;
  if (std::filesystem::is_directory(voxtrelDir, error)) return {voxtrelDir, std::nullopt};
  // A path that exists as a plain file raises no error in is_directory, so the reason is supplied
  // here.
  if (!error) error = std::make_error_code(std::errc::not_a_directory);
  if (!std::filesystem::exists(voxtrelDir))
    error = std::make_error_code(std::errc::no_such_file_or_directory);
  return {voxtrelDir, "cannot work in the folder VOXTREL_DIR names, \"" + std::string(voxtrelDir) +
                          "\": " + error.message()};
}

bool AsksForInfo(int argc, const char* const* argv) {
  // Starts at 1 because argv[0] is the program's name.
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "--version")
      return true;
  return false;
}

}  // namespace vox
