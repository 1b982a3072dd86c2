#include "phonelist/list_name.h"

namespace vox {
namespace {

// The characters a new list's name may not hold, plus those a command
// interpreter gives a meaning of its own: the same rule for every way a list
// is named (command line, load, create), so any list made can be loaded and
// named on the command line.
bool IsRefusedCharacter(unsigned char c) {
  static constexpr std::string_view kRefused = " *?\"/\\[]:|<>+=;,.";
  static constexpr std::string_view kShellSpecial = "$`'&()!";
  if (c < 32 || c == 127) return true;
  return kRefused.find(static_cast<char>(c)) != std::string_view::npos ||
         kShellSpecial.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

bool IsUsableListName(std::string_view name) {
  if (name.empty() || name.size() > kMaxBaseNameLength) return false;
  if (name.front() == '-') return false;  // "-x" would read as an option
  for (char c : name)
    if (IsRefusedCharacter(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace vox
