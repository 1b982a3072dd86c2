/*
 * Lets callers sound a beep without knowing what makes it.
 */
#pragma once
namespace vox {

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void Beep() = 0;
};

}  // namespace vox
