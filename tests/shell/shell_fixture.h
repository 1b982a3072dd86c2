#pragma once
// A program on the in-memory machine, working in a fresh directory, with keys
// scripted one after another.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "phonelist/phone_list.h"
#include "screen/screen_kit.h"
#include "shell/dispatcher.h"
#include "shell/program.h"
#include "support/fake_devices.h"
#include "support/fake_waiter.h"
#include "support/keys.h"
#include "support/marks.h"
#include "support/settings_file_bytes.h"
#include "support/temp_dir.h"

namespace vox::test {

struct ListEntry {
  std::string name;
  std::string note;
  std::string number;
  int calls = 0;
};

// A list file's bytes: three CR LF lines per entry.
inline std::string ListFileBytes(const std::vector<ListEntry>& entries) {
  auto padded = [](std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
  };
  std::string bytes;
  for (const ListEntry& e : entries) {
    bytes += padded(e.name, 36) + " " + std::to_string(e.calls) + "\r\n";
    bytes += padded(e.note, 60) + "\r\n";
    bytes += padded(e.number, 60) + "\r\n";
  }
  return bytes;
}

// Entries named after the letters, so that letter jumps are easy to follow.
inline std::vector<ListEntry> SampleEntries(int count) {
  static const char* names[] = {"Adams", "Baker", "Carter", "Clark",  "Davis",
                                "Evans", "Fox",   "Green",  "Harris", "Irwin",
                                "Jones", "King",  "Lewis",  "Moore",  "Nash"};
  std::vector<ListEntry> entries;
  for (int i = 0; i < count; ++i) {
    std::string name = i < 15 ? names[i] : "Person " + std::to_string(i + 1);
    entries.push_back({name, "Note of " + name, "555-01" + std::to_string(10 + i), i});
  }
  return entries;
}

// One program run: the machine, the toolkit, the program state and its
// directory. Tests may run it, look at it, script more keys and run it again
// from a route of their choice.
class Shell {
 public:
  Shell() : kit(machine.devices), program(kit, dir.path()) {}
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  void WriteSettings(int keypadTones = 0, int cardCall = 0, int prefixCall = 0) {
    dir.Write("vxtr.cnf", SettingsFileBytes(keypadTones, cardCall, prefixCall));
  }
  void WriteList(const std::vector<ListEntry>& entries, const std::string& name = "vxtr.lst") {
    dir.Write(name, ListFileBytes(entries));
  }
  // Settings and a list of those entries, then the program up to its main
  // screen's first wait for a key.
  void StartWithList(const std::vector<ListEntry>& entries) {
    WriteSettings();
    WriteList(entries);
    Run();
  }
  // The same with count of the sample entries.
  void StartWithList(int count) { StartWithList(SampleEntries(count)); }

  // Each key becomes due a little after the one before, so that the screen's
  // flushing of type-ahead never eats a key meant for the next step.
  void Press(std::initializer_list<KeyEvent> keys) {
    for (const KeyEvent& key : keys) Press(key);
  }
  void Press(const KeyEvent& key) {
    nextKeyMs_ = std::max(nextKeyMs_, machine.clock.NowMs()) + 100;
    machine.keys.Press(key, nextKeyMs_);
  }
  void Type(const std::string& text) {
    for (char c : text) Press(KeyEvent::Plain(static_cast<uint8_t>(c)));
  }

  // Runs the program from the route until it ends (true) or waits for a key
  // that is not scripted (false).
  bool Run(Route first = Route::StartUp) {
    try {
      RunProgram(program, first);
      return true;
    } catch (const ScriptEnded&) {
      return false;
    }
  }
  // Scripted keys, then the main screen again from where it waited.
  bool RunKeys(std::initializer_list<KeyEvent> keys) {
    Press(keys);
    return Run(Route::MainScreenReentry);
  }

  // Screen text as UTF-8, attributes, the row's text.
  std::string At(int row, int col, int length) const { return machine.TextAt({row, col}, length); }
  uint8_t Attr(int row, int col) const { return machine.AttrAt(row, col); }
  std::string Row(int row) const { return machine.Row(row); }
  // The 1-based column where text starts on row, 0 if it is not there.
  int ColumnOf(int row, const std::string& text) const {
    size_t at = Row(row).find(text);
    if (at == std::string::npos) return 0;
    return static_cast<int>(Cp437Utf8Length(Row(row).substr(0, at))) + 1;
  }
  std::string Status() const { return At(25, 1, 80); }

  TempDir dir;
  FakeMachine machine;
  ScreenKit kit;
  Program program;

 private:
  // How many screen cells a UTF-8 text of code page 437 glyphs covers.
  static size_t Cp437Utf8Length(const std::string& utf8) {
    size_t cells = 0;
    for (unsigned char c : utf8)
      if ((c & 0xC0) != 0x80) ++cells;
    return cells;
  }
  int64_t nextKeyMs_ = 0;
};

}  // namespace vox::test
