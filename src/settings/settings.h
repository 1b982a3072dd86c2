#pragma once
// Everything the user configures, kept in the 25-line file vxtr.cnf.

#include <array>
#include <filesystem>
#include <string>

#include "core/dial_options.h"
#include "platform/files/file_system_calls.h"

namespace vox {

enum class DialMode { Tone, Pulse };

// The letter of the dial command ("ATDT", "ATDP").
inline char DialModeLetter(DialMode mode) { return mode == DialMode::Pulse ? 'P' : 'T'; }

struct Settings {
  // The texts as the file holds them and the configure dialog edits them; the
  // rest of the program reads the values below, read from them once.
  std::string comPort;                 // line 1
  std::string baudRate;                // 2
  std::string viewerCommand;           // 3, capitals
  std::string dialMode;                // 4, capitals: "T" or "P"
  std::string tildeDelay;              // 5
  std::string initString;              // 6
  std::string hangUpCommand;           // 7
  std::string ignoreNumbers;           // 8
  std::array<std::string, 10> macros;  // 9..18, A..J
  std::string redialPause;             // 19
  std::string cardNumber;              // 20
  std::string cardPrefix;              // 21
  std::string dialPrefix;              // 22
  DialOptions options;                 // 23..25: keypadTones, cardCall, prefixCall

  // What the texts say (ReadSettingValues).
  int portNumber = 0;                 // comPort as a whole number; 0 when it names no port
  int bitsPerSecond = 0;              // baudRate as a whole number; 0 when it is none
  DialMode dialing = DialMode::Tone;  // pulse only for "P"
  int redialSeconds = 0;              // redialPause rounded, 0 to kLongestRedialSeconds
  int tildeSeconds = 0;               // tildeDelay as TildeSeconds reads it
};

// Sets every value above from its text (as the setting table says): whenever
// the texts are read or edited, so that each value is read in one place.
void ReadSettingValues(Settings& settings);

// The longest redial pause: a hand-edited setting cannot hold the line for
// ever.
inline constexpr int kLongestRedialSeconds = 3600;

inline constexpr const char* kSettingsFileName = "vxtr.cnf";

// Fills settings from vxtr.cnf in dir. Returns false when the file is
// missing, unreadable or ends before the last toggle; the fields read so far
// keep their new values, the rest keep what they held (the caller then opens
// the configure dialog).
bool LoadSettings(Settings& settings, const std::filesystem::path& dir);

// True when a regular file stands as vxtr.cnf in dir but cannot be read (its
// permissions): not a missing file, so no configure dialog may save over it.
bool SettingsFileUnreadable(const std::filesystem::path& dir);

// Writes all of settings to vxtr.cnf in dir (owner-only permissions). The old
// file is replaced only by a complete new one. Throws RuntimeFailure on
// failure.
// Its writes go through calls.
void SaveSettings(const Settings& settings, const std::filesystem::path& dir,
                  FileSystemCalls& calls = RealFileSystemCalls());

// The leading numeric part of a text, as read from a file ("2x" is 2, "" 0).
double NumberValue(const std::string& text);

// The longest "~" pause: the modem's pause register holds 0 to 255 seconds.
inline constexpr int kLongestTildeSeconds = 255;

// tildeDelay as whole seconds (rounded), held to 0 to kLongestTildeSeconds,
// so that a hand-edited delay can make no wait negative or overflow it. The
// register line sets S8 to the same value the program waits.
int TildeSeconds(const std::string& tildeDelay);

}  // namespace vox
