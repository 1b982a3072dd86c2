#include "platform/terminal/secret_input.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>

namespace vox {
namespace {

// What a signal handler needs to put the terminal back: a handler can
// reach nothing else, so these two live at file scope, set only while a
// secret is being read.
volatile sig_atomic_t gTerminal = -1;
struct termios gSavedModes;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};

extern "C" void RestoreAndEnd(int signal) {
  if (gTerminal >= 0) ::tcsetattr(gTerminal, TCSAFLUSH, &gSavedModes);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

class EchoOff {
 public:
  explicit EchoOff(int fd) : fd_(fd) {
    if (::tcgetattr(fd, &gSavedModes) != 0) return;
    struct sigaction action = {};
    action.sa_handler = RestoreAndEnd;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kEndingSignals); ++i)
      ::sigaction(kEndingSignals[i], &action, &previous_[i]);
    gTerminal = fd;
    struct termios quiet = gSavedModes;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    active_ = ::tcsetattr(fd, TCSAFLUSH, &quiet) == 0;
  }
  ~EchoOff() {
    if (gTerminal < 0) return;
    ::tcsetattr(fd_, TCSAFLUSH, &gSavedModes);
    gTerminal = -1;
    for (size_t i = 0; i < std::size(kEndingSignals); ++i)
      ::sigaction(kEndingSignals[i], &previous_[i], nullptr);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;
  bool active() const { return active_; }

 private:
  int fd_;
  bool active_ = false;
  struct sigaction previous_[std::size(kEndingSignals)] = {};
};

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A password is short; a line longer than this is no answer.
constexpr size_t kLongestSecret = 4096;

}  // namespace

std::optional<std::string> AskSecretOnTerminal(const std::string& prompt) {
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> secret;
  {
    EchoOff echoOff(fd);
    if (echoOff.active() && WriteAll(fd, prompt)) {
      std::string line;
      char c = 0;
      for (;;) {
        ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || line.size() > kLongestSecret) break;
        if (c == '\n' || c == '\r') {
          secret = line;  // a copy: the line's own bytes are cleared below
          break;
        }
        line += c;
      }
      // The line held a password: cleared, not just dropped.
      for (char& held : line) held = '\0';
    }
  }
  ::close(fd);
  return secret;
}

}  // namespace vox
