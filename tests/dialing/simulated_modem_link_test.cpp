// The simulated link and connector: the same checks as the real port, and the
// modem behind them.
#include "modem_sim/simulated_modem_link.h"

#include <gtest/gtest.h>

#include "core/failure.h"
#include "support/fake_clock.h"

namespace vox::sim {
namespace {

// Only the listed speeds on a port numbered 1 or higher open; a refusal comes as a RuntimeFailure,
// not as a null link.
TEST(SimulatedModemConnector, OpensOnlyAtTheSpeedsOfTheRealPort) {
  test::FakeClock clock;
  HayesModem modem(clock);
  SimulatedModemConnector connector(modem);
  // Each link is a temporary that dies with its statement, so the port is closed again before the
  // next speed is tried.
  for (int speed : {75, 110, 150, 300, 600, 1200, 1800, 2400, 4800, 9600})
    EXPECT_NE(connector.OpenModemLink({.number = 1, .bitsPerSecond = speed}), nullptr) << speed;
  EXPECT_EQ(connector.LastSpeed(), 9600);
  for (int speed : {0, 1234, 19200})  // 0 too for a speed text that is no whole number
    EXPECT_THROW(connector.OpenModemLink({.number = 1, .bitsPerSecond = speed}), RuntimeFailure)
        << speed;
  for (int port : {0, -1})
    EXPECT_THROW(connector.OpenModemLink({.number = port, .bitsPerSecond = 2400}), RuntimeFailure)
        << port;
  // The ten speeds of the first loop; the three refused speeds and two refused ports did not
  // count.
  EXPECT_EQ(connector.Opens(), 10);
  // Port 2 at 2400 is otherwise valid, as the next test shows, so the throw can only come from
  // this switch.
  connector.FailOpening(true);
  EXPECT_THROW(connector.OpenModemLink({.number = 2, .bitsPerSecond = 2400}), RuntimeFailure);
}

TEST(SimulatedModemLink, CarriesBytesBothWaysAndClosingDropsDtr) {
  test::FakeClock clock;
  HayesModem modem(clock);
  SimulatedModemConnector connector(modem);
  std::unique_ptr<ModemLink> link = connector.OpenModemLink({.number = 2, .bitsPerSecond = 2400});
  link->WriteModem("ATE0");
  link->WriteModemLine(" H1");
  EXPECT_EQ(modem.AllReceived(), "ATE0 H1\r");
  // "ATE0 H1" and its CR make 8 bytes; the clock has not moved, so no answer is due yet.
  EXPECT_EQ(link->ModemWaiting(), 8);  // the echo so far
  clock.AdvanceMs(100);
  EXPECT_EQ(link->ReadModem(), "ATE0 H1\r\r\nOK\r\n");
  EXPECT_EQ(link->ReadModem(), "");
  EXPECT_TRUE(modem.OffHook());
  // H1 took the phone off the hook; destroying the link is what puts it back.
  link.reset();
  EXPECT_FALSE(modem.OffHook());

  // Set before opening: the link still opens, and only the write throws.
  connector.FailWrites(true);
  link = connector.OpenModemLink({.number = 1, .bitsPerSecond = 300});
  EXPECT_THROW(link->WriteModemLine("AT"), RuntimeFailure);
}

}  // namespace
}  // namespace vox::sim
