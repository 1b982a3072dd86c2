/*
 * Finds the executable file for a program name, given the search path as one string. FindProgram
 * splits it with Directories, tries the exact name in every folder, and only then asks CaseMatches
 * for other spellings. A name with a slash goes to ResolvePath instead, which uses CaseMatches for
 * each part that does not exist as spelt.
 */
#include "platform/program_search.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace vox {

namespace {

namespace fs = std::filesystem;

// Folds A to Z only, whatever the locale; other bytes must match exactly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// The regular-file test is needed because access also grants X_OK on searchable directories. With
// the error code, a missing file gives false and does not throw.
bool IsExecutableFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

// The entries of dir whose names match name without regard to case, in byte
// order, so the choice does not depend on how the directory lists them.
std::vector<fs::path> CaseMatches(const fs::path& dir, std::string_view name) {
  std::vector<std::string> names;
  std::error_code ec;
  // The folder is empty for the first part of a relative path, which means the current directory.
  fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
  // An error ends the listing, and the names gathered so far still count.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string candidate = it->path().filename().string();
    if (SameIgnoringCase(candidate, name)) names.push_back(candidate);
  }
  // Capitals sort before small letters in ASCII: "LESS", then "Less", then "less".
  std::sort(names.begin(), names.end());
  std::vector<fs::path> paths;
  for (const std::string& n : names) paths.push_back(dir / n);
  return paths;
}

std::optional<fs::path> ResolvePath(const fs::path& given) {
  fs::path resolved = given.root_path();
  for (const fs::path& part : given.relative_path()) {
    fs::path exact = resolved / part;
    if (Exists(exact)) {
      resolved = exact;
      continue;
    }
    std::vector<fs::path> matches = CaseMatches(resolved, part.string());
    if (matches.empty()) return std::nullopt;
    // There is no going back: if "TOOLS" and "tools" both match "Tools", "TOOLS" is taken even
    // when the next part exists only in "tools".
    resolved = matches.front();
  }
  if (!IsExecutableFile(resolved)) return std::nullopt;
  return resolved;
}

std::vector<fs::path> Directories(std::string_view searchPath) {
  std::vector<fs::path> dirs;
  size_t start = 0;
  for (;;) {
    size_t colon = searchPath.find(':', start);
    // An empty search path still yields one folder, ".", because the loop adds a part before it
    // tests for the end.
    std::string_view part = searchPath.substr(start, colon - start);
    dirs.emplace_back(part.empty() ? std::string_view(".") : part);
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  return dirs;
}

}  // namespace

std::optional<fs::path> FindProgram(std::string_view name, std::string_view searchPath) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string_view::npos) return ResolvePath(fs::path(name));
  const std::vector<fs::path> dirs = Directories(searchPath);
  for (const fs::path& dir : dirs)
    if (IsExecutableFile(dir / name)) return dir / name;
  // Here each candidate is tried in turn, so a match that cannot be executed does not hide a later
  // one.
  for (const fs::path& dir : dirs)
    for (const fs::path& candidate : CaseMatches(dir, name))
      if (IsExecutableFile(candidate)) return candidate;
  return std::nullopt;
}

std::string SearchPath() {
  if (const char* path = std::getenv("PATH")) return path;
  size_t length = ::confstr(_CS_PATH, nullptr, 0);
  if (length == 0) return "/bin:/usr/bin";
  std::string path(length, '\0');
  ::confstr(_CS_PATH, path.data(), length);
  // Drops the terminating null that confstr includes in its length.
  path.resize(length - 1);
  return path;
}

}  // namespace vox
