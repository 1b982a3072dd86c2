/*
 * Creates a pseudo-terminal pair, sets its line and reads what a program writes to it. The
 * constructor opens both ends, and the terminal end stays open until destruction, while the master
 * can be closed earlier. ReportFlushes switches the master to packet mode, which changes how
 * ReadMaster interprets each read.
 */
#include "pseudo_terminal/pseudo_terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <cstdlib>

#include <cerrno>
#include <system_error>

namespace vox {

namespace {

struct SpeedCode {
  int bitsPerSecond;
  speed_t code;
};
constexpr SpeedCode kSpeeds[] = {
    {0, B0},         {50, B50},       {75, B75},        {110, B110},   {134, B134},
    {150, B150},     {200, B200},     {300, B300},      {600, B600},   {1200, B1200},
    {1800, B1800},   {2400, B2400},   {4800, B4800},    {9600, B9600}, {19200, B19200},
    {38400, B38400}, {57600, B57600}, {115200, B115200}};

// Reads errno itself, so call it straight after the failing call, before anything can overwrite
// it.
[[noreturn]] void Fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

termios SettingsOf(int fd) {
  termios t;
  if (::tcgetattr(fd, &t) != 0) Fail("tcgetattr");
  return t;
}

}  // namespace

LineSettings ReadLineSettings(int fd) {
  termios t = SettingsOf(fd);
  LineSettings s;
  // Stays -1 when the terminal's output speed is not in kSpeeds.
  s.bitsPerSecond = -1;
  for (const SpeedCode& speed : kSpeeds)
    if (speed.code == ::cfgetospeed(&t)) s.bitsPerSecond = speed.bitsPerSecond;
  s.twoStopBits = (t.c_cflag & CSTOPB) != 0;
  s.raw = !(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) &&
          !(t.c_iflag & (ICRNL | INLCR | IGNCR | IXON | ISTRIP)) && !(t.c_oflag & OPOST);
  s.echo = (t.c_lflag & ECHO) != 0;
  s.localAndRead = (t.c_cflag & CLOCAL) && (t.c_cflag & CREAD);
  return s;
}

PseudoTerminal::PseudoTerminal() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) Fail("posix_openpt");
  const char* name = nullptr;
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || !(name = ::ptsname(master_))) {
    // Saved before close, which may change errno. The destructor does not run when a constructor
    // throws, so the master is closed here by hand.
    int err = errno;
    ::close(master_);
    throw std::system_error(err, std::generic_category(), "pseudo-terminal set-up");
  }
  path_ = name;
  terminal_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal_ < 0) {
    int err = errno;
    ::close(master_);
    throw std::system_error(err, std::generic_category(), "open " + path_);
  }
}

PseudoTerminal::~PseudoTerminal() {
  CloseMaster();
  ::close(terminal_);
}

void PseudoTerminal::MakeRaw(int bitsPerSecond) {
  termios t = SettingsOf(terminal_);
  ::cfmakeraw(&t);
  // A speed missing from kSpeeds matches nothing and leaves the terminal's current speed in place.
  for (const SpeedCode& speed : kSpeeds)
    if (speed.bitsPerSecond == bitsPerSecond) ::cfsetspeed(&t, speed.code);
  if (::tcsetattr(terminal_, TCSANOW, &t) != 0) Fail("tcsetattr");
}

void PseudoTerminal::MakeMasterNonBlocking() {
  if (::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK) != 0) Fail("fcntl");
}

void PseudoTerminal::ReportFlushes() {
  int on = 1;
  if (::ioctl(master_, TIOCPKT, &on) != 0) Fail("TIOCPKT");
  packetMode_ = true;
}

PseudoTerminal::ReadKind PseudoTerminal::ReadMaster(std::string& data) {
  char buffer[513];
  ssize_t n = ::read(master_, buffer, sizeof buffer);
  // End of file, an error and an empty non-blocking master all come out as Nothing.
  if (n <= 0) return ReadKind::Nothing;
  if (!packetMode_) {
    data.append(buffer, static_cast<size_t>(n));
    return ReadKind::Data;
  }
  // In packet mode each read starts with a control byte: reading 6 bytes with TIOCPKT_DATA first
  // appends 5 to data. Any other control byte is reported as Flush and appends nothing.
  if (buffer[0] != TIOCPKT_DATA) return ReadKind::Flush;
  if (n == 1) return ReadKind::Nothing;
  data.append(buffer + 1, static_cast<size_t>(n - 1));
  return ReadKind::Data;
}

void PseudoTerminal::CloseMaster() {
  if (master_ < 0) return;
  ::close(master_);
  // Marks the master closed, so the destructor's own call after an earlier close does nothing.
  master_ = -1;
}

}  // namespace vox
