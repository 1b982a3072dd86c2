/*
 * Turns a program name into the path of an executable file. FindProgram makes two passes over the
 * folder list, so an exact name in a later folder beats a case-blind match in an earlier one. A
 * name with a slash skips the folders and goes through ResolvePath, one part at a time. The list
 * comes from SearchFolders, which can split the text SearchPath returns.
 */
#include "platform/process/program_search.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files/file_names.h"

namespace vox {

namespace {

namespace fs = std::filesystem;

// Does not follow a link, so a dangling one counts as present and stops the case-blind lookup for
// that part.
bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool IsExecutableFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

std::optional<fs::path> ResolvePath(const fs::path& given) {
  fs::path resolved = given.root_path();
  for (const fs::path& part : given.relative_path()) {
    fs::path exact = resolved / part;
    if (Exists(exact)) {
      resolved = exact;
      continue;
    }
    // Any kind of entry: the parts before the last are directories.
    std::optional<fs::path> match =
        FirstCaseBlindMatch(resolved, part.string(), [](const fs::path&) { return true; });
    if (!match) return std::nullopt;
    resolved = *match;
  }
  if (!IsExecutableFile(resolved)) return std::nullopt;
  return resolved;
}

}  // namespace

std::vector<fs::path> SearchFolders(std::string_view searchPath) {
  std::vector<fs::path> dirs;
  size_t start = 0;
  for (;;) {
    size_t colon = searchPath.find(':', start);
    // In "/bin::/usr" the second part starts and ends at 5, so it is empty and becomes ".". After
    // the last colon the length runs past the end, and substr cuts it there.
    std::string_view part = searchPath.substr(start, colon - start);
    dirs.emplace_back(part.empty() ? std::string_view(".") : part);
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  return dirs;
}

std::optional<fs::path> FindProgram(std::string_view name, const std::vector<fs::path>& folders) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string_view::npos) return ResolvePath(fs::path(name));
  for (const fs::path& dir : folders)
    if (IsExecutableFile(dir / name)) return dir / name;
  for (const fs::path& dir : folders)
    if (std::optional<fs::path> match = FirstCaseBlindMatch(dir, name, IsExecutableFile))
      return match;
  return std::nullopt;
}

std::string SearchPath() {
  if (const char* path = std::getenv("PATH")) return path;
  size_t length = ::confstr(_CS_PATH, nullptr, 0);
  if (length == 0) return "/bin:/usr/bin";
  std::string path(length, '\0');
  ::confstr(_CS_PATH, path.data(), length);
  // confstr counts the terminating null, which must not stay in the string.
  path.resize(length - 1);
  return path;
}

}  // namespace vox
