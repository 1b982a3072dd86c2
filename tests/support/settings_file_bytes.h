#pragma once
// The bytes of a complete settings file (25 lines) with the defaults, as it
// lies on disk, so that a program started on it goes straight to its list.
// Written out here rather than by the settings writer, which tests check.

#include <string>

namespace vox::test {

inline std::string SettingsFileBytes(int keypadTones = 0, int cardCall = 0, int prefixCall = 0) {
  const char* texts[22] = {"1",    "2400", "TYPE", "T", "2", "AT S7=45 M1 X4 V1 Q0 L3",
                           "ATH0", "",     "",     "",  "",  "",
                           "",     "",     "",     "",  "",  "",
                           "5",    "",     "0-",   ""};
  std::string bytes;
  for (const char* text : texts) bytes += std::string(text) + "\r\n";
  for (int toggle : {keypadTones, cardCall, prefixCall})
    bytes += " " + std::to_string(toggle) + " \r\n";
  return bytes;
}

}  // namespace vox::test
