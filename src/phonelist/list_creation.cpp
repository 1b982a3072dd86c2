#include "phonelist/list_creation.h"

#include <system_error>

#include "core/text.h"
#include "phonelist/list_name.h"
#include "phonelist/menu_area.h"
#include "phonelist/phone_list.h"
#include "platform/text/glyphs.h"
#include "screen/key_wait.h"
#include "screen/layout.h"
#include "screen/status_text.h"

namespace vox {

namespace {

namespace fs = std::filesystem;

constexpr uint8_t kBlinkingBlackOnGrey = attr::kBlackOnGrey | attr::kBlink;
constexpr uint8_t kNameColour = attr::kWhiteOnBlue;
constexpr uint8_t kAnswerColour = attr::kBlackOnGrey;

void OpenCreateWindow(ScreenKit& kit) {
  kit.OpenWindow(WindowSlot::Menu,
                 {CentredTitle(" Create a list "), layout::kCreateListBox, attr::kWhiteOnGrey,
                  WindowStyle{.border = Border::Double, .shadow = true}});
  kit.SetWindowColour(attr::kBlackOnGrey);
}

void ShowNamePrompt(ScreenKit& kit) {
  kit.PrintInWindow("Type the name of the NEW", 1, 2);
  kit.PrintInWindow("file you want to create.", 2, 2);
  kit.PrintInWindow("Don't include an extension", 3, 2);
  kit.PrintInWindow("(.LST).  Then press ENTER.", 4, 2);
}

// Edits name in the 8-character field; false on Esc.
bool InputName(ScreenKit& kit, std::string& name) {
  kit.SetInputStyle({.cursorAtStart = true, .replaceOnType = true});
  const Key key =
      kit.InputLine("", layout::kNewListNameField, {.prompt = kNameColour, .field = kNameColour},
                    name, {.caseRule = CaseRule::Capitals});
  kit.CloseInputLine();
  return key != Key::Esc;
}

// The name asked for until it can be used; nothing when the command ends.
std::optional<std::string> AskName(ScreenKit& kit) {
  std::string name;
  for (;;) {
    if (!InputName(kit, name) || name.empty()) return std::nullopt;
    switch (CheckNewListName(name)) {
      case NameCheck::Accepted: return name;
      case NameCheck::Ends: kit.Beep(); return std::nullopt;
      case NameCheck::AskAgain: kit.Beep(); break;
    }
  }
}

// The file the list of that name is read from (and saved to), found as the
// reader finds it, so the file warned about, and deleted on N, is that very
// one. A directory that cannot be searched counts as holding no such file.
std::optional<fs::path> ExistingListFile(const fs::path& dir, const std::string& baseName) {
  const fs::path found = ListFilePath(baseName, dir);
  std::error_code error;
  if (!fs::is_regular_file(found, error)) return std::nullopt;
  return found;
}

void ShowCaution(ScreenKit& kit, const fs::path& existing) {
  kit.ClearWindow();
  kit.Beep();
  kit.Beep();
  kit.SetWindowColour(kBlinkingBlackOnGrey);
  kit.PrintInWindow("CAUTION!", 1, Centred{});
  kit.PrintInWindow(glyph::Line(glyph::kHorizontal, 8), 2, Centred{});
  kit.SetWindowColour(attr::kBlackOnGrey);
  // The name the file really has: that file, and only it, is what N deletes.
  kit.PrintInWindow(existing.filename().string() + " already", 3, Centred{});
  kit.PrintInWindow("exists.  Do you want to", 4, 2);
  kit.PrintInWindow("use a different name?", 5, 2);
}

enum class Answer { Cancelled, AnotherName, ThisName };

Answer AskWhetherAnotherName(ScreenKit& kit) {
  std::string answer = "Y";
  kit.SetInputStyle({.cursorAtStart = true, .replaceOnType = true});
  const Key key = kit.InputLine("", layout::kAnotherNameField,
                                {.prompt = kAnswerColour, .field = kAnswerColour}, answer,
                                {.allowed = "YN", .caseRule = CaseRule::Capitals});
  kit.CloseInputLine();
  if (key == Key::Esc || answer.empty()) return Answer::Cancelled;
  return answer == "Y" ? Answer::AnotherName : Answer::ThisName;
}

// What becomes of name: a fresh list, the file found replaced, the command
// cancelled, or nothing when the user wants another name.
std::optional<NewList> SettleName(ScreenKit& kit, const fs::path& dir, const std::string& name) {
  std::optional<fs::path> existing = ExistingListFile(dir, name);
  if (!existing) return NewList{NewList::Kind::Fresh, name, {}};
  ShowCaution(kit, *existing);
  switch (AskWhetherAnotherName(kit)) {
    case Answer::Cancelled: return NewList{};
    case Answer::AnotherName: return std::nullopt;
    case Answer::ThisName: return NewList{NewList::Kind::ReplaceExisting, name, *existing};
  }
  return NewList{};
}

}  // namespace

NameCheck CheckNewListName(std::string& name) {
  if (!name.empty() && name.front() == '.') return NameCheck::Ends;
  if (size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot);
  name = WithoutTrailingBlanks(name);
  return IsUsableListName(name) ? NameCheck::Accepted : NameCheck::AskAgain;
}

NewList AskForNewList(ScreenKit& kit, const fs::path& dir, std::string name) {
  for (;;) {
    ClearMenuArea(kit);
    OpenCreateWindow(kit);
    if (name.empty()) {
      ShowNamePrompt(kit);
      std::optional<std::string> typed = AskName(kit);
      if (!typed) return {};
      name = *typed;
    }
    if (std::optional<NewList> settled = SettleName(kit, dir, name)) return *settled;
    name.clear();  // another name is asked for
  }
}

bool DeleteListFile(const fs::path& file) {
  std::error_code error;
  fs::remove(file, error);
  return !error;
}

void ShowCannotDelete(ScreenKit& kit, const fs::path& file) {
  kit.Beep();
  ShowStatusText(kit.screen(), {.textCol = 2},
                 file.filename().string() + " cannot be deleted.   Press a key to continue.");
  WaitForKey(kit.devices(), {.dropTypedAhead = false});
}

}  // namespace vox
