#pragma once
// A TCP connection that never blocks the program: connecting waits a bounded
// time, reads take only what has come, and its descriptor joins the
// program's one wait.

#include <memory>
#include <string>
#include <string_view>

#include "platform/failure.h"

namespace vox {

// Where a TCP connection goes: a host (a name or an address) and a port.
struct TcpAddress {
  std::string host;
  int port = 0;
};

class TcpStream {
 public:
  // Connects to address within timeoutMs.
  // Throws RuntimeFailure: kind Refused for a refused connection (nobody
  // listens there), Missing for a host that cannot be found, NotReady when
  // the time ran out.
  static std::unique_ptr<TcpStream> Connect(const TcpAddress& address, int timeoutMs = 2000);
  ~TcpStream();
  TcpStream(const TcpStream&) = delete;
  TcpStream& operator=(const TcpStream&) = delete;

  int Fd() const { return fd_; }
  // Writes all of bytes, waiting up to timeoutMs for room. Throws
  // RuntimeFailure (kind Lost once the other side has closed).
  void Write(std::string_view bytes, int timeoutMs = 1000);
  // What has arrived ("" when nothing has). Throws RuntimeFailure of kind
  // Lost once the other side has closed the connection or it broke.
  std::string ReadAvailable();

 private:
  explicit TcpStream(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace vox
