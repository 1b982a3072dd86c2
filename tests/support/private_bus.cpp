/*
 * Runs a dbus-daemon as a child process on a socket in a scratch folder, reads back the address it
 * prints, and hands that address to connections and to the dbusmock process. Child programs are
 * forked with a prepared environment and ended by SIGTERM and a wait. StartMock relies on the
 * address the constructor has read, and returns once the mock owns its name. MockSignal and
 * MockCallsOf both go through Mock, wrapping the arguments or unpacking the reply.
 */
#include "support/private_bus.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace vox::test {

namespace {

using bus::Value;

constexpr int kStartMs = 20000;  // a cold python start on a busy machine

}  // namespace

ChildProgram::ChildProgram(const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& environment, int* outFd) {
  int out[2] = {-1, -1};
  // Close-on-exec keeps both pipe ends out of the executed program; the copy that dup2 makes below
  // lacks the flag, so standard output stays open there.
  if (outFd && pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  for (const auto& [name, value] : environment)
    env.push_back(std::string(name).append("=").append(value));
  // The pointer arrays are built before the fork, so the child makes nothing but system calls
  // until exec. They point into argv and env, which must not change before then.
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    // A test killed by its time limit takes its bus and doubles with it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (outFd) dup2(out[1], STDOUT_FILENO);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  if (outFd) {
    // With the parent's write end open, a read on the other end would never see end of file when
    // the child dies. The caller owns the read end from here and closes it.
    close(out[1]);
    *outFd = out[0];
  }
}

ChildProgram::~ChildProgram() { Stop(); }

void ChildProgram::Stop() {
  // Makes a second call harmless: pid_ is -1 after the first, and kill with -1 would signal every
  // process the user may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

PrivateBus::PrivateBus() {
  int out = -1;
  daemon_ = std::make_unique<ChildProgram>(
      std::vector<std::string>{"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile",
                               "--address=unix:path=" + (dir_ / "bus").string(),
                               "--print-address=1"},
      std::map<std::string, std::string>{}, &out);
  // The daemon prints its address once it listens.
  char c = 0;
  while (read(out, &c, 1) == 1 && c != '\n') address_ += c;
  close(out);
  // Empty when end of file came before any text, as when exec failed and the child left with 127.
  if (address_.empty()) throw std::runtime_error("dbus-daemon did not start");
}

std::optional<std::string> PrivateBus::Environment(const std::string& name) const {
  if (name == "DBUS_SYSTEM_BUS_ADDRESS" || name == "DBUS_SESSION_BUS_ADDRESS") return address_;
  return std::nullopt;
}

std::unique_ptr<bus::Connection> PrivateBus::Connect() const {
  return bus::Connection::Open(address_);
}

void PrivateBus::StartMock(const std::vector<std::string>& args, const std::string& name) {
  std::vector<std::string> argv = {"/usr/bin/python3", "-m", "dbusmock"};
  argv.insert(argv.end(), args.begin(), args.end());
  auto watcher = Connect();
  // Subscribed before the mock starts, so that a name taken between the check and the sleep below
  // still leaves a signal to wake it.
  watcher->Subscribe(
      "type='signal',sender='org.freedesktop.DBus',member='NameOwnerChanged',arg0='" + name + "'");
  mock_ = std::make_unique<ChildProgram>(
      argv, std::map<std::string, std::string>{{"DBUS_SYSTEM_BUS_ADDRESS", address_},
                                               {"DBUS_SESSION_BUS_ADDRESS", address_}});
  using std::chrono::steady_clock;
  // One deadline for all rounds: a wake that did not bring the name leaves only the rest of the
  // time for the next sleep.
  const auto deadline = steady_clock::now() + std::chrono::milliseconds(kStartMs);
  while (!watcher->NameHasOwner(name)) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady_clock::now());
    if (left.count() <= 0) throw std::runtime_error("dbusmock did not take " + name);
    watcher->Sleep(static_cast<int>(left.count()));  // until the name changes hands
    watcher->Process();
    watcher->TakeSignals();
  }
}

void PrivateBus::StopMock() { mock_.reset(); }

std::vector<Value> Mock(bus::Connection& bus, const std::string& service, const std::string& path,
                        const std::string& member, std::vector<Value> args) {
  return bus.Call({service, path, "org.freedesktop.DBus.Mock", member, std::move(args)});
}

void MockSignal(bus::Connection& bus, const std::string& service, const std::string& path,
                const std::string& interface, const std::string& name, const std::string& signature,
                std::vector<Value> args) {
  // EmitSignal takes the arguments as one array of variants, whatever their types; the signature
  // tells the mock what they are in the signal.
  std::vector<Value> variants;
  variants.reserve(args.size());
  for (Value& arg : args) variants.push_back(Value::Variant(std::move(arg)));
  Mock(bus, service, path, "EmitSignal",
       {Value::Text(interface), Value::Text(name), Value::Text(signature),
        Value::Array("v", std::move(variants))});
}

std::vector<std::vector<Value>> MockCallsOf(bus::Connection& bus, const std::string& service,
                                            const std::string& path, const std::string& method) {
  // GetMethodCalls gives a(tav): when, and the arguments.
  const std::vector<Value> reply =
      Mock(bus, service, path, "GetMethodCalls", {Value::Text(method)});
  std::vector<std::vector<Value>> calls;
  if (reply.empty()) return calls;
  // One entry per call, in the reply's order; a call made without arguments gives an empty list,
  // so the size of the result is the number of calls.
  for (const Value& call : reply[0].Items()) {
    std::vector<Value> args;
    if (call.Items().size() == 2)
      for (const Value& arg : call.Items()[1].Items()) args.push_back(arg.Unwrapped());
    calls.push_back(std::move(args));
  }
  return calls;
}

}  // namespace vox::test
