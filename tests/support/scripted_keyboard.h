#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "platform/process/clock.h"
#include "platform/terminal/keyboard.h"

namespace vox::test {

// Keys a test types. Each key becomes readable once the clock reaches its
// time (0: at once), in the order they were scripted.
class ScriptedKeyboard : public Keyboard {
 public:
  explicit ScriptedKeyboard(Clock& clock) : clock_(clock) {}

  std::optional<KeyEvent> ReadKey() override;
  void FlushKeys() override;  // drops only keys that are already due

  void Press(KeyEvent key, int64_t atMs = 0) { script_.push_back({atMs, key}); }
  void Type(std::string_view text);  // plain keys, due at once
  void PressAt(int64_t atMs, KeyEvent key) { Press(key, atMs); }

  bool HasDueKey() const;
  std::optional<int64_t> NextKeyMs() const;
  size_t Remaining() const { return script_.size(); }
  int Flushes() const { return flushes_; }

 private:
  struct Scripted {
    int64_t atMs;
    KeyEvent key;
  };
  Clock& clock_;
  std::deque<Scripted> script_;
  int flushes_ = 0;
};

}  // namespace vox::test
