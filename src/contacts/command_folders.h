#pragma once
// Where the contact commands work: the folder of the lists (and the
// settings), which VOXTREL_DIR names as it does for voxtrel, and the folder
// the files named on the command line are taken from (the current one).

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace vox {

struct CommandFolders {
  std::filesystem::path lists;
  std::filesystem::path files;
};

// Where a command writes: its output (a list or cards on standard output)
// and its messages, named so that neither is passed for the other.
struct CommandOutput {
  std::ostream& out;
  std::ostream& err;
};

// The lists' folder VOXTREL_DIR's value names ("." when it is null or
// empty), or the problem when it is no folder the command can use.
struct ListFolderChoice {
  std::filesystem::path folder;
  std::optional<std::string> problem;
};
ListFolderChoice ListFolderOf(const char* voxtrelDir);

// --help or --version among the arguments: answered whatever the folder.
bool AsksForInfo(int argc, const char* const* argv);

}  // namespace vox
