#pragma once
// Removing entries: the red pick window over the list, and the deletion of
// one entry from the list file.

#include <filesystem>

#include "phonelist/phone_list.h"
#include "screen/screen_kit.h"

namespace vox {

enum class RemovePick {
  Quit,    // Esc
  Search,  // F5: the caller runs the narrow search
  Delete,  // F10, or a double click on an entry
};

// Drops and opens window 2 as the red pick window with the count on its
// bottom border, and the info line.
void DrawRemoveWindow(ScreenKit& kit, const PhoneList& list);

// The beep and the message that the last entry is gone; waits for a key.
void ShowLastEntryMessage(ScreenKit& kit);

// Runs the pick list from entry current and leaves it on the entry under the
// bar.
RemovePick PickEntryToRemove(ScreenKit& kit, const PhoneList& list, int& current);

// " Deleting " and the entry's name on row 25.
void ShowDeleting(ScreenKit& kit, const PhoneEntry& entry);

// Writes the list file without entry index (1-based), then reads the list
// back from it. The old file is replaced only by a complete new one. Throws
// RuntimeFailure when the file cannot be written or read back.
void RemoveEntryFromFile(PhoneList& list, int index, const std::filesystem::path& dir,
                         FileSystemCalls& calls = RealFileSystemCalls());

}  // namespace vox
