/*
 * Gathers the list files of a directory and lets the user pick one. ListFileNames passes the
 * directory's entries through IsLoadable and sorts what is left, AskListToLoad shows such names in
 * a window and hands back the picked file name, and BaseNameOfListFile turns a file name into a
 * base name. No state is kept between the calls.
 */
#include "phonelist/list_files.h"

#include <algorithm>

#include "core/text.h"
#include "phonelist/list_name.h"
#include "phonelist/phone_list.h"
#include "platform/text/glyphs.h"
#include "screen/layout.h"
#include "screen/wildcard.h"

namespace vox {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kListExtension = ".lst";
constexpr int kMostNamesShown = 12;

bool HasListExtension(const std::string& name) {
  // Strictly longer, so a file named just ".lst", whose base name would be empty, is no list.
  return name.size() > kListExtension.size() &&
         EqualsIgnoringCase(std::string_view(name).substr(name.size() - kListExtension.size()),
                            kListExtension);
}

bool IsLoadable(const fs::path& dir, const std::string& name) {
  if (!HasListExtension(name)) return false;
  const std::string base = name.substr(0, name.size() - kListExtension.size());
  // The base name is resolved back to a file, so a name that leads to another spelling, as
  // "Work.lst" might beside "WORK.lst", is left out.
  return IsUsableListName(base) && ListFilePath(base, dir).filename() == name;
}

}  // namespace

std::vector<std::string> ListFileNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    std::error_code error;
    if (!entry.is_regular_file(error)) continue;
    std::string name = entry.path().filename().string();
    if (IsLoadable(dir, name)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return NameLessNoCase(a, b); });
  return names;
}

std::string BaseNameOfListFile(const std::string& fileName) {
  std::string base = fileName;
  // "LONGNAME12.lst" becomes "LONGNAME12" here and "LONGNAME" below; ".lst" keeps its leading "."
  // and stays whole.
  if (size_t dot = base.find('.'); dot != std::string::npos && dot > 0) base.erase(dot);
  if (base.size() > kMaxBaseNameLength) base.erase(kMaxBaseNameLength);
  return WithoutTrailingBlanks(base);
}

std::optional<std::string> AskListToLoad(ScreenKit& kit, const std::vector<std::string>& names) {
  const int count = static_cast<int>(names.size());
  const int shown = std::min(count, kMostNamesShown);
  const std::string title = glyph::kDoubleHorizontal +
                            glyph::InDoubleLine(" ENTER=pick   ESC=back ") +
                            glyph::kDoubleHorizontal;
  kit.OpenWindow(WindowSlot::Menu,
                 {CentredTitle(title), layout::LoadListBox(shown), attr::kWhiteOnGrey,
                  WindowStyle{.border = Border::Double, .shadow = true}});
  kit.SetWindowColour(attr::kBlackOnGrey);
  PickOptions options;
  options.exitKeys = {Key::Esc, Key::Enter};
  options.mouse = MousePick::DoubleClick;
  options.hScroll = count > kMostNamesShown;
  PickPosition position;
  const Key key = kit.RunPickList(names, {}, options, position).key;
  // With no names there is no element to index, so Enter must end here too.
  if (key == Key::Esc || count == 0) return std::nullopt;
  return names[static_cast<size_t>(position.current - 1)];
}

}  // namespace vox
