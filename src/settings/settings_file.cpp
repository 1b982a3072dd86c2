#include <climits>
#include <system_error>

#include "core/failure.h"
#include "core/leading_number.h"
#include "core/text.h"
#include "platform/files/file_names.h"
#include "platform/files/safe_file.h"
#include "platform/files/text_line_reader.h"
#include "settings/setting_table.h"
#include "settings/settings.h"

namespace vox {

namespace {

namespace fs = std::filesystem;

// A toggle line without a number reads as 0 (off), as a number read from
// text does. The number is taken as a whole number, like every count the
// program reads; any whole number but 0 reads as on.
bool ToggleValue(const std::string& line) {
  return RoundWithin(NumberValue(line), INT_MIN, INT_MAX) != 0;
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
  std::string line;
  for (const TextSetting& setting : TextSettings()) {
    if (!NextLine(reader, line)) return false;
    setting.text.edit(settings) = setting.capitalsWhenRead ? AsciiUpper(line) : line;
  }
  for (const ToggleSetting& setting : ToggleSettings()) {
    if (!NextLine(reader, line)) return false;
    settings.options.*setting.toggle = ToggleValue(line);
  }
  return true;
}

std::string ToggleText(bool on) { return on ? " 1 " : " 0 "; }

std::string SettingsText(const Settings& settings) {
  std::string text;
  for (const TextSetting& setting : TextSettings()) text += setting.text.read(settings) + "\r\n";
  for (const ToggleSetting& setting : ToggleSettings())
    text += ToggleText(settings.options.*setting.toggle) + "\r\n";
  return text;
}

}  // namespace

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
