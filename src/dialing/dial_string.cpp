#include "dialing/dial_string.h"

#include <algorithm>
#include <optional>

#include "screen/status_text.h"
#include "records/status_line.h"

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

std::string PutPrefixes(const std::string& number, const Settings& s) {
  std::string text = s.options.prefixCall ? s.dialPrefix : "";
  if (!s.options.cardCall) return text + number;
  return text + s.cardPrefix + number + kCardBar + s.cardNumber;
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

struct DialWriter {
  DialContext& ctx;
  std::string pending;  // written in one piece at the end of each command
  int dialWait = 0;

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
// says when the second part is wanted, and it goes on as a tone dial.
void AwaitSecondPart(DialContext& ctx) {
  Devices& devices = ctx.devices();
  devices.screen.PutText(kStatusLine, 1, " Press a key when ready.              \xB3", attr::kStatusRow);
  ctx.kit.FlushKeys();
  for (;;) {
    ShowStatusClock(devices.screen, devices.clock);
    std::optional<KeyEvent> key = devices.keyboard.ReadKey();
    if (key && !key->IsMouse()) break;  // any key (a click is none); Esc does not cancel
    if (!key) devices.waiter.Wait(devices.clock.NextTickMs());
  }
  devices.screen.PutText(kStatusLine, 1, " Dialing...                           \xB3", attr::kStatusRow);
}

}  // namespace

ComposedNumber ComposeNumber(const std::string& number, const Settings& settings) {
  ComposedNumber composed;
  composed.text = PutPrefixes(number, settings);
  composed.macrosCutOff = !ExpandMacros(composed.text, settings);
  composed.cardUsed = settings.options.cardCall != 0;
  return composed;
}

std::string RemoveIgnored(std::string text, const std::string& ignore) {
  if (ignore.empty()) return text;
  for (size_t at = text.find(ignore); at != std::string::npos; at = text.find(ignore))
    text.erase(at, ignore.size());
  return text;
}

int SendDialString(DialContext& ctx, const std::string& text) {
  const Settings& s = ctx.settings;
  DialWriter out{ctx, "ATD" + s.dialMode, 0};
  for (char c : text) {
    switch (c) {
      case '-':
      case '(':
      case ')':
      case ' ':
        break;
      case '~':
        out.pending += ',';
        out.dialWait += s.tildeSeconds;
        break;
      case kCardBar:
        out.EndCommand(true);
        AwaitSecondPart(ctx);
        out.pending = "atdt";
        break;
      default:
        out.pending += c;
    }
  }
  out.EndCommand(s.options.keypadTones != 0);
  return out.dialWait + 3 + (s.dialMode == "P" ? 7 : 0);
}

}  // namespace vox
