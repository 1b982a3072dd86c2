#pragma once
// What --help and --version print: plain text for standard output, written
// without starting the terminal screen.

#include <string>

namespace vox {

// The synopsis, the keys that matter and the files the program works with.
std::string HelpText();
// "voxtrel 3.0.0", the copyright and the licence.
std::string VersionReport();

}  // namespace vox
