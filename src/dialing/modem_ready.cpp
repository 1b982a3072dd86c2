// AskModemReady: a modem whose DSR stays down is asked whether it is there.
#include <string>

#include "calls/call_result.h"
#include "dialing/link_watch.h"
#include "dialing/modem_control.h"

namespace vox {

namespace {

constexpr int64_t kAnswerMs = 1000;

}  // namespace

// USB modems and phones on the cdc-acm driver report DSR only when the
// device sends a serial-state notice, and many never do: their DSR is down
// on a modem that works. The modem's answer tells what the line cannot; an
// ERROR too says it is there, and the preparation that follows shows what
// it refuses in its own words. Only silence is "not responding".
void AskModemReady(DialContext& ctx) {
  Devices& devices = ctx.devices();
  ModemLink& link = ctx.Link();
  link.WriteModemLine("AT");
  LinkWatch watch(devices.waiter, link);
  const int64_t deadline = devices.clock.NowMs() + kAnswerMs;
  std::string response;
  for (;;) {
    link.CheckLine();
    response += link.ReadAllWaiting();
    if (FindCommandAnswer(response).kind != CommandAnswer::Kind::None) return;
    if (devices.clock.NowMs() >= deadline) break;
    devices.waiter.Wait(deadline);
  }
  throw RuntimeFailure("the modem does not raise DSR and does not answer AT");
}

}  // namespace vox
