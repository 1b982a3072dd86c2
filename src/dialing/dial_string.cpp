#include "dialing/dial_string.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "dialing/call_result.h"
#include "dialing/link_watch.h"
#include "records/status_line.h"
#include "screen/glyphs.h"
#include "screen/status_text.h"

namespace vox {

namespace {

constexpr char kFirstMacro = 'A';
constexpr int kMacroCount = 10;
// Macros that refer to each other in a circle would expand for ever. No
// sensible number needs more replacements or a longer text than this (a
// modem's command line holds far less), so the expansion stops there; the
// macro letters still left are dropped and the rest is dialled as it stands,
// and macrosCutOff tells the caller.
constexpr int kMaxReplacements = 1000;
constexpr size_t kMaxComposedLength = 500;

// The calling card pays for the number itself: its part goes right after
// the dialled number, before the number's own waits and tones (an extension
// after a "~" or a bar), which the far end only takes once the card has
// opened the line.
// A card number holds no "~" or bar (the configure dialog allows neither):
// one from a settings file edited by hand is dialled without them, since
// what follows one would be taken for the number's own and logged.
std::string PutPrefixes(const std::string& number, const Settings& s) {
  std::string text = s.options.prefixCall ? s.dialPrefix : "";
  if (!s.options.cardCall) return text + number;
  std::string card = s.cardNumber;
  std::erase_if(card, [](char c) { return kOwnWaits.find(c) != std::string_view::npos; });
  const size_t own = std::min(number.find_first_of(kOwnWaits), number.size());
  return text + s.cardPrefix + number.substr(0, own) + kCardBar + card + number.substr(own);
}

bool IsMacroLetter(char c) { return c >= kFirstMacro && c < kFirstMacro + kMacroCount; }

// The leftmost occurrence of the first macro letter (in A..J order) present.
std::optional<size_t> NextMacro(const std::string& text) {
  for (char letter = kFirstMacro; letter < kFirstMacro + kMacroCount; ++letter) {
    size_t at = text.find(letter);
    if (at != std::string::npos) return at;
  }
  return std::nullopt;
}

// false when the expansion had to be cut off.
bool ExpandMacros(std::string& text, const Settings& s) {
  for (int replaced = 0; replaced < kMaxReplacements && text.size() <= kMaxComposedLength;
       ++replaced) {
    std::optional<size_t> at = NextMacro(text);
    if (!at) return true;
    text.replace(*at, 1, s.macros[static_cast<size_t>(text[*at] - kFirstMacro)]);
  }
  if (!NextMacro(text)) return true;
  std::erase_if(text, IsMacroLetter);
  return false;
}

// For each length k, the length of the longest proper prefix of
// pattern[0, k) that is also its suffix: where a partial match goes on after
// a character that does not continue it.
std::vector<size_t> PrefixFunction(const std::string& pattern) {
  std::vector<size_t> border(pattern.size() + 1, 0);
  for (size_t k = 2; k <= pattern.size(); ++k) {
    size_t b = border[k - 1];
    while (b > 0 && pattern[b] != pattern[k - 1]) b = border[b];
    border[k] = pattern[b] == pattern[k - 1] ? b + 1 : 0;
  }
  return border;
}

// Cutting out the leftmost occurrence and searching again from the start,
// done in one pass: the kept text grows like a stack, each character with
// the length of the pattern's prefix it ends; when that is the whole
// pattern, the occurrence is popped and matching goes on from the state of
// the character before it, so one that forms only by the cut is found too.
// The occurrence that ends first is the leftmost (all have one length), so
// the cuts are the same. Linear: a pop never raises the matched length, so
// the fallbacks along the prefix function are paid for by the pushes.
std::string WithoutEveryOccurrence(const std::string& text, const std::string& pattern) {
  const std::vector<size_t> border = PrefixFunction(pattern);
  std::string kept;
  std::vector<size_t> matched{0};  // matched[i]: the prefix length after kept[0, i)
  kept.reserve(text.size());
  matched.reserve(text.size() + 1);
  for (char c : text) {
    size_t m = matched.back();
    while (m > 0 && pattern[m] != c) m = border[m];
    if (pattern[m] == c) ++m;
    kept.push_back(c);
    matched.push_back(m);
    if (m == pattern.size()) {
      kept.resize(kept.size() - pattern.size());
      matched.resize(matched.size() - pattern.size());
    }
  }
  return kept;
}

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
// false when there is nothing to go on with: the first part got a result of
// its own, or Esc or Enter ended the wait for the modem (the flags say which).
bool AwaitSecondPart(DialContext& ctx, int64_t firstWaitSeconds, std::string& response) {
  Devices& devices = ctx.devices();
  ModemLink& link = ctx.Link();
  ctx.cancelFlag = false;
  ctx.enterFlag = false;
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
      ctx.cancelFlag = key->IsPlain(ascii::kEsc);
      ctx.enterFlag = key->IsPlain(ascii::kEnter);
      if (ctx.cancelFlag || ctx.enterFlag) return false;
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
    if (FindCallResult(response, response) != CallResult::None) return false;
    // Only an OK to this part counts: a number with two bars has the first
    // part's OK in the response already.
    const bool answered = FindCommandAnswer(sinceBar).kind == CommandAnswer::Kind::Ok;
    if (keyPressed && (answered || devices.clock.NowMs() >= dialledBy)) return true;
    if (!key) {
      const int64_t next = devices.clock.NextTickMs();
      devices.waiter.Wait(keyPressed ? std::min(next, dialledBy) : next);
    }
  }
}

int64_t FinalWait(const Settings& s) { return 3 + (s.dialing == DialMode::Pulse ? 7 : 0); }

}  // namespace

ComposedNumber ComposeNumber(const std::string& number, const Settings& settings) {
  ComposedNumber composed;
  // A macro may bring the number's own waits: they are looked for in the
  // expanded number. (Expanding a part first gives the same text as
  // expanding the whole, since every letter stands for one fixed text.)
  std::string own = number;
  const bool ownExpanded = !settings.options.cardCall || ExpandMacros(own, settings);
  composed.text = PutPrefixes(own, settings);
  composed.macrosCutOff = !ExpandMacros(composed.text, settings) || !ownExpanded;
  composed.cardUsed = settings.options.cardCall;
  return composed;
}

std::string RemoveIgnored(std::string text, const std::string& ignore) {
  if (ignore.empty()) return text;
  return WithoutEveryOccurrence(text, ignore);
}

std::string RemoveIgnoredFromCall(const std::string& text, const std::string& ignore,
                                  bool cardUsed) {
  const size_t bar = text.find(kCardBar);
  if (!cardUsed || bar == std::string::npos) return RemoveIgnored(text, ignore);
  return RemoveIgnored(text.substr(0, bar), ignore) + kCardBar +
         RemoveIgnored(text.substr(bar + 1), ignore);
}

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
