#pragma once
// The command line: an optional list name and the options "/H" and "/P".

#include <string>
#include <string_view>

#include "phonelist/list_name.h"

namespace vox {

inline constexpr const char* kDefaultListName = "vxtr";

struct CommandLine {
  std::string listBaseName;  // at most 8 characters, no extension
  bool hangUpSuppressed = false;
  bool phoneMode = false;  // "/P": the modem is a mobile phone
};

// The two long options, looked at before the list name is: only an exact
// "--help" or "--version" as the first argument asks for one. Anything else
// (other words with a leading "-" among them) is a command tail as always.
enum class InfoRequest { None, Help, Version };
InfoRequest InfoRequestOf(int argc, const char* const* argv);

// "--menu" as the first argument: the desktop entry started the program.
// The command tail is what follows it.
inline constexpr std::string_view kMenuOption = "--menu";
bool StartedFromMenu(int argc, const char* const* argv);

// Reads a command tail (the text typed after the program's name). Any text is
// accepted; an unusable list name gives the default list.
CommandLine ParseCommandLine(std::string_view tail);

// VOXTREL_PHONE's value (nullptr when unset) chooses phone mode: "1" only,
// so that an empty or "0" value leaves the landline modem.
bool PhoneModeChosen(const char* value);

// The program's arguments joined by single blanks, as one command tail.
std::string JoinArguments(int argc, const char* const* argv);

}  // namespace vox
