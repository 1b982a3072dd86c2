/*
 * Turns an int into text; zero takes the blank too.
 */
#include "core/number_text.h"

namespace vox {

std::string NumberText(int value) { return (value < 0 ? "" : " ") + std::to_string(value); }

}  // namespace vox
