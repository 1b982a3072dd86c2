#include "modem_sim/simulator_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "pseudo_terminal/pseudo_terminal.h"

namespace vox::sim {

namespace {

class PseudoTerminalPort : public SimulatorPort {
 public:
  explicit PseudoTerminalPort(int idleSpeed) {
    // Raw from the start: with the default echo, replies written while no
    // program has the port open would come back to the modem as commands.
    terminal_.MakeRaw(idleSpeed);
    terminal_.MakeMasterNonBlocking();
    terminal_.ReportFlushes();
  }
  std::string Name() const override { return terminal_.Path(); }
  int WaitFd() const override { return terminal_.Master(); }
  // The program opening and closing the port shows as flushes. Either one
  // means the line changed hands. (Looking at the speed to tell a close from
  // an open would race a program that reopens at once.)
  Event Read(std::string& chunk) override {
    switch (terminal_.ReadMaster(chunk)) {
      case PseudoTerminal::ReadKind::Flush: return Event::ChangedHands;
      case PseudoTerminal::ReadKind::Nothing: return Event::Nothing;
      case PseudoTerminal::ReadKind::Data: break;
    }
    return Event::Data;
  }
  // Nobody reads a full buffer (no program has the port open): the reply is
  // lost, as it would be on a real line.
  void Write(const std::string& bytes) override {
    if (terminal_.Master() < 0) return;
    const ssize_t written = ::write(terminal_.Master(), bytes.data(), bytes.size());
    (void)written;
  }
  void Close() override { terminal_.CloseMaster(); }

 private:
  PseudoTerminal terminal_;
};

class TcpPort : public SimulatorPort {
 public:
  explicit TcpPort(int port) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) throw std::system_error(errno, std::generic_category(), "socket");
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 4) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      const int error = errno;
      ::close(listener_);
      throw std::system_error(error, std::generic_category(), "TCP port " + std::to_string(port));
    }
    port_ = ntohs(address.sin_port);
  }
  ~TcpPort() override { Close(); }

  std::string Name() const override { return std::to_string(port_); }
  int WaitFd() const override { return client_ >= 0 ? client_ : listener_; }
  Event Read(std::string& chunk) override {
    if (client_ < 0) {
      client_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      return client_ >= 0 ? Event::ChangedHands : Event::Nothing;
    }
    char buffer[512];
    const ssize_t n = ::read(client_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return Event::Nothing;
    if (n <= 0) {  // the program went: the next one is listened for
      ::close(client_);
      client_ = -1;
      return Event::ChangedHands;
    }
    chunk.append(buffer, static_cast<size_t>(n));
    return Event::Data;
  }
  void Write(const std::string& bytes) override {
    if (client_ < 0) return;
    const ssize_t sent = ::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    (void)sent;
  }
  void Close() override {
    for (int* fd : {&client_, &listener_}) {
      if (*fd >= 0) ::close(*fd);
      *fd = -1;
    }
  }

 private:
  int listener_ = -1;
  int client_ = -1;
  int port_ = 0;
};

}  // namespace

std::unique_ptr<SimulatorPort> MakePseudoTerminalPort(int idleSpeed) {
  return std::make_unique<PseudoTerminalPort>(idleSpeed);
}

std::unique_ptr<SimulatorPort> MakeTcpPort(int port) { return std::make_unique<TcpPort>(port); }

}  // namespace vox::sim
