#include "core/program_texts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/version_number.h"

namespace vox {

std::string VersionReportOf(std::string_view programName) {
  std::string text(programName);
  text += std::string(" ") + kVersionText + "\n";
  text += std::string("Copyright (C) 2026 ") + kCopyrightHolder + ".\n";
  text +=
      "License MIT: the MIT licence <https://opensource.org/licenses/MIT>.\n"
      "This is free software: you are free to change and redistribute it.\n"
      "There is NO WARRANTY, to the extent permitted by law.\n";
  return text;
}

// The project has no mail address of its own: problems go to the developers
// through the issue tracker of the repository the program came from, as the
// README's "Reporting problems" says.
std::string HelpTrailerOf(std::string_view programName) {
  return "Full documentation: man " + std::string(programName) +
         "\n"
         "Report problems to the Voxtrel developers: see \"Reporting problems\" in the\n"
         "README (share/doc/voxtrel/README.md).\n";
}

// std::cout writes through stdio's stdout (the streams stay synchronised
// with stdio), so stdout's error flag covers both. A text longer than the
// buffer goes out before the end: when that write failed, nothing is left
// for the flush to fail on, and the reason is the one that write left.
bool FinishStandardOutput(std::string_view programName) {
  const int earlierError = std::ferror(stdout) ? errno : 0;
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  const int error = errno ? errno : earlierError;
  std::fprintf(stderr, "%.*s: cannot write standard output%s%s\n",
               static_cast<int>(programName.size()), programName.data(), error ? ": " : "",
               error ? std::strerror(error) : "");
  return false;
}

}  // namespace vox
