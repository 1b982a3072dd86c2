#include "phonelist/list_sort.h"

#include <cerrno>
#include <string>

#include "core/text.h"
#include "phonelist/menu_area.h"
#include "phonelist/records_past_limit.h"
#include "platform/failure.h"
#include "platform/files/append_only_file.h"
#include "platform/files/file_names.h"
#include "platform/files/safe_file.h"
#include "platform/text/glyphs.h"
#include "screen/layout.h"

namespace vox {

namespace {

namespace fs = std::filesystem;

constexpr int kBottomBorder = 7;

// The entries' keys as the order compares them, made once for the sort
// rather than at each of its count x count comparisons.
class SortKeys {
 public:
  SortKeys(const std::vector<PhoneEntry>& entries, SortOrder order)
      : entries_(entries), order_(order), ascending_(IsAscending(order)) {
    if (order == SortOrder::NameAscending || order == SortOrder::NameDescending)
      for (const PhoneEntry& entry : entries) names_.push_back(AsciiLower(entry.name));
  }
  // Whether entry a's key comes strictly before entry b's in the order.
  bool Before(size_t a, size_t b) const { return ascending_ ? Less(a, b) : Less(b, a); }

 private:
  bool Less(size_t a, size_t b) const {
    if (!names_.empty()) return names_[a] < names_[b];
    return KeyLess(entries_[a], entries_[b], order_);
  }
  const std::vector<PhoneEntry>& entries_;
  SortOrder order_;
  bool ascending_;
  std::vector<std::string> names_;  // lower-cased, for the name orders
};

// One selection pass over the entries not yet written: the position of the
// pick, -1 when nothing is left. Every written entry is flagged rather than
// given a marker key, so no key an entry really holds (an empty name or
// number, a count of 32767 or -9) can hide it, and a pass picks as long as
// any entry is left: no order gives up on a valid list, the name orders
// included.
int SelectionPass(const SortKeys& keys, const std::vector<bool>& written) {
  int best = -1;
  for (size_t i = 0; i < written.size(); ++i)
    if (!written[i] && (best < 0 || keys.Before(i, static_cast<size_t>(best))))
      best = static_cast<int>(i);
  return best;
}

// The keyboard is asked between two passes rather than after each entry
// examined: a pass over 300 entries takes microseconds, so Esc still stops
// the sort at once, without a system call for every comparison. Keys typed
// before the Esc are dropped, and so is any other key.
bool EscWaiting(ScreenKit& kit) {
  while (std::optional<KeyEvent> key = kit.devices().keyboard.ReadKey())
    if (key->IsPlain(ascii::kEsc)) return true;
  return false;
}

void ShowEntriesLeft(ScreenKit& kit, int left) {
  kit.PrintInWindow(" " + std::to_string(left) + " ", kBottomBorder, 19);
}

}  // namespace

std::optional<SortOrder> AskSortOrder(ScreenKit& kit) {
  ClearMenuArea(kit);
  kit.DropWindow(WindowSlot::Menu);
  kit.OpenWindow(WindowSlot::Menu,
                 {CentredTitle(" Sort telephone list "), layout::kSortBox, attr::kWhiteOnGrey,
                  WindowStyle{.border = Border::Double, .shadow = true}});
  kit.PrintInWindow(" ENTER=pick  ESC=exit ", 5, Centred{});
  kit.FlushKeys();
  const std::vector<std::string> items(kSortOrderTexts.begin(), kSortOrderTexts.end());
  kit.SetWindowColour(attr::kBlackOnGrey);
  PickOptions options;
  options.exitKeys = {Key::Esc, Key::Enter};
  options.mouse = MousePick::DoubleClick;
  PickPosition position;
  if (kit.RunPickList(items, {}, options, position).key == Key::Esc) return std::nullopt;
  return static_cast<SortOrder>(position.current - 1);
}

ScratchFile CreateSortScratch(const PhoneList& list, const fs::path& dir, FileSystemCalls& calls) {
  std::error_code ec;
  const fs::file_status listFile = fs::status(ListFilePath(list.baseName, dir), ec);
  const fs::perms mode = fs::is_regular_file(listFile)
                             ? listFile.permissions() & fs::perms::all
                             : fs::perms::owner_read | fs::perms::owner_write;
  constexpr int kMostNames = 99;
  for (int n = 1; n <= kMostNames; ++n) {
    const std::string name =
        n == 1 ? std::string(kSortScratchName) : "tarvex" + std::to_string(n) + ".tmp";
    if (std::optional<ScratchFile> made = ScratchFile::TryCreate(dir / name, mode, calls))
      return std::move(*made);
  }
  throw RuntimeFailure::FromErrno(EBUSY, "every scratch name for a sort is in use");
}

SortRun WriteSortedEntries(ScreenKit& kit, const PhoneList& list, const fs::path& dir,
                           SortOrder order, ScratchFile& scratch) {
  kit.SetWindowColour(attr::kWhiteOnGrey);
  kit.PrintInWindow(glyph::Line(glyph::kDoubleHorizontal, 4) +
                        " Please wait:     " + glyph::Line(glyph::kDoubleHorizontal, 4),
                    kBottomBorder, 2);
  std::vector<bool> written(list.entries.size(), false);
  const SortKeys keys(list.entries, order);
  for (int n = 1; n <= list.count(); ++n) {
    const int pick = SelectionPass(keys, written);
    if (EscWaiting(kit)) return SortRun::Abandoned;
    ShowEntriesLeft(kit, list.count() - n);
    written[static_cast<size_t>(pick)] = true;
    scratch.Append(EntryRecord(list.entries[static_cast<size_t>(pick)]));
  }
  CopyRecordsPastLimit(list, ListFilePath(list.baseName, dir),
                       [&](std::string_view bytes) { scratch.Append(bytes); });
  return SortRun::Written;
}

void ShowSavingList(ScreenKit& kit) {
  kit.SetWindowColour(attr::kWhiteOnGrey);
  kit.PrintInWindow(glyph::Line(glyph::kDoubleHorizontal, 6) + " Saving list " +
                        glyph::Line(glyph::kDoubleHorizontal, 6),
                    kBottomBorder, 2);
  kit.screen().SetCursor(1, 1);
  kit.HideCursor();
}

SortBackup ReplaceListBySorted(const PhoneList& list, const fs::path& dir, ScratchFile& scratch) {
  const fs::path listFile = ListFilePath(list.baseName, dir);
  const FileIdentity* expected = list.readFrom ? &*list.readFrom : nullptr;
  // Looked at before the backup as well, so a list another program changed
  // keeps its own backup too.
  if (expected && IdentityOf(listFile) != *expected) scratch.ReplaceFile(listFile, expected);
  std::error_code ec;
  // A list shown from no file (the sample list) has nothing to keep.
  SortBackup backup = SortBackup::None;
  if (fs::is_regular_file(listFile, ec)) {
    const fs::path old = ResolveFileName(dir, list.baseName + ".old");
    backup = OwnFileRefusal(old) == 0 ? SortBackup::Kept : SortBackup::Refused;
    // Copied a chunk at a time: a list with many records past the limit
    // is never held whole.
    if (backup == SortBackup::Kept) {
      WriteFileKeepingMode(
          old, [&](const ContentSink& put) { CopyFileContent(listFile, put); },
          fs::status(listFile).permissions(), scratch.calls());
    }
  }
  scratch.ReplaceFile(listFile, expected);
  return backup;
}

void RemoveSortScratch(ScratchFile& scratch) { scratch.RemoveIfOwn(); }

}  // namespace vox
