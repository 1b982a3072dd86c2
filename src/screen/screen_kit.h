#pragma once
// The text-window toolkit every screen of the program is drawn with: framed
// windows in numbered slots, pick lists with marks and letter search, one-line
// inputs and multi-field forms. It draws into the TextScreen and reads keys
// through the Keyboard, sleeping in the Waiter while nothing happens.
//
// Rows and columns count from 1; a window's row or column, or a row or column
// printed at, may be Centred. A colour is an attribute byte. Each run of a
// list, an input or a form is given its exit keys and hands back the Key it
// ended with.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices.h"
#include "platform/text/glyphs.h"
#include "screen/colours.h"
#include "screen/keys.h"
#include "screen/line_editor.h"
#include "screen/pick_options.h"
#include "screen/rect.h"
#include "screen/wake_source.h"
#include "screen/window_frame.h"
#include "screen/window_style.h"

namespace vox {

struct InputStyle {
  bool cursorAtStart = true;  // else the cursor starts after the text
  bool replaceOnType = true;  // the first key typed replaces the text
  bool beep = true;           // on a refused key
};

// The input line's colours: its prompt's and its field's.
struct InputColours {
  uint8_t prompt = 0;
  uint8_t field = 0;
};

struct InputOptions {
  KeySet exitKeys{};      // Enter and Esc always end the input as well
  std::string allowed{};  // "" allows every character
  CaseRule caseRule = CaseRule::AsTyped;
};

// What typing does in a form field once it fills the field.
enum class FieldKind : uint8_t { Plain, AdvanceWhenFull };

struct FormField {
  int row = 1, col = 1, width = 1;      // on the screen
  uint8_t colour = attr::kGreyOnBlack;  // shown, not being edited
  uint8_t editColour = attr::kGreyOnBlack;
  uint8_t clickColour = attr::kGreyOnBlack;  // entered by a click, not yet edited
  CaseRule caseRule = CaseRule::AsTyped;
  FieldKind kind = FieldKind::Plain;
  std::string allowed{};  // "" allows every character
};

// A form: its fields, field n being fields[n - 1], and the keys that end it.
struct Form {
  KeySet exitKeys{};
  std::vector<FormField> fields{};
};

class ScreenKit {
 public:
  explicit ScreenKit(Devices& devices);

  Devices& devices() { return devices_; }
  TextScreen& screen() { return devices_.screen; }

  // --- set-up -------------------------------------------------------------
  // Whether refused keys beep, and the colour of window shadows.
  void StartScreenKit(bool beepOnRefused, uint8_t shadowColour);
  // How inputs and forms start, from now on.
  void SetInputStyle(InputStyle style);
  bool MouseStart();  // true when a mouse is present
  void ShowMouse();
  void HideMouse();
  void PlaceMouse(ScreenPoint at);
  void FlushKeys();
  void HideCursor();
  void Beep();

  // --- windows ------------------------------------------------------------
  // A Centred row or column centres the window on the screen. The window
  // becomes current in its slot and is drawn at once (cleared in its colour).
  void OpenWindow(WindowSlot slot, const Window& window);
  void DropWindow(WindowSlot slot);  // forgets the slot, leaves the screen as it is
  void SelectWindow(WindowSlot slot);
  // Window coordinates: row 0 is the top border, height-1 the bottom one;
  // with the title inside, row 0 is the divider under the title and height-3
  // the bottom border. Column 1 is the first inside column. A Centred row is
  // the middle of the work rows, a Centred column centres the text.
  void PrintInWindow(std::string_view text, Position row, Position col);
  void SetWindowColour(uint8_t colour);
  void ClearWindow();
  void DrawDivider(int row, Border line);  // Border::None: a blank row

  // --- status strip -------------------------------------------------------
  // The pick list's info texts go here from now on.
  void OpenInfoLine(FieldPlace place, uint8_t colour);
  void CloseInfoLine();

  // --- pick list ----------------------------------------------------------
  // Runs the list in the current window (below its title divider, if any)
  // until an exit key; the bar item's info text shows in the status strip.
  // The bar's default colour is the window colour with foreground and
  // background swapped, a bright foreground giving a plain background.
  PickResult RunPickList(const std::vector<std::string>& items,
                         const std::vector<std::string>& infos, const PickOptions& options,
                         PickPosition& position);
  // The same with the info line's text asked for when an item (1-based)
  // becomes current, rather than held for every item.
  using InfoText = std::function<std::string(int item)>;
  PickResult RunPickListWithInfo(const std::vector<std::string>& items, const InfoText& info,
                                 const PickOptions& options, PickPosition& position);
  // Draws the list as a run would and returns at once (keys and marking in
  // options are not used).
  void ShowPickList(const std::vector<std::string>& items, const InfoText& info,
                    const PickOptions& options, PickPosition& position);

  // File names in the current directory matching spec ("*.LST"), without
  // regard to case, sorted by name.
  std::vector<std::string> ListFiles(std::string_view spec);

  // --- input line ---------------------------------------------------------
  // The prompt from place's first cell, the field of place's width after it.
  // Edits text in place; returns the exit key (Esc: cancelled).
  Key InputLine(std::string_view prompt, FieldPlace place, InputColours colours, std::string& text,
                const InputOptions& options);
  void CloseInputLine();

  // --- forms --------------------------------------------------------------
  // A form ends only on one of its exit keys. Enter/Down next field, Up back,
  // wrapping. field (from 1): in, the field to start in; out, the field the
  // cursor is in. values[n - 1] is field n's text. Returns the exit key.
  Key RunForm(const Form& form, int& field, std::vector<std::string>& values);

  // While set, every wait for a key also watches source's descriptor and
  // ends with Key::Wake when source says so (nullptr: none). The caller
  // keeps source alive while it is set.
  void SetWakeSource(WakeSource* source);

 private:
  struct Picking;  // one run of the pick list (pick_list.cpp)
  struct Editing;  // one run of a form (form.cpp)

  // The current window; with none, the whole screen as a borderless window
  // whose coordinates are the screen's own.
  const WindowFrame& CurrentWindow() const;
  WindowFrame* CurrentWindowSlot();
  KeyEvent NextKey();  // sleeps in the waiter until a key comes (or the wake source wakes it)
  void Refuse();       // the beep for a refused key in a list
  void RefuseInput();  // the beep for a refused key in an input or form
  void PrintAt(const WindowFrame& window, ScreenPoint at, std::string_view text, uint8_t colour);
  void ShowInfo(std::string_view text);
  LineRules InputRules(int width, CaseRule caseRule, std::string_view allowed) const;
  void DrawField(FieldPlace place, std::string_view text, uint8_t colour);
  void PlaceFieldCursor(FieldPlace place, const LineEditor& editor);
  Key Leave(Key exit);  // ends an input or form: the cursor is hidden again

  Devices& devices_;
  // Indexed by slot; a slot without a window is empty, as is index 0.
  std::array<std::optional<WindowFrame>, 4> windows_{};
  std::optional<WindowSlot> current_;
  int shadowColour_ = attr::kShadow;
  bool beepOnRefused_ = true;
  InputStyle inputStyle_;
  bool mousePresent_ = false;
  std::optional<WindowFrame> infoLine_;
  WakeSource* wake_ = nullptr;
};

// The info text of each item (from 1) held in infos, none past its end. It
// reads infos, which must outlive it.
ScreenKit::InfoText InfoTextOf(const std::vector<std::string>& infos);

}  // namespace vox
