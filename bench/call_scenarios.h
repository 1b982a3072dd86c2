#pragma once
// The program during a call, against the modem simulator: the call progress
// screen waiting on a modem that says nothing after the dial, then the call
// timer running once the call is taken. For each: wake-ups and CPU time over
// a stretch, and how late after each real clock second the terminal got the
// redrawn clock.

#include <optional>
#include <string>

#include "bench_programs.h"

namespace bench {

struct CallFigures {
  long long wakeUps = 0;
  double cpuMs = 0;
  double worstLateMs = 0;  // after the real second, of each second drawn
  int secondsDrawn = 0;    // redraws seen
  int secondsPassed = 0;   // whole seconds the clock turned meanwhile
};

struct CallScenarios {
  std::optional<CallFigures> progress;  // nullopt: the program has no such screen
  std::optional<CallFigures> timer;
};

// The scenario's files go in a folder of programs.work.
CallScenarios MeasureCalls(const BenchPrograms& programs, int seconds);

}  // namespace bench
