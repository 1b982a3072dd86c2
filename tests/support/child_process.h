#pragma once
// Runs a program to its end with standard output and standard error caught
// (standard input reads as empty), in a working directory of the test's.

#include <filesystem>
#include <string>
#include <vector>

namespace vox::test {

struct ChildResult {
  int exitCode = -1;  // -1: did not exit normally
  std::string out;
  std::string err;
};

// program is run directly (no command interpreter); args exclude argv[0].
// With outputFile, standard output goes to that file (a device such as
// /dev/full) instead of being caught.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& args,
                     const std::filesystem::path& workDir, const char* outputFile = nullptr);

// The same with standard input and output on device (a terminal opened
// without becoming the controlling one), as a dialling script runs on a
// modem's line; result.out stays empty.
ChildResult RunChildOnDevice(const std::string& program, const std::vector<std::string>& args,
                             const std::filesystem::path& workDir, const std::string& device);

}  // namespace vox::test
