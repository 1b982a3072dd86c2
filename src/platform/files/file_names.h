#pragma once
// File names matched without regard to case: the program names one file in
// small letters in one place and in capitals in another, and settings hold
// program names in capitals.

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace vox {

// The existing regular file in dir whose name equals name without regard to
// ASCII case (the exact name first, when it exists); otherwise dir / name as
// given, for a new file.
std::filesystem::path ResolveFileName(const std::filesystem::path& dir, std::string_view name);

// The first entry of dir, in byte order of the names, whose name equals name
// without regard to ASCII case and which accept takes; nullopt when there is
// none or dir cannot be read. Byte order, so that the choice among names that
// differ only in case does not depend on how the directory lists them.
std::optional<std::filesystem::path> FirstCaseBlindMatch(
    const std::filesystem::path& dir, std::string_view name,
    const std::function<bool(const std::filesystem::path&)>& accept);

}  // namespace vox
