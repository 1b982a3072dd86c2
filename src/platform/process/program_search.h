#pragma once
// Finding the file a program name stands for, as execvp would, but also
// without regard to case: settings are stored in capitals ("LESS" runs less).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vox {

// A name holding a "/" is a path: each of its parts is taken as spelt when
// that exists, else the first entry of its directory that matches it without
// regard to case. Any other name is searched in folders: first an
// executable regular file of exactly that name in any of them, then one
// whose name matches without regard to case. nullopt when none is found.
std::optional<std::filesystem::path> FindProgram(std::string_view name,
                                                 const std::vector<std::filesystem::path>& folders);

// The folders of searchPath in order (":"-separated, an empty part meaning
// the current directory).
std::vector<std::filesystem::path> SearchFolders(std::string_view searchPath);

// The search path of this process: PATH, or the system's default when unset.
std::string SearchPath();

}  // namespace vox
