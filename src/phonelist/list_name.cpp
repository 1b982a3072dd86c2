#include "phonelist/list_name.h"

namespace vox {
namespace {

// The characters a list's name may not hold: the same rule for every way a
// list is named (command line, load, create), so any list made can be loaded
// and named on the command line. No command interpreter ever sees a name,
// so characters such as "&" or "'" are ordinary here ("AT&T", "MOM'S").
// A "." would end the base name; control characters cannot be typed or
// shown.
bool IsRefusedCharacter(unsigned char c) {
  if (c < 32 || c == 127) return true;
  return kRefusedNameCharacters.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

bool IsUsableListName(std::string_view name) {
  if (name.empty() || name.size() > kMaxBaseNameLength) return false;
  // "-x" would read as an option: on this program's command line, and where
  // the log's name is handed to the viewer program.
  if (name.front() == '-') return false;
  for (char c : name)
    if (IsRefusedCharacter(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace vox
