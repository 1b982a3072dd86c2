#pragma once
// File names matched without regard to case: the program names one file in
// small letters in one place and in capitals in another.

#include <filesystem>
#include <string_view>

namespace vox {

// The existing regular file in dir whose name equals name without regard to
// ASCII case (the exact name first, when it exists); otherwise dir / name as
// given, for a new file.
std::filesystem::path ResolveFileName(const std::filesystem::path& dir, std::string_view name);

}  // namespace vox
