// AwaitOK: the wait for the modem's acknowledgement of a command line.
#include <algorithm>
#include <string>

#include "calls/call_result.h"
#include "dialing/link_watch.h"
#include "dialing/modem_control.h"
#include "records/status_line.h"

namespace vox {

namespace {

constexpr int64_t kAnswerTimeMs = 7000;

}  // namespace

AwaitResult AwaitOK(DialContext& ctx) {
  std::string response;
  if (WaitSeconds(ctx, 1) == WaitEnd::Esc) return AwaitResult::Cancelled;

  Devices& devices = ctx.devices();
  ModemLink& link = ctx.Link();
  LinkWatch watch(devices.waiter, link);
  const int64_t deadline = devices.clock.NowMs() + kAnswerTimeMs;
  for (;;) {
    ShowStatusClock(devices.screen, devices.clock);
    if (PollKey(ctx) == WaitEnd::Esc) return AwaitResult::Cancelled;  // Enter is no answer
    link.CheckLine();
    response += link.ReadAllWaiting();
    // ERROR is an answer too: a modem that refuses a command is not silent.
    const CommandAnswer answer = FindCommandAnswer(response);
    const bool found = answer.kind != CommandAnswer::Kind::None;
    // The time test comes first: an answer read as the time runs out is late.
    if (devices.clock.NowMs() >= deadline) {
      ShowModemNotResponding(ctx.kit, ctx.problemLines);
      // The link and every other open file close as their owners unwind.
      throw EndOfRun{};
    }
    if (answer.kind == CommandAnswer::Kind::Ok) return AwaitResult::Done;
    if (found) {
      ctx.modemAnswer = answer.words;
      return AwaitResult::Refused;
    }
    devices.waiter.Wait(std::min(deadline, devices.clock.NextTickMs()));
  }
}

}  // namespace vox
