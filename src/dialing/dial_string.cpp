#include "dialing/dial_string.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "calls/call_result.h"
#include "dialing/link_watch.h"
#include "platform/text/glyphs.h"
#include "records/status_line.h"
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
// says when the second part is wanted, and it goes on as a tone dial once
// the modem has answered the first part or its dial wait is over. Gives
// how it went: on to the second part, a result of the first part's own, or
// Esc or Enter in the wait for the modem.
enum class SecondPart { GoOn, Result, Esc, Enter };

SecondPart AwaitSecondPart(DialContext& ctx, int64_t firstWaitSeconds, std::string& response) {
  Devices& devices = ctx.devices();
  ModemLink& link = ctx.Link();
  devices.screen.PutText(
      kStatusLine, 1, " Press a key when ready.              " + std::string(1, glyph::kVertical),
      attr::kStatusRow);
  ctx.kit.FlushKeys();
  const int64_t dialledBy = devices.clock.NowMs() + firstWaitSeconds * 1000;
  bool keyPressed = false;
  std::string sinceBar;
  LinkWatch watch(devices.waiter, link);
  for (;;) {
    ShowStatusClock(devices.screen, devices.clock);
    std::optional<KeyEvent> key = devices.keyboard.ReadKey();
    if (keyPressed && key) {
      // The modem still dials the first part: a dial wait.
      if (key->IsPlain(ascii::kEsc)) return SecondPart::Esc;
      if (key->IsPlain(ascii::kEnter)) return SecondPart::Enter;
    } else if (key && !key->IsMouse()) {
      // The key the prompt asked for (a click is none); Esc does not cancel.
      keyPressed = true;
      devices.screen.PutText(
          kStatusLine, 1,
          " Dialing...                           " + std::string(1, glyph::kVertical),
          attr::kStatusRow);
    }
    link.CheckLine();
    const std::string chunk = link.ReadAllWaiting();
    AppendResponse(response, chunk);
    AppendResponse(sinceBar, chunk);
    if (FindCallResult({.response = response, .lastChunk = response}) != CallResult::None)
      return SecondPart::Result;
    // Only an OK to this part counts: a number with two bars has the first
    // part's OK in the response already.
    const bool answered = FindCommandAnswer(sinceBar).kind == CommandAnswer::Kind::Ok;
    if (keyPressed && (answered || devices.clock.NowMs() >= dialledBy)) return SecondPart::GoOn;
    if (!key) {
      const int64_t next = devices.clock.NextTickMs();
      devices.waiter.Wait(keyPressed ? std::min(next, dialledBy) : next);
    }
  }
}

int64_t FinalWait(const Settings& s) { return 3 + (s.dialing == DialMode::Pulse ? 7 : 0); }

}  // namespace

int SendDialString(DialContext& ctx, const std::string& text, std::string* firstAnswer,
                   std::optional<WaitEnd>* cutShort) {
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
        if (const SecondPart part = AwaitSecondPart(ctx, out.dialWait + FinalWait(s), answer);
            part != SecondPart::GoOn) {
          if (firstAnswer) *firstAnswer = answer;
          if (cutShort && part == SecondPart::Esc) *cutShort = WaitEnd::Esc;
          if (cutShort && part == SecondPart::Enter) *cutShort = WaitEnd::Enter;
          return 0;  // a result, or the user's word: nothing left to wait for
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
