#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialing/dial_context.h"
#include "dialing/dial_string.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"
#include "records/call_log.h"
#include "support/fake_devices.h"

namespace vox::fuzz {

namespace {

// The modem end of the link: keeps what the program wrote.
// Records what is written; a dial command that ends in command mode (";"
// and CR) is acknowledged at once, as a modem does once it has dialled.
class RecordingLink : public ModemLink {
 public:
  std::string written;

 protected:
  void WriteBytes(std::string_view bytes) override {
    written += bytes;
    if (bytes.ends_with(";\r")) answer_ += "\r\nOK\r\n";
  }
  int WaitingBytes() override { return static_cast<int>(answer_.size()); }
  std::string ReadBytes() override { return std::exchange(answer_, ""); }

 private:
  std::string answer_;
};

// The input's fields, one a line: the number, the dial prefix, the
// calling-card prefix and number, the macros A to J, the numbers to ignore,
// the tilde delay, the dial mode and the three toggles (as 0 or other).
Settings SettingsFrom(const std::vector<std::string>& f) {
  Settings s;
  // The prefixes as the configure dialog allows them: no macro letter.
  s.dialPrefix = f[1];
  std::erase_if(s.dialPrefix, [](char c) { return c >= 'A' && c <= 'J'; });
  s.cardPrefix = f[2];
  std::erase_if(s.cardPrefix, [](char c) { return c >= 'A' && c <= 'J'; });
  // As the configure dialog allows it: no macro letter, no bar and no "~",
  // so the card number stands in the composed number as it is, up to the
  // number's own waits.
  s.cardNumber = f[3];
  std::erase_if(s.cardNumber,
                [](char c) { return (c >= 'A' && c <= 'J') || c == '|' || c == '~'; });
  for (size_t i = 0; i < 10; ++i) s.macros[i] = f[4 + i];
  // The numbers to ignore as the dialog allows them too: no bar and no
  // "~", which would take a call's waits out of it.
  s.ignoreNumbers = f[14];
  std::erase_if(s.ignoreNumbers, [](char c) { return c == '|' || c == '~'; });
  s.tildeDelay = f[15];
  s.tildeSeconds = TildeSeconds(s.tildeDelay);
  s.dialMode = f[16];
  s.options.keypadTones = !(f[17].empty() || f[17] == "0");
  s.options.cardCall = !(f[18].empty() || f[18] == "0");
  s.options.prefixCall = !(f[19].empty() || f[19] == "0");
  ReadSettingValues(s);
  return s;
}

// The rule itself, one cut at a time: the leftmost occurrence out, then
// again from the start.
std::string RemovedOneByOne(std::string text, const std::string& ignore) {
  if (ignore.empty()) return text;
  for (size_t at; (at = text.find(ignore)) != std::string::npos;) text.erase(at, ignore.size());
  return text;
}

size_t Count(const std::string& text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

bool IsMacroLetter(char c) { return c >= 'A' && c <= 'J'; }

// A SIP address ("sip:" before the number's own waits, up to them) is
// dialled as typed: it is looked for in the typed number, as the prefixes
// put around it may bring waits of their own.
std::optional<std::string> SipAddressIn(const std::string& typed) {
  const size_t end = std::min(typed.find_first_of(kOwnWaits), typed.size());
  const size_t at = typed.substr(0, end).find("sip:");
  if (at == std::string::npos) return std::nullopt;
  return typed.substr(at, end - at);
}

std::string WithoutSipAddress(const std::string& composed,
                              const std::optional<std::string>& address) {
  if (!address) return composed;
  const size_t at = composed.find(*address);
  Require(at != std::string::npos, "a SIP address is not in the composed number as typed");
  return composed.substr(0, at) + composed.substr(at + address->size());
}

void CheckComposed(const ComposedNumber& composed, const std::string& typed, const Settings& s,
                   size_t longestPart) {
  const std::string outsideAddress = WithoutSipAddress(composed.text, SipAddressIn(typed));
  Require(std::none_of(outsideAddress.begin(), outsideAddress.end(), IsMacroLetter),
          "a macro letter is left in the composed number outside a SIP address");
  Require(composed.cardUsed == s.options.cardCall, "cardUsed is not the toggle");
  // The expansion stops once the text passes 500 characters; on a card
  // call the number is expanded before the prefixes and the card join it,
  // so they may come on top of that.
  const size_t around = s.dialPrefix.size() + s.cardPrefix.size() + s.cardNumber.size() + 1;
  Require(composed.text.size() <= std::max<size_t>(500, longestPart) + longestPart + around,
          "the composed number outgrew its limit");
}

void CheckDialCommand(const std::string& written, const std::string& text, const Settings& s,
                      int dialWait) {
  const size_t bars = Count(text, "|");
  Require(written.rfind(std::string("ATD") + DialModeLetter(s.dialing), 0) == 0,
          "the dial command does not start with ATDT or ATDP");
  Require(!written.empty() && written.back() == '\r', "the dial command does not end with CR");
  Require(Count(written, "atdt") >= bars, "a bar did not open a second dial command");
  const int64_t tildes = std::count(text.begin(), text.end(), '~');
  const int64_t expected = 3 + tildes * s.tildeSeconds + (s.dialing == DialMode::Pulse ? 7 : 0);
  Require(dialWait == expected, "the dial wait is not 3, the pauses and the pulse time");
}

}  // namespace

int FuzzDialString(const uint8_t* data, size_t size) {
  const std::vector<std::string> fields = Fields({data, size}, 20);
  const Settings settings = SettingsFrom(fields);
  size_t longestPart = fields[0].size() + settings.dialPrefix.size() + settings.cardPrefix.size() +
                       settings.cardNumber.size() + 1;
  for (const std::string& macro : settings.macros)
    longestPart = std::max(longestPart, macro.size());

  ComposedNumber composed = ComposeNumber(fields[0], settings);
  CheckComposed(composed, fields[0], settings, longestPart);

  std::string text = RemoveIgnored(composed.text, settings.ignoreNumbers);
  Require(text == RemovedOneByOne(composed.text, settings.ignoreNumbers),
          "the numbers to ignore are not removed as one cut at a time would");
  Require(RemoveIgnored(text, settings.ignoreNumbers) == text, "a second removal changed the text");

  // What a call dials and logs: the numbers to ignore never take out the
  // bar before the calling-card number, so the card number is still dialled
  // as a command of its own and the log never holds it.
  const std::string dialled =
      RemoveIgnoredFromCall(composed.text, settings.ignoreNumbers, composed.cardUsed);
  if (composed.cardUsed) {
    // The card part follows the dialled number: the first bar and the card
    // number, then the number's own waits and tones, if any.
    const std::string card = "|" + settings.cardNumber;
    const size_t cardAt = composed.text.find('|');
    Require(cardAt != std::string::npos && composed.text.compare(cardAt, card.size(), card) == 0,
            "a card call does not hold the bar and the calling-card number");
    const size_t tail = cardAt + card.size();
    Require(
        tail == composed.text.size() || kOwnWaits.find(composed.text[tail]) != std::string::npos,
        "the card number is not followed by the end or the number's own waits");
    CallRecord record;
    record.number = dialled;
    record.cardUsed = true;
    const size_t bar = dialled.find('|');
    Require(bar != std::string::npos,
            "the numbers to ignore took out the bar before the card number");
    const std::string dialledCard = RemoveIgnored(settings.cardNumber, settings.ignoreNumbers);
    Require(dialled.compare(bar + 1, dialledCard.size(), dialledCard) == 0,
            "the card number is not what follows the first bar");
    Require(LoggedNumber(record) ==
                dialled.substr(0, bar) + dialled.substr(bar + 1 + dialledCard.size()),
            "the calling-card number would be logged");
  } else if (!SipAddressIn(composed.text)) {
    Require(dialled == text, "a call without the card dials other than RemoveIgnored gives");
  }

  test::FakeMachine machine;
  ScreenKit kit(machine.devices);
  const size_t bars = Count(dialled, "|");
  // A key a second after each bar's wait began (the wait drops earlier ones).
  for (size_t i = 0; i < bars; ++i)
    machine.keys.Press(KeyEvent::Plain('1'),
                       machine.clock.StartMs() + 1000 * static_cast<int64_t>(i + 1));
  RecordingLink link;
  DialContext ctx{kit, settings, false, &link};
  int dialWait = SendDialString(ctx, dialled);
  CheckDialCommand(link.written, dialled, settings, dialWait);
  return 0;
}

}  // namespace vox::fuzz
