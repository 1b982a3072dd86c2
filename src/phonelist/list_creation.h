#pragma once
// Making a new list: the name asked for, the warning when a list file of
// that name exists, and the deletion of that file when the user wants the
// name anyway.

#include <filesystem>
#include <string>

#include "screen/screen_kit.h"

namespace vox {

struct NewList {
  enum class Kind {
    Cancelled,        // Esc, an empty name, a leading ".", or Esc at the warning
    Fresh,            // no list file of that name: the list starts empty
    ReplaceExisting,  // the user answered N: the file found is to be deleted
  };
  Kind kind = Kind::Cancelled;
  std::string baseName;            // in capitals
  std::filesystem::path existing;  // ReplaceExisting: the file found, by its real name
};

enum class NameCheck {
  Accepted,  // name is now the base name
  Ends,      // a leading ".": the command ends
  AskAgain,  // empty or refused characters: the name is asked for again
};

// Cuts a typed name at its first "." and drops trailing blanks, then says
// whether it can be a list's base name.
NameCheck CheckNewListName(std::string& name);

// Asks in window 3 for the new list's name until it is usable, and when a
// list file of that name exists in dir asks whether to use another name
// (Y, asked again) or this one (N). Given a name, the question is skipped
// the first time round: the warning comes at once if its file is there.
NewList AskForNewList(ScreenKit& kit, const std::filesystem::path& dir, std::string name = "");

// Deletes exactly file (a plain unlink, no command interpreter). False when
// it is still there.
bool DeleteListFile(const std::filesystem::path& file);

// The beep and the row 25 message that file could not be deleted; waits
// for a key.
void ShowCannotDelete(ScreenKit& kit, const std::filesystem::path& file);

}  // namespace vox
