#include "platform/net/tcp_stream.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace vox {

namespace {

std::string Where(const TcpAddress& address) {
  return address.host + ":" + std::to_string(address.port);
}

// Waits until fd is ready for events or timeoutMs passed; false on time out.
bool AwaitReady(int fd, short events, int timeoutMs) {
  pollfd entry{fd, events, 0};
  for (;;) {
    const int ready = ::poll(&entry, 1, timeoutMs);
    if (ready >= 0) return ready > 0;
    if (errno != EINTR) return false;
  }
}

// One attempt at one address; the connected descriptor or -1 with errno set.
int ConnectOne(const addrinfo& address, int timeoutMs) {
  const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                          address.ai_protocol);
  if (fd < 0) return -1;
  if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) return fd;
  int error = errno;
  if (error == EINPROGRESS) {
    if (!AwaitReady(fd, POLLOUT, timeoutMs)) {
      error = ETIMEDOUT;
    } else {
      socklen_t length = sizeof error;
      if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    }
  }
  if (error == 0) return fd;
  ::close(fd);
  errno = error;
  return -1;
}

}  // namespace

std::unique_ptr<TcpStream> TcpStream::Connect(const TcpAddress& address, int timeoutMs) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(address.port);
  if (const int status = ::getaddrinfo(address.host.c_str(), service.c_str(), &hints, &found);
      status != 0 || !found) {
    throw RuntimeFailure("cannot find the host " + Where(address) + ": " + ::gai_strerror(status),
                         FailureKind::Missing);
  }
  int error = 0;
  int fd = -1;
  for (const addrinfo* candidate = found; candidate && fd < 0; candidate = candidate->ai_next) {
    fd = ConnectOne(*candidate, timeoutMs);
    if (fd < 0) error = errno;
  }
  ::freeaddrinfo(found);
  if (fd < 0) {
    if (error == ETIMEDOUT)
      throw RuntimeFailure("no answer from " + Where(address), FailureKind::NotReady, error);
    // A refused connection: nobody listens there. Its kind says so, whatever
    // the system would call it.
    RuntimeFailure failure =
        RuntimeFailure::FromErrno(error, "cannot connect to " + Where(address));
    if (error == ECONNREFUSED) throw RuntimeFailure(failure.what(), FailureKind::Refused, error);
    throw failure;
  }
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);  // commands are small and go at once
  return std::unique_ptr<TcpStream>(new TcpStream(fd));
}

TcpStream::~TcpStream() { ::close(fd_); }

void TcpStream::Write(std::string_view bytes, int timeoutMs) {
  while (!bytes.empty()) {
    const ssize_t written = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (written > 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!AwaitReady(fd_, POLLOUT, timeoutMs))
        throw RuntimeFailure("the connection takes no more data", FailureKind::NotReady);
      continue;
    }
    const int error = errno;
    throw RuntimeFailure(RuntimeFailure::FromErrno(error, "the connection broke").what(),
                         FailureKind::Lost, error);
  }
}

std::string TcpStream::ReadAvailable() {
  std::string data;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
    if (got > 0) {
      data.append(buffer, static_cast<size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return data;
    // Closed by the other side, or broken: what came before still counts
    // only if the caller reads again, so a close with data pending is told
    // on the next read.
    if (!data.empty()) return data;
    const int error = got < 0 ? errno : 0;
    throw RuntimeFailure(got == 0 ? std::string("the other side closed the connection")
                                  : RuntimeFailure::FromErrno(error, "the connection broke").what(),
                         FailureKind::Lost, error);
  }
}

}  // namespace vox
