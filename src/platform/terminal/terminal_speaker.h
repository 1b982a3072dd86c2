#pragma once
#include "platform/terminal/speaker.h"

namespace vox {

// The terminal's bell.
class TerminalSpeaker : public Speaker {
 public:
  void Beep() override;
};

}  // namespace vox
