#pragma once
// The folder the program works in: the current directory, or the one
// VOXTREL_DIR names (so "VOXTREL_DIR=~/phone voxtrel" works from anywhere).

#include <optional>
#include <string>

namespace vox {

// Changes to the folder value names, before anything is read or written;
// nothing when value is null or empty (an empty value counts as unset).
// Creates nothing. Returns the problem when the folder does not exist or
// cannot be entered.
std::optional<std::string> EnterWorkingFolder(const char* value);

}  // namespace vox
