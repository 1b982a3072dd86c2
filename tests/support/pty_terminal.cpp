/*
 * Forks a test's body onto the slave side of a pseudo-terminal and feeds what it writes to a
 * libvterm emulator. PumpOnce does the reading: terminal bytes go to the emulator and to output_,
 * the emulator's answers go back to the child, and reports gather in reports_. PumpUntil,
 * NextReport and WaitForEnd loop on it, so the screen moves on only while a test waits in such a
 * call. Start must come before whatever uses pid_. Cell and cursor queries read the emulator,
 * while mouse mode and identity queries are searched for in output_.
 */
#include "support/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace vox::test {

void Report(int fd, const std::string& line) {
  // Text and newline go out in one write, so that a short report reaches the pipe whole.
  std::string text = line + "\n";
  ssize_t ignored = write(fd, text.data(), text.size());
  (void)ignored;
}

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, since poll takes a negative timeout as waiting without end.
int MsLeft(Clock::time_point end) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// Encodes a code point in one to three bytes: 0xE9 becomes C3 A9, and 0x2500 becomes E2 94 80.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

PtyTerminal::PtyTerminal(int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  char name[256];
  if (openpty(&master_, &slave_, name, nullptr, &size) != 0)
    throw std::runtime_error("openpty failed");
  slaveName_ = name;
  // Non-blocking, so that PumpOnce can read until nothing is left without hanging on the last
  // read.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  reportRead_ = pipeFds[0];
  reportWrite_ = pipeFds[1];
  fcntl(reportRead_, F_SETFL, fcntl(reportRead_, F_GETFL) | O_NONBLOCK);

  vterm_ = vterm_new(rows, cols);
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  // libvterm keeps the pointer to the callbacks, not a copy, so they live in a member. They are
  // set before the reset, which already reports properties through OnTermProp.
  callbacks_.settermprop = &PtyTerminal::OnTermProp;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

PtyTerminal::~PtyTerminal() {
  // Once ending_ is set the child has been waited for, and its pid may belong to another process.
  if (pid_ > 0 && !ending_) EndChild();
  for (int fd : {master_, slave_, reportRead_, reportWrite_})
    if (fd >= 0) close(fd);
  if (vterm_) vterm_free(vterm_);
}

// A child still running at teardown is asked to stop as a user would, so
// that the program puts back a modem port it holds and removes the port's
// lock file; SIGKILL would leave the lock behind. Killed only when it does
// not end in time.
void PtyTerminal::EndChild() {
  constexpr int kGracefulEndMs = 10000;
  kill(pid_, SIGTERM);
  kill(pid_, SIGCONT);  // a stopped child takes the signal only when continued
  // The wait keeps pumping, so a child blocked on a full terminal can still write and finish.
  if (WaitForEnd(kGracefulEndMs)) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

int PtyTerminal::OnTermProp(VTermProp prop, VTermValue* value, void* self) {
  auto* terminal = static_cast<PtyTerminal*>(self);
  if (prop == VTERM_PROP_ALTSCREEN) terminal->altScreen_ = value->boolean;
  if (prop == VTERM_PROP_CURSORVISIBLE) terminal->cursorVisible_ = value->boolean;
  return 1;
}

void PtyTerminal::RunChild(const std::map<std::string, std::string>& env, const Body& body) {
  // A new session has no controlling terminal, which TIOCSCTTY needs. Having one is what brings
  // the child the terminal's hangup and window size signals.
  setsid();
  ioctl(slave_, TIOCSCTTY, 0);
  dup2(slave_, STDIN_FILENO);
  dup2(slave_, STDOUT_FILENO);
  dup2(slave_, STDERR_FILENO);
  // A copy of the master left open in the child would keep the terminal alive after HangUp closes
  // the parent's.
  close(master_);
  close(slave_);
  close(reportRead_);
  for (const auto& [name, value] : env) {
    if (value.empty()) {
      unsetenv(name.c_str());
    } else {
      setenv(name.c_str(), value.c_str(), 1);
    }
  }
  rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  // Stays the exit code when the body throws; the message then goes to the test as a report line
  // starting with "error".
  int code = 99;
  try {
    code = body(reportWrite_);
  } catch (const std::exception& e) {
    std::string line = std::string("error ") + e.what() + "\n";
    ssize_t ignored = write(reportWrite_, line.data(), line.size());
    (void)ignored;
  }
  // Leaves without running the exit handlers and destructors copied from the test process.
  _exit(code);
}

void PtyTerminal::Start(const std::map<std::string, std::string>& env, const Body& body) {
  std::fflush(nullptr);  // the child must not write out the parent's buffers
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  // RunChild ends in _exit, so only the parent goes on past this line.
  if (pid_ == 0) RunChild(env, body);
  close(reportWrite_);
  reportWrite_ = -1;
}

bool PtyTerminal::PumpOnce(int timeoutMs) {
  pollfd fds[2] = {{master_, POLLIN, 0}, {reportRead_, POLLIN, 0}};
  if (poll(fds, 2, timeoutMs) <= 0) return false;
  char buffer[8192];
  bool got = false;
  for (;;) {
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    vterm_input_write(vterm_, buffer, static_cast<size_t>(n));
    output_.append(buffer, static_cast<size_t>(n));
    got = true;
  }
  // The queries among the bytes just read have been parsed by now, so their answers are waiting in
  // the emulator.
  ForwardAnswers();
  for (;;) {
    ssize_t n = read(reportRead_, buffer, sizeof buffer);
    if (n <= 0) break;
    reports_.append(buffer, static_cast<size_t>(n));
    got = true;
  }
  return got;
}

bool PtyTerminal::PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (MsLeft(end) == 0) return false;
    // At most 50 ms a round, so that a condition no output announces, such as the child's end in
    // WaitForEnd, is still checked often.
    PumpOnce(std::min(MsLeft(end), 50));
  }
  return true;
}

void PtyTerminal::PumpFor(int ms) {
  PumpUntil([] { return false; }, ms);
}

std::optional<std::string> PtyTerminal::NextReport(int timeoutMs) {
  if (!PumpUntil([this] { return reports_.find('\n') != std::string::npos; }, timeoutMs))
    return std::nullopt;
  size_t end = reports_.find('\n');
  std::string line = reports_.substr(0, end);
  // Whatever follows the newline stays for the next call: "a\nb" gives "a" and keeps "b" until its
  // own newline comes.
  reports_.erase(0, end + 1);
  return line;
}

void PtyTerminal::Send(std::string_view bytes) {
  ssize_t ignored = write(master_, bytes.data(), bytes.size());
  (void)ignored;
}

bool PtyTerminal::MouseReporting() const {
  bool on = false;
  // The last switch found wins. In "ESC [ ? 1006;1000 h" the parameters split into 1006 and 1000,
  // and 1000 with the final h turns reporting on. A sequence cut off at the end of the output is
  // passed over.
  for (size_t at = output_.find("\x1b[?"); at != std::string::npos;
       at = output_.find("\x1b[?", at + 1)) {
    size_t end = output_.find_first_not_of("0123456789;", at + 3);
    if (end == std::string::npos || (output_[end] != 'h' && output_[end] != 'l')) continue;
    std::stringstream params(output_.substr(at + 3, end - at - 3));
    for (std::string mode; std::getline(params, mode, ';');)
      if (mode == "1000" || mode == "1002" || mode == "1003") on = output_[end] == 'h';
  }
  return on;
}

void PtyTerminal::ForwardAnswers() {
  char buffer[256];
  std::string answers;
  while (size_t n = vterm_output_read(vterm_, buffer, sizeof buffer)) answers.append(buffer, n);
  // Comes before both set answers: it takes out the identity and position replies, so
  // positionAnswer_ finds nothing to replace below.
  if (scriptedIdentity_)
    answers =
        std::regex_replace(answers, std::regex("\x1b\\[[>?][0-9;]*c|\x1b\\[[0-9]+;[0-9]+R"), "");
  else if (!identityAnswer_.empty())
    answers = std::regex_replace(answers, std::regex("\x1b\\[>[0-9;]*c"), identityAnswer_);
  if (!positionAnswer_.empty())
    answers = std::regex_replace(answers, std::regex("\x1b\\[[0-9]+;[0-9]+R"), positionAnswer_);
  if (!answers.empty()) Send(answers);
}

int PtyTerminal::IdentityQueries() const {
  int count = 0;
  for (size_t at = output_.find("\x1b[>c"); at != std::string::npos;
       at = output_.find("\x1b[>c", at + 1))
    ++count;
  return count;
}

void PtyTerminal::PressKey(VTermKey key) {
  // The emulator picks the bytes, as it follows the modes the child has set. They are sent at
  // once, past the replacements in ForwardAnswers.
  vterm_keyboard_key(vterm_, key, VTERM_MOD_NONE);
  char buffer[256];
  while (size_t n = vterm_output_read(vterm_, buffer, sizeof buffer)) Send({buffer, n});
}

void PtyTerminal::Resize(int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  // Changing the size makes the kernel send SIGWINCH to the foreground process group. No output is
  // pumped before the emulator has the new size too, so a redraw lands on a screen that fits it.
  ioctl(master_, TIOCSWINSZ, &size);
  vterm_set_size(vterm_, rows, cols);
}

void PtyTerminal::ResizeWindowOnly(WindowSize size) {
  winsize told{};
  told.ws_row = static_cast<unsigned short>(size.rows);
  told.ws_col = static_cast<unsigned short>(size.cols);
  ioctl(master_, TIOCSWINSZ, &told);
}

long PtyTerminal::PeakMemoryKiB() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

void PtyTerminal::Signal(int sig) { kill(pid_, sig); }

void PtyTerminal::HangUp() {
  if (master_ < 0) return;
  close(master_);
  // poll skips a negative descriptor and read fails on it, so later pumps still gather reports,
  // and the destructor does not close it again.
  master_ = -1;
}

std::optional<PtyTerminal::Ending> PtyTerminal::WaitForEnd(int timeoutMs) {
  PumpUntil(
      [this] {
        int status = 0;
        // A child can be waited for only once, so a stored ending is returned without asking
        // again. Until the child ends, waitpid gives 0 and the pumping goes on.
        if (ending_ || waitpid(pid_, &status, WNOHANG) != pid_) return ending_.has_value();
        ending_ =
            WIFEXITED(status) ? Ending{true, WEXITSTATUS(status)} : Ending{false, WTERMSIG(status)};
        return true;
      },
      timeoutMs);
  PumpOnce(0);  // what the child wrote last
  return ending_;
}

std::string PtyTerminal::Modes() const {
  std::string command = "stty -g -F " + slaveName_;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string text;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
  pclose(pipe);
  return text;
}

long PtyTerminal::CpuTicks() const {
  std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The program's name stands in parentheses and may hold blanks or parentheses itself, so
  // counting starts after the last one. values[0] is then field 3, which puts field 14 at
  // values[11].
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::vector<std::string> values;
  for (std::string value; fields >> value;) values.push_back(value);
  // After the name come the fields from number 3 on; utime and stime are 14, 15.
  if (values.size() < 13) return -1;
  return std::stol(values[11]) + std::stol(values[12]);
}

VTermScreenCell PtyTerminal::CellAt(int row, int col) const {
  VTermScreenCell cell{};
  // libvterm counts rows and columns from 0, the tests from 1.
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
  return cell;
}

std::pair<int, int> PtyTerminal::CursorAt() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return {pos.row + 1, pos.col + 1};
}

std::string PtyTerminal::TextAt(WindowCell from, int length) const {
  std::string text;
  for (int c = from.col; c < from.col + length; ++c) {
    uint32_t ch = CellAt(from.row, c).chars[0];
    // A cell nothing was written to holds 0 and reads as a blank, so the text keeps one character
    // for each such column.
    AppendUtf8(text, ch == 0 ? ' ' : ch);
  }
  return text;
}

}  // namespace vox::test
