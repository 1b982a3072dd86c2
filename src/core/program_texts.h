#pragma once
// The texts all of the project's programs share in --help and --version, so
// the copyright, the licence and where to report problems read the same in
// each of them.

#include <string>
#include <string_view>

namespace vox {

inline constexpr const char* kCopyrightHolder = "The Voxtrel developers";

// The --version report: the program's name and version, the copyright line,
// the licence line and the warranty lines.
std::string VersionReportOf(std::string_view programName);

// The last lines of every --help: where to report problems and which manual
// page says more.
std::string HelpTrailerOf(std::string_view programName);

// Flushes standard output (what stdio and std::cout wrote) and tells on standard
// error when it could not be written (a full disk, a closed pipe,
// >/dev/full). True when everything written arrived.
bool FinishStandardOutput(std::string_view programName);

}  // namespace vox
