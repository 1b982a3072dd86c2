#pragma once
// The last bytes of a file, read with one positioned read from its end, so
// that reaching the end of a large file costs what reaching it in a small one
// does.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vox {

struct FileTail {
  std::string bytes;       // at most the bytes asked for, up to the file's end
  bool wholeFile = false;  // bytes start at the file's first byte
  int64_t start = 0;       // the file offset of the first of bytes
};

// nullopt when path is not a regular file that can be opened for reading.
// Throws RuntimeFailure when the file cannot be read.
std::optional<FileTail> ReadFileTail(const std::filesystem::path& path, size_t maxBytes);

}  // namespace vox
