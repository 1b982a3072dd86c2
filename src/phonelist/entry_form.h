#pragma once
// Adding an entry at the end of the list and editing an entry in place, in
// one form of three fields: name, note, number.

#include <string_view>

#include "phonelist/phone_list.h"
#include "screen/screen_kit.h"

namespace vox {

// The characters the number field takes: those the dial string understands.
inline constexpr std::string_view kNumberCharacters = "|~#*()-0123456789ABCDEFGHIJT";

enum class EntryChange {
  Made,       // F1 with a name and a number: the list in memory holds the change
  Discarded,  // Esc, or an empty name or number: the list is as it was
};

bool IsListFull(const PhoneList& list);

// The beep and the row 25 message for a full list; waits for a key.
void ShowListFullMessage(ScreenKit& kit);

// Runs the form empty and appends the new entry (call count 0). The list
// must not be full. The caller saves the list.
EntryChange AddEntry(ScreenKit& kit, PhoneList& list);

// Runs the form over entry index (1-based) and puts the three texts back in
// its place; its call count stays. The caller saves the list.
EntryChange EditEntry(ScreenKit& kit, PhoneList& list, int index);

}  // namespace vox
