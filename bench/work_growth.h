#pragma once
// Costs that must not grow with the work, measured on the real program in a
// pseudo-terminal: the built-in pager's way to the last page of a long log,
// and the start-up with records past the list's 300 entries.

#include <cstddef>
#include <string>

#include "bench_programs.h"

namespace bench {

struct PagerFigures {
  int keys = 0;           // from the list screen to the last page on screen
  long pagingKeys = 0;    // the same with a key for every page instead of End
  double lastPageMs = 0;  // from the key that asks for it to its last byte
  long hwmKiB = 0;        // peak resident memory once it is shown
  bool shown = false;     // the log's last line came
};

// A log of about bytes bytes viewed with the built-in pager: F1, V, Enter,
// then End. Medians of runs.
PagerFigures MeasurePager(const BenchPrograms& programs, size_t bytes, int runs);

struct StartFigures {
  double startMs = 0;  // fork to the last byte of the first screen
  long hwmKiB = 0;
};

// The program started on a list of 300 entries followed by records more
// records. Medians of runs.
StartFigures MeasureStartWithRecordsPast(const BenchPrograms& programs, size_t records, int runs);

}  // namespace bench
