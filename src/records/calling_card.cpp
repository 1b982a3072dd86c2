/*
 * Cuts the number from its first bar up to the next wait or tone mark and keeps the rest.
 */
#include "records/calling_card.h"

namespace vox {

std::string WithoutCardPart(const std::string& number) {
  const size_t bar = number.find(kCardBar);
  if (bar == std::string::npos) return number;
  const size_t after = number.find_first_of(kOwnWaits, bar + 1);
  return number.substr(0, bar) + (after == std::string::npos ? "" : number.substr(after));
}

}  // namespace vox
