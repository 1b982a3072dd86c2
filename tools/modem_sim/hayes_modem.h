#pragma once
// A model of a Hayes-compatible modem: bytes in, bytes out, with time. Used
// in-process by tests (with the fake clock) and by the simulator program on a
// pseudo-terminal.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace vox::sim {

// What a dialled number gives.
enum class DialOutcome {
  Connect,     // "CONNECT 2400" (numeric 10)
  Busy,        // "BUSY" (7)
  NoCarrier,   // "NO CARRIER" (3)
  NoDialtone,  // "NO DIALTONE" (6)
  NoAnswer,    // "NO ANSWER" (8)
  Nothing,     // no result at all
};

struct ModemRules {
  // Outcome by the last digit dialled; numbers ending in another digit (or
  // in none) give defaultOutcome. A dial ending in ";" always gives "OK".
  std::map<char, DialOutcome> byLastDigit;
  DialOutcome defaultOutcome = DialOutcome::NoCarrier;
  bool silent = false;       // answers nothing, not even OK
  bool splitReplies = false; // every reply is delivered in two reads
  bool lineNoise = false;    // junk bytes before every reply
  int replyDelayMs = 100;    // from the CR of a command to its reply
  int dialMsPerDigit = 100;  // time to dial one digit (plus S8 per comma)
};

class HayesModem {
 public:
  HayesModem(Clock& clock, ModemRules rules = {});

  // Bytes from the computer.
  void Receive(std::string_view bytes);
  // Bytes the computer can read now (replies whose time has come).
  size_t Ready();
  // One read: every byte ready now, except that with splitReplies a reply is
  // handed out in two parts on two reads.
  std::string Take();
  // When the next reply byte becomes ready (nullopt: nothing pending).
  std::optional<int64_t> NextOutputMs() const;

  struct Received {
    int64_t ms;  // clock.NowMs() when the bytes came
    std::string bytes;
  };
  const std::vector<Received>& Log() const { return log_; }
  // Every command line received so far (split at CR, CR dropped), in order,
  // with the time its CR arrived.
  struct Line {
    int64_t ms;
    std::string text;
  };
  const std::vector<Line>& Lines() const { return lines_; }

  // Present state, for tests.
  bool Echo() const { return echo_; }
  bool Verbose() const { return verbose_; }
  bool Quiet() const { return quiet_; }
  bool OffHook() const { return offHook_; }
  int Register(int n) const;
  std::string TonesSent() const { return tones_; }  // digits dialled while off-hook in command mode

 private:
  // Implementation detail; see hayes_modem.cpp.
  struct Pending {
    int64_t readyMs;
    std::string bytes;
  };
  void HandleLine(const std::string& line, int64_t nowMs);
  void Reply(const std::string& word, int numeric, int64_t atMs);
  Clock& clock_;
  ModemRules rules_;
  std::vector<Received> log_;
  std::vector<Line> lines_;
  std::string partial_;
  std::vector<Pending> pending_;
  std::map<int, int> registers_;
  bool echo_ = true;
  bool verbose_ = true;
  bool quiet_ = false;
  bool offHook_ = false;
  std::string tones_;
};

}  // namespace vox::sim
