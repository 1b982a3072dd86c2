#include "dialing/dial_string.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "calls/call_result.h"
#include "dialing/link_watch.h"
#include "records/status_line.h"
#include "platform/text/glyphs.h"
#include "screen/status_text.h"

namespace vox {

namespace {

struct DialWriter {
  DialContext& ctx;
  std::string pending;   // written in one piece at the end of each command
  int64_t dialWait = 0;  // room for any number of pauses of any length

  void Flush() {
    if (!pending.empty()) ctx.Link().WriteModem(pending);
    pending.clear();
  }
  void EndCommand(bool backToCommandMode) {
    Flush();
    ctx.Link().WriteModemLine(backToCommandMode ? ";" : "");
  }
};

// The call is split here: the first command ends in command mode, the user
// says when the second part is wanted, and it goes on as a tone dial. A key
// pressed while the modem still dials the first part is kept until the modem
// has answered it or its dial wait is over. False when the first part got a
// result of its own: then there is nothing to go on with.
bool AwaitSecondPart(DialContext& ctx, int64_t firstWaitSeconds, std::string& response) {
  Devices& devices = ctx.devices();
  ModemLink& link = ctx.Link();
  devices.screen.PutText(
      kStatusLine, 1, " Press a key when ready.              " + std::string(1, glyph::kVertical),
      attr::kStatusRow);
  ctx.kit.FlushKeys();
  const int64_t dialledBy = devices.clock.NowMs() + firstWaitSeconds * 1000;
  bool keyPressed = false;
  LinkWatch watch(devices.waiter, link);
  for (;;) {
    ShowStatusClock(devices.screen, devices.clock);
    std::optional<KeyEvent> key = devices.keyboard.ReadKey();
    // Any key (a click is none); Esc does not cancel.
    if (key && !key->IsMouse()) keyPressed = true;
    link.CheckLine();
    AppendResponse(response, link.ReadAllWaiting());
    if (FindCallResult(response, response) != CallResult::None) return false;
    const bool answered = FindCommandAnswer(response).kind == CommandAnswer::Kind::Ok;
    if (keyPressed && (answered || devices.clock.NowMs() >= dialledBy)) break;
    if (!key) {
      const int64_t next = devices.clock.NextTickMs();
      devices.waiter.Wait(keyPressed ? std::min(next, dialledBy) : next);
    }
  }
  devices.screen.PutText(
      kStatusLine, 1, " Dialing...                           " + std::string(1, glyph::kVertical),
      attr::kStatusRow);
  return true;
}

int64_t FinalWait(const Settings& s) { return 3 + (s.dialing == DialMode::Pulse ? 7 : 0); }

}  // namespace

int SendDialString(DialContext& ctx, const std::string& text, std::string* firstAnswer) {
  const Settings& s = ctx.settings;
  DialWriter out{ctx, std::string("ATD") + DialModeLetter(s.dialing), 0};
  std::string answer;
  for (char c : text) {
    switch (c) {
      case '-':
      case '(':
      case ')':
      case ' ': break;
      case '~':
        out.pending += ',';
        out.dialWait += s.tildeSeconds;
        break;
      case kCardBar:
        out.EndCommand(true);
        if (!AwaitSecondPart(ctx, out.dialWait + FinalWait(s), answer)) {
          if (firstAnswer) *firstAnswer = answer;
          return 0;  // the result is there already: nothing left to wait for
        }
        out.pending = "atdt";
        break;
      default: out.pending += c;
    }
  }
  out.EndCommand(s.options.keypadTones);
  if (firstAnswer) *firstAnswer = answer;
  out.dialWait += FinalWait(s);
  return static_cast<int>(std::min<int64_t>(out.dialWait, std::numeric_limits<int>::max()));
}

}  // namespace vox
