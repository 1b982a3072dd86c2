#include "modem_sim/hayes_modem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace vox::sim {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr size_t kStrictCommandLimit = 40;  // after the prefix: a longer line gives ERROR
constexpr size_t kCommandLimit = 255;       // the same for a tolerant modem
constexpr int64_t kWaitForToneMs = 1000;    // "W" in a dial string
constexpr int64_t kFlashMs = 500;           // "!" in a dial string
constexpr int kNoCarrierCode = 3;

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// Reads the digits at i (none gives 0); a value above 999 is kept as 1000
// so that range checks still refuse it.
int ReadNumber(const std::string& text, size_t& i) {
  int value = 0;
  while (i < text.size() && IsDigit(text[i])) {
    value = std::min(1000, value * 10 + (text[i] - '0'));
    ++i;
  }
  return value;
}

// The registers of a Hayes modem and their values after a reset.
const std::map<int, int>& DefaultRegisters() {
  static const std::map<int, int> defaults{
      {0, 0}, {1, 0}, {2, '+'}, {3, '\r'}, {4, '\n'}, {5, 8},  {6, 2},  {7, 50},
      {8, 2}, {9, 6}, {10, 14}, {11, 95},  {12, 50},  {18, 0}, {25, 5}, {26, 1},
  };
  return defaults;
}

// Intermediate words of the spaced wording: the far end rings, then a voice.
constexpr int64_t kRingingAfterMs = 2000;
constexpr int64_t kVoiceAfterMs = 6000;

std::string WithoutBlanksInCapitals(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += Upper(c);
  return out;
}

}  // namespace

// The result a dial outcome gives at result level X (X0: no connect speed,
// X0 and X1: no dial tone or busy detection, X3: no dial tone detection), in
// the modem's wording.
HayesModem::ResultWord HayesModem::OutcomeResult(DialOutcome outcome) const {
  const bool spaced = rules_.wording == Wording::Spaced;
  switch (outcome) {
    case DialOutcome::Connect:
      if (resultLevel_ == 0) return {"CONNECT", 1};
      return spaced ? ResultWord{"CONNECT 9600/ARQ", 13} : ResultWord{"CONNECT 2400", 10};
    case DialOutcome::Busy:
      return resultLevel_ >= 3 ? ResultWord{"BUSY", 7} : ResultWord{"NO CARRIER", 3};
    case DialOutcome::NoDialtone:
      if (resultLevel_ != 2 && resultLevel_ != 4) return {"NO CARRIER", 3};
      return {spaced ? "NO DIAL TONE" : "NO DIALTONE", 6};
    case DialOutcome::NoAnswer: return {"NO ANSWER", 8};
    case DialOutcome::NoCarrier:
    case DialOutcome::Nothing: break;
  }
  return {"NO CARRIER", 3};
}

HayesModem::HayesModem(Clock& clock, ModemRules rules)
    : clock_(clock), rules_(std::move(rules)), madeMs_(clock.NowMs()) {
  ResetToDefaults();
  PlanIncomingCall();
}

bool HayesModem::Gone() const {
  return rules_.vanishAfterMs && clock_.NowMs() >= madeMs_ + *rules_.vanishAfterMs;
}

// The moment a reply to what came now is due: the modem's own time to
// answer, a little different each time as on hardware, but never before the
// reply to an earlier command: a modem answers its commands in order.
int64_t HayesModem::ReplyMs(int64_t nowMs) {
  int64_t jitter = 0;
  if (rules_.replyJitterMs > 0) jitter = (replies_++ * 37LL) % (rules_.replyJitterMs + 1);
  lastReplyMs_ = std::max(lastReplyMs_, nowMs + rules_.replyDelayMs + jitter);
  return lastReplyMs_;
}

bool HayesModem::KnownRegister(int n) const {
  return !rules_.strict ? n <= 255 : DefaultRegisters().count(n) != 0;
}

bool HayesModem::RefusedLine(const std::string& command) const {
  const std::string line = WithoutBlanksInCapitals(command);
  for (const std::string& token : rules_.refused) {
    const std::string wanted = WithoutBlanksInCapitals(token);
    if (!wanted.empty() && line.find(wanted) != std::string::npos) return true;
  }
  return false;
}

int HayesModem::Register(int n) const {
  auto it = registers_.find(n);
  return it == registers_.end() ? 0 : it->second;
}

std::string HayesModem::AllReceived() const {
  std::string all;
  for (const Received& r : log_) all += r.bytes;
  return all;
}

void HayesModem::ResetToDefaults() {
  registers_ = DefaultRegisters();
  echo_ = true;
  verbose_ = true;
  quiet_ = false;
  resultLevel_ = 4;
  selectedRegister_ = 0;
  pulse_ = false;
}

// --- receiving ----------------------------------------------------------------

void HayesModem::Receive(std::string_view bytes) {
  if (Gone()) return;  // nobody there to hear it
  int64_t now = clock_.NowMs();
  Settle(now);
  log_.push_back({now, std::string(bytes)});
  for (char c : bytes) {
    RecordLine(c, now);
    switch (mode_) {
      case Mode::Command: CommandChar(c, now); break;
      case Mode::Dialling:
        AbortDial(now);  // the character itself is swallowed
        break;
      case Mode::Online: OnlineChar(c, now); break;
    }
    lastRxMs_ = now;
  }
}

void HayesModem::RecordLine(char c, int64_t nowMs) {
  if (c != kCarriageReturn) {
    partial_ += c;
    return;
  }
  lines_.push_back({nowMs, partial_});
  partial_.clear();
}

void HayesModem::CommandChar(char c, int64_t nowMs) {
  if (echo_) Output(nowMs, std::string(1, c), Kind::Echo);
  if (c == RegisterChar(3)) {
    std::string line;
    line.swap(command_);
    HandleLine(line, nowMs);
  } else if (c == RegisterChar(5)) {
    if (!command_.empty()) command_.pop_back();
  } else if (c != RegisterChar(4)) {
    command_ += c;
    if (command_.size() >= 2 && Upper(command_[command_.size() - 2]) == 'A' &&
        command_.back() == '/') {
      command_.clear();
      Execute(lastBody_, nowMs);
    }
  }
}

// On line the bytes would go to the far end; only the escape is looked for.
void HayesModem::OnlineChar(char c, int64_t nowMs) {
  bool silentBefore = nowMs - lastRxMs_ >= GuardMs();
  if (escapeAtMs_) {  // a character within the trailing guard time spoils the escape
    CancelEscape();
    return;
  }
  if (c != RegisterChar(2)) {
    plusCount_ = 0;
    return;
  }
  if (plusCount_ == 0) {
    plusCount_ = silentBefore ? 1 : 0;
    return;
  }
  if (silentBefore) {  // the pluses must follow each other within the guard time
    plusCount_ = 1;
    return;
  }
  if (++plusCount_ == 3) {
    escapeAtMs_ = nowMs + GuardMs();
    Reply("OK", 0, *escapeAtMs_, Kind::EscapeOk);
  }
}

void HayesModem::CancelEscape() {
  Remove(Kind::EscapeOk);
  escapeAtMs_.reset();
  plusCount_ = 0;
}

// Applies what the passing of time has done: a dial that ended, an escape
// whose guard time is over.
void HayesModem::Settle(int64_t nowMs) {
  RingIfDue(nowMs);
  if (phoneCall_ && !PhoneStateAt(nowMs) && nowMs >= phoneCall_->startMs) phoneCall_.reset();
  if (mode_ == Mode::Dialling && dial_.endMs && nowMs >= *dial_.endMs) FinishDial();
  if (escapeAtMs_ && nowMs >= *escapeAtMs_) {
    mode_ = Mode::Command;
    escapeAtMs_.reset();
    plusCount_ = 0;
  }
}

// --- command lines --------------------------------------------------------------

void HayesModem::HandleLine(const std::string& line, int64_t nowMs) {
  // A strict modem knows "AT" and "at" only; "At" and "aT" are no prefix.
  auto isPrefix = [this](char a, char t) {
    if (rules_.strict) return (a == 'A' && t == 'T') || (a == 'a' && t == 't');
    return Upper(a) == 'A' && Upper(t) == 'T';
  };
  size_t at = std::string::npos;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    if (isPrefix(line[i], line[i + 1])) {
      at = i;
      break;
    }
  }
  if (at == std::string::npos) return;  // no command: line junk
  const std::string body = line.substr(at + 2);
  const bool refused = RefusedLine(line.substr(at));
  if (rules_.phone) {
    if (refused) return Refuse(nowMs);
    return ExecutePhone(body, nowMs);
  }
  if (body.size() > (rules_.strict ? kStrictCommandLimit : kCommandLimit) || refused)
    return Refuse(nowMs);
  lastBody_ = body;
  Execute(lastBody_, nowMs);
}

void HayesModem::Execute(const std::string& body, int64_t nowMs) {
  int64_t replyMs = ReplyMs(nowMs);
  std::string info;
  size_t i = 0;
  while (i < body.size()) {
    char c = Upper(body[i]);
    if (c == ' ') {
      ++i;
    } else if (c == 'D') {
      if (!info.empty()) Output(replyMs, info, Kind::Reply);
      StartDial(std::string_view(body).substr(i + 1), nowMs);
      return;
    } else if (c == 'S') {
      ++i;
      if (!SetRegister(body, i, info)) return Reply("ERROR", 4, replyMs);
    } else if (c == '&' || c == '\\' || c == '%') {
      if (i + 1 >= body.size() || !IsLetter(body[i + 1])) return Reply("ERROR", 4, replyMs);
      char setting = Upper(body[i + 1]);
      // Of the extended settings a strict modem has only the & ones of the
      // Hayes set; "\\" and "%" belong to other makers.
      constexpr std::string_view kAmpersandSettings = "CDFKQSVW";
      if (rules_.strict && (c != '&' || kAmpersandSettings.find(setting) == std::string_view::npos))
        return Reply("ERROR", 4, replyMs);
      i += 2;
      ReadNumber(body, i);
      if (c == '&' && setting == 'F') ResetToDefaults();
    } else if (c == 'I') {
      ++i;
      const std::optional<std::string> told = Identification(ReadNumber(body, i));
      if (!told) return Reply("ERROR", 4, replyMs);
      if (!told->empty()) info += InfoLine(*told);
    } else if (c == '+') {
      // The identification commands of V.250, each the whole rest of the line.
      const std::optional<std::string> told = ExtendedIdentification(body.substr(i));
      if (!told) return Reply("ERROR", 4, replyMs);
      if (!told->empty()) info += InfoLine(*told);
      i = body.size();
    } else if (IsLetter(c)) {
      ++i;
      int value = ReadNumber(body, i);
      if (!SetOption(c, value, nowMs)) return Reply("ERROR", 4, replyMs);
    } else {
      return Reply("ERROR", 4, replyMs);
    }
  }
  if (!info.empty()) Output(replyMs, info, Kind::Reply);
  if (mode_ == Mode::Command) Reply("OK", 0, rules_.slowOkMs ? nowMs + *rules_.slowOkMs : replyMs);
}

// "Sn=v", "Sn?" or "Sn" (select); i stands after the S. A register query's
// answer is added to info.
bool HayesModem::SetRegister(const std::string& body, size_t& i, std::string& info) {
  if (i < body.size() && IsDigit(body[i])) selectedRegister_ = ReadNumber(body, i);
  if (!KnownRegister(selectedRegister_)) return false;
  if (i < body.size() && body[i] == '=') {
    ++i;
    int value = ReadNumber(body, i);
    if (value > 255) return false;
    registers_[selectedRegister_] = value;
  } else if (i < body.size() && body[i] == '?') {
    ++i;
    char text[8];
    std::snprintf(text, sizeof text, "%03d", Register(selectedRegister_));
    info += InfoLine(text);
    if (quiet_ || rules_.silent) info.clear();
  }
  return true;
}

// One letter command with its number; false when the number is out of range.
bool HayesModem::SetOption(char letter, int value, int64_t nowMs) {
  auto within = [value](int high) { return value <= high; };
  switch (letter) {
    case 'E':
      if (!within(1)) return false;
      echo_ = value == 1;
      return true;
    case 'V':
      if (!within(1)) return false;
      verbose_ = value == 1;
      return true;
    case 'Q':
      if (!within(1)) return false;
      quiet_ = value == 1;
      return true;
    case 'H':
      if (!within(1)) return false;
      offHook_ = value == 1;
      if (!offHook_) carrier_ = false;
      return true;
    case 'Z':
      if (!within(1)) return false;
      ResetToDefaults();
      offHook_ = false;
      carrier_ = false;
      return true;
    case 'M':
    case 'L': return within(3);
    case 'X':
      if (!within(4)) return false;
      resultLevel_ = value;
      return true;
    case 'O':
      if (!within(1)) return false;
      if (carrier_ && offHook_) {
        mode_ = Mode::Online;
        const ResultWord connect = OutcomeResult(DialOutcome::Connect);
        Reply(connect.word, connect.numeric, ReplyMs(nowMs));
      }
      return carrier_ && offHook_;
    case 'P':
    case 'T': pulse_ = letter == 'P'; return true;
    default: return KnownLetter(letter);  // a setting this model does not keep
  }
}

// B (line standard) and A (answer: nobody calls, so the model has nothing
// to answer) are taken without any effect; a strict modem refuses every
// other letter.
bool HayesModem::KnownLetter(char letter) const {
  return !rules_.strict || letter == 'A' || letter == 'B';
}

namespace {
constexpr const char* kModemModel = "Voxtrel 2400 Modem";
constexpr const char* kModemRevision = "1.0";
}  // namespace

// In means: 0 the product code, 3 the model and its revision, 4 its
// features; 1, 2, 5 to 7 answer only OK (the checksum and ROM tests pass).
std::optional<std::string> HayesModem::Identification(int n) const {
  switch (n) {
    case 0: return "2400";
    case 3: return std::string(kModemModel) + " " + kModemRevision;
    case 4: return "V.22bis V.22 Bell 212A Bell 103";
    default: return n <= 7 ? std::optional<std::string>("") : std::nullopt;
  }
}

std::optional<std::string> HayesModem::ExtendedIdentification(const std::string& command) const {
  const std::string name = WithoutBlanksInCapitals(command);
  if (name == "+GMI") return std::string("Voxtrel");
  if (name == "+GMM") return std::string(kModemModel);
  if (name == "+GMR") return std::string(kModemRevision);
  if (name == "+GMI=?" || name == "+GMM=?" || name == "+GMR=?") return std::string();
  return std::nullopt;
}

// --- dialling ---------------------------------------------------------------------

HayesModem::DialPlan HayesModem::PlanDial(std::string_view dialString) const {
  DialPlan plan;
  bool pulse = pulse_;
  for (char raw : dialString) {
    char c = Upper(raw);
    if (c == 'P' || c == 'T') {
      pulse = c == 'P';
    } else if (IsDigit(c) || c == '*' || c == '#') {
      plan.digits += c;
      plan.durationMs += pulse ? rules_.pulseMsPerDigit : rules_.toneMsPerDigit;
    } else if (c == ',') {
      plan.durationMs += Register(8) * 1000LL;
    } else if (c == 'W') {
      plan.durationMs += kWaitForToneMs;
    } else if (c == '!') {
      plan.durationMs += kFlashMs;
    } else if (c == ';') {
      plan.backToCommand = true;
      break;
    }
    // T, P and anything else (blanks, "-", "(", ")") take no time.
  }
  return plan;
}

void HayesModem::StartDial(std::string_view dialString, int64_t nowMs) {
  DialPlan plan = PlanDial(dialString);
  if (offHook_) tones_ += plan.digits;
  offHook_ = true;
  int64_t endMs = ReplyMs(nowMs) + plan.durationMs;
  dial_ = Dial{endMs, DialOutcome::NoCarrier, plan.backToCommand};
  mode_ = Mode::Dialling;
  if (plan.backToCommand) {
    Reply("OK", 0, endMs, Kind::DialResult);
    return;
  }
  char lastDigit = 0;
  for (char c : plan.digits)
    if (IsDigit(c)) lastDigit = c;
  auto rule = rules_.byLastDigit.find(lastDigit);
  dial_.outcome = rule == rules_.byLastDigit.end() ? rules_.defaultOutcome : rule->second;
  if (dial_.outcome == DialOutcome::Nothing) {
    dial_.endMs.reset();
    return;
  }
  ResultWord result = OutcomeResult(dial_.outcome);
  const int64_t dialledMs = endMs;
  // NO CARRIER is what is left when no carrier came within the S7 wait
  // (a voice answer, or busy or dial tone not detected at this X level):
  // it comes only when that wait is over.
  if (result.numeric == kNoCarrierCode) {
    endMs += Register(7) * 1000LL;
    dial_.endMs = endMs;
  }
  if (dial_.outcome == DialOutcome::NoCarrier) PlanIntermediateWords(dialledMs, endMs);
  Reply(result.word, result.numeric, endMs, Kind::DialResult);
}

// The spaced wording tells what the line does while the modem waits for a
// carrier: the far end rings, then a voice answers. Only in words: makers
// number them differently, and numbers of 10 and above are connect speeds.
void HayesModem::PlanIntermediateWords(int64_t dialledMs, int64_t resultMs) {
  if (rules_.wording != Wording::Spaced || !verbose_) return;
  if (dialledMs + kRingingAfterMs < resultMs)
    Reply("RINGING", 0, dialledMs + kRingingAfterMs, Kind::DialResult);
  if (dialledMs + kVoiceAfterMs < resultMs)
    Reply("VOICE", 0, dialledMs + kVoiceAfterMs, Kind::DialResult);
}

void HayesModem::FinishDial() {
  if (dial_.backToCommand) {
    mode_ = Mode::Command;
  } else if (dial_.outcome == DialOutcome::Connect) {
    mode_ = Mode::Online;
    carrier_ = true;
  } else {
    mode_ = Mode::Command;
    offHook_ = false;
  }
  plusCount_ = 0;
}

void HayesModem::AbortDial(int64_t nowMs) {
  Remove(Kind::DialResult);
  mode_ = Mode::Command;
  offHook_ = false;
  Reply("NO CARRIER", 3, ReplyMs(nowMs));
}

void HayesModem::DropDtr() {
  ++dtrDrops_;
  Settle(clock_.NowMs());
  Remove(Kind::DialResult);
  CancelEscape();
  mode_ = Mode::Command;
  offHook_ = false;
  carrier_ = false;
  command_.clear();
}

// --- output -------------------------------------------------------------------------

std::string HayesModem::Frame(const std::string& word, int numeric) const {
  std::string cr(1, RegisterChar(3));
  if (!verbose_) return std::to_string(numeric) + cr;
  std::string crlf = cr + RegisterChar(4);
  return crlf + word + crlf;
}

void HayesModem::Reply(const std::string& word, int numeric, int64_t atMs, Kind kind) {
  if (quiet_) return;
  std::string bytes = Frame(word, numeric);
  if (rules_.lineNoise) bytes = std::string(kLineNoise) + bytes;
  Output(atMs, bytes, kind);
}

void HayesModem::Output(int64_t atMs, std::string bytes, Kind kind) {
  if (rules_.silent || bytes.empty()) return;
  if (!rules_.splitReplies || kind == Kind::Echo || bytes.size() < 2) {
    Insert({atMs, std::move(bytes), kind});
    return;
  }
  size_t half = bytes.size() / 2;
  Insert({atMs, bytes.substr(0, half), kind, true});
  Insert({atMs + rules_.splitGapMs, bytes.substr(half), kind});
}

// Keeps pending output in time order; equal times keep their arrival order.
void HayesModem::Insert(Pending piece) {
  auto later = std::upper_bound(pending_.begin(), pending_.end(), piece.readyMs,
                                [](int64_t ms, const Pending& p) { return ms < p.readyMs; });
  pending_.insert(later, std::move(piece));
}

void HayesModem::Remove(Kind kind) {
  std::erase_if(pending_, [kind](const Pending& p) { return p.kind == kind; });
}

size_t HayesModem::Ready() {
  if (Gone()) return 0;
  int64_t now = clock_.NowMs();
  Settle(now);
  size_t count = 0;
  for (const Pending& p : pending_) {
    if (p.readyMs > now) break;
    count += p.bytes.size();
  }
  return count;
}

std::string HayesModem::Take() {
  if (Gone()) return "";
  int64_t now = clock_.NowMs();
  Settle(now);
  std::string bytes;
  size_t used = 0;
  while (used < pending_.size() && pending_[used].readyMs <= now) {
    bytes += pending_[used].bytes;
    if (pending_[used++].endsRead) break;
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
  return bytes;
}

std::optional<int64_t> HayesModem::NextOutputMs() const {
  if (Gone()) return std::nullopt;
  int64_t now = clock_.NowMs();
  std::optional<int64_t> next = nextRingMs_;
  for (const Pending& p : pending_)
    if (p.readyMs > now) {
      if (!next || p.readyMs < *next) next = p.readyMs;
      break;
    }
  return next;
}

}  // namespace vox::sim
