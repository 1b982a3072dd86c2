#pragma once
// The list named on the command line of voxtrel-import and voxtrel-export.

#include <optional>
#include <string>

namespace vox {

// The base name a list argument stands for ("FRIENDS", "friends.lst": a
// ".lst" extension in any case is dropped), or nothing when it cannot name
// a list as it stands (the program's list-name rules; it is not cut or
// changed, so that no other list is written by mistake).
std::optional<std::string> ListBaseNameArgument(std::string name);

}  // namespace vox
