#include "settings/default_settings.h"

namespace vox {

Settings DefaultSettings() {
  Settings s;
  s.comPort = "1";
  s.baudRate = "2400";
  s.dialMode = "T";
  s.viewerCommand = "TYPE";
  s.tildeDelay = "2";
  s.initString = "AT S7=45 M1 X4 V1 Q0 L3";
  s.hangUpCommand = "ATH0";
  s.redialPause = "5";
  s.cardPrefix = "0-";
  s.tildeSeconds = 2;
  ReadSettingValues(s);
  return s;
}

void FillEmptyWithDefaults(Settings& settings) {
  const Settings defaults = DefaultSettings();
  auto fill = [](std::string& field, const std::string& value) {
    if (field.empty()) field = value;
  };
  fill(settings.comPort, defaults.comPort);
  fill(settings.baudRate, defaults.baudRate);
  fill(settings.dialMode, defaults.dialMode);
  fill(settings.viewerCommand, defaults.viewerCommand);
  fill(settings.tildeDelay, defaults.tildeDelay);
  fill(settings.initString, defaults.initString);
  fill(settings.hangUpCommand, defaults.hangUpCommand);
  fill(settings.redialPause, defaults.redialPause);
  fill(settings.cardPrefix, defaults.cardPrefix);
  ReadSettingValues(settings);
}

}  // namespace vox
