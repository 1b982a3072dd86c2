#pragma once
// Something besides the keyboard that may end a wait for a key: a device
// whose descriptor the wait watches (a phone that rings while the program
// waits on its main list).

namespace vox {

class WakeSource {
 public:
  virtual ~WakeSource() = default;
  // The descriptor to watch while the wait sleeps (-1: none now).
  virtual int WakeFd() const = 0;
  // Looked at before every sleep: reads what the descriptor brought and
  // says whether the wait is to end.
  virtual bool Woken() = 0;
};

}  // namespace vox
