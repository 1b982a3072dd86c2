/*
 * Finds the entries of a folder whose names match apart from ASCII case. The folder is listed
 * once, the matches are sorted, and the caller's test runs on them in that order until one passes.
 * An exact regular file is tried first and spares the listing.
 */
#include "platform/files/file_names.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace vox {

namespace {

namespace fs = std::filesystem;

// Bytes outside A to Z pass through, so accented UTF-8 letters must match exactly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes go first: std::equal reads as much of b as a is long.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

bool IsRegularFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// The names in dir that equal name without regard to case, in byte order.
std::vector<std::string> CaseBlindNames(const fs::path& dir, std::string_view name) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string candidate = it->path().filename().string();
    if (SameIgnoringCase(candidate, name)) names.push_back(std::move(candidate));
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::optional<fs::path> FirstCaseBlindMatch(const fs::path& dir, std::string_view name,
                                            const std::function<bool(const fs::path&)>& accept) {
  for (const std::string& candidate : CaseBlindNames(dir, name))
    if (accept(dir / candidate)) return dir / candidate;
  return std::nullopt;
}

fs::path ResolveFileName(const fs::path& dir, std::string_view name) {
  fs::path exact = dir / fs::path(name);
  if (IsRegularFile(exact)) return exact;
  // A name with a slash can never equal a single entry's file name.
  if (name.find('/') != std::string_view::npos) return exact;
  return FirstCaseBlindMatch(dir, name, IsRegularFile).value_or(exact);
}

}  // namespace vox
