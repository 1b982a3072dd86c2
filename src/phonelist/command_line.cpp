#include "phonelist/command_line.h"

#include "core/text.h"

namespace vox {

namespace {

// The option text from the first "/" on: "/H" and "/P", each once, in either
// order and blanks between them allowed ("/H /P", as the shell passes two
// arguments). Anything else in it ("/H2", "/H LIST") sets nothing at all.
void ReadOptions(const std::string& options, CommandLine& result) {
  bool hangUp = false;
  bool phone = false;
  size_t at = 0;
  while (at < options.size()) {
    if (options[at] == ' ') {
      ++at;
      continue;
    }
    const bool option =
        options[at] == '/' && at + 1 < options.size() &&
        (at + 2 == options.size() || options[at + 2] == ' ' || options[at + 2] == '/');
    bool& flag = option && options[at + 1] == 'H' ? hangUp : phone;
    if (!option || (options[at + 1] != 'H' && options[at + 1] != 'P') || flag) return;
    flag = true;
    at += 2;
  }
  result.hangUpSuppressed = hangUp;
  result.phoneMode = phone;
}

}  // namespace

CommandLine ParseCommandLine(std::string_view tail) {
  CommandLine result;
  std::string text = WithoutTrailingBlanks(AsciiUpper(WithoutLeadingBlanks(tail)));
  std::string name = text;
  if (size_t slash = text.find('/'); slash != std::string::npos) {
    ReadOptions(text.substr(slash), result);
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

bool StartedFromMenu(int argc, const char* const* argv) {
  return argc >= 2 && argv[1] == kMenuOption;
}

bool PhoneModeChosen(const char* value) { return value && std::string_view(value) == "1"; }

std::string JoinArguments(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

}  // namespace vox
