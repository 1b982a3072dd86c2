#pragma once
// Where the calling-card part stands in the number of a card call: after
// the dialled number, from the bar before the card number up to the number's
// own waits and tones (a "~" or another bar) or the end. The card number is
// dialled, but never shown or logged.

#include <string>

#include "core/dial_marks.h"

namespace vox {

// number without its calling-card part (unchanged when it has none).
std::string WithoutCardPart(const std::string& number);

}  // namespace vox
