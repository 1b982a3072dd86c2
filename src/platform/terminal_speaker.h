#pragma once
#include "platform/speaker.h"

namespace vox {

// The terminal's bell.
class TerminalSpeaker : public Speaker {
 public:
  void Beep() override;
};

}  // namespace vox
