#pragma once
// A child process on a pseudo-terminal, and a terminal emulator (libvterm)
// fed with everything the child writes, so a test can read back what a real
// terminal would show. The child reports to the test through a pipe, one
// line per report.

#include <sys/types.h>
#include <vterm.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/terminal/window_size.h"

namespace vox::test {

// A cell of the emulated terminal window, 1-based.
struct WindowCell {
  int row = 1;
  int col = 1;
};

// What a child on the pseudo-terminal tells the test: one line on its report
// descriptor, read back with PtyTerminal::NextReport.
void Report(int fd, const std::string& line);

class PtyTerminal {
 public:
  // The child's work; returns its exit code. reportFd takes its reports.
  using Body = std::function<int(int reportFd)>;
  struct Ending {
    bool exited = false;  // false: killed by a signal
    int code = 0;         // exit code or signal number
  };

  PtyTerminal(int rows = 25, int cols = 80);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // env: variables to set in the child; an empty value unsets one.
  void Start(const std::map<std::string, std::string>& env, const Body& body);

  // Feeds the child's output to the emulator until done() or the timeout.
  bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);
  void PumpFor(int ms);
  // The next report line (without newline), pumping output meanwhile.
  std::optional<std::string> NextReport(int timeoutMs = 5000);

  void Send(std::string_view bytes);
  // What the emulated terminal answers to the secondary device attributes
  // query, in place of libvterm's own (which names no terminal the
  // program knows): "\x1b[>41;388;0c" answers as xterm does. Every other
  // answer the emulator gives goes back to the child as a terminal's would.
  void AnswerIdentityWith(std::string answer) { identityAnswer_ = std::move(answer); }
  // What it answers to the question of where the cursor is, in place of
  // libvterm's own: a terminal that does not move as libvterm does.
  void AnswerPositionWith(std::string answer) { positionAnswer_ = std::move(answer); }
  // The emulated terminal answers neither device attributes query nor the
  // cursor's position: the test sends the answers itself (late, split,
  // twice) or none at all.
  void ScriptIdentityAnswers() { scriptedIdentity_ = true; }
  // How many times the child has asked the terminal what it is.
  int IdentityQueries() const;
  // A key as the emulated terminal sends it in its current modes (cursor
  // keys differ in the keypad's application mode).
  void PressKey(VTermKey key);
  void Resize(int rows, int cols);
  // The window's size as the child sees it, the emulator left as it is: a
  // window too large for the test to emulate.
  void ResizeWindowOnly(WindowSize size);
  // The child's peak resident memory (VmHWM), in KiB.
  long PeakMemoryKiB() const;
  void Signal(int sig);
  // Closes the terminal's master side, as when the user's terminal window
  // goes away: the child's terminal is hung up. Nothing is read after it.
  void HangUp();
  std::optional<Ending> WaitForEnd(int timeoutMs = 5000);

  // The terminal's line modes as "stty -g" prints them.
  std::string Modes() const;
  // CPU time the child has used, in clock ticks.
  long CpuTicks() const;

  VTermScreenCell CellAt(int row, int col) const;         // 1-based
  std::string TextAt(WindowCell from, int length) const;  // UTF-8
  bool AltScreen() const { return altScreen_; }
  // How many bytes the child has written to the terminal so far, and the
  // bytes from a count on.
  size_t BytesShown() const { return output_.size(); }
  std::string OutputFrom(size_t count) const { return output_.substr(count); }
  bool CursorVisible() const { return cursorVisible_; }
  // Where the cursor stands, 1-based row and column.
  std::pair<int, int> CursorAt() const;
  pid_t Pid() const { return pid_; }
  // Whether the program has last asked the terminal for mouse reports or
  // to stop them. Read from the output itself: libvterm 0.1.4 misses a mouse
  // mode that follows another in one sequence ("ESC [ ? 1006;1000 h").
  bool MouseReporting() const;

 private:
  static int OnTermProp(VTermProp prop, VTermValue* value, void* self);
  void EndChild();
  void RunChild(const std::map<std::string, std::string>& env, const Body& body);
  bool PumpOnce(int timeoutMs);
  void ForwardAnswers();

  int master_ = -1;
  int slave_ = -1;  // kept open so the modes outlive the child
  std::string slaveName_;
  int reportRead_ = -1;
  int reportWrite_ = -1;
  std::string reports_;
  pid_t pid_ = -1;
  std::optional<Ending> ending_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  bool altScreen_ = false;
  bool cursorVisible_ = true;
  std::string output_;  // everything the child wrote
  std::string identityAnswer_;
  std::string positionAnswer_;
  bool scriptedIdentity_ = false;
};

// Whether row (1-25) of the 80 x 25 screen holds text.
inline bool RowShows(const PtyTerminal& terminal, int row, const std::string& text) {
  return terminal.TextAt({row, 1}, 80).find(text) != std::string::npos;
}

// Whether any row of the screen holds text.
inline bool ScreenShows(const PtyTerminal& terminal, const std::string& text) {
  for (int row = 1; row <= 25; ++row)
    if (RowShows(terminal, row, text)) return true;
  return false;
}

// The whole screen, a line a row, for a failure's message.
inline std::string ScreenText(const PtyTerminal& terminal) {
  std::string text;
  for (int row = 1; row <= 25; ++row) text += terminal.TextAt({row, 1}, 80) + "\n";
  return text;
}

// The seconds the call timer on row 25 shows (" Call timer: OO:OO:SS", its
// zeros written as the letter O), or -1 when row 25 shows no timer. A test
// that a timer goes on waits for a later second than it saw, never for one
// exact second, which a busy machine may draw past.
inline int CallTimerSeconds(const PtyTerminal& terminal) {
  const std::string row = terminal.TextAt({25, 1}, 80);
  const std::string lead = "Call timer: ";
  const size_t at = row.find(lead);
  if (at == std::string::npos || row.size() < at + lead.size() + 8) return -1;
  int seconds = 0;
  for (size_t i = at + lead.size(); i < at + lead.size() + 8; ++i) {
    const char c = row[i] == 'O' ? '0' : row[i];
    if (c == ':') continue;
    if (c < '0' || c > '9') return -1;
    seconds = seconds * 10 + (c - '0');
  }
  // hh mm ss read as one number of six digits: back to seconds.
  return seconds / 10000 * 3600 + seconds / 100 % 100 * 60 + seconds % 100;
}

}  // namespace vox::test
