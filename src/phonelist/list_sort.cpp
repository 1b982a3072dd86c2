#include "phonelist/list_sort.h"

#include <functional>
#include <string>
#include <system_error>

#include "core/text.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"
#include "phonelist/menu_area.h"

namespace vox {

namespace {

namespace fs = std::filesystem;

constexpr int kBottomBorder = 7;
constexpr int kLeftCol = 49;

bool IsAscending(SortOrder order) {
  return order == SortOrder::NameAscending || order == SortOrder::NumberAscending ||
         order == SortOrder::CallsAscending;
}

// Strictly smaller key, by character code (std::string compares its
// characters as unsigned), names without regard to case.
bool KeyLess(const PhoneEntry& a, const PhoneEntry& b, SortOrder order) {
  switch (order) {
    case SortOrder::NameAscending:
    case SortOrder::NameDescending: return AsciiLower(a.name) < AsciiLower(b.name);
    case SortOrder::NumberAscending:
    case SortOrder::NumberDescending: return a.number < b.number;
    case SortOrder::CallsAscending:
    case SortOrder::CallsDescending: return a.calls < b.calls;
  }
  return false;
}

// One selection pass over the entries not yet written; carryOn is asked
// after each entry examined and stops the pass by answering false. The
// position of the pick, -1 when nothing is left, nothing when stopped.
// Every written entry is flagged rather than given a marker key, so no key
// an entry really holds (an empty name or number, a count of 32767 or -9)
// can hide it, and a pass picks as long as any entry is left: no order gives
// up on a valid list, the name orders included.
std::optional<int> SelectionPass(const std::vector<PhoneEntry>& entries,
                                 const std::vector<bool>& written, SortOrder order,
                                 const std::function<bool()>& carryOn) {
  int best = -1;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!written[i] && (best < 0 || ComesBefore(entries[i], entries[best], order)))
      best = static_cast<int>(i);
    if (!carryOn()) return std::nullopt;
  }
  return best;
}

bool EscWaiting(ScreenKit& kit) {
  std::optional<KeyEvent> key = kit.devices().keyboard.ReadKey();
  return key && key->IsPlain(ascii::kEsc);  // any other key is dropped
}

void ShowEntriesLeft(ScreenKit& kit, int left) {
  kit.PrintInWindow(" " + std::to_string(left) + " ", kBottomBorder, 19);
}

}  // namespace

bool ComesBefore(const PhoneEntry& a, const PhoneEntry& b, SortOrder order) {
  return IsAscending(order) ? KeyLess(a, b, order) : KeyLess(b, a, order);
}

std::optional<SortOrder> AskSortOrder(ScreenKit& kit) {
  ClearMenuArea(kit);
  kit.DropWindow(slot::kMenu);
  kit.OpenWindow(slot::kMenu, "@ Sort telephone list ", 15, kLeftCol, 29, 8, attr::kWhiteOnGrey,
                 style::kDoubleBorder + style::kShadow);
  kit.PrintInWindow(" ENTER=pick  ESC=exit ", 5, kCentre);
  kit.FlushKeys();
  const std::vector<std::string> items(kSortOrderTexts.begin(), kSortOrderTexts.end());
  kit.SetWindowColour(attr::kBlackOnGrey);
  kit.SetPickKeys("ERMC", "");
  std::string mode;
  PickPosition position;
  const int key = kit.RunPickList(items, {}, mode, position, keycode::kShiftTab, false);
  if (key == keycode::kEsc) return std::nullopt;
  return static_cast<SortOrder>(position.current - 1);
}

ScratchFile CreateSortScratch(const PhoneList& list, const fs::path& dir, FileSystemCalls& calls) {
  std::error_code ec;
  const fs::file_status listFile = fs::status(ListFilePath(list.baseName, dir), ec);
  const fs::perms mode = fs::is_regular_file(listFile)
                             ? listFile.permissions() & fs::perms::all
                             : fs::perms::owner_read | fs::perms::owner_write;
  return ScratchFile::Create(dir / std::string(kSortScratchName), mode, calls);
}

SortRun WriteSortedEntries(ScreenKit& kit, const PhoneList& list, SortOrder order,
                           ScratchFile& scratch) {
  kit.SetWindowColour(attr::kWhiteOnGrey);
  kit.PrintInWindow("\xCD\xCD\xCD\xCD Please wait:     \xCD\xCD\xCD\xCD", kBottomBorder, 2);
  std::vector<bool> written(list.entries.size(), false);
  auto carryOn = [&] { return !EscWaiting(kit); };
  for (int n = 1; n <= list.count(); ++n) {
    std::optional<int> pick = SelectionPass(list.entries, written, order, carryOn);
    if (!pick) return SortRun::Abandoned;
    ShowEntriesLeft(kit, list.count() - n);
    written[static_cast<size_t>(*pick)] = true;
    scratch.Append(EntryRecord(list.entries[static_cast<size_t>(*pick)]));
  }
  scratch.Append(list.recordsBeyondLimit);
  return SortRun::Written;
}

void ShowSavingList(ScreenKit& kit) {
  kit.SetWindowColour(attr::kWhiteOnGrey);
  kit.PrintInWindow("\xCD\xCD\xCD\xCD\xCD\xCD Saving list \xCD\xCD\xCD\xCD\xCD\xCD", kBottomBorder, 2);
  kit.screen().SetCursor(1, 1);
  kit.HideCursor();
}

void ReplaceListBySorted(const PhoneList& list, const fs::path& dir, ScratchFile& scratch) {
  const fs::path listFile = ListFilePath(list.baseName, dir);
  std::error_code ec;
  // A list shown from no file (the sample list) has nothing to keep.
  if (fs::is_regular_file(listFile, ec)) {
    std::optional<std::string> old = ReadWholeFile(listFile);
    if (!old) throw std::system_error(std::make_error_code(std::errc::io_error),
                              "cannot read " + listFile.string());
    WriteFileKeepingMode(ResolveFileName(dir, list.baseName + ".old"), *old,
                         fs::status(listFile).permissions(), scratch.calls());
  }
  scratch.ReplaceFile(listFile);
}

void RemoveSortScratch(const fs::path& dir) {
  fs::remove(dir / std::string(kSortScratchName));
}

}  // namespace vox
