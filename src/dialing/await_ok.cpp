// AwaitOK: the wait for the modem's acknowledgement of a command line.
#include <algorithm>
#include <string>

#include "dialing/link_watch.h"
#include "dialing/modem_control.h"
#include "records/status_line.h"

namespace vox {

namespace {

constexpr int64_t kAnswerTimeMs = 7000;

// The numeric acknowledgement: a 0 and CR that start a line. After an echoed
// command it reads CR 0 CR; a modem without echo sends 0 and CR alone, and
// that is its OK just the same.
bool NumericOK(const std::string& response) {
  for (size_t at = response.find("0\r"); at != std::string::npos; at = response.find("0\r", at + 1))
    if (at == 0 || response[at - 1] == '\r' || response[at - 1] == '\n') return true;
  return false;
}

// "OK" in words, or the numeric acknowledgement.
bool Acknowledged(const std::string& response) {
  return response.find("OK") != std::string::npos || NumericOK(response);
}

void ReadAllWaiting(ModemLink& link, std::string& response) {
  while (link.ModemWaiting() != 0) {
    std::string chunk = link.ReadModem();
    if (chunk.empty()) break;  // a count without data must not hold the loop
    response += chunk;
  }
}

}  // namespace

AwaitResult AwaitOK(DialContext& ctx) {
  std::string response;
  WaitSeconds(ctx, 1);
  if (ctx.cancelFlag) return AwaitResult::Cancelled;

  Devices& devices = ctx.devices();
  ModemLink& link = ctx.Link();
  LinkWatch watch(devices.waiter, link);
  const int64_t deadline = devices.clock.NowMs() + kAnswerTimeMs;
  for (;;) {
    ShowStatusClock(devices.screen, devices.clock);
    PollKey(ctx);
    if (ctx.cancelFlag) return AwaitResult::Cancelled;
    ReadAllWaiting(link, response);
    bool found = Acknowledged(response);
    // The time test comes first: an answer read as the time runs out is late.
    if (devices.clock.NowMs() >= deadline) {
      ShowModemNotResponding(ctx.kit, ctx.problemLines);
      // The link and every other open file close as their owners unwind.
      throw EndOfRun{};
    }
    if (found) return AwaitResult::Done;
    devices.waiter.Wait(std::min(deadline, devices.clock.NextTickMs()));
  }
}

}  // namespace vox
