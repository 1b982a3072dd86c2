#pragma once
// A server that stops in the middle of an answer: a loopback proxy in front
// of a real one that passes the first bytes of its answers on and then
// closes the connection, as a server that dies or a network that breaks.

#include <atomic>
#include <cstddef>
#include <thread>

namespace vox::test {

class CuttingProxy {
 public:
  // Forwards to the server on serverPort; after cutAfter bytes of answers
  // on a connection, closes it.
  CuttingProxy(int serverPort, size_t cutAfter);
  ~CuttingProxy();
  CuttingProxy(const CuttingProxy&) = delete;
  CuttingProxy& operator=(const CuttingProxy&) = delete;

  int Port() const { return port_; }

 private:
  void Serve();
  void Relay(int client);

  int serverPort_;
  size_t cutAfter_;
  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  int port_ = 0;
  std::thread thread_;
};

}  // namespace vox::test
