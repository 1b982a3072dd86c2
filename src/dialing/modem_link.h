#pragma once
// The open channel to the modem. The real one is a serial port; tests and the
// demo use a simulated Hayes modem behind the same interface.

#include <memory>
#include <string>
#include <string_view>

namespace vox {

constexpr char kCR = '\r';

class ModemLink {
 public:
  virtual ~ModemLink() = default;

  // Writes the characters with no line end. Waits up to 1 second for the
  // modem to be ready; throws RuntimeFailure when it is not.
  void WriteModem(std::string_view text) { WriteBytes(text); }
  // Writes the characters followed by CR.
  void WriteModemLine(std::string_view text);
  // How many received characters are waiting to be read.
  int ModemWaiting() { return WaitingBytes(); }
  // All waiting characters, in arrival order ("" when none).
  std::string ReadModem() { return ReadBytes(); }

  // A descriptor that becomes readable when modem data arrives (-1: none),
  // so the program's one wait can sleep on it.
  virtual int WaitFd() const { return -1; }

 protected:
  virtual void WriteBytes(std::string_view bytes) = 0;
  virtual int WaitingBytes() = 0;
  virtual std::string ReadBytes() = 0;
};

inline void ModemLink::WriteModemLine(std::string_view text) {
  std::string line(text);
  line += kCR;
  WriteBytes(line);
}

// Opens links: port text "1" or "2" (COM1, COM2; another number is kept and
// tried as such), speed text in bits per second. Closing is destroying the
// link. Throws RuntimeFailure when the port cannot be opened.
class ModemConnector {
 public:
  virtual ~ModemConnector() = default;
  virtual std::unique_ptr<ModemLink> OpenModemLink(const std::string& portText,
                                                   const std::string& speedText) = 0;
};

}  // namespace vox
