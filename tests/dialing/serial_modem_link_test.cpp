/*
 * Exercises the way from a port number to an open modem link: an environment lookup or the
 * standard name gives the device, the speed is checked, the device is locked and opened. A
 * pseudo-terminal stands in for the device, with the test acting as the modem on its master side,
 * and a temporary directory takes the locks. The failure tests look at the exception's type and,
 * for PortOpenFailure, at the problem it carries: the kind, the device, the variable that chose
 * it, the lock's holder and the device's group.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <utility>

#include "core/failure.h"
#include "lines/serial/port_problem.h"
#include "lines/serial/serial_modem_link.h"
#include "pseudo_terminal/pseudo_terminal.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace vox {
namespace {

// The returned function owns its map, so it can outlive the caller's. A variable set to an empty
// text comes back as an empty string, not as nullopt, which lets a test tell set-but-empty from
// unset.
EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> variables) {
  return [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
    auto it = variables.find(name);
    if (it == variables.end()) return std::nullopt;
    return it->second;
  };
}

TEST(SerialDeviceForTest, PortNumberNamesTheVariableOrTheStandardDevice) {
  // Port 1 takes its device from the variable. Ports 2 and 3 have none and fall back to the
  // standard name, which counts from zero: port 2 gives /dev/ttyS1.
  const std::map<std::string, std::string> env = {{"VOXTREL_COM1", "/dev/ttyACM0"},
                                                  {"VOXTREL_COM4", ""}};
  const struct {
    int port;
    const char* device;
  } cases[] = {
      {1, "/dev/ttyACM0"},
      {2, "/dev/ttyS1"},
      {3, "/dev/ttyS2"},
      {4, "/dev/ttyS3"},  // an empty variable names nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port);
    EXPECT_EQ(SerialDeviceFor(c.port, FakeEnvironment(env)), c.device);
  }
  EXPECT_EQ(SerialDeviceFor(1, FakeEnvironment({})), "/dev/ttyS0");
  for (int bad : {0, -1}) {  // also what a port text that is no whole number reads as
    SCOPED_TRACE(bad);
    EXPECT_THROW(SerialDeviceFor(bad, FakeEnvironment(env)), RuntimeFailure);
  }
}

TEST(CheckSerialSpeedTest, OnlyTheListedSpeedsAreAccepted) {
  for (int good : {75, 110, 150, 300, 600, 1200, 1800, 2400, 4800, 9600}) {
    SCOPED_TRACE(good);
    EXPECT_NO_THROW(CheckSerialSpeed(good));
  }
  // 2401 lies right beside a listed speed, so rounding to the nearest one would show here as a
  // missing exception.
  for (int bad : {19200, 2401, 0, -300}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(CheckSerialSpeed(bad), RuntimeFailure);
  }
}

class SerialConnectorTest : public ::testing::Test {
 protected:
  SerialModemConnector Connector(std::map<std::string, std::string> env) {
    return SerialModemConnector(FakeEnvironment(std::move(env)), dir.path().string());
  }

  test::TempDir dir;
  PseudoTerminal pty;
  // Initialized from pty, so it must stay declared after it: members are built in the order of
  // their declaration.
  const std::string device = pty.Path();
};

TEST_F(SerialConnectorTest, OpensTheDeviceOfTheVariableAsAModemLink) {
  auto link =
      Connector({{"VOXTREL_COM2", device}}).OpenModemLink({.number = 2, .bitsPerSecond = 9600});
  ASSERT_GE(link->WaitFd(), 0);
  // The link adds the carriage return itself; three characters go in and four bytes reach the
  // master side.
  link->WriteModemLine("ATZ");
  pollfd p{pty.Master(), POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 2000), 1);
  std::string sent;
  pty.ReadMaster(sent);
  EXPECT_EQ(sent, "ATZ\r");

  ASSERT_EQ(::write(pty.Master(), "OK\r\n", 4), 4);
  // Bytes written to the master may take a moment to show up on the other side. Waiting for the
  // link's descriptor to become readable keeps the count below from being taken too early.
  pollfd q{link->WaitFd(), POLLIN, 0};
  ASSERT_EQ(::poll(&q, 1, 2000), 1);
  EXPECT_EQ(link->ModemWaiting(), 4);
  EXPECT_EQ(link->ReadModem(), "OK\r\n");
}

TEST_F(SerialConnectorTest, EveryOpenFailureIsARuntimeFailure) {
  auto connector = Connector({{"VOXTREL_COM1", device}, {"VOXTREL_COM2", "/dev/no-such-tty"}});
  // The device of port 1 is usable, so only the unlisted speed can make this open fail. The next
  // two calls use a listed speed and fail on the device and on the port number instead.
  EXPECT_THROW(connector.OpenModemLink({.number = 1, .bitsPerSecond = 14400}), RuntimeFailure);
  EXPECT_THROW(connector.OpenModemLink({.number = 2, .bitsPerSecond = 2400}), RuntimeFailure);
  EXPECT_THROW(connector.OpenModemLink({.number = 0, .bitsPerSecond = 2400}), RuntimeFailure);
  // Locked by another program: the failure names the holder.
  char held[16];
  // The same ten-column pid line that a lock file holds. The parent is alive, so the lock does not
  // count as stale.
  std::snprintf(held, sizeof held, "%10d\n", static_cast<int>(::getppid()));
  dir.Write(LockNameFor(device), held);
  try {
    connector.OpenModemLink({.number = 1, .bitsPerSecond = 2400});
    FAIL() << "opened a locked port";
  } catch (const RuntimeFailure& e) {
    EXPECT_NE(std::string(e.what()).find("in use"), std::string::npos) << e.what();
  }
}

// What the open ends with says which device failed, why, and who chose it.
TEST_F(SerialConnectorTest, AnOpenThatFailsTellsTheDeviceAndTheSystemsReason) {
  dir.Write("plain-file", "");
  const std::string plainFile = (dir.path() / "plain-file").string();
  char held[16];
  std::snprintf(held, sizeof held, "%10d\n", static_cast<int>(::getppid()));
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    FailureKind kind;
    std::string device, setBy;
    bool lockHeld;
  };
  const Case cases[] = {
      {"no such device",
       {{"VOXTREL_COM1", "/dev/no-such-tty"}},
       FailureKind::Missing,
       "/dev/no-such-tty",
       "VOXTREL_COM1",
       false},
      {"not a serial port",
       {{"VOXTREL_COM1", plainFile}},
       FailureKind::Missing,
       plainFile,
       "VOXTREL_COM1",
       false},
      {"held by another program",
       {{"VOXTREL_COM1", device}},
       FailureKind::InUse,
       device,
       "VOXTREL_COM1",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.lockHeld) dir.Write(LockNameFor(device), held);
    try {
      Connector(c.env).OpenModemLink({.number = 1, .bitsPerSecond = 2400});
      // Unlike FAIL, this does not return from the test, so the remaining cases still run.
      ADD_FAILURE() << "opened";
    } catch (const PortOpenFailure& failure) {
      EXPECT_EQ(failure.problem.kind, c.kind);
      EXPECT_EQ(failure.problem.device, c.device);
      EXPECT_EQ(failure.problem.setBy, c.setBy);
      // A holder of 0 means that no lock stood in the way.
      EXPECT_EQ(failure.problem.holder, c.lockHeld ? ::getppid() : 0);
    }
  }
}

// As an ordinary user, a device of another group is refused, and the
// problem names that group.
TEST_F(SerialConnectorTest, APortTheUserMayNotOpenNamesTheDevicesGroup) {
  // With root as the owner and no rights for others, a user outside the device's group can neither
  // read nor write it.
  ASSERT_EQ(::chmod(device.c_str(), 0660), 0);
  ASSERT_EQ(::chown(device.c_str(), 0, 0), 0) << "the test runs as root";
  const std::string group = DeviceGroupName(device);
  ASSERT_FALSE(group.empty());
  ::chmod(dir.path().c_str(), 0777);
  // The outcome comes back as a bool: an open that succeeds falls through to false, just as a
  // problem with the wrong kind, group or text does.
  EXPECT_TRUE(test::HoldsUnprivileged(dir.path(), [&] {
    try {
      Connector({{"VOXTREL_COM1", device}}).OpenModemLink({.number = 1, .bitsPerSecond = 2400});
    } catch (const PortOpenFailure& failure) {
      // The kind must be a refusal, not a missing device, and the first text line must have the
      // system's reason starting at index 1, after a single leading character.
      return failure.problem.kind == FailureKind::Refused && failure.problem.group == group &&
             PortProblemLines(failure.problem)[0].find("Permission denied on " + device) == 1;
    }
    return false;
  }));
}

TEST_F(SerialConnectorTest, ClosingTheLinkReleasesThePort) {
  auto connector = Connector({{"VOXTREL_COM1", device}});
  // Resetting the returned pointer destroys the link at once, while the connector stays usable for
  // the second open.
  connector.OpenModemLink({.number = 1, .bitsPerSecond = 2400}).reset();
  EXPECT_TRUE(dir.Names().empty());
  EXPECT_NO_THROW(connector.OpenModemLink({.number = 1, .bitsPerSecond = 2400}));
}

}  // namespace
}  // namespace vox
