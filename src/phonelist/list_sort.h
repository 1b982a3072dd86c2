#pragma once
// Sorting the list into one of six orders. The sorted entries go into a
// scratch file one at a time; only a finished sort replaces the list file,
// after the old one has been kept as the backup base name + ".old".

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "phonelist/phone_list.h"
#include "phonelist/sort_order.h"
#include "platform/files/scratch_file.h"
#include "screen/screen_kit.h"

namespace vox {

// The sort menu's items, in SortOrder's order.
inline constexpr std::array<std::string_view, 6> kSortOrderTexts = {
    "Name - Ascending Order",    "Name - Descending Order", "Number - Ascending Order",
    "Number - Descending Order", "Calls - Ascending Order", "Calls - Descending Order"};

// The scratch file that receives the sorted entries. While another sort in
// the folder is writing it, a sort takes the first free of "tarvex2.tmp" to
// "tarvex99.tmp" instead.
inline constexpr std::string_view kSortScratchName = "tarvex.tmp";

// Draws the sort menu in window 3 and runs it; nothing on Esc.
std::optional<SortOrder> AskSortOrder(ScreenKit& kit);

// Creates the scratch file afresh in dir, with the permissions of the list's
// file (owner only when there is none, or it cannot be looked at), so that
// the sorted copy of a private list is never readable by others, not even
// when an abandoned or failed sort leaves it behind. It is this sort's own
// (ScratchFile): one left by an abandoned sort is replaced, one another sort
// is writing is left alone and the next free name is taken. Throws
// RuntimeFailure. Its writes go through calls.
ScratchFile CreateSortScratch(const PhoneList& list, const std::filesystem::path& dir,
                              FileSystemCalls& calls = RealFileSystemCalls());

enum class SortRun {
  Written,    // every entry is in the scratch file, in order
  Abandoned,  // Esc during the passes: the list file is untouched
};

// The selection passes: each picks the first entry not yet written whose key
// no later unwritten entry's key comes before, so every entry is written
// exactly once and equal keys keep their list order. Shows how many entries
// are left after each pass on the menu's bottom border and appends each
// picked entry to the scratch file; Esc, looked for once a pass, abandons
// the sort. The records past the entry limit follow the sorted entries,
// copied from the list's file in dir (CopyRecordsPastLimit). Throws
// RuntimeFailure when the scratch file cannot be written or the records
// cannot be read.
SortRun WriteSortedEntries(ScreenKit& kit, const PhoneList& list, const std::filesystem::path& dir,
                           SortOrder order, ScratchFile& scratch);

// "Saving list" on the menu's bottom border.
void ShowSavingList(ScreenKit& kit);

// Whether the backup of a sort was kept.
enum class SortBackup { Kept, None, Refused };

// Keeps the list file as it is as the backup (base name + ".old", replaced
// whole), then puts the scratch file's content in place of the list file
// where it lies (ScratchFile::ReplaceFile). Neither is written when the list
// file is no longer the one the list was read from (readFrom): the sorted
// text is kept beside it and FileChangedElsewhere thrown. Throws
// RuntimeFailure; the list file is then as it was. The backup is written
// only where the name holds nothing or a regular file of the user's: a link
// or another user's file there (in a folder others write to) is left alone,
// Refused, and the sort goes on. None: the list came from no file.
SortBackup ReplaceListBySorted(const PhoneList& list, const std::filesystem::path& dir,
                               ScratchFile& scratch);

// Removes the scratch file if it is still there and still this sort's.
void RemoveSortScratch(ScratchFile& scratch);

}  // namespace vox
