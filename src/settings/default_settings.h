#pragma once
// The values a first start offers in the configure dialog, as the setting
// table gives them.

#include "settings/settings.h"

namespace vox {

Settings DefaultSettings();

// Every empty text setting gets its default.
void FillEmptyWithDefaults(Settings& settings);

}  // namespace vox
