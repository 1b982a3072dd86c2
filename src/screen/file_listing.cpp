// File names for a pick list: the ordinary files of the current directory
// that match a pattern.
#include <algorithm>
#include <filesystem>

#include "screen/screen_kit.h"
#include "screen/wildcard.h"

namespace vox {

// Only regular files are listed, and names starting with "." (hidden files
// here) are left out. The order is ascending by name without regard to
// case. A directory that cannot be read
// throws std::filesystem::filesystem_error for the caller's error trap.
std::vector<std::string> ScreenKit::ListFiles(std::string_view spec) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::current_path())) {
    std::error_code error;
    if (!entry.is_regular_file(error)) continue;
    std::string name = entry.path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    if (MatchesWildcard(spec, name)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return NameLessNoCase(a, b); });
  return names;
}

}  // namespace vox
