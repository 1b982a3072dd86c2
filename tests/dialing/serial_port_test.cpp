#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/serial_port.h"
#include "support/temp_dir.h"

namespace vox {
namespace {

// A pseudo-terminal pair: the port opens the terminal side by its path, the
// test plays the modem on the master side.
class SerialPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[128];
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    path = name;
  }
  void TearDown() override {
    if (master >= 0) ::close(master);
    ::close(slave);
  }

  std::unique_ptr<SerialPort> Open(int speed = 2400) {
    return std::make_unique<SerialPort>(path, speed, dir.path().string());
  }
  // What the port sent, once it has arrived.
  std::string ReadMaster(size_t expected) {
    std::string got;
    while (got.size() < expected) {
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0) break;
      char buffer[256];
      ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<size_t>(n));
    }
    return got;
  }
  void WriteMaster(const std::string& bytes) {
    ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // The bytes are in the terminal's input once it reports them readable.
    pollfd p{slave, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 2000), 1);
  }
  termios SlaveSettings() {
    termios t;
    ::tcgetattr(slave, &t);
    return t;
  }

  test::TempDir dir;
  int master = -1;
  int slave = -1;
  std::string path;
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
    speed_t code;
    bool twoStopBits;
  } cases[] = {{75, B75, true}, {110, B110, true}, {150, B150, false}, {1800, B1800, false},
               {2400, B2400, false}, {9600, B9600, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    auto port = Open(c.speed);
    termios t = SlaveSettings();
    EXPECT_EQ(::cfgetospeed(&t), c.code);
    EXPECT_EQ(::cfgetispeed(&t), c.code);
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStopBits);
    EXPECT_TRUE(t.c_cflag & CLOCAL);
    EXPECT_TRUE(t.c_cflag & CREAD);
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(t.c_iflag & (ICRNL | IXON));
    EXPECT_FALSE(t.c_oflag & OPOST);
  }
}

TEST_F(SerialPortTest, RestoresThePreviousSettingsAndUnlocksOnClose) {
  termios before = SlaveSettings();
  before.c_lflag |= ECHO | ICANON;
  ::cfsetspeed(&before, B38400);
  ASSERT_EQ(::tcsetattr(slave, TCSANOW, &before), 0);
  before = SlaveSettings();

  Open().reset();

  termios after = SlaveSettings();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(::cfgetospeed(&after), B38400);
  EXPECT_TRUE(dir.Names().empty());
}

TEST_F(SerialPortTest, OpenFailuresAreReportedAndLeaveNoLock) {
  dir.Write("plain-file", "");
  const struct {
    const char* what;
    std::string device;
    int speed;
  } cases[] = {
      {"unsupported speed", path, 19200},
      {"speed between the listed ones", path, 1000},
      {"no such device", "/dev/no-such-tty", 2400},
      {"not a terminal", (dir / "plain-file").string(), 2400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(SerialPort(c.device, c.speed, dir.path().string()), PortError);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"plain-file"});
  }
}

TEST_F(SerialPortTest, APortLockedByAnotherProgramIsRefused) {
  std::string lockName = LockNameFor(path);
  char held[16];
  std::snprintf(held, sizeof held, "%10d\n", static_cast<int>(::getppid()));
  dir.Write(lockName, held);
  EXPECT_THROW(Open(), LockError);
  EXPECT_EQ(dir.Read(lockName), held);
}

TEST_F(SerialPortTest, AHungUpLineIsAFailureNotSilence) {
  auto port = Open();
  ::close(master);
  master = -1;
  EXPECT_THROW(port->Waiting(), PortError);
  EXPECT_THROW(port->ReadAll(), PortError);
}

}  // namespace
}  // namespace vox
