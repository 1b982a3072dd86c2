#include "platform/serial/serial_port.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/process/terminal_signals.h"

namespace vox {

struct SerialPort::Saved {
  termios settings;
};

namespace {

constexpr int kReadyWaitMs = 1000;
// Modem lines give no event to sleep on, so their wait looks again this
// often; the port is idle in between.
constexpr int kLineCheckMs = 20;

struct SpeedCode {
  int bitsPerSecond;
  speed_t code;
};
constexpr SpeedCode kSpeeds[] = {{75, B75},     {110, B110},   {150, B150},   {300, B300},
                                 {600, B600},   {1200, B1200}, {1800, B1800}, {2400, B2400},
                                 {4800, B4800}, {9600, B9600}};

speed_t SpeedCodeFor(int bitsPerSecond) {
  for (const SpeedCode& s : kSpeeds)
    if (s.bitsPerSecond == bitsPerSecond) return s.code;
  throw RuntimeFailure("unsupported speed " + std::to_string(bitsPerSecond));
}

int64_t NowMs() {
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Errors that say the device itself is gone rather than that one request failed.
bool DeviceGone(int err) { return err == EIO || err == ENXIO || err == ENODEV || err == EPIPE; }

[[noreturn]] void Fail(const std::string& what, int err) {
  if (DeviceGone(err))
    throw RuntimeFailure(what + ": " + std::strerror(err), FailureKind::Lost, err);
  throw RuntimeFailure::FromErrno(err, what);
}

[[noreturn]] void HungUp() {
  throw RuntimeFailure("the serial line was hung up", FailureKind::Lost);
}

// A device without modem lines (a pseudo-terminal) refuses the modem-line
// requests; it is taken as always ready.
bool NoModemLines(int err) { return err == ENOTTY || err == EINVAL; }

}  // namespace

std::string DeviceGroupName(const std::string& devicePath) {
  struct stat info {};
  if (::stat(devicePath.c_str(), &info) != 0) return "";
  const group* owner = ::getgrgid(info.st_gid);
  return owner && owner->gr_name ? owner->gr_name : "";
}

bool SerialPort::SupportedSpeed(int bitsPerSecond) {
  for (const SpeedCode& s : kSpeeds)
    if (s.bitsPerSecond == bitsPerSecond) return true;
  return false;
}

SerialPort::SerialPort(const std::string& devicePath, int bitsPerSecond, const std::string& lockDir)
    : lock_(devicePath, lockDir) {
  Open(devicePath, bitsPerSecond);
}

SerialPort::~SerialPort() { Close(); }

void SerialPort::Open(const std::string& devicePath, int bitsPerSecond) {
  SpeedCodeFor(bitsPerSecond);
  // Without O_NONBLOCK the open could wait for a carrier that a modem in
  // command mode never raises.
  fd_ = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) Fail("cannot open " + devicePath, errno);
  try {
    if (!::isatty(fd_))
      throw RuntimeFailure(devicePath + " is not a serial port", FailureKind::Missing, ENOTTY);
    saved_ = std::make_unique<Saved>();
    if (::tcgetattr(fd_, &saved_->settings) != 0) {
      int err = errno;
      saved_.reset();
      Fail("cannot read the settings of " + devicePath, err);
    }
    GuardPortForSignals(fd_, saved_->settings, lock_.Path().c_str());
    Configure(bitsPerSecond);
    RaiseLines();
    if (!AwaitLine(TIOCM_CTS))
      throw RuntimeFailure("the modem does not raise CTS", FailureKind::NotReady);
    dsrDown_ = !AwaitLine(TIOCM_DSR);
  } catch (...) {
    Close();
    throw;
  }
}

void SerialPort::Configure(int bitsPerSecond) {
  termios t = saved_->settings;
  ::cfmakeraw(&t);
  t.c_cflag &= ~(CSIZE | PARODD | CSTOPB | CRTSCTS);
  t.c_cflag |= CS7 | PARENB | CLOCAL | CREAD | HUPCL;
  if (bitsPerSecond <= 110) t.c_cflag |= CSTOPB;
  t.c_cc[VMIN] = 1;  // so that an empty non-blocking read is EAGAIN, not EOF
  t.c_cc[VTIME] = 0;
  speed_t code = SpeedCodeFor(bitsPerSecond);
  ::cfsetispeed(&t, code);
  ::cfsetospeed(&t, code);
  // A pseudo-terminal turns 7E1 into 8N1 silently; that is not an error.
  if (::tcsetattr(fd_, TCSANOW, &t) != 0) Fail("cannot set up the port", errno);
  ::tcflush(fd_, TCIOFLUSH);  // nothing from before this open is ours
}

void SerialPort::RaiseLines() {
  int lines = TIOCM_DTR | TIOCM_RTS;
  if (::ioctl(fd_, TIOCMBIS, &lines) == 0) {
    hasModemLines_ = true;
    return;
  }
  if (!NoModemLines(errno)) Fail("cannot raise DTR and RTS", errno);
  hasModemLines_ = false;
}

// False when the line stayed down for the whole second.
bool SerialPort::AwaitLine(int line) {
  if (!hasModemLines_) return true;
  const int64_t deadline = NowMs() + kReadyWaitMs;
  for (;;) {
    int status = 0;
    if (::ioctl(fd_, TIOCMGET, &status) != 0) Fail("cannot read the modem lines", errno);
    if (status & line) return true;
    if (NowMs() >= deadline) return false;
    ::poll(nullptr, 0, kLineCheckMs);
  }
}

void SerialPort::CheckLine() const {
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) HungUp();
}

int SerialPort::Waiting() {
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) && !(p.revents & POLLIN))
    HungUp();
  int count = 0;
  if (::ioctl(fd_, FIONREAD, &count) != 0) Fail("cannot count the received characters", errno);
  return count;
}

std::string SerialPort::ReadAll() {
  std::string bytes;
  char buffer[512];
  for (;;) {
    ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n == 0) HungUp();
    Fail("cannot read from the port", errno);
  }
  // 7 data bits: whatever arrives in bit 7 is not part of the character.
  for (char& c : bytes) c = static_cast<char>(c & 0x7F);
  return bytes;
}

void SerialPort::Write(std::string_view bytes) {
  const int64_t deadline = NowMs() + kReadyWaitMs;
  while (!bytes.empty()) {
    AwaitWritable(deadline);
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      Fail("cannot write to the port", errno);
    }
  }
}

// The port is writable when its buffer has room and, where the modem has
// lines, the modem holds CTS up.
void SerialPort::AwaitWritable(int64_t deadline) {
  for (;;) {
    int status = TIOCM_CTS;
    if (hasModemLines_ && ::ioctl(fd_, TIOCMGET, &status) != 0)
      Fail("cannot read the modem lines", errno);
    const int64_t left = deadline - NowMs();
    if (status & TIOCM_CTS) {
      pollfd p{fd_, POLLOUT, 0};
      int ready = ::poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
      if (ready > 0 && (p.revents & POLLOUT)) return;
      if (ready > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) HungUp();
      if (ready < 0 && errno != EINTR) Fail("cannot wait for the port", errno);
    } else if (left > 0) {
      ::poll(nullptr, 0, static_cast<int>(std::min<int64_t>(left, kLineCheckMs)));
    }
    if (NowMs() >= deadline)
      throw RuntimeFailure(status & TIOCM_CTS ? "the port does not take more characters"
                                              : "the modem does not raise CTS",
                           FailureKind::NotReady);
  }
}

// Output still queued (a hang-up command) goes out before the old settings
// come back; dropping DTR then makes a modem that follows it hang up.
void SerialPort::Close() {
  if (fd_ < 0) return;
  UnguardPortForSignals();
  if (saved_) ::tcsetattr(fd_, TCSADRAIN, &saved_->settings);
  ::tcflush(fd_, TCIFLUSH);
  if (hasModemLines_) {
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd_, TIOCMBIC, &lines);
  }
  ::close(fd_);
  fd_ = -1;
}

}  // namespace vox
