#pragma once
// The same program started with each kind of line chosen (VOXTREL_COM1): its
// first screen's time, its peak memory and the shared libraries it maps once
// the line is ready for the list (a phone is prepared and watched for
// calls). What a line not chosen costs shows as the difference.

#include <string>
#include <vector>

#include "bench_programs.h"

namespace bench {

struct LineStart {
  std::string line;     // "landline modem (the simulator)"
  bool started = true;  // false: its stand-in could not be started
  double startMs = 0;   // fork to the last byte of the first screen, median
  long hwmKiB = 0;      // median
  int sharedLibraries = 0;
};

std::vector<LineStart> MeasureStartPerLine(const BenchPrograms& programs, int runs);

}  // namespace bench
