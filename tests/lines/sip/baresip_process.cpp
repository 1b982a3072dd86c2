/*
 * Runs a real baresip phone as a child process on the loopback address, for tests that need a far
 * end. The constructor writes the silent sound file and then calls Launch until one attempt
 * succeeds or eight have failed. Each attempt picks ports, writes the configuration, forks and
 * waits for the phone to be ready. The outcome is kept in started_, and pid_ is above zero only
 * while there is a child to end, which Stop and the destructor rely on.
 */
#include "baresip_process.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>

namespace vox::test {

namespace {

enum class Transport { Udp, Tcp };

// The socket is closed again at once, so true means the port was free at that moment and reserves
// nothing.
bool Binds(Transport transport, int port) {
  const int type = transport == Transport::Udp ? SOCK_DGRAM : SOCK_STREAM;
  const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

// A completed connect proves that something listens on the port; no data is sent.
bool Accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

// Silence, 8000 samples a second of 16 bits, one channel.
void WriteSilence(const std::filesystem::path& path, int seconds) {
  // For example, 3 seconds give 3 * 8000 * 2 = 48000 bytes.
  const uint32_t dataBytes = static_cast<uint32_t>(seconds) * 8000 * 2;
  std::ofstream out(path, std::ios::binary);
  auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
  // the data header make the 36.
  put32(36 + dataBytes);
  out << "WAVEfmt ";
  put32(16);
  put16(1);  // PCM
  put16(1);
  put32(8000);
  // Bytes a second, 8000 samples of 2 bytes; it must change together with the rate, channels and
  // sample width around it.
  put32(16000);
  put16(2);
  put16(16);
  out << "data";
  put32(dataBytes);
  out << std::string(dataBytes, '\0');
}

}  // namespace

// Returns 0 when 50 attempts find no suitable port. The port found is not held, so another process
// can still take it before the caller binds it.
int FreeLoopbackPort() {
  // An ephemeral port the system gives, checked for UDP too (SIP listens on both).
  for (int attempt = 0; attempt < 50; ++attempt) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // sin_port is still 0 here, which makes the system choose; getsockname then reads back its
    // choice.
    const bool given = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(fd);
    const int port = given ? ntohs(address.sin_port) : 0;
    // The next port up must be free over TCP as well, hence the bound: 65535 has no port above it.
    if (port > 0 && port < 65535 && Binds(Transport::Udp, port) && Binds(Transport::Tcp, port) &&
        Binds(Transport::Tcp, port + 1))
      return port;
  }
  return 0;
}

BaresipProcess::BaresipProcess(std::filesystem::path folder, const BaresipOptions& options)
    : folder_(std::move(folder)), user_(options.user) {
  std::filesystem::create_directories(folder_);
  // The phone's audio source is this file, so hangUpAfterSeconds sets how long its silence lasts.
  WriteSilence(folder_ / "sound.wav", options.hangUpAfterSeconds);
  // Other tests start phones at the same moment: a port taken between its
  // choice and the bind ends that phone, and another pair is tried.
  for (int attempt = 0; attempt < 8 && !started_; ++attempt) Launch(options);
}

// One attempt, with fresh ports each time. When it fails, by the phone's early end or by the time
// limit, started_ stays false and pid_ is -1, so the constructor can simply call it again.
void BaresipProcess::Launch(const BaresipOptions& options) {
  sipPort_ = FreeLoopbackPort();
  controlPort_ = FreeLoopbackPort();
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the fork.
  std::ofstream(folder_ / "config")
      << "poll_method epoll\n"
      << "net_interface 127.0.0.1\n"
      << "sip_listen 127.0.0.1:" << sipPort_ << "\n"
      << "audio_source aufile," << (folder_ / "sound.wav").string() << "\n"
      << "audio_player aufile," << (folder_ / "heard.wav").string() << "\n"
      << (options.rejectAfterSeconds > 0
              ? "call_local_timeout " + std::to_string(options.rejectAfterSeconds) + "\n"
              : std::string())
      << "module_path /usr/lib/baresip/modules\n"
      << "module g711.so\nmodule aufile.so\n"
      << "module_tmp account.so\n"
      << "module_app menu.so\nmodule_app ctrl_tcp.so\n"
      << "ctrl_tcp_listen 127.0.0.1:" << controlPort_ << "\n";
  std::ofstream accounts(folder_ / "accounts");
  if (options.withAccount)
    accounts << "<sip:" << user_ << "@"
             << (options.domain.empty() ? "127.0.0.1:" + std::to_string(sipPort_) : options.domain)
             << ">;regint=0;answermode=" << (options.autoAnswer ? "auto" : "manual") << "\n";
  accounts.close();  // whole on disk before the phone reads it
  const std::string log = (folder_ / "baresip.log").string();
  pid_ = ::fork();
  if (pid_ == 0) {
    // Truncated, so the output of an earlier attempt does not pile up in the log.
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = ::open("/dev/null", O_RDONLY);
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    // A successful exec does not return. If it fails, _exit ends the child without running the
    // test program's exit handlers or flushing its copied buffers.
    const std::string dir = folder_.string();
    ::execlp(VOXTREL_BARESIP, VOXTREL_BARESIP, "-v", "-f", dir.c_str(), nullptr);
    ::_exit(127);
  }
  // Waits (real time: another program starting) until it says it is ready
  // and its control socket takes connections.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    // Also catches a failed exec. This call has already reaped the child, so pid_ is cleared to
    // keep Stop from signalling a number the system may reuse.
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    if (Log().find("baresip is ready.") != std::string::npos && Accepts(controlPort_)) {
      started_ = true;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  Stop();
}

BaresipProcess::~BaresipProcess() { Stop(); }

// Can be called repeatedly. The guard matters because kill takes 0 as the caller's process group
// and -1 as every process it may signal. SIGKILL cannot be caught, so the wait that reaps the
// child does not hang on a phone that ignores signals.
void BaresipProcess::Stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

// Built from the port of the latest launch, whatever domain the account was given.
std::string BaresipProcess::Address() const {
  return "sip:" + user_ + "@127.0.0.1:" + std::to_string(sipPort_);
}

// Reads the file afresh on each call, so it serves while the phone runs and after it ends; a file
// that cannot be opened gives an empty string.
std::string BaresipProcess::Log() const {
  std::ifstream in(folder_ / "baresip.log", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace vox::test
