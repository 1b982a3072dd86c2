#pragma once
// voxtrel-export: a telephone list written out as vCard 3.0, CSV or an abook
// address book.
//
//   voxtrel-export [--vcard | --csv | --abook] [--force] LISTNAME [FILE]

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "contacts/command_folders.h"

namespace vox {

// Runs the command with args (without the program's name) in dir. Without
// FILE (or with "-") the cards go to out. Returns the exit status: 0
// written, 1 nothing written for a reason told on err, 2 a wrong command
// line.
int RunExport(const std::vector<std::string>& args, const std::filesystem::path& dir,
              std::ostream& out, std::ostream& err);
// The same with the list in one folder and FILE named from another.
int RunExport(const std::vector<std::string>& args, const CommandFolders& folders,
              std::ostream& out, std::ostream& err);

}  // namespace vox
