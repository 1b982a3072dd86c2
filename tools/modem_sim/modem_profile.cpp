#include "modem_sim/modem_profile.h"

#include <algorithm>
#include <stdexcept>

namespace vox::sim {

namespace {

ModemRules HayesRules() { return ModemRules{}; }

// Today's friendly modem of the demo: any case of "AT", unknown letters
// taken, long lines, every reply after 100 ms, 100 ms a digit.
ModemRules DemoRules() {
  ModemRules rules;
  rules.strict = false;
  rules.replyDelayMs = 100;
  rules.replyJitterMs = 0;
  rules.toneMsPerDigit = 100;
  rules.pulseMsPerDigit = 100;
  return rules;
}

// A mobile phone's command port: voice calls only, numbers ending in 7 busy
// and in 8 unanswered, every other number answered.
ModemRules PhoneRulesProfile() {
  ModemRules rules;
  rules.phone = PhoneRules{};
  rules.defaultOutcome = DialOutcome::Connect;
  rules.byLastDigit = {{'7', DialOutcome::Busy}, {'8', DialOutcome::NoAnswer}};
  rules.replyJitterMs = 100;
  return rules;
}

PhoneRules& PhoneRulesOf(const std::string& option, ModemRules& rules) {
  if (!rules.phone) throw std::invalid_argument(option + " needs --profile phone");
  return *rules.phone;
}

std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    std::string part = text.substr(start, comma - start);
    if (!part.empty()) parts.push_back(part);
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

}  // namespace

int WholeNumberOf(const std::string& option, const std::string& text) {
  size_t used = 0;
  int value = -1;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
  }
  if (value < 0 || used != text.size())
    throw std::invalid_argument(option + " needs a whole number, not \"" + text + "\"");
  return value;
}

const std::vector<ModemProfile>& ModemProfiles() {
  static const std::vector<ModemProfile> profiles{
      {"hayes",
       "as strict as hardware: only AT and at start a command; an unknown command letter or "
       "register, or more than 40 characters after AT, answers ERROR; ATI0, ATI3, ATI4 and "
       "AT+GMI, +GMM, +GMR tell what modem it is; OK after 50 to 200 ms; "
       "dialling takes 70 ms a tone digit, 100 ms a pulse digit and S8 seconds a comma "
       "(the default)",
       HayesRules},
      {"demo",
       "tolerant and quick: any case of AT, unknown letters taken, every reply after 100 ms",
       DemoRules},
      {"phone",
       "a mobile phone's AT command port, answering as 27.007 frames it: ATD<number>; (OK at "
       "once, then listed by AT+CLCC as dialling, alerting after 1 s and active after 4 s; a "
       "number ending in 7 gives BUSY after 2 s, in 8 NO ANSWER after 30 s, as the dial's final "
       "result), AT+CLCC, AT+CHUP, ATH, ATA, AT+VTS, AT+CMEE, AT+CLIP (+CLIP with each ring "
       "only after AT+CLIP=1), AT+CRC (+CRING: VOICE instead of RING after AT+CRC=1), the "
       "identification (AT+CGMI, +CGMM, +CGMR, +CGSN, +GMM, ATI) and status (AT+CPIN?, +CFUN, "
       "+CREG, +COPS, +CSQ, +CSCS, +CBC) commands and their =? forms; ERROR to S registers, M, "
       "L, X and ATD without \";\"",
       PhoneRulesProfile},
  };
  return profiles;
}

std::optional<ModemRules> ProfileRules(std::string_view name) {
  for (const ModemProfile& profile : ModemProfiles())
    if (profile.name == name) return profile.rules();
  return std::nullopt;
}

std::optional<Wording> WordingNamed(std::string_view name) {
  if (name == "standard") return Wording::Standard;
  if (name == "spaced") return Wording::Spaced;
  return std::nullopt;
}

bool ApplyModemOption(const std::string& option, const std::function<std::string()>& value,
                      ModemRules& rules) {
  if (option == "--refuse") {
    for (const std::string& token : SplitAtCommas(value())) rules.refused.push_back(token);
  } else if (option == "--words") {
    const std::string name = value();
    std::optional<Wording> wording = WordingNamed(name);
    if (!wording) throw std::invalid_argument("unknown wording \"" + name + "\"");
    rules.wording = *wording;
  } else if (option == "--dsr-low") {
    rules.dsrLow = true;
  } else if (option == "--vanish-after") {
    rules.vanishAfterMs = WholeNumberOf(option, value()) * 1000LL;
  } else if (option == "--incoming") {
    const std::string text = value();
    const size_t at = text.rfind('@');
    if (at == std::string::npos || at == 0)
      throw std::invalid_argument("--incoming needs NUMBER@SECONDS, not \"" + text + "\"");
    const int seconds = WholeNumberOf(option, text.substr(at + 1));
    PhoneRulesOf(option, rules).incoming =
        PhoneRules::Incoming{text.substr(0, at), seconds * 1000LL};
  } else if (option == "--hang-up-after") {
    const int seconds = WholeNumberOf(option, value());
    PhoneRulesOf(option, rules).hangUpAfterMs = seconds * 1000LL;
  } else if (option == "--slow-ok") {
    rules.slowOkMs = WholeNumberOf(option, value());
  } else {
    return false;
  }
  return true;
}

namespace {

constexpr size_t kHelpIndent = 25;  // where descriptions start, as in the rest of the help
constexpr size_t kHelpWidth = 79;

// One option of the help: its name at column 3, its description from
// kHelpIndent on, wrapped at blanks.
std::string HelpEntry(const std::string& option, std::string_view description) {
  std::string out = "  " + option;
  size_t col = out.size();
  if (col + 1 > kHelpIndent) {
    out += "\n";
    col = 0;
  }
  while (!description.empty()) {
    out += std::string(kHelpIndent - col, ' ');
    size_t room = kHelpWidth - kHelpIndent;
    size_t cut = description.size() <= room ? description.size() : description.rfind(' ', room);
    if (cut == std::string_view::npos || cut == 0) cut = std::min(room, description.size());
    out += std::string(description.substr(0, cut)) + "\n";
    description.remove_prefix(cut);
    while (!description.empty() && description.front() == ' ') description.remove_prefix(1);
    col = 0;
  }
  return out;
}

}  // namespace

std::string ModemOptionsHelp() {
  std::string help = HelpEntry("--profile NAME", "the ground the other options change:");
  for (const ModemProfile& profile : ModemProfiles())
    help += HelpEntry("", std::string(profile.name) + ": " + std::string(profile.description));
  help += HelpEntry("--refuse TOKENS",
                    "answer ERROR to any command line holding one of the comma-separated "
                    "TOKENS (S8,S11,M1,L3,X4: a USB modem or phone without those settings; AT: "
                    "every line)");
  help += HelpEntry("--words VENDOR",
                    "result words as VENDOR writes them: standard (NO DIALTONE, CONNECT "
                    "2400) or spaced (NO DIAL TONE, RINGING and VOICE while the far end "
                    "rings and answers, CONNECT 9600/ARQ)");
  help += HelpEntry("--dsr-low",
                    "never raise DSR, as a USB modem on the cdc-acm driver does; a "
                    "pseudo-terminal carries no modem lines, so only the in-process modem of "
                    "the tests shows it to the program");
  help += HelpEntry("--vanish-after SECONDS",
                    "go away SECONDS after the start: the pseudo-terminal's other end is "
                    "closed, as when a USB modem is unplugged");
  help += HelpEntry("--incoming NUMBER@SECONDS",
                    "with --profile phone: a call from NUMBER comes in SECONDS after the start "
                    "(RING, with +CLIP after AT+CLIP=1, every 3 s, five times, then the caller "
                    "gives up)");
  help += HelpEntry("--hang-up-after SECONDS",
                    "with --profile phone: the other side hangs up SECONDS after the call "
                    "became active (NO CARRIER)");
  help += HelpEntry("--slow-ok MS", "acknowledge a command with OK only after MS milliseconds");
  return help;
}

}  // namespace vox::sim
