/*
 * Edits a line one key at a time: Handle sends each key to Type, Erase or MoveTo. These keep the
 * text within the width and the cursor between 0 and the text's length. The text counts as fresh
 * until a character is accepted, the cursor is moved or a deletion is tried; a refused character
 * leaves it fresh.
 */
#include "screen/line_editor.h"

#include <algorithm>

namespace vox {

LineEditor::LineEditor(std::string_view text, LineRules rules) : rules_(std::move(rules)) {
  rules_.width = std::max(rules_.width, 1);
  text_ = std::string(text.substr(0, static_cast<size_t>(rules_.width)));
  cursor_ = rules_.cursorAtStart ? 0 : static_cast<int>(text_.size());
}

bool LineEditor::Allows(uint8_t c) const {
  if (c < 32 || c == ascii::kRubout) return false;
  return rules_.allowed.empty() || rules_.allowed.find(static_cast<char>(c)) != std::string::npos;
}

LineEditor::Outcome LineEditor::Type(uint8_t c) {
  if (rules_.caseRule == CaseRule::Capitals && c >= 'a' && c <= 'z')
    c = static_cast<uint8_t>(c - 'a' + 'A');
  if (!Allows(c)) return Outcome::Refused;
  // Replacing comes before the check for a full field, so a full field still takes its first
  // character: ABC in width 3 becomes X with the cursor at 1.
  if (fresh_ && rules_.replaceOnType) {
    text_.assign(1, static_cast<char>(c));
    cursor_ = 1;
  } else {
    if (Full()) return Outcome::Refused;
    text_.insert(text_.begin() + cursor_, static_cast<char>(c));
    ++cursor_;
  }
  fresh_ = false;
  return Outcome::Changed;
}

LineEditor::Outcome LineEditor::Erase(int at) {
  fresh_ = false;
  // Del after the last character counts as Moved, so the input line does not beep.
  if (at < 0 || at >= static_cast<int>(text_.size())) return Outcome::Moved;
  text_.erase(text_.begin() + at);
  cursor_ = std::min(cursor_, static_cast<int>(text_.size()));
  return Outcome::Changed;
}

LineEditor::Outcome LineEditor::MoveTo(int at) {
  fresh_ = false;
  cursor_ = std::clamp(at, 0, static_cast<int>(text_.size()));
  return Outcome::Moved;
}

LineEditor::Outcome LineEditor::Handle(const KeyEvent& key) {
  if (key.kind == KeyEvent::Kind::Plain) {
    if (key.code == ascii::kBackspace || key.code == ascii::kRubout) {
      // Nothing to delete here, but MoveTo ends the fresh state, so the next character is inserted
      // instead of replacing the text.
      if (cursor_ == 0) return MoveTo(0);
      --cursor_;
      return Erase(cursor_);
    }
    if (key.code >= 32) return Type(key.code);
    return Outcome::NotAnEditKey;
  }
  if (key.kind != KeyEvent::Kind::Extended) return Outcome::NotAnEditKey;
  switch (key.code) {
    case scan::kLeft: return MoveTo(cursor_ - 1);
    case scan::kRight: return MoveTo(cursor_ + 1);
    case scan::kHome: return MoveTo(0);
    case scan::kEnd: return MoveTo(static_cast<int>(text_.size()));
    case scan::kDel: return Erase(cursor_);
    default: return Outcome::NotAnEditKey;
  }
}

}  // namespace vox
