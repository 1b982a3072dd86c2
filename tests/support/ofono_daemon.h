#pragma once
// The real telephony daemon (ofonod) for one test, on a private system bus,
// its phone simulator driver pointed at a TCP phone of the test's (the
// modem simulator's --tcp): nothing of the machine's own bus or /etc is
// touched.
//
//   TempDir dir;
//   SimulatorProcess phone(dir.path() / "sim.log", {"--profile", "phone", "--tcp", "0"});
//   PrivateSystemBus bus(dir.path() / "bus");
//   OfonoDaemon ofono(bus, dir.path() / "ofono", phone.TcpPort());
//   ASSERT_TRUE(ofono.BringOnline("org.ofono.VoiceCallManager")) << ofono.Log();
//   ASSERT_TRUE(Eventually([&] { return ofono.Calls().find("incoming") != std::string::npos; },
//                          15000));
//   BusCall(bus, {"--dest=org.ofono", kOfonoPhone, "org.ofono.VoiceCallManager.Dial",
//                 "string:5550110", "string:"});
//
// A program under test reaches the daemon by DBUS_SYSTEM_BUS_ADDRESS=
// bus.Address() in its environment. Needs root (a mount namespace of its
// own) and the Debian packages dbus-daemon and ofono; a missing one throws
// std::runtime_error saying which, so the test fails.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace vox::test {

// The object path of the modem the phone simulator driver makes for the
// configuration's one group.
inline constexpr const char* kOfonoPhone = "/phonesim";

// dbus-daemon with a system-bus-like configuration of its own (anyone may
// own names and call anything), listening on a socket in folder.
class PrivateSystemBus {
 public:
  explicit PrivateSystemBus(const std::filesystem::path& folder);
  ~PrivateSystemBus();
  PrivateSystemBus(const PrivateSystemBus&) = delete;
  PrivateSystemBus& operator=(const PrivateSystemBus&) = delete;

  // "unix:path=...": for DBUS_SYSTEM_BUS_ADDRESS.
  const std::string& Address() const { return address_; }

 private:
  pid_t pid_ = -1;
  std::string address_;
};

// Asks done() every 100 ms until it holds (true) or timeoutMs have passed:
// a real daemon takes its time.
bool Eventually(const std::function<bool()>& done, int timeoutMs);

// dbus-send --system --print-reply on the bus with args (--dest=..., the object path,
// the interface's method, its arguments).
ChildResult BusCall(const PrivateSystemBus& bus, const std::vector<std::string>& args);

// ofonod -n -d -p plugins on the bus, in a mount namespace of its own where
// folder/etc lies over /etc/ofono, holding the phonesim.conf that names
// 127.0.0.1:phonePort. Every AT line it exchanges is in its log
// (OFONO_AT_DEBUG).
class OfonoDaemon {
 public:
  OfonoDaemon(const PrivateSystemBus& bus, const std::filesystem::path& folder, int phonePort,
              const std::string& plugins = "phonesim,atmodem");
  ~OfonoDaemon();
  OfonoDaemon(const OfonoDaemon&) = delete;
  OfonoDaemon& operator=(const OfonoDaemon&) = delete;

  // Powers the phone, sets it online and waits up to timeoutMs until it
  // is online with interface among its interfaces.
  bool BringOnline(const std::string& interface, int timeoutMs = 20000);
  // The modem's properties as dbus-send prints them (empty before the
  // daemon has made it).
  std::string ModemProperties() const;
  // The calls as VoiceCallManager.GetCalls prints them.
  std::string Calls() const;
  // What the daemon wrote so far.
  std::string Log() const;

 private:
  const PrivateSystemBus& bus_;
  std::filesystem::path logPath_;
  pid_t pid_ = -1;
};

}  // namespace vox::test
