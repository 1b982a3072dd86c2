#pragma once
#include "platform/terminal/screen_placement.h"

namespace vox {

// The mouse pointer. On a terminal showing and placing it is mostly up to the
// terminal; these calls do what it allows and are harmless otherwise.
class Pointer {
 public:
  virtual ~Pointer() = default;
  virtual bool Start() = 0;  // true when a mouse is present
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Place(ScreenCell at) = 0;
};

}  // namespace vox
