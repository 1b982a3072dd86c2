#pragma once
// The program during calls on each kind of line, against real stand-ins: the
// landline modem and the phone on its serial port (the modem simulator and
// its phone profile), and a SIP phone (two baresip processes on loopback).
// For each screen: wake-ups and CPU time over a stretch, and how late after
// each real clock second the terminal got the redrawn clock.

#include <optional>
#include <string>
#include <vector>

#include "bench_programs.h"

namespace bench {

struct CallFigures {
  long long wakeUps = 0;
  double cpuMs = 0;
  double worstLateMs = 0;  // after the real second, of each second drawn
  int secondsDrawn = 0;    // redraws seen
  int secondsPassed = 0;   // whole seconds the clock turned meanwhile
};

// One screen on one line: its figures, or why there are none.
struct CallRow {
  std::string screen;  // "call timer running, phone on its serial port"
  std::optional<CallFigures> figures;
  std::string missing;     // when figures is empty: "not built yet", "baresip not found"
  bool clockShown = true;  // a screen with a clock (not the idle list)
};

// The scenarios' files go in folders of programs.work; each watch lasts
// seconds.
std::vector<CallRow> MeasureCalls(const BenchPrograms& programs, int seconds);

}  // namespace bench
