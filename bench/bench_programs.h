#pragma once
// The programs a measurement runs and the folder it works in, passed as one
// value so that no two of the paths can change places.

#include <string>

namespace bench {

struct BenchPrograms {
  std::string voxtrel;
  std::string modemSim;  // empty when none is given
  std::string work;      // a folder for the measurement's files
};

}  // namespace bench
