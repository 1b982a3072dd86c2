#pragma once
// Which viewer shows the call log, and how an outside viewer is started: its
// setting split at blanks into a program and its arguments, the log's path
// added as the last one. No command interpreter is involved, so nothing in
// the setting or the file name can change what is run.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process/program_runner.h"

namespace vox {

inline constexpr std::string_view kBuiltInViewer = "TYPE";

// The built-in pager: the setting is exactly "TYPE" (settings are held in
// capitals, so a stored "type" reads as "TYPE").
bool UsesBuiltInViewer(const std::string& setting);

// The program (first) and its arguments, then logPath. Empty when the
// setting names no program.
std::vector<std::string> ViewerArguments(const std::string& setting,
                                         const std::filesystem::path& logPath);

// The status-row text (at most 80 characters) for a viewer that did not run;
// args as ViewerArguments gave them.
std::string ViewerFailureText(ProgramRun run, const std::vector<std::string>& args);

}  // namespace vox
