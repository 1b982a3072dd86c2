#pragma once
// Every setting as one row: its line in vxtr.cnf, the default an empty one
// gets, how its text is read into the typed value the program uses, and its
// field in the configure dialog (question, place, allowed characters, check).
// The settings file, the configure dialog and the defaults all read these
// rows, so a setting is described in this one place.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings.h"

namespace vox {

// Reaches one text of a Settings record.
struct TextAccess {
  std::string& (*edit)(Settings&);
  const std::string& (*read)(const Settings&);
};

// A field of the configure dialog.
struct DialogRow {
  int field = 0;              // 1 to 12: the form's order and the order of its checks
  const char* question = "";  // at column 2 of its window row
  int questionRow = 0;        // window row
  int row = 0, col = 0;       // the field's first cell on the screen
  int width = 0;
  bool typedInCapitals = false;   // letters typed become capitals before the allowed list
  const char* allowed = "";       // "" allows every character
  bool storedInCapitals = false;  // the accepted text is turned to capitals
  bool (*accepts)(const std::string& text) = nullptr;  // the check on F1; nullptr: none
};

struct TextSetting {
  int line = 0;  // in vxtr.cnf, from 1
  TextAccess text{};
  const char* defaultText = "";         // an empty setting gets it when the configure dialog opens
  bool capitalsWhenRead = false;        // the file's line is turned to capitals as it is read
  void (*derive)(Settings&) = nullptr;  // reads the text into its typed value; nullptr: none
  std::optional<DialogRow> dialog{};
};

struct ToggleSetting {
  int line = 0;
  bool DialOptions::*toggle = nullptr;
};

inline constexpr size_t kTextSettingCount = 22;
inline constexpr size_t kToggleSettingCount = 3;

// In file order: lines 1 to 22, then the toggles on lines 23 to 25.
const std::array<TextSetting, kTextSettingCount>& TextSettings();
const std::array<ToggleSetting, kToggleSettingCount>& ToggleSettings();

// The configure dialog's settings in field order.
std::vector<const TextSetting*> DialogSettings();

// The init string as it is saved: without an "S8=" clause (the program sets
// S8 itself from the tilde delay) and without a "^M" standing at its end.
std::string TidyInitString(const std::string& initString);
std::string RemoveS8Clause(std::string initString);
std::string RemoveTrailingCaretM(std::string initString);

}  // namespace vox
