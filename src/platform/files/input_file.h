#pragma once
// Reading a file a command is given as its input, as command-line programs
// do: any file that can be read (a pipe or a device too), and
// when it cannot, the system's own reason.

#include <filesystem>
#include <string>
#include <system_error>

namespace vox {

struct InputRead {
  std::string bytes;
  std::error_code error;  // set when the file could not be opened or read
};

// The whole content of path ("No such file or directory", "Is a
// directory", "Permission denied" in error otherwise).
InputRead ReadInputFile(const std::filesystem::path& path);

// Why path cannot be read, as "NAME: reason" with its file name; "" when
// its first byte can be read (or it is empty). Reads no more than that byte.
std::string WhyUnreadable(const std::filesystem::path& path);

}  // namespace vox
