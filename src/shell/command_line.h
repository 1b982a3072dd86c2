#pragma once
// The command line: an optional list name and the option "/H".

#include <string>
#include <string_view>

#include "phonelist/list_name.h"

namespace vox {

inline constexpr const char* kDefaultListName = "vxtr";

struct CommandLine {
  std::string listBaseName;  // at most 8 characters, no extension
  bool hangUpSuppressed = false;
};

// The two long options, looked at before the list name is: only an exact
// "--help" or "--version" as the first argument asks for one. Anything else
// (other words with a leading "-" among them) is a command tail as always.
enum class InfoRequest { None, Help, Version };
InfoRequest InfoRequestOf(int argc, const char* const* argv);

// Reads a command tail (the text typed after the program's name). Any text is
// accepted; an unusable list name gives the default list.
CommandLine ParseCommandLine(std::string_view tail);

// The program's arguments joined by single blanks, as one command tail.
std::string JoinArguments(int argc, const char* const* argv);

}  // namespace vox
