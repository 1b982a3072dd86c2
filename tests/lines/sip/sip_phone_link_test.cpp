// The SIP phone as a phone's port, against two real baresip processes: the
// words it says for a call hung up and the next one dialled at once.

#include "lines/sip/sip_phone_link.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <functional>
#include <string>

#include "baresip_process.h"
#include "platform/process/system_clock.h"
#include "support/temp_dir.h"

namespace vox::test {
namespace {

// Reads what the link says into words (sleeping in poll on its descriptor)
// until done() or the time is over.
bool ReadUntil(SipPhoneLink& link, std::string& words, const std::function<bool()>& done,
               int timeoutMs = 10000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < until) {
    while (link.ModemWaiting() != 0) words += link.ReadModem();
    if (done()) return true;
    pollfd fd{link.WaitFd(), POLLIN, 0};
    ::poll(&fd, 1, 100);
  }
  return false;
}

// The phone tells that the first call closed after the new dial went out:
// that is no end of the new call, which goes on to ring.
TEST(SipPhoneLink, TheCloseOfACallHungUpIsNoEndOfTheNext) {
  TempDir dir;
  BaresipProcess far(dir / "far", {.user = "5550111"});
  BaresipProcess phone(dir / "phone",
                       {.user = "voxtrel", .domain = "127.0.0.1:" + std::to_string(far.SipPort())});
  ASSERT_TRUE(far.Started() && phone.Started());
  SystemClock clock;
  SipPhoneLink link(SipControl::Open(SipControlAddress{"127.0.0.1", phone.ControlPort()}), clock);
  std::string words;
  link.WriteModemLine("ATD5550111;");
  ASSERT_TRUE(ReadUntil(link, words, [&] { return words.find("OK") != std::string::npos; }));
  link.WriteModemLine("AT+CHUP");
  link.WriteModemLine("ATD5550111;");
  words.clear();
  // Listed as ringing (state 3) once the far end rings.
  ASSERT_TRUE(ReadUntil(link, words, [&] {
    link.WriteModemLine("AT+CLCC");
    return words.find("+CLCC: 1,0,3,") != std::string::npos;
  })) << words;
  EXPECT_EQ(words.find("NO ANSWER"), std::string::npos) << words;
  EXPECT_EQ(words.find("BUSY"), std::string::npos) << words;
}

}  // namespace
}  // namespace vox::test
