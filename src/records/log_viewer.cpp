#include "records/log_viewer.h"

#include "core/text.h"

#include "platform/terminal/text_screen.h"

namespace vox {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// The setting is kept as written, so "type" in any case is the pager.
bool UsesBuiltInViewer(const std::string& setting) {
  return EqualsIgnoringCase(setting, kBuiltInViewer);
}

std::vector<std::string> ViewerArguments(const std::string& setting,
                                         const std::filesystem::path& logPath) {
  std::vector<std::string> args;
  size_t i = 0;
  while (i < setting.size()) {
    while (i < setting.size() && IsBlank(setting[i])) ++i;
    size_t start = i;
    while (i < setting.size() && !IsBlank(setting[i])) ++i;
    if (i > start) args.push_back(setting.substr(start, i - start));
  }
  if (args.empty()) return args;
  args.push_back(logPath.string());
  return args;
}

std::string ViewerFailureText(ProgramRun run, const std::vector<std::string>& args) {
  const std::string end = run == ProgramRun::NotStarted ? " cannot be started.  Press a key."
                                                        : " cannot be found.  Press a key.";
  if (args.empty()) return " No log viewer is set (Configure Voxtrel).  Press a key.";
  const std::string lead = " The log viewer ";
  const size_t room = static_cast<size_t>(kScreenCols) - lead.size() - end.size();
  std::string name = args.front();
  if (name.size() > room) name = name.substr(0, room - 3) + "...";
  return lead + name + end;
}

}  // namespace vox
