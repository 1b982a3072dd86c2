#include <algorithm>
#include <climits>
#include <system_error>
#include <vector>

#include "core/failure.h"
#include "core/leading_number.h"
#include "core/text.h"
#include "platform/files/file_names.h"
#include "platform/files/safe_file.h"
#include "platform/files/text_line_reader.h"
#include "settings/settings.h"

namespace vox {

namespace {

namespace fs = std::filesystem;

constexpr int kTextLines = 22;

// The 22 text fields in file order.
std::vector<std::string*> TextFields(Settings& s) {
  std::vector<std::string*> fields = {&s.comPort,       &s.baudRate,     &s.viewerCommand,
                                      &s.dialMode,      &s.tildeDelay,   &s.initString,
                                      &s.hangUpCommand, &s.ignoreNumbers};
  for (std::string& macro : s.macros) fields.push_back(&macro);
  for (std::string* field : {&s.redialPause, &s.cardNumber, &s.cardPrefix, &s.dialPrefix}) {
    fields.push_back(field);
  }
  return fields;
}

std::vector<bool*> Toggles(Settings& s) {
  return {&s.options.keypadTones, &s.options.cardCall, &s.options.prefixCall};
}

// A toggle line without a number reads as 0 (off), as a number read from
// text does. The number is taken as a whole number, like every count the
// program reads; any whole number but 0 reads as on.
bool ToggleValue(const std::string& line) {
  return RoundWithin(NumberValue(line), INT_MIN, INT_MAX) != 0;
}

void AfterTextLine(Settings& settings, int lineNumber, std::string& field) {
  // The viewer setting stays as written: its arguments mean what they say
  // on Linux ("less -r" is not "less -R"); only the dial mode is capitals.
  if (lineNumber == 4) field = AsciiUpper(field);
  if (lineNumber == 5) {
    settings.tildeSeconds = TildeSeconds(field);
  }
}

// Reads the next line, or false at the end of the file or on a read error.
bool NextLine(TextLineReader& reader, std::string& line) {
  try {
    return reader.ReadLine(line);
  } catch (const RuntimeFailure&) {
    return false;
  }
}

bool ReadFields(TextLineReader& reader, Settings& settings) {
  std::vector<std::string*> texts = TextFields(settings);
  std::string line;
  for (int i = 0; i < kTextLines; ++i) {
    if (!NextLine(reader, line)) return false;
    *texts[i] = line;
    AfterTextLine(settings, i + 1, *texts[i]);
  }
  for (bool* toggle : Toggles(settings)) {
    if (!NextLine(reader, line)) return false;
    *toggle = ToggleValue(line);
  }
  return true;
}

std::string ToggleText(bool on) { return on ? " 1 " : " 0 "; }

std::string SettingsText(const Settings& settings) {
  Settings copy = settings;
  std::string text;
  for (std::string* field : TextFields(copy)) text += *field + "\r\n";
  for (bool* toggle : Toggles(copy)) text += ToggleText(*toggle) + "\r\n";
  return text;
}

}  // namespace

double NumberValue(const std::string& text) { return LeadingNumber(text); }

int TildeSeconds(const std::string& tildeDelay) {
  return static_cast<int>(RoundWithin(NumberValue(tildeDelay), 0, kLongestTildeSeconds));
}

bool LoadSettings(Settings& settings, const fs::path& dir) {
  std::optional<TextLineReader> reader =
      TextLineReader::Open(ResolveFileName(dir, kSettingsFileName));
  const bool whole = reader && ReadFields(*reader, settings);
  ReadSettingValues(settings);  // what was read counts, also from a short file
  return whole;
}

bool SettingsFileUnreadable(const fs::path& dir) {
  const fs::path file = ResolveFileName(dir, kSettingsFileName);
  if (TextLineReader::Open(file)) return false;
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  return status.type() == fs::file_type::none || fs::is_regular_file(status);
}

void SaveSettings(const Settings& settings, const fs::path& dir, FileSystemCalls& calls) {
  try {
    WriteFileSafely(ResolveFileName(dir, kSettingsFileName), SettingsText(settings),
                    fs::perms::owner_read | fs::perms::owner_write, calls);
  } catch (const std::system_error& error) {  // from the file system library
    throw RuntimeFailure::From(error);
  }
}

}  // namespace vox
