#include <optional>

#include "core/leading_number.h"
#include "settings/settings.h"

namespace vox {

namespace {

// Only whole numbers name a port or a speed ("9600" and "9600.0" do,
// "9600.5" does not); anything else reads as 0, which names none.
int WholeNumberOrZero(const std::string& text) {
  double value = LeadingNumber(text);
  if (!(value >= -1e9 && value <= 1e9)) return 0;  // NaN too
  // Compared through a whole number rather than std::floor, which would
  // make the program load libm for this one call.
  const long long whole = static_cast<long long>(value);
  return static_cast<double>(whole) == value ? static_cast<int>(whole) : 0;
}

}  // namespace

void ReadSettingValues(Settings& settings) {
  settings.portNumber = WholeNumberOrZero(settings.comPort);
  settings.bitsPerSecond = WholeNumberOrZero(settings.baudRate);
  settings.dialing = settings.dialMode == "P" ? DialMode::Pulse : DialMode::Tone;
  settings.redialSeconds =
      static_cast<int>(RoundWithin(LeadingNumber(settings.redialPause), 0, kLongestRedialSeconds));
}

}  // namespace vox
