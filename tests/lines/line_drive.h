#pragma once
// Drives a Line as the program's one waiter does, against the simulated
// modem and the fake clock: it sleeps until the line's next wake, the
// modem's next reply (while the line watches its port), the next tick of
// the clock or the next key, then pumps the line. Keys are the commands
// the road sends for them (Cancel for Esc, Proceed for Enter or the key a
// WaitsForKey waits for).

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calls/line.h"
#include "modem_sim/hayes_modem.h"
#include "modem_sim/simulated_modem_link.h"
#include "support/fake_clock.h"

namespace vox::test {

inline MonoTime AtMs(int64_t ms) { return MonoTime(std::chrono::milliseconds(ms)); }

// A key at ms after the command was sent.
struct DriveKey {
  int64_t ms;
  LineCommandKind command;  // Cancel or Proceed
};

// What the line told, each event with the time it came (from the command).
struct Told {
  LineEventKind kind;
  int64_t ms;
  std::string words;
  LineEvent event;
};

struct LineRig {
  explicit LineRig(sim::ModemRules rules = {}) : modem(clock, std::move(rules)) {
    link.SetWaitFd(kFd);
  }
  static constexpr int kFd = 5;
  FakeClock clock;
  sim::HayesModem modem;
  sim::SimulatedModemLink link{modem};

  // Sends command and runs until an event of a kind in ends comes, or
  // limitMs has passed. Gives every event told on the way.
  std::vector<Told> Drive(Line& line, const LineCommand& command, std::vector<LineEventKind> ends,
                          std::vector<DriveKey> keys = {}, int64_t limitMs = 60000) {
    const int64_t start = clock.NowMs();
    std::vector<Told> told;
    line.Send(command, clock.Now());
    for (int still = 0;; ++still) {
      const int64_t now = clock.NowMs();
      while (!keys.empty() && keys.front().ms + start <= now) {
        line.Send({keys.front().command, ""}, clock.Now());
        keys.erase(keys.begin());
      }
      for (const LineEvent& event : line.Pump(clock.Now())) {
        told.push_back({event.kind, now - start, event.words, event});
        if (std::find(ends.begin(), ends.end(), event.kind) != ends.end()) return told;
      }
      if (now - start > limitMs) return told;
      int64_t next = clock.NextTickMs();
      if (const std::optional<MonoTime> wake = line.NextWake())
        next = std::min(next, std::max(now, MonoMs(*wake)));
      const std::vector<int> fds = line.WaitFds();
      if (std::find(fds.begin(), fds.end(), kFd) != fds.end()) {
        if (modem.Ready() > 0) next = now;
        else if (const std::optional<int64_t> reply = modem.NextOutputMs())
          next = std::min(next, *reply);
      }
      if (!keys.empty()) next = std::min(next, keys.front().ms + start);
      if (next > now) still = 0;
      if (still > 1000) {  // the line wakes the waiter at once over and over: a busy loop
        ADD_FAILURE() << "the line keeps waking without sleeping";
        return told;
      }
      clock.SetNowMs(std::max(next, now));
    }
  }

  // The command lines the modem received, each with its time from startMs.
  std::vector<std::pair<std::string, int64_t>> LinesSince(int64_t startMs) const {
    std::vector<std::pair<std::string, int64_t>> lines;
    for (const auto& line : modem.Lines()) lines.emplace_back(line.text, line.ms - startMs);
    return lines;
  }
};

// The kinds told, in order.
inline std::vector<LineEventKind> KindsOf(const std::vector<Told>& told) {
  std::vector<LineEventKind> kinds;
  kinds.reserve(told.size());
  for (const Told& t : told) kinds.push_back(t.kind);
  return kinds;
}

// The words of the notes told, in order.
inline std::vector<std::string> NotesOf(const std::vector<Told>& told) {
  std::vector<std::string> notes;
  for (const Told& t : told)
    if (t.kind == LineEventKind::Note) notes.push_back(t.words);
  return notes;
}

}  // namespace vox::test
