/*
 * Puts the setting table's default texts into a new Settings or into the empty texts of an
 * existing one.
 */
#include "settings/default_settings.h"

#include "settings/setting_table.h"

namespace vox {

Settings DefaultSettings() {
  Settings s;
  for (const TextSetting& setting : TextSettings()) setting.text.edit(s) = setting.defaultText;
  ReadSettingValues(s);
  return s;
}

void FillEmptyWithDefaults(Settings& settings) {
  for (const TextSetting& setting : TextSettings()) {
    std::string& text = setting.text.edit(settings);
    if (text.empty()) text = setting.defaultText;
  }
  // The derived values must be reread after the texts have changed.
  ReadSettingValues(settings);
}

}  // namespace vox
