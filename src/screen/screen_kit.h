#pragma once
// The text-window toolkit every screen of the program is drawn with: framed
// windows in numbered slots, pick lists with marks and letter search, one-line
// inputs and multi-field forms. It draws into the TextScreen and reads keys
// through the Keyboard, sleeping in the Waiter while nothing happens.
//
// Rows and columns count from 1; a row or column of 100 centres. A colour is
// an attribute byte. Key codes handed back: 1..10 F1..F10, 13 Enter,
// 14 Shift-Tab, 15 Tab, 27 Esc.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices.h"
#include "screen/colours.h"
#include "screen/line_editor.h"
#include "screen/window_frame.h"
#include "screen/window_style.h"

namespace vox {

namespace keycode {
constexpr int kEnter = 13;
constexpr int kShiftTab = 14;
constexpr int kTab = 15;
constexpr int kEsc = 27;
}  // namespace keycode

constexpr uint8_t kMarkChar = 16;  // ► marks a picked item

// The pick list's position, kept by the caller between runs.
struct PickPosition {
  int current = 1;  // 1-based item under the bar
  int barRow = 1;   // 1-based row of the bar inside the list area
  int hOffset = 0;  // sideways scroll, in columns
};

class ScreenKit {
 public:
  explicit ScreenKit(Devices& devices);

  Devices& devices() { return devices_; }
  TextScreen& screen() { return devices_.screen; }

  // --- set-up -------------------------------------------------------------
  // Whether refused keys beep, and the colour of window shadows.
  void StartScreenKit(bool beepOnRefused, uint8_t shadowColour);
  // How inputs and forms start: the cursor at the start of a field (or its
  // end), the first key typed replacing the text, a beep on refused keys.
  void SetInputStyle(bool cursorAtStart, bool replaceOnType, bool beep);
  bool MouseStart();  // true when a mouse is present
  void ShowMouse();
  void HideMouse();
  void PlaceMouse(int row, int col);
  void FlushKeys();
  void HideCursor();
  void Beep();

  // --- windows ------------------------------------------------------------
  // style: border (0 none, 1 single, 2 double) + 10 shadow + 100 title inside
  // above a divider. A title starting "@" is centred. The window becomes
  // current and is drawn at once (cleared in its colour).
  void OpenWindow(int slot, std::string_view title, int row, int col, int width, int height,
                  uint8_t colour, int style);
  void DropWindow(int slot);  // forgets the slot, leaves the screen as it is
  void SelectWindow(int slot);
  // Window coordinates: row 0 is the top border, height-1 the bottom one;
  // with style 100 and up row 0 is the divider under the title and height-3
  // the bottom border. Column 1 is the first inside column; 100 centres.
  void PrintInWindow(std::string_view text, int row, int col);
  void SetWindowColour(uint8_t colour);
  void ClearWindow();
  void DrawDivider(int row, int kind);  // 0 blank, 1 single, 2 double line

  // --- status strip -------------------------------------------------------
  void OpenInfoLine(int row, int col, int width, uint8_t colour);
  void CloseInfoLine();

  // --- pick list ----------------------------------------------------------
  // exitKeys: "1".."0" F1..F10, "E" Esc, "R" Enter, "T" Tab, "M" the mouse
  // picks, "C" a double click is needed to pick. marks: one character 16 or
  // blank per item; "" or a string of another length than the list (whose
  // entries have changed places) means none is marked. barColour: the bar's
  // colour, 0 for the window colour reversed (foreground and background
  // swapped, a bright foreground giving a plain background).
  void SetPickKeys(std::string_view exitKeys, std::string_view marks, int barColour = 0);
  // Runs the list in the current window (below its title divider, if any).
  // mode "M": marking allowed, and on return mode holds the marks ("" when
  // none is marked). mode "V": draw and return at once. Shift-Tab always ends
  // the list with backTabCode. Returns the exit key code.
  int RunPickList(const std::vector<std::string>& items, const std::vector<std::string>& infos,
                  std::string& mode, PickPosition& position, int backTabCode, bool hScroll);
  // The same with the info line's text asked for when an item (1-based)
  // becomes current, rather than held for every item.
  using InfoText = std::function<std::string(int item)>;
  int RunPickListWithInfo(const std::vector<std::string>& items, const InfoText& info,
                          std::string& mode, PickPosition& position, int backTabCode,
                          bool hScroll);

  // File names in the current directory matching spec ("*.LST"), without
  // regard to case, sorted by name ("ASO").
  std::vector<std::string> ListFiles(std::string_view spec, std::string_view order);

  // --- input line ---------------------------------------------------------
  // exitKeys as for SetPickKeys (Enter and Esc always end the input);
  // allowed "" allows every character.
  void SetInputKeys(std::string_view exitKeys, std::string_view allowed);
  // caseMode "A" any, "U" capitals. Edits text in place; returns the exit
  // key (27 = cancelled).
  int InputLine(std::string_view prompt, std::string_view caseMode, int row, int col, int width,
                uint8_t colour, uint8_t fieldColour, std::string& text);
  void CloseInputLine();

  // --- forms --------------------------------------------------------------
  static constexpr int kCodeAny = 7;
  static constexpr int kCodeCapitals = 17;
  static constexpr int kCodeAutoAdvance = 1000;  // added: moves on when typing fills it

  void DefineForm(int form, int rows, std::string_view exitKeys, int backTabCode);
  void DefineField(int form, int n, int code, int row, int col, int width, uint8_t colour,
                   uint8_t editColour, uint8_t clickColour, std::string_view allowed);
  // Enter/Down next field, Up back, wrapping; ends only on the form's exit
  // keys ("E1": Esc or F1). field: in, the field to start in; out, the field
  // the cursor is in. Returns the exit key.
  int RunForm(int form, int& field, std::vector<std::string>& values);

 private:
  using Window = WindowFrame;
  struct Field {
    int code = kCodeAny;
    int row = 1, col = 1, width = 1;
    uint8_t colour = attr::kGreyOnBlack, editColour = attr::kGreyOnBlack,
            clickColour = attr::kGreyOnBlack;
    std::string allowed;
  };
  struct Form {
    int rows = kScreenRows;
    std::string exitKeys;
    int backTabCode = keycode::kShiftTab;
    std::map<int, Field> fields;
  };
  struct Picking;  // one run of the pick list (pick_list.cpp)
  struct Editing;  // one run of a form (form.cpp)

  // The current window; with none, the whole screen as a borderless window
  // whose coordinates are the screen's own.
  const Window& CurrentWindow() const;
  Window* CurrentWindowSlot();
  KeyEvent NextKey();  // sleeps in the waiter until a key comes
  void Refuse();       // the beep for a refused key in a list
  void RefuseInput();  // the beep for a refused key in an input or form
  void PrintAt(const Window& window, int screenRow, int windowCol, std::string_view text,
               uint8_t colour);
  void ShowInfo(std::string_view text);
  LineRules InputRules(int width, bool capitals, std::string_view allowed) const;
  void DrawField(int row, int col, int width, std::string_view text, uint8_t colour);
  void PlaceFieldCursor(int row, int col, int width, const LineEditor& editor);
  int Leave(int exitCode);  // ends an input or form: the cursor is hidden again

  Devices& devices_;
  std::array<std::optional<Window>, 21> windows_{};
  int current_ = 0;
  int shadowColour_ = attr::kShadow;
  bool beepOnRefused_ = true;
  bool inputBeep_ = true;
  bool cursorAtStart_ = true;
  bool replaceOnType_ = true;
  bool mousePresent_ = false;
  std::optional<Window> infoLine_;
  std::string pickExitKeys_;
  std::string pickMarks_;
  int pickBarColour_ = 0;
  std::string inputExitKeys_;
  std::string inputAllowed_;
  std::map<int, Form> forms_;
};

}  // namespace vox
