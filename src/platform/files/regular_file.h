#pragma once
// Opening a file for reading only when it is a regular file. A FIFO would
// hold the open until some writer came (for ever, on a screen where no key
// helps), and a device would be opened, a serial line raising its modem
// lines, only to be refused.

#include <filesystem>

namespace vox {

// A descriptor open for reading (blocking, close-on-exec), or -1 when path is
// missing, cannot be opened or is not a regular file, also at the end of a
// symbolic link.
int OpenRegularFileForReading(const std::filesystem::path& path);

}  // namespace vox
