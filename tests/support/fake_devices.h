#pragma once
#include <string>

#include "platform/devices.h"
#include "support/fake_clock.h"
#include "support/fake_program_runner.h"
#include "support/fake_waiter.h"
#include "support/scripted_keyboard.h"

namespace vox::test {

class FakeSpeaker : public Speaker {
 public:
  void Beep() override { ++beeps; }
  int beeps = 0;
};

class FakePointer : public Pointer {
 public:
  bool Start() override { return present; }
  void Show() override { shown = true; }
  void Hide() override { shown = false; }
  void Place(ScreenCell at) override {
    row = at.row;
    col = at.col;
  }
  bool present = true;
  bool shown = false;
  int row = 0;
  int col = 0;
};

// An in-memory machine: screen, scripted keys, fake clock. Use devices() where
// the program wants its Devices.
class FakeMachine {
 public:
  FakeMachine() = default;
  FakeMachine(const FakeMachine&) = delete;
  FakeMachine& operator=(const FakeMachine&) = delete;

  FakeClock clock;
  TextScreen screen;
  ScriptedKeyboard keys{clock};
  FakeWaiter waiter{clock, keys};
  FakeSpeaker speaker;
  FakePointer pointer;
  FakeProgramRunner programs;
  Devices devices{screen, keys, clock, waiter, speaker, pointer, programs};

  // Row text with code page 437 bytes turned into UTF-8, for readable asserts.
  std::string Row(int row) const;
  // The text at from, length bytes, as UTF-8.
  std::string TextAt(ScreenCell from, int length) const;
  uint8_t AttrAt(int row, int col) const { return screen.At(row, col).attr; }
  uint8_t CharAt(int row, int col) const { return screen.At(row, col).ch; }
};

}  // namespace vox::test
