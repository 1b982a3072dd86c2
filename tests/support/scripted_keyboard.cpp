/*
 * Plays back a queue of scripted keys against a clock. Only the front key is ever looked at, so
 * one that is not yet due holds back those behind it, even keys scripted for an earlier time.
 */
#include "support/scripted_keyboard.h"

namespace vox::test {

bool ScriptedKeyboard::HasDueKey() const {
  return !script_.empty() && script_.front().atMs <= clock_.NowMs();
}

std::optional<int64_t> ScriptedKeyboard::NextKeyMs() const {
  if (script_.empty()) return std::nullopt;
  return script_.front().atMs;
}

std::optional<KeyEvent> ScriptedKeyboard::ReadKey() {
  if (!HasDueKey()) return std::nullopt;
  KeyEvent key = script_.front().key;
  script_.pop_front();
  return key;
}

void ScriptedKeyboard::FlushKeys() {
  ++flushes_;
  while (HasDueKey()) script_.pop_front();
}

void ScriptedKeyboard::Type(std::string_view text) {
  for (char c : text) Press(KeyEvent::Plain(static_cast<uint8_t>(c)));
}

}  // namespace vox::test
