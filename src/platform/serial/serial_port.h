#pragma once
// A serial port set up for a Hayes modem: 7 data bits, even parity, 1 stop
// bit (2 at 110 bits per second and below), raw, DTR and RTS raised. Works on
// a real port and on a pseudo-terminal (which has no modem lines).

#include <memory>
#include <string>
#include <string_view>

#include "platform/failure.h"
#include "platform/serial/lock_file.h"

namespace vox {

// The name of the group that owns the device ("" when it cannot be told):
// the group a user must belong to for a port refused to them.
std::string DeviceGroupName(const std::string& devicePath);

class SerialPort {
 public:
  // 75, 110, 150, 300, 600, 1200, 1800, 2400, 4800 and 9600.
  static bool SupportedSpeed(int bitsPerSecond);

  // Locks the device, opens and sets it up, raises DTR and RTS and waits up to
  // 1 second each for CTS and DSR. Throws RuntimeFailure (of kind InUse when
  // another program holds the lock). A DSR that stays down is no failure but
  // is told by DsrDown (USB modems on the cdc-acm driver report DSR only when
  // the device sends word of it, and many never do). Every operation throws
  // a failure of kind Lost once the line is hung up or the device gone.
  SerialPort(const std::string& devicePath, int bitsPerSecond,
             const std::string& lockDir = kDefaultLockDir);
  // Drops DTR and RTS, restores the settings the port had before, closes it
  // and releases the lock.
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Becomes readable when received bytes wait.
  int Fd() const { return fd_; }
  // False on a pseudo-terminal: it reports no CTS, DSR or DTR.
  bool HasModemLines() const { return hasModemLines_; }
  // The modem did not raise DSR within the second the open waited.
  bool DsrDown() const { return dsrDown_; }
  // Looks whether the line is still there, reading nothing.
  void CheckLine() const;

  // Received bytes not yet read.
  int Waiting();
  // Every received byte, in arrival order, bit 7 cleared ("" when none).
  std::string ReadAll();
  // Writes all bytes, waiting up to 1 second for the port (and CTS) to be
  // ready. Throws RuntimeFailure when it stays busy or the write fails.
  void Write(std::string_view bytes);

 private:
  struct Saved;  // the port's settings from before the open
  void Open(const std::string& devicePath, int bitsPerSecond);
  void Configure(int bitsPerSecond);
  void RaiseLines();
  bool AwaitLine(int line);
  void AwaitWritable(int64_t deadlineMs);
  void Close();

  LockFile lock_;
  int fd_ = -1;
  bool hasModemLines_ = false;
  bool dsrDown_ = false;
  std::unique_ptr<Saved> saved_;
};

}  // namespace vox
