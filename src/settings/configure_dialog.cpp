#include "settings/configure_dialog.h"

#include <array>
#include <cstdint>

#include "core/text.h"
#include "screen/layout.h"
#include "settings/default_settings.h"

namespace vox {

namespace {

struct ConfigureField {
  const char* question;
  int windowRow;  // of the question
  int row, col;   // of the field on the screen
  int width;
  CaseRule caseRule;
  const char* allowed;  // "" allows everything
};

constexpr CaseRule kAny = CaseRule::AsTyped;
constexpr CaseRule kCaps = CaseRule::Capitals;

constexpr std::array<ConfigureField, 12> kFields = {{
    {"What COM port does your modem use?", 2, 3, 59, 1, kAny, "12"},
    {"What baud rate do you want to use?", 3, 4, 59, 4, kAny, "0123469"},
    {"Do you prefer Pulse or Tone dialing?", 4, 5, 59, 1, kCaps, "TP"},
    {"What file viewer do you use?", 5, 6, 59, 8, kAny, ""},
    {"How many seconds to delay for the ~ sign?", 6, 7, 59, 1, kAny, "123456789"},
    {"How many seconds to pause before redialing?", 7, 8, 59, 1, kAny, "0123456789"},
    {"What is your telephone credit card number?", 9, 11, 15, 50, kCaps, "0123456789-()T"},
    {"What prefix do you use for a credit card call?", 11, 13, 15, 50, kAny, "0123456789-()"},
    {"What is your normal dialing prefix?", 13, 15, 15, 50, kAny, "0123456789-()W,~"},
    {"What is your modem's initialization string?", 16, 18, 15, 50, kAny, ""},
    {"What is your modem's hang up command?", 18, 20, 15, 50, kAny, ""},
    {"What numbers to ignore when dialing a number?", 20, 22, 15, 50, kAny, "0123456789-()"},
}};

constexpr uint8_t kFieldColour = attr::kBlackOnGrey;
// No colour is laid down for a field picked with the mouse here; the macro
// editor's white on red is used so both forms look alike.
constexpr uint8_t kClickColour = attr::kWhiteOnRed;

constexpr int kPortField = 1, kSpeedField = 2, kModeField = 3, kViewerField = 4, kTildeField = 5,
              kInitField = 10, kHangUpField = 11;

// The settings in field order (S is Settings or const Settings).
template <typename S>
auto FieldSettings(S& s) {
  return std::array{&s.comPort,    &s.baudRate,    &s.dialMode,      &s.viewerCommand,
                    &s.tildeDelay, &s.redialPause, &s.cardNumber,    &s.cardPrefix,
                    &s.dialPrefix, &s.initString,  &s.hangUpCommand, &s.ignoreNumbers};
}

void DrawDialog(ScreenKit& kit) {
  kit.HideMouse();
  kit.screen().Clear(attr::kWhiteOnBlack);
  kit.DropWindow(WindowSlot::Dialog);
  kit.OpenWindow(WindowSlot::Dialog, {CentredTitle(" Configure Voxtrel "), layout::kConfigureDialog,
                                      attr::kWhiteOnBlue, WindowStyle{.border = Border::Double}});
  for (const ConfigureField& field : kFields) kit.PrintInWindow(field.question, field.windowRow, 2);
  kit.DrawDivider(8, Border::Single);
  kit.DrawDivider(15, Border::Single);
  kit.PrintInWindow(" F1=Save      ESC=Abort ", 23, Centred{});
  kit.PlaceMouse(layout::kConfigureMouse);
  kit.ShowMouse();
}

Form ConfigureForm() {
  Form form{.exitKeys = {Key::Esc, Key::F1}};
  for (const ConfigureField& f : kFields) {
    form.fields.push_back({.row = f.row,
                           .col = f.col,
                           .width = f.width,
                           .colour = kFieldColour,
                           .editColour = kFieldColour,
                           .clickColour = kClickColour,
                           .caseRule = f.caseRule,
                           .allowed = f.allowed});
  }
  return form;
}

bool IsSpeed(double value) {
  return value == 300 || value == 1200 || value == 2400 || value == 9600;
}

std::string TidyInitString(const std::string& initString) {
  return RemoveTrailingCaretM(RemoveS8Clause(initString));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::vector<std::string> ConfigureValues(const Settings& settings) {
  std::vector<std::string> values;
  for (const std::string* field : FieldSettings(settings)) values.push_back(*field);
  return values;
}

void StoreConfigureValues(const std::vector<std::string>& values, Settings& settings) {
  auto fields = FieldSettings(settings);
  for (size_t i = 0; i < fields.size() && i < values.size(); ++i) *fields[i] = values[i];
  settings.initString = AsciiUpper(settings.initString);
  settings.hangUpCommand = AsciiUpper(settings.hangUpCommand);
  ReadSettingValues(settings);
}

int CheckConfigureValues(Settings& s) {
  if (NumberValue(s.comPort) == 0) return kPortField;
  if (!IsSpeed(NumberValue(s.baudRate))) return kSpeedField;
  if (s.dialMode.empty()) return kModeField;
  if (s.viewerCommand.empty() || s.viewerCommand.find('.') != std::string::npos) {
    return kViewerField;
  }
  s.tildeSeconds = TildeSeconds(s.tildeDelay);
  if (NumberValue(s.tildeDelay) == 0) return kTildeField;
  // Judged as it will be saved: a string that held nothing but an S8 clause
  // or a "^M" would otherwise reach the modem as a bare CR it never answers.
  if (TidyInitString(s.initString).empty()) return kInitField;
  if (s.hangUpCommand.empty()) return kHangUpField;
  return 0;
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

DialogOutcome ConfigureDialog(ScreenKit& kit, Settings& settings) {
  const Settings before = settings;
  DrawDialog(kit);
  FillEmptyWithDefaults(settings);

  std::vector<std::string> values = ConfigureValues(settings);
  kit.SetInputStyle({.cursorAtStart = true, .replaceOnType = true});
  int field = 1;
  for (;;) {
    if (kit.RunForm(ConfigureForm(), field, values) == Key::Esc) {
      // Only what was typed is abandoned: the defaults of empty settings
      // stay, so that a first run left with Esc never saves empty ones.
      settings = before;
      FillEmptyWithDefaults(settings);
      return DialogOutcome::Abandoned;
    }
    StoreConfigureValues(values, settings);
    field = CheckConfigureValues(settings);
    if (field == 0) break;
    kit.Beep();
  }
  settings.initString = TidyInitString(settings.initString);
  return DialogOutcome::Accepted;
}

}  // namespace vox
