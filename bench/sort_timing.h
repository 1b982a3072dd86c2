#pragma once
// The sort's selection passes over 300 entries in each order, in this
// process: their time and how often they ask the keyboard for a key.

#include <string>
#include <vector>

namespace bench {

struct SortFigures {
  std::string order;
  double ms = 0;   // the passes and the writing of the scratch file, median
  long polls = 0;  // keyboard asks, each one poll() as on the terminal
};

std::vector<SortFigures> MeasureSorts(const std::string& work, int runs);

}  // namespace bench
