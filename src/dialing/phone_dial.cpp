// A phone's answers read, and one command line waited on from the screen.
#include <algorithm>

#include "dialing/link_watch.h"
#include "dialing/phone_call.h"
#include "records/status_line.h"
#include "screen/key_wait.h"
#include "screen/status_text.h"

namespace vox {

namespace {

constexpr int kListingAnswerMs = 3000;

// Sleeps and reads until done(escaped) or the time is over. Keys typed
// meanwhile are used up, as in the wait for a modem's OK (a key left waiting
// would wake every sleep at once); whether the latest look read Esc is for
// done to weigh, and what the wait gives back.
template <typename Done>
bool ReadUntil(DialContext& ctx, PhoneWatch& watch, int64_t deadline, Done done) {
  Devices& devices = ctx.devices();
  ModemLink& link = ctx.Link();
  LinkWatch linkWatch(devices.waiter, link);
  for (;;) {
    ShowStatusClock(devices.screen, devices.clock);
    const bool escaped = PollKey(ctx) == WaitEnd::Esc;
    link.CheckLine();
    ReadPhoneAnswers(link, watch);
    if (done(escaped) || devices.clock.NowMs() >= deadline) return escaped;
    devices.waiter.Wait(std::min(deadline, devices.clock.NextTickMs()));
  }
}

}  // namespace

void ReadPhoneAnswers(ModemLink& link, PhoneWatch& watch) {
  while (link.ModemWaiting() != 0) {
    const std::string chunk = link.ReadModem();
    if (chunk.empty()) break;  // a count without data must not hold the loop
    FeedPhoneWatch(watch, chunk);
  }
}

namespace {

// What Esc does while a command waits for its answer.
enum class EscInWait { Ignored, Ends };

struct AwaitedAnswer {
  CommandAnswer::Kind kind = CommandAnswer::Kind::None;
  bool escaped = false;  // Esc ended the wait (EscInWait::Ends)
};

AwaitedAnswer SendAndAwait(DialContext& ctx, PhoneWatch& watch, const std::string& line,
                           int timeoutMs, EscInWait esc) {
  Clock& clock = ctx.devices().clock;
  // The answer to an AT+CLCC or a tone still on its way must not be taken for this one's.
  if (watch.asking || watch.awaitingCommand)
    ReadUntil(ctx, watch, clock.NowMs() + kListingAnswerMs,
              [&](bool) { return !watch.asking && !watch.awaitingCommand; });
  watch.asking = false;
  watch.awaitingCommand = true;
  watch.commandSentMs = clock.NowMs();
  watch.commandAnswer = CommandAnswer::Kind::None;
  ctx.Link().WriteModemLine(line);
  const bool escaped = ReadUntil(ctx, watch, clock.NowMs() + timeoutMs, [&](bool escNow) {
    return !watch.awaitingCommand || (esc == EscInWait::Ends && escNow);
  });
  watch.awaitingCommand = false;
  return {watch.commandAnswer, escaped && esc == EscInWait::Ends};
}

}  // namespace

CommandAnswer::Kind PhoneCommand(DialContext& ctx, PhoneWatch& watch, const std::string& line,
                                 int timeoutMs) {
  return SendAndAwait(ctx, watch, line, timeoutMs, EscInWait::Ignored).kind;
}

}  // namespace vox
