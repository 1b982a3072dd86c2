#pragma once
// voxtrel-import: contact files into a telephone list.
//
//   voxtrel-import [--append | --force | --update [--prune]] [--split]
//                  [--intl PREFIX] [--user NAME] [--cacert FILE] SOURCE... LISTNAME

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "contacts/address_book.h"
#include "contacts/command_folders.h"

namespace vox {

// Runs the command with args (without the program's name) in dir (files
// named relative to it, the list written there; a FILE "-" is read from in).
// Returns the exit status:
// 0 written, 1 nothing written for a reason told on err, 2 a wrong command
// line. A SOURCE that is a URL is read through books (none: refused).
int RunImport(const std::vector<std::string>& args, const std::filesystem::path& dir,
              std::istream& in, std::ostream& out, std::ostream& err,
              AddressBookReader* books = nullptr);
// The same with the lists in one folder and the files named in another.
int RunImport(const std::vector<std::string>& args, const CommandFolders& folders, std::istream& in,
              std::ostream& out, std::ostream& err, AddressBookReader* books = nullptr);

}  // namespace vox
