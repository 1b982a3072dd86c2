#pragma once
// The exit-key letters the pick list, the input line and forms are given:
// "1".."9", "0" F1..F10, "E" Esc, "R" Enter, "T" Tab, "M" mouse picks, "C" a
// double click is needed to pick.

#include <optional>
#include <string_view>

#include "platform/key_event.h"

namespace vox {

class ExitKeys {
 public:
  ExitKeys() = default;
  explicit ExitKeys(std::string_view letters);

  // The code the key ends with (1..10, 13, 15, 27), if it is an exit key.
  std::optional<int> CodeFor(const KeyEvent& key) const;
  bool MousePicks() const { return mouse_; }
  bool NeedsDoubleClick() const { return doubleClick_; }

 private:
  bool fKeys_[11] = {};  // index 1..10
  bool esc_ = false, enter_ = false, tab_ = false, mouse_ = false, doubleClick_ = false;
};

// 1..10 for F1..F10, else 0.
int FunctionKeyNumber(const KeyEvent& key);

}  // namespace vox
