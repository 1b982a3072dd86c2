#pragma once
// Where the simulator's modem is reached: a pseudo-terminal that a program
// opens as its serial port, or a TCP port on the loopback address that a
// program connects to (as a telephony daemon's phone simulator driver
// does). Either way the modem hears one program at a time, and the line
// changing hands (the port opened or closed, a connection made or ended)
// hangs it up as dropping DTR does.

#include <memory>
#include <string>

namespace vox::sim {

class SimulatorPort {
 public:
  virtual ~SimulatorPort() = default;

  // What the simulator tells on standard output: the device's path, or the
  // TCP port number it listens on.
  virtual std::string Name() const = 0;
  // What to wait on for the next event; -1 once the device has gone away.
  virtual int WaitFd() const = 0;
  enum class Event { Nothing, Data, ChangedHands };
  // One read after WaitFd() became readable: Data with the bytes appended to
  // chunk, ChangedHands when the line went to another program or to none.
  virtual Event Read(std::string& chunk) = 0;
  // Bytes to the program; lost when no program is there.
  virtual void Write(const std::string& bytes) = 0;
  // The device goes away: nothing more is heard or said.
  virtual void Close() = 0;
};

// A pseudo-terminal in raw mode at idleSpeed while no program has it open.
std::unique_ptr<SimulatorPort> MakePseudoTerminalPort(int idleSpeed);
// A TCP port of 127.0.0.1 (0: one the system picks). Throws
// std::system_error when it cannot be had.
std::unique_ptr<SimulatorPort> MakeTcpPort(int port);

}  // namespace vox::sim
