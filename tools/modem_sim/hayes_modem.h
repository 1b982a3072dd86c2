#pragma once
// A model of a Hayes-compatible modem: bytes in, bytes out, with time. Used
// in-process by tests (with the fake clock) and by the simulator program on a
// pseudo-terminal.
//
// What it understands: command lines "AT..." ended by CR (characters before
// the "AT" are line junk and ignored, so "^MATZ" is the command Z; the two
// characters "^M" mean nothing special to a modem), E V Q H Z M L X O,
// &F (and other &, \ or % settings, accepted), Sn=v, Sn?, Sn, D (dial, with
// T P digits * # , W ! ; and everything else in the dial string ignored as a
// real modem does), "A/" (repeat the last command). Unknown letters are
// accepted with OK; a parameter out of range or a character that is not a
// command at all gives ERROR. Any character received while it dials aborts the
// dial with NO CARRIER. On line, "+++" with a guard time (S12, in 1/50 s) of
// silence before and after returns it to command mode with OK.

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
  NoCarrier,   // "NO CARRIER" (3), once the S7 wait for a carrier is over
  NoDialtone,  // "NO DIALTONE" (6)
  NoAnswer,    // "NO ANSWER" (8)
  Nothing,     // no result at all: the modem waits for a carrier that never comes
};

struct ModemRules {
  // Outcome by the last digit dialled; numbers ending in another digit (or
  // in none) give defaultOutcome. A dial ending in ";" always gives "OK".
  std::map<char, DialOutcome> byLastDigit;
  DialOutcome defaultOutcome = DialOutcome::NoCarrier;
  bool silent = false;        // answers nothing, not even OK (and no echo)
  bool splitReplies = false;  // every reply is delivered in two reads
  bool lineNoise = false;     // junk bytes before every reply
  int replyDelayMs = 100;     // from the CR of a command to its reply
  int dialMsPerDigit = 100;   // time to dial one digit (plus S8 per comma)
  int splitGapMs = 50;        // with splitReplies: the second part comes this much later
};

// The junk that lineNoise puts before a reply: no letters, digits or CR, so
// it never forms a result word.
inline constexpr std::string_view kLineNoise = "}{~\x7F";

class HayesModem {
 public:
  HayesModem(Clock& clock, ModemRules rules = {});

  // Bytes from the computer.
  void Receive(std::string_view bytes);
  // Bytes the computer can read now (replies whose time has come).
  size_t Ready();
  // One read: every byte ready now, except that with splitReplies a reply is
  // handed out in two parts on two reads (the second part also becomes ready
  // splitGapMs after the first).
  std::string Take();
  // When the next reply byte that is not ready yet becomes ready (nullopt:
  // nothing more is coming). Bytes already ready are not counted: they wait
  // for Take.
  std::optional<int64_t> NextOutputMs() const;

  // The computer closed the port (DTR dropped): the modem hangs up, abandons
  // a dial or escape in progress and forgets a half-typed command, silently.
  void DropDtr();
  // How often DTR was dropped: a port closed as many times as it was opened
  // has dropped it once for each opening.
  int DtrDrops() const { return dtrDrops_; }
  void SetRules(const ModemRules& rules) { rules_ = rules; }
  const ModemRules& Rules() const { return rules_; }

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
  // Everything received so far, as one text.
  std::string AllReceived() const;

  // Present state, for tests.
  bool Echo() const { return echo_; }
  bool Verbose() const { return verbose_; }
  bool Quiet() const { return quiet_; }
  bool OffHook() const { return offHook_; }
  bool Dialling() const { return mode_ == Mode::Dialling; }
  bool Online() const { return mode_ == Mode::Online; }
  int Register(int n) const;
  std::string TonesSent() const { return tones_; }  // digits dialled while off-hook in command mode

 private:
  enum class Mode { Command, Dialling, Online };
  enum class Kind { Echo, Reply, DialResult, EscapeOk };
  struct Pending {
    int64_t readyMs;
    std::string bytes;
    Kind kind;
    bool endsRead = false;  // a split reply: the read stops after this part
  };
  struct Dial {
    std::optional<int64_t> endMs;  // nullopt: never ends by itself
    DialOutcome outcome = DialOutcome::NoCarrier;
    bool backToCommand = false;  // the dial string ended in ";"
  };
  struct DialPlan {
    std::string digits;
    int64_t durationMs = 0;
    bool backToCommand = false;
  };

  void Settle(int64_t nowMs);
  void RecordLine(char c, int64_t nowMs);
  void CommandChar(char c, int64_t nowMs);
  void OnlineChar(char c, int64_t nowMs);
  void HandleLine(const std::string& line, int64_t nowMs);
  void Execute(const std::string& body, int64_t nowMs);
  bool SetRegister(const std::string& body, size_t& i, std::string& info);
  bool SetOption(char letter, int value, int64_t nowMs);
  void StartDial(std::string_view dialString, int64_t nowMs);
  DialPlan PlanDial(std::string_view dialString) const;
  void AbortDial(int64_t nowMs);
  void FinishDial();
  void CancelEscape();
  void ResetToDefaults();
  std::string Frame(const std::string& word, int numeric) const;
  void Reply(const std::string& word, int numeric, int64_t atMs, Kind kind = Kind::Reply);
  void Output(int64_t atMs, std::string bytes, Kind kind);
  void Insert(Pending piece);
  void Remove(Kind kind);
  char RegisterChar(int n) const { return static_cast<char>(Register(n)); }
  int64_t GuardMs() const { return Register(12) * 20LL; }

  Clock& clock_;
  ModemRules rules_;
  std::vector<Received> log_;
  std::vector<Line> lines_;
  std::string partial_;   // the line being received, for Lines()
  std::string command_;   // the command being typed
  std::string lastBody_;  // for "A/"
  std::vector<Pending> pending_;
  std::map<int, int> registers_;
  Mode mode_ = Mode::Command;
  Dial dial_;
  bool echo_ = true;
  bool verbose_ = true;
  bool quiet_ = false;
  bool offHook_ = false;
  bool carrier_ = false;  // a connection is up (on line or escaped from it)
  int resultLevel_ = 4;   // X
  int selectedRegister_ = 0;
  int plusCount_ = 0;
  std::optional<int64_t> escapeAtMs_;
  int64_t lastRxMs_ = INT64_MIN / 2;
  std::string tones_;
  int dtrDrops_ = 0;
};

}  // namespace vox::sim
