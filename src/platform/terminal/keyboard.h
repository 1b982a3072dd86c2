#pragma once
#include <optional>

#include "platform/terminal/key_event.h"

namespace vox {

// Keys and mouse clicks, read without waiting.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual std::optional<KeyEvent> ReadKey() = 0;  // nothing waiting: nullopt
  virtual void FlushKeys() = 0;                   // drops every waiting key
};

}  // namespace vox
