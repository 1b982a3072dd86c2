#pragma once
// Text helpers every subsystem uses. Case folding touches only the ASCII
// letters: the texts are code page 437, whose other letters have no case
// pairs the program relies on.

#include <optional>
#include <string>
#include <string_view>

namespace vox {

std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

std::string WithoutLeadingBlanks(std::string_view text);
std::string WithoutTrailingBlanks(std::string_view text);
std::string WithoutOuterBlanks(std::string_view text);

// Only the printable characters of text (blank to "~"): what a phone or the
// far end reports may hold ESC sequences, BEL, NUL or C1 controls that
// would drive a terminal showing it, or make a text file binary.
std::string PrintableOnly(std::string_view text);

// The two characters that separate command lines in the initialisation
// string and the hang-up command settings.
inline constexpr std::string_view kCommandLineBreak = "^M";

// A command setting cut at its first "^M": the command line before it and
// the rest after it (blanks kept).
struct CommandSplit {
  std::string line;
  std::string rest;
};
// Cuts at the first "^M" when it starts at position minStart or later and,
// if restNeeded, at least one character follows it; otherwise nothing.
std::optional<CommandSplit> SplitAtCommandBreak(std::string_view text, size_t minStart,
                                                bool restNeeded);

}  // namespace vox
