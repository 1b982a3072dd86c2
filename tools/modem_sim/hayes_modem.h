#pragma once
// A model of a Hayes-compatible modem: bytes in, bytes out, with time. Used
// in-process by tests (with the fake clock) and by the simulator program on a
// pseudo-terminal.
//
// What it understands: command lines "AT..." or "at..." ended by CR
// (characters before the prefix are line junk and ignored, so "^MATZ" is the
// command Z; the two characters "^M" mean nothing special to a modem), E V Q
// H Z M L X O B I (In: 0 product code, 3 model, 4 features) P T A, &C &D &F
// &K &Q &S &V &W, +GMI +GMM +GMR (V.250's identification), Sn=v, Sn?, Sn for
// the registers a Hayes modem has, D (dial, with T P digits * # , W ! ; and
// everything else in the dial string ignored as a real modem does), "A/"
// (repeat the last command). As strict as hardware (the rules' default): an
// unknown command letter or register, a parameter out of range, a character
// that is no command, or a line of more than 40 characters after the prefix
// gives ERROR. Any character received while it dials aborts the dial with NO
// CARRIER (so "ATH0" hangs up a dial in progress). On line, "+++" with a
// guard time (S12, in 1/50 s) of silence before and after returns it to
// command mode with OK.
//
// The rules also model what real devices do that a well-behaved modem does
// not: commands refused with ERROR, other makers' result words, DSR never
// raised, a device that goes away, slow acknowledgements (see ModemRules and
// modem_profile.h).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process/clock.h"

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

// The result words of different makers.
enum class Wording {
  Standard,  // NO DIALTONE, CONNECT 2400, no intermediate words
  // NO DIAL TONE (with a blank), RINGING while the far end rings, VOICE when
  // a voice answers, CONNECT 9600/ARQ.
  Spaced,
};

// A mobile phone's AT command port instead of a Hayes modem: the voice-call,
// identification and status commands phones take (see phone_commands.cpp).
// A dial ("ATD<number>;") of a number that is answered gives OK at once; the
// call is then listed by "AT+CLCC" as dialling, alerting and active at these
// times. A number that is not answered gets no OK: BUSY, NO ANSWER, NO
// CARRIER or NO DIALTONE is the dial's final result, by the last digit
// dialled (ModemRules::byLastDigit; Nothing rings for ever).
struct PhoneRules {
  int64_t alertingAfterMs = 1000;   // after the dial: the far end rings
  int64_t answerAfterMs = 4000;     // and is answered
  int64_t busyAfterMs = 2000;       // BUSY this long after the dial
  int64_t noAnswerAfterMs = 30000;  // NO ANSWER this long after the dial
  // The far end hangs up this long after the call became active (an
  // outgoing call answered, or an incoming one taken with ATA): NO CARRIER.
  std::optional<int64_t> hangUpAfterMs;
  // A call comes in at this time after the phone was made: RING (or
  // "+CRING: VOICE" after AT+CRC=1), and "+CLIP: "number",type" after
  // AT+CLIP=1, every ringEveryMs, rings times; then the caller gives up.
  struct Incoming {
    std::string number;
    int64_t atMs = 0;
  };
  std::optional<Incoming> incoming;
  std::string incomingName;  // the caller's name in +CLIP's name field, when not empty
  // A faulty phone: +CLCC's state field written as this text ("0.7", "1e11").
  std::optional<std::string> listedStateText;
  int rings = 5;
  int64_t ringEveryMs = 3000;
};

struct ModemRules {
  // Outcome by the last digit dialled; numbers ending in another digit (or
  // in none) give defaultOutcome. A dial ending in ";" always gives "OK".
  std::map<char, DialOutcome> byLastDigit;
  DialOutcome defaultOutcome = DialOutcome::NoCarrier;
  bool silent = false;        // answers nothing, not even OK (and no echo)
  bool splitReplies = false;  // every reply is delivered in two reads
  bool lineNoise = false;     // junk bytes before every reply
  // As strict as hardware: only "AT" and "at" start a command, an unknown
  // letter or register and a line of more than 40 characters after the
  // prefix answer ERROR. Off: any case of the prefix, unknown letters
  // accepted, lines up to 255 characters.
  bool strict = true;
  // From the CR of a command to its reply: replyDelayMs plus a part of
  // replyJitterMs that changes from reply to reply (the same sequence every
  // run, so tests repeat).
  int replyDelayMs = 50;
  int replyJitterMs = 150;
  std::optional<int> slowOkMs;  // an OK to a command line comes this late instead
  int toneMsPerDigit = 70;      // time to dial one digit by tone (plus S8 per comma)
  int pulseMsPerDigit = 100;    // and by pulse
  int splitGapMs = 50;          // with splitReplies: the second part comes this much later
  // ERROR to any command line holding one of these (compared in capitals,
  // blanks left out, the "AT" included): a device refusing "S8", "S11", "M1",
  // "L3" or "X4"; "AT" refuses every line, the bare "AT" too.
  std::vector<std::string> refused;
  Wording wording = Wording::Standard;
  // DSR is never raised, as on a USB modem whose driver reports DSR only
  // when the device says so (and many never do).
  bool dsrLow = false;
  // The device goes away this long after the modem was made (unplugged, a
  // radio link gone): nothing more is received or answered.
  std::optional<int64_t> vanishAfterMs;
  // Set: a phone, not a Hayes modem.
  std::optional<PhoneRules> phone;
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
  // The device has gone away (ModemRules::vanishAfterMs has passed).
  bool Gone() const;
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
  std::string TonesSent() const {
    return tones_;
  }  // digits dialled while off-hook in command mode
     // (a phone: the AT+VTS digits)
  // A phone's call as "AT+CLCC" lists it now: 0 active, 2 dialling, 3
  // alerting, 4 incoming; nullopt when there is none.
  std::optional<int> PhoneCallState();

 private:
  enum class Mode { Command, Dialling, Online };
  enum class Kind { Echo, Reply, DialResult, EscapeOk, Ring };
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

  // A phone's call: outgoing (dialled) or incoming, and its times.
  struct PhoneCall {
    bool incoming = false;
    std::string number;
    int64_t startMs = 0;                // dialled, or the first RING
    std::optional<int64_t> alertingMs;  // outgoing: the far end rings from then
    std::optional<int64_t> activeMs;    // answered from then
    std::optional<int64_t> endMs;       // over by itself then (busy, no answer, hung up)
  };
  // What a phone keeps of its settings (AT+CMEE, +CLIP, +CRC, +CREG, +CFUN,
  // +CSCS, +COPS=3).
  struct PhoneSettings {
    int cmee = 0;
    int clip = 0;  // 1: +CLIP with each ring
    int crc = 0;   // 1: +CRING: VOICE instead of RING
    int creg = 0;
    int cfun = 1;
    std::string charset = "IRA";
    int operatorFormat = 0;
  };
  // The answer to one command of a line: its information lines and whether
  // it was taken.
  struct PhoneReply {
    bool taken = true;
    std::vector<std::string> lines;
    std::string finalWord;  // instead of OK ("NO CARRIER" to an ATA with no call)
    bool known = true;      // refused: a command it has, refused now (or not known at all)
    static PhoneReply Refused(bool known = false) {
      PhoneReply reply;
      reply.taken = false;
      reply.known = known;
      return reply;
    }
    static PhoneReply Told(std::vector<std::string> lines) {
      PhoneReply reply;
      reply.lines = std::move(lines);
      return reply;
    }
  };
  void ExecutePhone(const std::string& raw, int64_t nowMs);
  PhoneReply PhoneBasic(const std::string& command, int64_t nowMs);
  PhoneReply PhoneExtended(const std::string& command, int64_t nowMs);
  std::optional<PhoneReply> PhoneSetting(const std::string& command);
  void PhoneDialLine(const std::string& raw, int64_t nowMs);
  std::string InfoLine(const std::string& text) const;
  void RingIfDue(int64_t nowMs);
  void PhoneDial(const std::string& number, int64_t nowMs);
  void PhoneAnswer(int64_t nowMs);
  void PhoneHangUp();
  void PhoneEndsActive(int64_t activeMs);
  void PlanIncomingCall();
  std::optional<int> PhoneStateAt(int64_t nowMs) const;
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
  struct ResultWord {
    std::string word;
    int numeric;
  };
  ResultWord OutcomeResult(DialOutcome outcome) const;
  void Reply(const std::string& word, int numeric, int64_t atMs, Kind kind = Kind::Reply);
  void Refuse(int64_t nowMs) { Reply("ERROR", 4, ReplyMs(nowMs)); }
  int64_t ReplyMs(int64_t nowMs);
  bool KnownRegister(int n) const;
  bool KnownLetter(char letter) const;
  std::optional<std::string> Identification(int n) const;
  std::optional<std::string> ExtendedIdentification(const std::string& command) const;
  bool RefusedLine(const std::string& command) const;
  void PlanIntermediateWords(int64_t dialledMs, int64_t resultMs);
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
  int64_t madeMs_ = 0;
  int replies_ = 0;          // how many replies were timed: the jitter's place in its sequence
  int64_t lastReplyMs_ = 0;  // when the latest timed reply is due: none comes before it
  bool pulse_ = false;       // P: dial by pulse until T
  std::string tones_;
  int dtrDrops_ = 0;
  std::optional<PhoneCall> phoneCall_;
  PhoneSettings phoneSettings_;
  std::optional<int64_t> nextRingMs_;  // the incoming call's next ring
  int ringsLeft_ = 0;
};

}  // namespace vox::sim
