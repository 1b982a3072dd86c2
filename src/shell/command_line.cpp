#include "shell/command_line.h"

#include "core/text.h"

namespace vox {

CommandLine ParseCommandLine(std::string_view tail) {
  CommandLine result;
  std::string text = WithoutTrailingBlanks(AsciiUpper(WithoutLeadingBlanks(tail)));
  std::string name = text;
  if (size_t slash = text.find('/'); slash != std::string::npos) {
    result.hangUpSuppressed = text.substr(slash) == "/H";
    name = WithoutTrailingBlanks(text.substr(0, slash));
  }
  if (name.empty()) name = kDefaultListName;
  if (size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot);
  if (name.size() > kMaxBaseNameLength) name.erase(kMaxBaseNameLength);
  name = WithoutTrailingBlanks(name);
  // An empty name (a tail of only an extension, ".LST") would name the file
  // ".lst"; it gets the default list like every other unusable name.
  result.listBaseName = IsUsableListName(name) ? name : kDefaultListName;
  return result;
}

InfoRequest InfoRequestOf(int argc, const char* const* argv) {
  if (argc < 2) return InfoRequest::None;
  const std::string_view first = argv[1];
  if (first == "--help") return InfoRequest::Help;
  if (first == "--version") return InfoRequest::Version;
  return InfoRequest::None;
}

std::string JoinArguments(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

}  // namespace vox
