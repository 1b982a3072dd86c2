// The phone side of the model: the AT commands of a mobile phone's command
// port, answered as 27.007 frames them (each information line and the final
// result in a CR LF pair of its own).
//
// Basic commands: E, V, Q, Z, &F, &C, &D, I (the identification), H and A;
// D<number>; (a voice call; without ";" it would be a data call, which this
// phone refuses with ERROR). Extended commands, several to a line after ";":
// +CGMI +CGMM +CGMR +CGSN and +GMI +GMM +GMR +GSN, +GCAP (who the phone is),
// +CIMI (its SIM), +CPIN?,
// +CFUN, +CREG, +COPS, +CSQ, +CSCS, +CBC (its state), +CMEE, +CLIP, +CRC (how
// it reports), +CLCC (the calls), +CHUP (end the call), +VTS (a tone, logged
// in TonesSent); each with its "=?" test form. Everything else, the S
// registers, M, L and X of a Hayes modem among it, answers ERROR (+CME ERROR
// for an extended command after AT+CMEE=1 or 2), as phones do. The line is
// never dialled over: characters sent during a call do not end it, and
// dropping DTR does not end a voice call either.
#include <algorithm>
#include <cctype>

#include "modem_sim/hayes_modem.h"

namespace vox::sim {

namespace {

constexpr int kActive = 0;
constexpr int kDialling = 2;
constexpr int kAlerting = 3;
constexpr int kIncoming = 4;
constexpr int kNationalType = 129;  // the number's type in +CLCC and +CLIP
constexpr int kInternationalType = 145;

constexpr const char* kMaker = "Voxtrel";
constexpr const char* kModel = "Voxtrel Phone Simulator";
constexpr const char* kRevision = "1.0";
constexpr const char* kSerial = "352099001761481";      // an IMEI whose check digit is right
constexpr const char* kSubscriber = "001010123456789";  // the SIM's IMSI (a test network's)
constexpr const char* kOperatorNames[] = {"Voxtrel Network", "Voxtrel", "00101"};

std::string Capitals(const std::string& text) {
  std::string out;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (c != ' ' || quoted) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

bool IsToneChar(char c) {
  return (c >= '0' && c <= '9') || c == '*' || c == '#' || (c >= 'A' && c <= 'D');
}

int NumberType(const std::string& number) {
  return !number.empty() && number[0] == '+' ? kInternationalType : kNationalType;
}

// The whole number that is all of text, within low and high.
std::optional<int> NumberIn(const std::string& text, int low, int high) {
  if (text.empty() || text.size() > 3 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const int value = std::stoi(text);
  if (value < low || value > high) return std::nullopt;
  return value;
}

// An extended command line split at the ";" that stand outside quotes.
std::vector<std::string> SplitCommands(const std::string& line) {
  std::vector<std::string> parts(1);
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == ';' && !quoted) parts.emplace_back();
    else parts.back() += c;
  }
  if (parts.back().empty()) parts.pop_back();
  return parts;
}

struct Syntax {
  std::string name;   // "+CREG"
  std::string value;  // after "=" of a set command
  enum class Form { Action, Query, Test, Set } form = Form::Action;
};

Syntax SyntaxOf(const std::string& command) {
  Syntax s;
  const size_t mark = command.find_first_of("=?");
  s.name = command.substr(0, mark);
  if (mark == std::string::npos) return s;
  const std::string rest = command.substr(mark);
  if (rest == "?") s.form = Syntax::Form::Query;
  else if (rest == "=?") s.form = Syntax::Form::Test;
  else if (rest[0] == '=') {
    s.form = Syntax::Form::Set;
    s.value = rest.substr(1);
  } else s.name = command;  // no form a phone knows: refused by name
  return s;
}

std::string Unquoted(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    return text.substr(1, text.size() - 2);
  return text;
}

}  // namespace

std::optional<int> HayesModem::PhoneStateAt(int64_t nowMs) const {
  if (!phoneCall_ || nowMs < phoneCall_->startMs) return std::nullopt;
  const PhoneCall& call = *phoneCall_;
  if (call.endMs && nowMs >= *call.endMs) return std::nullopt;
  if (call.activeMs && nowMs >= *call.activeMs) return kActive;
  if (call.incoming) return kIncoming;
  if (call.alertingMs && nowMs >= *call.alertingMs) return kAlerting;
  return kDialling;
}

std::optional<int> HayesModem::PhoneCallState() {
  Settle(clock_.NowMs());
  return PhoneStateAt(clock_.NowMs());
}

std::string HayesModem::InfoLine(const std::string& text) const {
  return verbose_ ? "\r\n" + text + "\r\n" : text + "\r\n";
}

// The incoming call is planned when the phone is made; its rings are made
// as their times come, so that they say what the settings of that moment
// ask for (+CRC, +CLIP). The caller gives up after the last of them.
void HayesModem::PlanIncomingCall() {
  if (!rules_.phone || !rules_.phone->incoming) return;
  const PhoneRules& phone = *rules_.phone;
  PhoneCall call;
  call.incoming = true;
  call.number = phone.incoming->number;
  call.startMs = madeMs_ + phone.incoming->atMs;
  call.endMs = call.startMs + phone.rings * phone.ringEveryMs;
  phoneCall_ = call;
  nextRingMs_ = call.startMs;
  ringsLeft_ = phone.rings;
}

void HayesModem::RingIfDue(int64_t nowMs) {
  // A dial made before the call came in took the phone's one call.
  if (nextRingMs_ && (!phoneCall_ || !phoneCall_->incoming)) nextRingMs_.reset();
  while (nextRingMs_ && *nextRingMs_ <= nowMs && ringsLeft_ > 0) {
    // Never inside the answer to a command: a client would take the ring
    // for a line of that answer.
    const int64_t at = std::max(*nextRingMs_, lastReplyMs_);
    Output(at, InfoLine(phoneSettings_.crc == 1 ? "+CRING: VOICE" : "RING"), Kind::Ring);
    if (phoneSettings_.clip == 1) {
      std::string clip =
          "+CLIP: \"" + phoneCall_->number + "\"," + std::to_string(NumberType(phoneCall_->number));
      if (!rules_.phone->incomingName.empty())
        clip += R"(,"",,")" + rules_.phone->incomingName + "\",0";
      Output(at, InfoLine(clip), Kind::Ring);
    }
    if (--ringsLeft_ == 0) nextRingMs_.reset();
    else *nextRingMs_ += rules_.phone->ringEveryMs;
  }
}

void HayesModem::ExecutePhone(const std::string& raw, int64_t nowMs) {
  const std::string body = Capitals(raw);
  if (!body.empty() && body[0] == 'D') return PhoneDialLine(raw, nowMs);
  const int64_t replyMs = ReplyMs(nowMs);
  // Basic commands first, then extended ones from the first "+" on.
  const size_t plus = std::min(body.find('+'), body.size());
  std::vector<std::string> commands;
  for (size_t i = 0; i < plus;) {
    size_t end = i + 1;
    if (body[i] == '&' && end < plus) ++end;
    while (end < plus && std::isdigit(static_cast<unsigned char>(body[end]))) ++end;
    commands.push_back(body.substr(i, end - i));
    i = end;
  }
  for (const std::string& command : SplitCommands(body.substr(plus))) commands.push_back(command);
  std::string info;
  std::string finalWord = "OK";
  for (const std::string& command : commands) {
    const PhoneReply answer =
        command[0] == '+' ? PhoneExtended(command, nowMs) : PhoneBasic(command, nowMs);
    if (!answer.taken) {
      Output(replyMs, info, Kind::Reply);
      // 27.007's error 3, "operation not allowed", or 4, "operation not supported".
      if (command[0] == '+' && phoneSettings_.cmee == 2)
        return Reply(answer.known ? "+CME ERROR: operation not allowed"
                                  : "+CME ERROR: operation not supported",
                     4, replyMs);
      if (command[0] == '+' && phoneSettings_.cmee == 1)
        return Reply(answer.known ? "+CME ERROR: 3" : "+CME ERROR: 4", 4, replyMs);
      return Refuse(nowMs);
    }
    for (const std::string& line : answer.lines) info += InfoLine(line);
    if (!answer.finalWord.empty()) finalWord = answer.finalWord;
  }
  Output(replyMs, info, Kind::Reply);
  if (finalWord != "OK") return Reply(finalWord, 3, replyMs);
  Reply("OK", 0, rules_.slowOkMs ? nowMs + *rules_.slowOkMs : replyMs);
}

// One basic command with its number: E0, V1, Z, &F, I3, H, A...
HayesModem::PhoneReply HayesModem::PhoneBasic(const std::string& command, int64_t nowMs) {
  const char letter = command[0] == '&' && command.size() > 1 ? command[1] : command[0];
  const std::string digits = command.substr(command[0] == '&' ? 2 : 1);
  const std::optional<int> value = digits.empty() ? 0 : NumberIn(digits, 0, 9);
  PhoneReply answer;
  if (!value) return PhoneReply::Refused();
  if (command[0] == '&') {
    if (letter == 'F' && *value == 0) phoneSettings_ = PhoneSettings{};
    answer.taken =
        (letter == 'F' && *value == 0) || ((letter == 'C' || letter == 'D') && *value <= 2);
    return answer;
  }
  switch (letter) {
    case 'E':
    case 'V':
      answer.taken = *value <= 1;
      if (answer.taken) (letter == 'E' ? echo_ : verbose_) = *value == 1;
      break;
    case 'Q': answer.taken = *value == 0; break;  // a phone that stays quiet is no use
    case 'Z':
      echo_ = true;
      verbose_ = true;
      phoneSettings_ = PhoneSettings{};
      answer.taken = *value == 0;
      break;
    case 'I':
      if (*value == 0 || digits.empty()) answer.lines = {kMaker, kModel, kRevision};
      else if (*value <= 4) answer.lines = {*value == 3 ? kRevision : kModel};
      else answer.taken = false;
      break;
    case 'H':
      if (*value != 0) return PhoneReply::Refused();
      PhoneHangUp();
      break;
    case 'A':
      if (!digits.empty()) return PhoneReply::Refused();
      if (PhoneStateAt(nowMs) != kIncoming) answer.finalWord = "NO CARRIER";
      else PhoneAnswer(nowMs);
      break;
    default: answer.taken = false;
  }
  return answer;
}

// The settings a phone keeps: "+NAME=value" sets, "+NAME?" tells,
// "+NAME=?" tells what may be set. nullopt: not one of them.
std::optional<HayesModem::PhoneReply> HayesModem::PhoneSetting(const std::string& command) {
  const Syntax s = SyntaxOf(command);
  struct Setting {
    const char* name;
    const char* range;  // the test form's answer
    int high;
    int* value;
  };
  const Setting settings[] = {
      {"+CMEE", "(0-2)", 2, &phoneSettings_.cmee},
      {"+CLIP", "(0,1)", 1, &phoneSettings_.clip},
      {"+CRC", "(0,1)", 1, &phoneSettings_.crc},
      {"+CREG", "(0-2)", 2, &phoneSettings_.creg},
      {"+CFUN", "(0,1,4),(0,1)", 4, &phoneSettings_.cfun},
  };
  for (const Setting& setting : settings) {
    if (s.name != setting.name) continue;
    PhoneReply answer;
    const std::string name = std::string(setting.name);
    switch (s.form) {
      case Syntax::Form::Action: return PhoneReply::Refused();
      case Syntax::Form::Test: answer.lines = {name + ": " + setting.range}; break;
      case Syntax::Form::Query: {
        std::string line = name + ": " + std::to_string(*setting.value);
        if (name == "+CLIP") line += ",1";  // the network gives the caller's number
        if (name == "+CREG") line += ",1";  // registered at home
        if (name == "+CREG" && phoneSettings_.creg == 2) line += R"(,"00C3","0010")";
        answer.lines = {line};
        break;
      }
      case Syntax::Form::Set: {
        const std::string first = s.value.substr(0, s.value.find(','));
        const std::optional<int> value = NumberIn(first, 0, setting.high);
        if (!value || (name == "+CFUN" && *value != 0 && *value != 1 && *value != 4))
          return PhoneReply::Refused();
        *setting.value = *value;
        break;
      }
    }
    return answer;
  }
  return std::nullopt;
}

HayesModem::PhoneReply HayesModem::PhoneExtended(const std::string& command, int64_t nowMs) {
  if (std::optional<PhoneReply> setting = PhoneSetting(command)) return *setting;
  const Syntax s = SyntaxOf(command);
  using Form = Syntax::Form;
  // Commands that only tell something: their lines, and "=?" answers OK.
  const std::pair<const char*, std::string> told[] = {
      {"+CGMI", kMaker},         {"+GMI", kMaker},        {"+CGMM", kModel},
      {"+GMM", kModel},          {"+CGMR", kRevision},    {"+GMR", kRevision},
      {"+CGSN", kSerial},        {"+GSN", kSerial},       {"+CIMI", kSubscriber},
      {"+GCAP", "+GCAP: +CGSM"}, {"+CSQ", "+CSQ: 20,99"}, {"+CBC", "+CBC: 0,80"},
  };
  for (const auto& [name, line] : told) {
    if (s.name != name) continue;
    if (s.form == Form::Action) return PhoneReply::Told({line});
    if (s.form != Form::Test) return PhoneReply::Refused();
    if (s.name == "+CSQ") return PhoneReply::Told({"+CSQ: (0-31,99),(0-7,99)"});
    if (s.name == "+CBC") return PhoneReply::Told({"+CBC: (0-3),(0-100)"});
    return {};
  }
  if (s.name == "+CPIN") {
    if (s.form == Form::Query) return PhoneReply::Told({"+CPIN: READY"});
    return s.form == Form::Test ? PhoneReply{} : PhoneReply::Refused();
  }
  if (s.name == "+CSCS") {
    if (s.form == Form::Query)
      return PhoneReply::Told({"+CSCS: \"" + phoneSettings_.charset + "\""});
    if (s.form == Form::Test) return PhoneReply::Told({R"(+CSCS: ("IRA","GSM","UCS2"))"});
    const std::string charset = Unquoted(s.value);
    if (s.form != Form::Set || (charset != "IRA" && charset != "GSM" && charset != "UCS2"))
      return PhoneReply::Refused();
    phoneSettings_.charset = charset;
    return {};
  }
  if (s.name == "+COPS") {
    const int format = phoneSettings_.operatorFormat;
    if (s.form == Form::Query)
      return PhoneReply::Told(
          {"+COPS: 0," + std::to_string(format) + ",\"" + kOperatorNames[format] + "\""});
    if (s.form == Form::Test)
      return PhoneReply::Told({"+COPS: (2,\"" + std::string(kOperatorNames[0]) + "\",\"" +
                               kOperatorNames[1] + "\",\"" + kOperatorNames[2] +
                               "\"),,(0-4),(0-2)"});
    if (s.form != Form::Set) return PhoneReply::Refused();
    // "0" (automatic) or "3,FORMAT" (how the name is told).
    const std::string mode = s.value.substr(0, s.value.find(','));
    if (mode == "0") return {};
    const std::optional<int> newFormat =
        s.value.size() > 2 ? NumberIn(s.value.substr(2), 0, 2) : std::nullopt;
    if (mode != "3" || !newFormat) return PhoneReply::Refused();
    phoneSettings_.operatorFormat = *newFormat;
    return {};
  }
  if (s.name == "+CLCC" || s.name == "+CHUP") {
    if (s.form == Form::Test) return {};
    if (s.form != Form::Action) return PhoneReply::Refused();
    if (s.name == "+CHUP") {
      PhoneHangUp();
      return {};
    }
    PhoneReply answer;
    if (const std::optional<int> state = PhoneStateAt(nowMs)) {
      const PhoneCall& call = *phoneCall_;
      const std::string stateText = rules_.phone->listedStateText.value_or(std::to_string(*state));
      answer.lines = {"+CLCC: 1," + std::string(call.incoming ? "1" : "0") + "," + stateText +
                      ",0,0,\"" + call.number + "\"," + std::to_string(NumberType(call.number))};
    }
    return answer;
  }
  if (s.name == "+VTS") {
    if (s.form == Form::Test) return PhoneReply::Told({"+VTS: (0-9,#,*,A-D)"});
    const std::string tone = Unquoted(s.value);
    if (s.form != Form::Set || tone.size() != 1 || !IsToneChar(tone[0]))
      return PhoneReply::Refused();
    if (PhoneStateAt(nowMs) != kActive) return PhoneReply::Refused(true);  // no call to send it on
    tones_ += tone;
    return {};
  }
  return PhoneReply::Refused();
}

// "ATD<number>;": the number dialled keeps its own characters (a "+" of
// an international number).
void HayesModem::PhoneDialLine(const std::string& raw, int64_t nowMs) {
  const int64_t replyMs = ReplyMs(nowMs);
  const std::string body = Capitals(raw);
  if (body.back() != ';') return Reply("ERROR", 4, replyMs);  // a data call
  std::string number;
  for (char c : raw.substr(1))
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '*' || c == '#')
      number += c;
  if (PhoneStateAt(nowMs)) return Reply("ERROR", 4, replyMs);  // one call at a time
  PhoneDial(number, nowMs);
  if (!phoneCall_->endMs || phoneCall_->activeMs)
    Reply("OK", 0, rules_.slowOkMs ? nowMs + *rules_.slowOkMs : replyMs);
}

void HayesModem::PhoneDial(const std::string& number, int64_t nowMs) {
  const PhoneRules& phone = *rules_.phone;
  PhoneCall call;
  call.number = number;
  call.startMs = nowMs;
  call.alertingMs = nowMs + phone.alertingAfterMs;
  char lastDigit = 0;
  for (char c : number)
    if (std::isdigit(static_cast<unsigned char>(c))) lastDigit = c;
  auto rule = rules_.byLastDigit.find(lastDigit);
  const DialOutcome outcome =
      rule == rules_.byLastDigit.end() ? rules_.defaultOutcome : rule->second;
  phoneCall_ = call;
  // A call that is not answered: the dial's own final result, and no
  // command is answered before it.
  auto finalResult = [&](const char* word, int numeric, int64_t afterMs) {
    phoneCall_->endMs = nowMs + afterMs;
    Reply(word, numeric, *phoneCall_->endMs, Kind::DialResult);
    lastReplyMs_ = std::max(lastReplyMs_, *phoneCall_->endMs);
  };
  switch (outcome) {
    case DialOutcome::Busy:
      phoneCall_->alertingMs.reset();
      return finalResult("BUSY", 7, phone.busyAfterMs);
    case DialOutcome::NoAnswer: return finalResult("NO ANSWER", 8, phone.noAnswerAfterMs);
    case DialOutcome::NoCarrier: return finalResult("NO CARRIER", 3, phone.alertingAfterMs);
    case DialOutcome::NoDialtone:
      phoneCall_->alertingMs.reset();
      return finalResult("NO DIALTONE", 6, phone.alertingAfterMs);  // no network
    case DialOutcome::Nothing: return;                              // rings until it is hung up
    case DialOutcome::Connect: break;
  }
  phoneCall_->activeMs = nowMs + phone.answerAfterMs;
  PhoneEndsActive(*phoneCall_->activeMs);
}

// The far end of an active call hangs up after the set time.
void HayesModem::PhoneEndsActive(int64_t activeMs) {
  const PhoneRules& phone = *rules_.phone;
  if (!phone.hangUpAfterMs) return;
  phoneCall_->endMs = activeMs + *phone.hangUpAfterMs;
  Reply("NO CARRIER", 3, *phoneCall_->endMs, Kind::DialResult);
}

void HayesModem::PhoneAnswer(int64_t nowMs) {
  Remove(Kind::Ring);
  nextRingMs_.reset();
  phoneCall_->endMs.reset();
  phoneCall_->activeMs = nowMs;
  PhoneEndsActive(nowMs);
}

void HayesModem::PhoneHangUp() {
  Remove(Kind::Ring);
  Remove(Kind::DialResult);
  nextRingMs_.reset();
  phoneCall_.reset();
}

}  // namespace vox::sim
