#pragma once
// The open channel to the modem. The real one is a serial port; tests and the
// demo use a simulated Hayes modem behind the same interface.

#include <memory>
#include <string>
#include <string_view>

#include "core/failure.h"

namespace vox {

constexpr char kCR = '\r';

// A modem gone away while its port was open (the line hung up, the device
// unplugged, its radio link lost) shows as a failure of kind Lost: unlike a
// passing failure, nothing more can come over that link.
inline bool LinkLost(const RuntimeFailure& failure) { return failure.kind() == FailureKind::Lost; }

// A line that cannot be used now for a reason the user is to read whole (a
// SIP phone not running, or without an account): its text says what is
// wrong and what to start. The call attempt shows it and goes on with the list.
struct LineUnavailable : RuntimeFailure {
  using RuntimeFailure::RuntimeFailure;
};

class ModemLink {
 public:
  virtual ~ModemLink() = default;

  // Writes the characters with no line end. Waits up to 1 second for the
  // modem to be ready; throws RuntimeFailure when it is not (one
  // of kind Lost when the modem has gone, as every operation of a link does).
  void WriteModem(std::string_view text) { WriteBytes(text); }
  // Writes the characters followed by CR.
  void WriteModemLine(std::string_view text);
  // How many received characters are waiting to be read.
  int ModemWaiting() { return WaitingBytes(); }
  // All waiting characters, in arrival order ("" when none).
  std::string ReadModem() { return ReadBytes(); }
  // ReadModem until nothing waits any more.
  std::string ReadAllWaiting();

  // A descriptor that becomes readable when modem data arrives (-1: none),
  // so the program's one wait can sleep on it.
  virtual int WaitFd() const { return -1; }

  // The port was opened although the modem did not raise DSR (a USB modem
  // whose driver reports DSR only when the device sends word of it): whether
  // a modem is there has to be asked.
  virtual bool DsrDown() const { return false; }
  // Looks whether the modem is still there, without reading anything:
  // throws a failure of kind Lost when the line was hung up or the device is gone.
  virtual void CheckLine() {}

 protected:
  virtual void WriteBytes(std::string_view bytes) = 0;
  virtual int WaitingBytes() = 0;
  virtual std::string ReadBytes() = 0;
};

inline std::string ModemLink::ReadAllWaiting() {
  std::string all;
  while (ModemWaiting() != 0) {
    std::string chunk = ReadModem();
    if (chunk.empty()) break;  // a count without data must not hold the loop
    all += chunk;
  }
  return all;
}

inline void ModemLink::WriteModemLine(std::string_view text) {
  std::string line(text);
  line += kCR;
  WriteBytes(line);
}

// The port a link is opened on and its speed.
struct ModemPort {
  int number = 1;  // 1 or 2 (COM1, COM2; another number is tried as such)
  int bitsPerSecond = 2400;
};

// Opens links; closing is destroying the link. Throws RuntimeFailure when
// the port cannot be opened.
class ModemConnector {
 public:
  virtual ~ModemConnector() = default;
  virtual std::unique_ptr<ModemLink> OpenModemLink(const ModemPort& port) = 0;
};

}  // namespace vox
