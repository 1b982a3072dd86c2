/*
 * Feeds the input to the settings loader as a settings file, then saves what was loaded and loads
 * that again. The first load may be incomplete, but the delays it gives must be within their
 * limits. The save must leave one file, readable and writable by its owner alone, and loading it
 * must succeed and give equal settings.
 */
#include <sys/stat.h>

#include <string>

#include "fuzz_support.h"
#include "fuzz_targets.h"
#include "settings/settings.h"

namespace vox::fuzz {

namespace {

// The comparison goes field by field, so a setting missing from this list could change on its way
// through the file unnoticed.
bool SameSettings(const Settings& a, const Settings& b) {
  return a.comPort == b.comPort && a.baudRate == b.baudRate && a.viewerCommand == b.viewerCommand &&
         a.dialMode == b.dialMode && a.tildeDelay == b.tildeDelay && a.initString == b.initString &&
         a.hangUpCommand == b.hangUpCommand && a.ignoreNumbers == b.ignoreNumbers &&
         a.macros == b.macros && a.redialPause == b.redialPause && a.cardNumber == b.cardNumber &&
         a.cardPrefix == b.cardPrefix && a.dialPrefix == b.dialPrefix &&
         a.options.keypadTones == b.options.keypadTones &&
         a.options.cardCall == b.options.cardCall && a.options.prefixCall == b.options.prefixCall &&
         a.tildeSeconds == b.tildeSeconds && a.portNumber == b.portNumber &&
         a.bitsPerSecond == b.bitsPerSecond && a.dialing == b.dialing &&
         a.redialSeconds == b.redialSeconds;
}

}  // namespace

int FuzzSettingsFile(const uint8_t* data, size_t size) {
  const auto& dir = FreshFolder();
  // Readable by others before the save: the save must still leave it owner-only.
  PutFile(dir / kSettingsFileName, std::string(reinterpret_cast<const char*>(data), size));

  Settings settings;
  const bool complete = LoadSettings(settings, dir);
  Require(settings.tildeSeconds >= 0 && settings.tildeSeconds <= kLongestTildeSeconds,
          "a tilde delay outside 0 to 255 seconds");
  Require(settings.redialSeconds >= 0 && settings.redialSeconds <= kLongestRedialSeconds,
          "a redial pause outside 0 to 3600 seconds");

  SaveSettings(settings, dir);
  Require(NamesIn(dir) == std::vector<std::string>{kSettingsFileName}, "a save left another file");
  struct stat info {};
  Require(::stat((dir / kSettingsFileName).c_str(), &info) == 0, "the saved file is gone");
  // The mask drops the file type bits that st_mode also holds: 0100600 for a regular file becomes
  // 0600.
  Require((info.st_mode & 0777) == 0600, "the settings file is not owner-only");

  // A fresh object, so that a field the save lost shows its default here instead of the value
  // loaded before.
  Settings back;
  Require(LoadSettings(back, dir), "saved settings do not load whole");
  // An incomplete file leaves the unread fields as they were (empty), and
  // those are what was saved.
  Require(SameSettings(settings, back), complete
                                            ? "the settings changed on their way through the file"
                                            : "a partly read file saved other settings");
  return 0;
}

}  // namespace vox::fuzz
