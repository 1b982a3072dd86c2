#pragma once
// A pseudo-terminal pair standing in for a serial line: a program opens the
// terminal side by its path as if it were a serial port, and the master side
// plays the modem (the simulator, and tests of the serial port).

#include <string>

namespace vox {

// A terminal's line settings as far as a modem line cares.
struct LineSettings {
  int bitsPerSecond = 0;  // the output speed; 0 for hung up, -1 for one not listed here
  bool twoStopBits = false;
  bool raw = false;  // no line editing, echo, signals or character translation
  bool echo = false;
  bool localAndRead = false;  // modem lines ignored (CLOCAL) and receiver on (CREAD)
  bool operator==(const LineSettings&) const = default;
};

// The settings of the terminal behind fd (either side of a pair). Throws
// std::system_error when fd is not a terminal.
LineSettings ReadLineSettings(int fd);

class PseudoTerminal {
 public:
  // Opens a pair and keeps a descriptor of the terminal side as well, so the
  // master never reads end-of-line while no program has the terminal open.
  // Throws std::system_error.
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  int Master() const { return master_; }
  int Terminal() const { return terminal_; }
  const std::string& Path() const { return path_; }

  // Raw mode at bitsPerSecond (a standard speed, e.g. 38400).
  void MakeRaw(int bitsPerSecond);
  // The master no longer blocks on reads and writes.
  void MakeMasterNonBlocking();
  // From now on every master read starts with a status byte, and the
  // terminal side's flushes (a program opening or closing the port) wake the
  // master with a status read of their own: see ReadMaster.
  void ReportFlushes();

  enum class ReadKind { Data, Flush, Nothing };
  // One read on the master (after ReportFlushes): Data with the bytes
  // appended to data, Flush for a status report, Nothing when none waits or
  // the read failed.
  ReadKind ReadMaster(std::string& data);

  // Closes the master side: the terminal side is hung up.
  void CloseMaster();

 private:
  int master_ = -1;
  int terminal_ = -1;
  std::string path_;
  bool packetMode_ = false;
};

}  // namespace vox
