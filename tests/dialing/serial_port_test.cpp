#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/serial/serial_port.h"
#include "pseudo_terminal/pseudo_terminal.h"
#include "support/failure_kind.h"
#include "support/temp_dir.h"

namespace vox {
namespace {

// A pseudo-terminal pair: the port opens the terminal side by its path, the
// test plays the modem on the master side.
class SerialPortTest : public ::testing::Test {
 protected:
  std::unique_ptr<SerialPort> Open(int speed = 2400) {
    return std::make_unique<SerialPort>(pty.Path(), speed, dir.path().string());
  }
  // What the port sent, once it has arrived.
  std::string ReadMaster(size_t expected) {
    std::string got;
    while (got.size() < expected) {
      pollfd p{pty.Master(), POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0 || pty.ReadMaster(got) != PseudoTerminal::ReadKind::Data) break;
    }
    return got;
  }
  void WriteMaster(const std::string& bytes) {
    ASSERT_EQ(::write(pty.Master(), bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
    // The bytes are in the terminal's input once it reports them readable.
    pollfd p{pty.Terminal(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 2000), 1);
  }

  test::TempDir dir;
  PseudoTerminal pty;
};

TEST_F(SerialPortTest, CarriesBytesBothWaysAndCountsWhatWaits) {
  auto port = Open();
  EXPECT_FALSE(port->HasModemLines());
  port->Write("AT S8=2 S11=100\r");
  EXPECT_EQ(ReadMaster(16), "AT S8=2 S11=100\r");

  EXPECT_EQ(port->Waiting(), 0);
  EXPECT_EQ(port->ReadAll(), "");
  WriteMaster("\r\nOK\r\n");
  EXPECT_EQ(port->Waiting(), 6);
  EXPECT_EQ(port->ReadAll(), "\r\nOK\r\n");
  EXPECT_EQ(port->Waiting(), 0);
}

TEST_F(SerialPortTest, ClearsBitSevenOfReceivedBytes) {
  auto port = Open();
  WriteMaster("\xCF\xCB\x8D");  // "OK" CR with bit 7 set
  EXPECT_EQ(port->ReadAll(), "OK\r");
}

TEST_F(SerialPortTest, SetsRawModeAndSpeedAndTwoStopBitsOnlyAtLowSpeeds) {
  const struct {
    int speed;
    bool twoStopBits;
  } cases[] = {{75, true}, {110, true}, {150, false}, {1800, false}, {2400, false}, {9600, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    auto port = Open(c.speed);
    LineSettings s = ReadLineSettings(pty.Terminal());
    EXPECT_EQ(s.bitsPerSecond, c.speed);
    EXPECT_EQ(s.twoStopBits, c.twoStopBits);
    EXPECT_TRUE(s.raw);
    EXPECT_TRUE(s.localAndRead);
  }
}

TEST_F(SerialPortTest, RestoresThePreviousSettingsAndUnlocksOnClose) {
  // A fresh terminal is in line mode with echo, at 38400 bits per second.
  const LineSettings before = ReadLineSettings(pty.Terminal());
  ASSERT_TRUE(before.echo);
  ASSERT_FALSE(before.raw);
  ASSERT_EQ(before.bitsPerSecond, 38400);

  Open(110).reset();

  EXPECT_EQ(ReadLineSettings(pty.Terminal()), before);
  EXPECT_TRUE(dir.Names().empty());
}

TEST_F(SerialPortTest, OpenFailuresAreReportedAndLeaveNoLock) {
  dir.Write("plain-file", "");
  const struct {
    const char* what;
    std::string device;
    int speed;
  } cases[] = {
      {"unsupported speed", pty.Path(), 19200},
      {"speed between the listed ones", pty.Path(), 1000},
      {"no such device", "/dev/no-such-tty", 2400},
      {"not a terminal", (dir / "plain-file").string(), 2400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<FailureKind> kind =
        test::FailureKindOf([&] { SerialPort(c.device, c.speed, dir.path().string()); });
    ASSERT_TRUE(kind);
    EXPECT_NE(*kind, FailureKind::InUse);  // the port's own failure, not the lock
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"plain-file"});
  }
}

TEST_F(SerialPortTest, APortLockedByAnotherProgramIsRefused) {
  std::string lockName = LockNameFor(pty.Path());
  char held[16];
  std::snprintf(held, sizeof held, "%10d\n", static_cast<int>(::getppid()));
  dir.Write(lockName, held);
  EXPECT_EQ(test::FailureKindOf([&] { Open(); }), FailureKind::InUse);
  EXPECT_EQ(dir.Read(lockName), held);
}

// The device gone: every look at the port says so, also one that reads
// nothing, and the lock goes with the port.
TEST_F(SerialPortTest, AHungUpLineIsAFailureNotSilence) {
  auto port = Open();
  EXPECT_NO_THROW(port->CheckLine());
  pty.CloseMaster();
  using test::FailureKindOf;
  EXPECT_EQ(FailureKindOf([&] { port->CheckLine(); }), FailureKind::Lost);
  EXPECT_EQ(FailureKindOf([&] { port->Waiting(); }), FailureKind::Lost);
  EXPECT_EQ(FailureKindOf([&] { port->ReadAll(); }), FailureKind::Lost);
  EXPECT_EQ(FailureKindOf([&] { port->Write("AT\r"); }), FailureKind::Lost);
  port.reset();
  EXPECT_TRUE(dir.Names().empty());
}

}  // namespace
}  // namespace vox
