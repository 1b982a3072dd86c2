#include "carddav/radicale_server.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/child_process.h"

namespace vox::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPython = "/usr/bin/python3";  // Debian's, which has the radicale module

// A port no one listens on now: the system's choice for a socket bound to 0.
int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

RadicaleServer::RadicaleServer(fs::path root, RadicaleOptions options)
    : root_(std::move(root)), options_(std::move(options)) {
  fs::create_directories(Storage());
}

RadicaleServer::~RadicaleServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

fs::path RadicaleServer::AddBook(const std::string& user, const std::string& book) const {
  fs::path folder = Storage() / user / book;
  fs::create_directories(folder);
  WriteFile(folder / ".Radicale.props", R"({"tag": "VADDRESSBOOK"})");
  return folder;
}

std::string RadicaleServer::Url(const std::string& path) const {
  return std::string(options_.certificate.empty() ? "http" : "https") +
         "://127.0.0.1:" + std::to_string(port_) + path;
}

// Whether the server takes connections on its port, asked every few
// milliseconds while it starts (a Python program takes a second or so);
// false when it ends first or takes longer than any start should.
bool RadicaleServer::Listening() {
  for (int tries = 0; tries < 1500; ++tries) {
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;  // ended, and reaped
      return false;
    }
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port_));
    const bool connected =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    if (connected) return true;
    ::poll(nullptr, 0, 20);
  }
  return false;
}

std::string RadicaleServer::Start() {
  if (!fs::exists(kPython) || !fs::exists("/usr/lib/python3/dist-packages/radicale"))
    return "Radicale is not installed (Debian package radicale)";
  std::string auth = "type = none\n";
  std::string rights = "type = from_file\nfile = " + (root_ / "rights").string() + "\n";
  // Without a login, everybody may read every collection.
  WriteFile(root_ / "rights", "[all]\nuser: .*\ncollection: .*\npermissions: RrWw\n");
  if (!options_.user.empty()) {
    const fs::path users = root_ / "users";
    ChildResult made =
        RunChild("/usr/bin/htpasswd",
                 {"-c", "-b", "-m", users.string(), options_.user, options_.password}, root_);
    if (made.exitCode != 0) return "htpasswd (apache2-utils) failed: " + made.err;
    auth = "type = htpasswd\nhtpasswd_filename = " + users.string() +
           "\nhtpasswd_encryption = md5\ndelay = 0\n";
    rights = "type = owner_only\n";
  }
  std::string ssl;
  if (!options_.certificate.empty())
    ssl = "ssl = True\ncertificate = " + options_.certificate + "\nkey = " + options_.key + "\n";
  // Another test may take the port between the look and the start: then the
  // server ends at once, and another port is tried.
  std::string problem;
  for (int attempt = 0; attempt < 5; ++attempt) {
    port_ = FreePort();
    const fs::path config = root_ / "config";
    std::string settings = "[server]\nhosts = 127.0.0.1:" + std::to_string(port_) + "\n";
    settings += ssl;
    settings += "[auth]\n" + auth;
    settings += "[rights]\n" + rights;
    settings += "[storage]\nfilesystem_folder = " + (root_ / "storage").string();
    settings += "\n[logging]\nlevel = warning\nmask_passwords = True\n";
    WriteFile(config, settings);
    const fs::path log = root_ / "radicale.log";
    pid_ = ::fork();
    if (pid_ == 0) {
      int devNull = ::open("/dev/null", O_RDWR);
      int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(devNull, STDIN_FILENO);
      ::dup2(devNull, STDOUT_FILENO);
      ::dup2(logFd, STDERR_FILENO);
      ::execl(kPython, kPython, "-m", "radicale", "--config", config.c_str(), nullptr);
      ::_exit(127);
    }
    if (Listening()) return "";
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    std::ifstream said(log);
    const std::string text((std::istreambuf_iterator<char>(said)), {});
    problem = "Radicale did not start: " + text;
  }
  return problem;
}

}  // namespace vox::test
