#pragma once
// Editing one line of text in a field of fixed width: the keys of the input
// line and of every form field.

#include <string>
#include <string_view>

#include "platform/terminal/key_event.h"

namespace vox {

// Capitals: a..z become A..Z as they are typed, before the allowed check.
enum class CaseRule : uint8_t { AsTyped, Capitals };

struct LineRules {
  int width = 1;
  CaseRule caseRule = CaseRule::AsTyped;
  std::string allowed;        // "" allows every character from 32 up
  bool cursorAtStart = true;  // else the cursor starts after the text
  // The first character typed replaces the text, unless the cursor was moved
  // or the text edited first.
  bool replaceOnType = false;
};

class LineEditor {
 public:
  enum class Outcome { Changed, Moved, Refused, NotAnEditKey };

  // A text longer than the field is cut to the field: the cursor has entered.
  LineEditor(std::string_view text, LineRules rules);

  Outcome Handle(const KeyEvent& key);

  const std::string& Text() const { return text_; }
  int Cursor() const { return cursor_; }
  bool Full() const { return static_cast<int>(text_.size()) >= rules_.width; }
  // True once the cursor was moved or the text changed.
  bool Touched() const { return !fresh_; }

 private:
  Outcome Type(uint8_t c);
  Outcome Erase(int at);
  Outcome MoveTo(int at);
  bool Allows(uint8_t c) const;

  std::string text_;
  LineRules rules_;
  int cursor_ = 0;
  bool fresh_ = true;
};

}  // namespace vox
