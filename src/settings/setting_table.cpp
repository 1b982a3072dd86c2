#include "settings/setting_table.h"

#include <algorithm>

#include "core/leading_number.h"

namespace vox {

namespace {

template <std::string Settings::*kField>
constexpr TextAccess Member() {
  return {[](Settings& s) -> std::string& { return s.*kField; },
          [](const Settings& s) -> const std::string& { return s.*kField; }};
}

template <size_t kLetter>
constexpr TextAccess Macro() {
  return {[](Settings& s) -> std::string& { return s.macros[kLetter]; },
          [](const Settings& s) -> const std::string& { return s.macros[kLetter]; }};
}

// Only whole numbers name a port or a speed ("9600" and "9600.0" do,
// "9600.5" does not); anything else reads as 0, which names none.
int WholeNumberOrZero(const std::string& text) {
  double value = LeadingNumber(text);
  if (!(value >= -1e9 && value <= 1e9)) return 0;  // NaN too
  // Compared through a whole number rather than std::floor, which would
  // make the program load libm for this one call.
  const auto whole = static_cast<long long>(value);
  return static_cast<double>(whole) == value ? static_cast<int>(whole) : 0;
}

void DerivePort(Settings& s) { s.portNumber = WholeNumberOrZero(s.comPort); }
void DeriveSpeed(Settings& s) { s.bitsPerSecond = WholeNumberOrZero(s.baudRate); }
void DeriveDialing(Settings& s) {
  s.dialing = s.dialMode == "P" ? DialMode::Pulse : DialMode::Tone;
}
void DeriveTilde(Settings& s) { s.tildeSeconds = TildeSeconds(s.tildeDelay); }
void DeriveRedial(Settings& s) {
  s.redialSeconds =
      static_cast<int>(RoundWithin(LeadingNumber(s.redialPause), 0, kLongestRedialSeconds));
}

bool NotZero(const std::string& text) { return NumberValue(text) != 0; }
bool IsSpeed(const std::string& text) {
  const double value = NumberValue(text);
  return value == 300 || value == 1200 || value == 2400 || value == 9600;
}
bool NotEmpty(const std::string& text) { return !text.empty(); }
// A name without an extension: the viewer is a program found by its name.
bool IsViewerName(const std::string& text) {
  return !text.empty() && text.find('.') == std::string::npos;
}
// Judged as it will be saved: a string that held nothing but an S8 clause or
// a "^M" would otherwise reach the modem as a bare CR it never answers.
bool IsInitString(const std::string& text) { return !TidyInitString(text).empty(); }

constexpr const char* kNumberSigns = "0123456789-()";

// clang-format off
constexpr std::array<TextSetting, kTextSettingCount> kTextSettings = {{
    {.line = 1, .text = Member<&Settings::comPort>(), .defaultText = "1", .derive = DerivePort,
     .dialog = DialogRow{.field = 1, .question = "What COM port does your modem use?",
                         .questionRow = 2, .row = 3, .col = 59, .width = 1, .allowed = "12",
                         .accepts = NotZero}},
    {.line = 2, .text = Member<&Settings::baudRate>(), .defaultText = "2400", .derive = DeriveSpeed,
     .dialog = DialogRow{.field = 2, .question = "What baud rate do you want to use?",
                         .questionRow = 3, .row = 4, .col = 59, .width = 4, .allowed = "0123469",
                         .accepts = IsSpeed}},
    // The viewer setting stays as written: its arguments mean what they say
    // on Linux ("less -r" is not "less -R"); only the dial mode is capitals.
    {.line = 3, .text = Member<&Settings::viewerCommand>(), .defaultText = "TYPE",
     .dialog = DialogRow{.field = 4, .question = "What file viewer do you use?",
                         .questionRow = 5, .row = 6, .col = 59, .width = 8,
                         .accepts = IsViewerName}},
    {.line = 4, .text = Member<&Settings::dialMode>(), .defaultText = "T",
     .capitalsWhenRead = true, .derive = DeriveDialing,
     .dialog = DialogRow{.field = 3, .question = "Do you prefer Pulse or Tone dialing?",
                         .questionRow = 4, .row = 5, .col = 59, .width = 1,
                         .typedInCapitals = true, .allowed = "TP", .accepts = NotEmpty}},
    {.line = 5, .text = Member<&Settings::tildeDelay>(), .defaultText = "2", .derive = DeriveTilde,
     .dialog = DialogRow{.field = 5, .question = "How many seconds to delay for the ~ sign?",
                         .questionRow = 6, .row = 7, .col = 59, .width = 1,
                         .allowed = "123456789", .accepts = NotZero}},
    {.line = 6, .text = Member<&Settings::initString>(), .defaultText = "AT S7=45 M1 X4 V1 Q0 L3",
     .dialog = DialogRow{.field = 10, .question = "What is your modem's initialization string?",
                         .questionRow = 16, .row = 18, .col = 15, .width = 50,
                         .storedInCapitals = true, .accepts = IsInitString}},
    {.line = 7, .text = Member<&Settings::hangUpCommand>(), .defaultText = "ATH0",
     .dialog = DialogRow{.field = 11, .question = "What is your modem's hang up command?",
                         .questionRow = 18, .row = 20, .col = 15, .width = 50,
                         .storedInCapitals = true, .accepts = NotEmpty}},
    {.line = 8, .text = Member<&Settings::ignoreNumbers>(),
     .dialog = DialogRow{.field = 12, .question = "What numbers to ignore when dialing a number?",
                         .questionRow = 20, .row = 22, .col = 15, .width = 50,
                         .allowed = kNumberSigns}},
    {.line = 9, .text = Macro<0>()},
    {.line = 10, .text = Macro<1>()},
    {.line = 11, .text = Macro<2>()},
    {.line = 12, .text = Macro<3>()},
    {.line = 13, .text = Macro<4>()},
    {.line = 14, .text = Macro<5>()},
    {.line = 15, .text = Macro<6>()},
    {.line = 16, .text = Macro<7>()},
    {.line = 17, .text = Macro<8>()},
    {.line = 18, .text = Macro<9>()},
    {.line = 19, .text = Member<&Settings::redialPause>(), .defaultText = "5",
     .derive = DeriveRedial,
     .dialog = DialogRow{.field = 6, .question = "How many seconds to pause before redialing?",
                         .questionRow = 7, .row = 8, .col = 59, .width = 1,
                         .allowed = "0123456789"}},
    {.line = 20, .text = Member<&Settings::cardNumber>(),
     .dialog = DialogRow{.field = 7, .question = "What is your telephone credit card number?",
                         .questionRow = 9, .row = 11, .col = 15, .width = 50,
                         .typedInCapitals = true, .allowed = "0123456789-()T"}},
    {.line = 21, .text = Member<&Settings::cardPrefix>(), .defaultText = "0-",
     .dialog = DialogRow{.field = 8, .question = "What prefix do you use for a credit card call?",
                         .questionRow = 11, .row = 13, .col = 15, .width = 50,
                         .allowed = kNumberSigns}},
    {.line = 22, .text = Member<&Settings::dialPrefix>(),
     .dialog = DialogRow{.field = 9, .question = "What is your normal dialing prefix?",
                         .questionRow = 13, .row = 15, .col = 15, .width = 50,
                         .allowed = "0123456789-()W,~"}},
}};
// clang-format on

constexpr std::array<ToggleSetting, kToggleSettingCount> kToggleSettings = {{
    {23, &DialOptions::keypadTones},
    {24, &DialOptions::cardCall},
    {25, &DialOptions::prefixCall},
}};

// The rows stand in file order, and the dialog's fields are numbered 1 to
// 12 without a gap or a twin.
constexpr bool InFileOrder() {
  int line = 1;
  for (const TextSetting& setting : kTextSettings)
    if (setting.line != line++) return false;
  for (const ToggleSetting& setting : kToggleSettings)
    if (setting.line != line++) return false;
  return true;
}
constexpr bool DialogFieldsNumbered() {
  int seen = 0, count = 0;
  for (const TextSetting& setting : kTextSettings) {
    if (!setting.dialog) continue;
    const int field = setting.dialog->field;
    if (field < 1 || field > 12 || (seen & (1 << field))) return false;
    seen |= 1 << field;
    ++count;
  }
  return count == 12;
}
static_assert(InFileOrder());
static_assert(DialogFieldsNumbered());

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

const std::array<TextSetting, kTextSettingCount>& TextSettings() { return kTextSettings; }
const std::array<ToggleSetting, kToggleSettingCount>& ToggleSettings() { return kToggleSettings; }

std::vector<const TextSetting*> DialogSettings() {
  std::vector<const TextSetting*> rows;
  for (const TextSetting& setting : kTextSettings)
    if (setting.dialog) rows.push_back(&setting);
  std::sort(rows.begin(), rows.end(), [](const TextSetting* a, const TextSetting* b) {
    return a->dialog->field < b->dialog->field;
  });
  return rows;
}

void ReadSettingValues(Settings& settings) {
  for (const TextSetting& setting : kTextSettings)
    if (setting.derive) setting.derive(settings);
}

double NumberValue(const std::string& text) { return LeadingNumber(text); }

int TildeSeconds(const std::string& tildeDelay) {
  return static_cast<int>(RoundWithin(NumberValue(tildeDelay), 0, kLongestTildeSeconds));
}

std::string TidyInitString(const std::string& initString) {
  return RemoveTrailingCaretM(RemoveS8Clause(initString));
}

// Every "S8=" clause goes, with the blanks between "=" and its number and all
// of the number's digits, leading zeros included: "S8=02" and "S8= 2" leave
// nothing of the clause behind. An "S8=" without a number loses only those
// three characters. The program sets S8 itself from the tilde delay, and an
// S8 left in the string would override it.
std::string RemoveS8Clause(std::string initString) {
  for (size_t at = initString.find("S8="); at != std::string::npos;
       at = initString.find("S8=", at)) {
    size_t end = at + 3;
    size_t digits = end;
    while (digits < initString.size() && initString[digits] == ' ') ++digits;
    if (digits < initString.size() && IsDigit(initString[digits])) {
      end = digits;
      while (end < initString.size() && IsDigit(initString[end])) ++end;
    }
    initString.erase(at, end - at);
  }
  return initString;
}

std::string RemoveTrailingCaretM(std::string initString) {
  size_t at = initString.find("^M");
  if (at != std::string::npos && at + 2 == initString.size()) initString.erase(at);
  return initString;
}

}  // namespace vox
