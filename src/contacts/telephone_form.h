#pragma once
// A list number as other programs dial it: a telephone, an address book.

#include <optional>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace vox {

// The macro letters A to J replaced by the user's macro texts (settings:
// the folder's vxtr.cnf, or none), then the digits and "*#()-" and blanks
// kept, "+" too, "~" and "," as "p" (a pause), the bar as "w" (a wait), an
// extension after the number as " x" and its digits, "T" and the
// other characters only the modem knows left out. Nothing when the number
// holds a macro letter that cannot be replaced (no settings, or macros that
// name each other in a circle): without its macro it would be another
// number.
std::optional<std::string> TelephoneForm(std::string_view listNumber, const Settings* settings);

}  // namespace vox
