#pragma once
// A private message bus per test (its own dbus-daemon in a scratch folder:
// no system or session bus of the machine is used), the test doubles of
// python3-dbusmock on it, and a connection of the test's own that drives
// them through dbusmock's mock interface.

#include <sys/types.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bus/connection.h"
#include "support/temp_dir.h"

namespace vox::test {

// A child program, ended (SIGTERM, then waited for) when the object goes.
class ChildProgram {
 public:
  // environment: variables (name to value) added to the test's; the
  // child's standard output is returned through outFd when it is not null.
  ChildProgram(const std::vector<std::string>& argv,
               const std::map<std::string, std::string>& environment, int* outFd = nullptr);
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;
  void Stop();

 private:
  pid_t pid_ = -1;
};

class PrivateBus {
 public:
  PrivateBus();
  const std::string& address() const { return address_; }
  // The environment a line is given: this bus is both the system and the session bus.
  std::optional<std::string> Environment(const std::string& name) const;
  // A connection of the test's own.
  std::unique_ptr<bus::Connection> Connect() const;

  // Runs /usr/bin/python3 -m dbusmock with args (a template on this bus)
  // and waits until it owns name.
  void StartMock(const std::vector<std::string>& args, const std::string& name);
  void StopMock();

 private:
  TempDir dir_;
  std::unique_ptr<ChildProgram> daemon_;
  std::string address_;
  std::unique_ptr<ChildProgram> mock_;
};

// Calls a method of dbusmock's mock interface (org.freedesktop.DBus.Mock) on path.
std::vector<bus::Value> Mock(bus::Connection& bus, const std::string& service,
                             const std::string& path, const std::string& member,
                             std::vector<bus::Value> args);
// Emits a signal from the mock object at path.
void MockSignal(bus::Connection& bus, const std::string& service, const std::string& path,
                const std::string& interface, const std::string& name, const std::string& signature,
                std::vector<bus::Value> args);
// The arguments of each call of method made on the mock object at path.
std::vector<std::vector<bus::Value>> MockCallsOf(bus::Connection& bus, const std::string& service,
                                                 const std::string& path,
                                                 const std::string& method);

}  // namespace vox::test
