#pragma once
// A server with faults, made of a real one: a loopback proxy in front of it
// that stops in the middle of an answer (passes the first bytes on, then
// closes the connection, as a server that dies or a network that breaks),
// or refuses the REPORT method (as servers without it do).

#include <atomic>
#include <cstddef>
#include <limits>
#include <thread>

namespace vox::test {

struct ProxyFaults {
  // Bytes of answers passed on over one connection before it is closed.
  size_t cutAfter = std::numeric_limits<size_t>::max();
  // A REPORT is answered "405 Method Not Allowed" and not passed on.
  bool refuseReport = false;
};

class FaultyProxy {
 public:
  FaultyProxy(int serverPort, ProxyFaults faults);
  ~FaultyProxy();
  FaultyProxy(const FaultyProxy&) = delete;
  FaultyProxy& operator=(const FaultyProxy&) = delete;

  int Port() const { return port_; }
  // How many REPORTs were refused so far.
  int RefusedReports() const { return refusedReports_; }

 private:
  void Serve();
  void Relay(int client);

  int serverPort_;
  ProxyFaults faults_;
  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  int port_ = 0;
  std::atomic<int> refusedReports_ = 0;
  std::thread thread_;
};

}  // namespace vox::test
