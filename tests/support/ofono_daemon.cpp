/*
 * Starts a private D-Bus daemon and an ofonod that talks to it, and questions ofonod by running
 * dbus-send. The bus must come first, because its constructor waits for the printed address that
 * the daemon and each BusCall then use. OfonoDaemon keeps a reference to the bus, so the bus must
 * outlive it. Replies are handled as dbus-send's printed text and searched for property names.
 * Each destructor ends its process with SIGTERM and waits until it is gone.
 */
#include "support/ofono_daemon.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace vox::test {

namespace {

constexpr const char* kDbusDaemon = "/usr/bin/dbus-daemon";
constexpr const char* kDbusSend = "/usr/bin/dbus-send";
constexpr const char* kOfonod = "/usr/sbin/ofonod";
constexpr const char* kOfonoConfigFolder = "/etc/ofono";

// Checked before anything is forked, so a missing program gives an exception that names the
// package rather than a bare exit code from a child.
void RequireProgram(const char* path, const char* package) {
  if (::access(path, X_OK) != 0)
    throw std::runtime_error(std::string(path) + " is missing: install the Debian package " +
                             package + " (scripts/setup.sh)");
}

// Anyone may own any name and call anything: a bus for one test only.
std::string BusConfig(const std::filesystem::path& socket) {
  return R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=)" +
         socket.string() + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
)";
}

// Reads byte by byte so that nothing after the newline is consumed. The timeout applies to each
// byte, not to the whole line; on timeout or end of file the text read so far is returned,
// possibly empty.
std::string ReadLine(int fd, int timeoutMs) {
  std::string line;
  pollfd p{fd, POLLIN, 0};
  char c;
  while (::poll(&p, 1, timeoutMs) == 1 && ::read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

// The guard matters: pid is -1 when fork failed, and kill with -1 would signal every process the
// test may signal.
void Stop(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// The result points into the strings of args, so args must stay alive and unchanged until the
// exec. Taking a non-const reference keeps a temporary from being passed.
std::vector<char*> Argv(std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}

// The boolean property name in dbus-send's print of a property dictionary.
bool BooleanProperty(const std::string& properties, const std::string& name) {
  const size_t at = properties.find("string \"" + name + "\"");
  if (at == std::string::npos) return false;
  // The value is the first boolean printed after the name. "boolean " is 8 characters long, so the
  // word compared with "true" starts at value + 8.
  const size_t value = properties.find("boolean ", at);
  return value != std::string::npos && properties.compare(value + 8, 4, "true") == 0;
}

}  // namespace

PrivateSystemBus::PrivateSystemBus(const std::filesystem::path& folder) {
  RequireProgram(kDbusDaemon, "dbus-daemon");
  std::filesystem::create_directories(folder);
  const std::filesystem::path config = folder / "bus.conf";
  std::ofstream(config) << BusConfig(folder / "system_bus_socket");
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> args{kDbusDaemon, "--config-file=" + config.string(), "--nofork",
                                "--print-address"};
  std::vector<char*> argv = Argv(args);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // a test that dies takes its bus with it
    const int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(devNull, STDERR_FILENO);  // it cannot raise its descriptor limit here: no matter
    ::execv(kDbusDaemon, argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  // The address comes once the bus listens.
  address_ = ReadLine(out[0], 10000);
  ::close(out[0]);
  // Empty means that the bus exited or stayed silent for ten seconds. The destructor does not run
  // when a constructor throws, so the process has to be stopped here.
  if (address_.empty()) {
    Stop(pid_);
    throw std::runtime_error("dbus-daemon did not start with " + config.string());
  }
}

PrivateSystemBus::~PrivateSystemBus() { Stop(pid_); }

ChildResult BusCall(const PrivateSystemBus& bus, const std::vector<std::string>& args) {
  RequireProgram(kDbusSend, "dbus");
  // As the system bus: with --address dbus-send does not register on the
  // bus, and no reply finds its way back.
  std::vector<std::string> all{"DBUS_SYSTEM_BUS_ADDRESS=" + bus.Address(), kDbusSend, "--system",
                               "--print-reply"};
  all.insert(all.end(), args.begin(), args.end());
  // env sets the address for dbus-send alone; the test's own environment stays as it was.
  return RunChild("/usr/bin/env", all, std::filesystem::current_path());
}

// Returns right after the fork without waiting for ofonod to be ready. A child that fails later
// shows up only as empty replies and in the log, which is why callers go on to BringOnline.
OfonoDaemon::OfonoDaemon(const PrivateSystemBus& bus, const std::filesystem::path& folder,
                         int phonePort, const std::string& plugins)
    : bus_(bus), logPath_(folder / "ofonod.log") {
  RequireProgram(kOfonod, "ofono");
  const std::filesystem::path etc = folder / "etc";
  std::filesystem::create_directories(etc);
  std::ofstream(etc / "phonesim.conf")
      << "[phonesim]\nAddress=127.0.0.1\nPort=" << phonePort << "\n";
  std::vector<std::string> args{kOfonod, "-n", "-d", "-p", plugins};
  std::vector<char*> argv = Argv(args);
  const std::string etcText = etc.string();
  const std::string& address = bus.Address();
  const std::string logText = logPath_.string();
  pid_ = ::fork();
  if (pid_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // and its daemon
    const int log = ::open(logText.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(log, STDOUT_FILENO);
    ::dup2(log, STDERR_FILENO);
    // Its own view of /etc/ofono; the machine's stays as it is.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(etcText.c_str(), kOfonoConfigFolder, nullptr, MS_BIND, nullptr) != 0) {
      // Standard error already points at the log here, so the reason can be read through Log().
      const std::string why =
          std::string("no mount namespace of its own (needs root): ") + std::strerror(errno) + "\n";
      const ssize_t written = ::write(STDERR_FILENO, why.data(), why.size());
      (void)written;
      ::_exit(126);
    }
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
    ::setenv("OFONO_AT_DEBUG", "1", 1);
    ::execv(kOfonod, argv.data());
    ::_exit(127);
  }
}

OfonoDaemon::~OfonoDaemon() { Stop(pid_); }

std::string OfonoDaemon::ModemProperties() const {
  const ChildResult reply =
      BusCall(bus_, {"--dest=org.ofono", kOfonoPhone, "org.ofono.Modem.GetProperties"});
  // A failed call, as while ofonod is still starting, becomes an empty string, which BringOnline
  // takes as "not yet".
  return reply.exitCode == 0 ? reply.out : "";
}

// The condition is asked before the clock is checked, so it is tried at least once even with a
// timeout of 0. With 250 ms and a quick condition it is asked at about 0, 100, 200 and 300 ms,
// then given up.
bool Eventually(const std::function<bool()>& done, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

// Takes at most one step per round and reads the properties afresh each time, so the replies to
// SetProperty can be ignored: a request that failed is simply repeated. A phone that starts
// unpowered needs at least three rounds: Powered, Online, then the interface check.
bool OfonoDaemon::BringOnline(const std::string& interface, int timeoutMs) {
  auto set = [this](const char* property) {
    BusCall(bus_, {"--dest=org.ofono", kOfonoPhone, "org.ofono.Modem.SetProperty",
                   std::string("string:") + property, "variant:boolean:true"});
  };
  return Eventually(
      [&] {
        const std::string properties = ModemProperties();
        if (properties.empty()) return false;
        if (!BooleanProperty(properties, "Powered")) set("Powered");
        else if (!BooleanProperty(properties, "Online")) set("Online");
        else return properties.find("string \"" + interface + "\"") != std::string::npos;
        return false;
      },
      timeoutMs);
}

std::string OfonoDaemon::Calls() const {
  const ChildResult reply =
      BusCall(bus_, {"--dest=org.ofono", kOfonoPhone, "org.ofono.VoiceCallManager.GetCalls"});
  return reply.exitCode == 0 ? reply.out : "";
}

// Reads the whole file anew on each call, so it can be used while the daemon is still writing; a
// log that cannot be opened gives an empty string.
std::string OfonoDaemon::Log() const {
  std::ifstream in(logPath_);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace vox::test
