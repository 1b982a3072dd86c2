#pragma once
// The call log's last page, read from the end of the file however long it
// is, as the pager's End shows it.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vox {

// The lines LastPageLines finds in the file's tail; a last line that begins
// before the tail gives its last rows as paging through wraps it, found by
// reading the line in chunks (memory for a chunk and a page, whatever the
// line's length). nullopt when the file cannot be opened; throws
// RuntimeFailure when it cannot be read.
std::optional<std::vector<std::string>> ReadLastPage(const std::filesystem::path& path);

}  // namespace vox
