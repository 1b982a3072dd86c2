#pragma once
// Loading another list: the list files of the directory and the window that
// picks one.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "screen/screen_kit.h"

namespace vox {

// The names of the files in dir that end in ".lst" without regard to case
// and whose base name is a usable list name that names this very file, so
// that loading the name reads the file picked and a later save writes it.
// Sorted by name without regard to case. A directory that cannot be read
// throws std::filesystem::filesystem_error.
std::vector<std::string> ListFileNames(const std::filesystem::path& dir);

// The base name a list file name stands for: the part before its first "."
// (when the "." is not the first character), cut to 8 characters, without
// trailing blanks.
std::string BaseNameOfListFile(const std::string& fileName);

// Window 3 grows upwards from row 22 to show up to 12 of the names and
// scrolls past them; the name picked, or nothing on Esc.
std::optional<std::string> AskListToLoad(ScreenKit& kit, const std::vector<std::string>& names);

}  // namespace vox
