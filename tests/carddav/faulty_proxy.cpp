#include "carddav/faulty_proxy.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

namespace vox::test {
namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  return address;
}

}  // namespace

FaultyProxy::FaultyProxy(int serverPort, ProxyFaults faults)
    : serverPort_(serverPort), faults_(faults) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 8) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return;  // no port: the test's import finds nothing listening and fails
  port_ = ntohs(address.sin_port);
  if (::pipe2(stopPipe_, O_CLOEXEC) != 0) return;
  thread_ = std::thread([this] { Serve(); });
}

FaultyProxy::~FaultyProxy() {
  if (stopPipe_[1] >= 0 && ::write(stopPipe_[1], "x", 1) != 1) {
  }
  if (thread_.joinable()) thread_.join();
  for (int fd : {listener_, stopPipe_[0], stopPipe_[1]})
    if (fd >= 0) ::close(fd);
}

// One connection at a time: the import asks one thing after another.
void FaultyProxy::Serve() {
  for (;;) {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0 || fds[1].revents) return;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    Relay(client);
    ::close(client);
  }
}

void FaultyProxy::Relay(int client) {
  const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = Loopback(serverPort_);
  if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(server);
    return;
  }
  size_t answered = 0;
  char buffer[16384];
  for (;;) {
    pollfd fds[3] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (::poll(fds, 3, -1) < 0 || fds[2].revents) break;
    if (fds[0].revents) {
      ssize_t n = ::read(client, buffer, sizeof buffer);
      if (n <= 0) break;
      // A request this small comes in one piece, its body with it.
      if (faults_.refuseReport &&
          std::string_view(buffer, static_cast<size_t>(n)).starts_with("REPORT ")) {
        const std::string_view refusal =
            "HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\n\r\n";
        if (::write(client, refusal.data(), refusal.size()) != static_cast<ssize_t>(refusal.size()))
          break;
        ++refusedReports_;
        continue;
      }
      if (::write(server, buffer, static_cast<size_t>(n)) != n) break;
    }
    if (fds[1].revents) {
      ssize_t n = ::read(server, buffer, sizeof buffer);
      if (n <= 0) break;
      const size_t pass = std::min(static_cast<size_t>(n), faults_.cutAfter - answered);
      if (::write(client, buffer, pass) != static_cast<ssize_t>(pass)) break;
      answered += pass;
      if (answered >= faults_.cutAfter) break;  // the server "stops" here
    }
  }
  ::close(server);
}

}  // namespace vox::test
