#include "platform/file_names.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

namespace vox {

namespace {

namespace fs = std::filesystem;

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool IsRegularFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// Among several files differing only in case, the first by byte order is
// taken, so the choice does not depend on the order the directory lists them.
std::optional<fs::path> CaseMatch(const fs::path& dir, std::string_view name) {
  std::error_code ec;
  fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
  if (ec) return std::nullopt;
  std::optional<std::string> best;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::string candidate = it->path().filename().string();
    if (!SameIgnoringCase(candidate, name) || !IsRegularFile(it->path())) continue;
    if (!best || candidate < *best) best = candidate;
  }
  if (!best) return std::nullopt;
  return dir / *best;
}

}  // namespace

fs::path ResolveFileName(const fs::path& dir, std::string_view name) {
  fs::path exact = dir / fs::path(name);
  if (IsRegularFile(exact)) return exact;
  if (name.find('/') != std::string_view::npos) return exact;
  return CaseMatch(dir, name).value_or(exact);
}

}  // namespace vox
