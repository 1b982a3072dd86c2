#pragma once
// Whole numbers as the program shows and writes them: a blank where a plus
// sign would stand, so counts line up with negative ones (" 12", "-3").

#include <string>

namespace vox {

std::string NumberText(int value);

}  // namespace vox
