// The phone side of the model: the AT commands of a mobile phone's command
// port that voice calls need. AT, ATE0/1, ATZ, ATV1, AT+CMEE=n, AT+CLIP=n,
// ATD<number>; (a voice call; without ";" it would be a data call, which
// this phone refuses with ERROR), AT+CLCC (the calls, then OK), AT+CHUP and
// ATH (end the call), ATA (take an incoming call), AT+VTS=<digit> (a tone,
// logged in TonesSent). Everything else, the S registers, M, L and X of a
// Hayes modem among it, answers ERROR, as phones do. The line is never
// dialled over: characters sent during a call do not end it, and dropping
// DTR does not end a voice call either.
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

std::string Capitals(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool IsToneChar(char c) {
  return (c >= '0' && c <= '9') || c == '*' || c == '#' || (c >= 'A' && c <= 'D');
}

int NumberType(const std::string& number) {
  return !number.empty() && number[0] == '+' ? kInternationalType : kNationalType;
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

// The rings of the incoming call are planned when the phone is made; the
// caller gives up after the last of them.
void HayesModem::PlanIncomingCall() {
  if (!rules_.phone || !rules_.phone->incoming) return;
  const PhoneRules& phone = *rules_.phone;
  PhoneCall call;
  call.incoming = true;
  call.number = phone.incoming->number;
  call.startMs = madeMs_ + phone.incoming->atMs;
  call.endMs = call.startMs + phone.rings * phone.ringEveryMs;
  phoneCall_ = call;
  const std::string crlf = "\r\n";
  for (int ring = 0; ring < phone.rings; ++ring) {
    // Caller identification with every ring (a phone sends it after
    // AT+CLIP=1, which every program that wants it asks for).
    Output(call.startMs + ring * phone.ringEveryMs, "\r\nRING\r\n", Kind::Ring);
    Output(call.startMs + ring * phone.ringEveryMs,
           "+CLIP: \"" + call.number + "\"," + std::to_string(NumberType(call.number)) + crlf,
           Kind::Ring);
  }
}

void HayesModem::ExecutePhone(const std::string& raw, int64_t nowMs) {
  const int64_t replyMs = ReplyMs(nowMs);
  const std::string body = Capitals(raw);
  auto ok = [&] { Reply("OK", 0, rules_.slowOkMs ? nowMs + *rules_.slowOkMs : replyMs); };
  auto error = [&] { Reply("ERROR", 4, replyMs); };
  // The number dialled keeps its own characters (a "+" of an international number).
  if (!body.empty() && body[0] == 'D') {
    if (body.back() != ';') return error();  // a data call: not on this phone
    std::string number;
    for (char c : raw.substr(1))
      if (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '*' || c == '#')
        number += c;
    if (PhoneStateAt(nowMs)) return error();  // one call at a time
    PhoneDial(number, nowMs);
    return ok();
  }
  if (body.empty() || body == "V1" || body == "Z" || body == "Z0") {
    if (body[0] == 'Z') echo_ = true;
    return ok();
  }
  if (body == "E0" || body == "E1" || body == "E") {
    echo_ = body == "E1";
    return ok();
  }
  if (body.rfind("+CMEE=", 0) == 0 && body.size() == 7 && body[6] >= '0' && body[6] <= '2') {
    cmee_ = body[6] - '0';
    return ok();
  }
  if (body == "+CLIP=0" || body == "+CLIP=1") {
    clip_ = body == "+CLIP=1";
    return ok();
  }
  if (body == "+CLCC") {
    PhoneListCalls(replyMs);
    return ok();
  }
  if (body == "+CHUP" || body == "H" || body == "H0") {
    PhoneHangUp();
    return ok();
  }
  if (body == "A") {
    if (PhoneStateAt(nowMs) != kIncoming) return Reply("NO CARRIER", 3, replyMs);
    PhoneAnswer(nowMs);
    return ok();
  }
  if (body.rfind("+VTS=", 0) == 0) {
    std::string tone = body.substr(5);
    std::erase(tone, '"');
    if (tone.size() != 1 || !IsToneChar(tone[0]) || PhoneStateAt(nowMs) != kActive) {
      if (cmee_ == 2) return Reply("+CME ERROR: operation not allowed", 4, replyMs);
      return error();
    }
    tones_ += tone;
    return ok();
  }
  return error();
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
  switch (outcome) {
    case DialOutcome::Busy:
      phoneCall_->alertingMs.reset();
      phoneCall_->endMs = nowMs + phone.busyAfterMs;
      Reply("BUSY", 7, *phoneCall_->endMs, Kind::DialResult);
      return;
    case DialOutcome::NoAnswer:
    case DialOutcome::NoCarrier:
      phoneCall_->endMs = nowMs + phone.noAnswerAfterMs;
      Reply("NO ANSWER", 8, *phoneCall_->endMs, Kind::DialResult);
      return;
    case DialOutcome::Nothing: return;  // rings until it is hung up
    case DialOutcome::NoDialtone:
      phoneCall_->endMs = nowMs + phone.alertingAfterMs;  // no network
      Reply("NO CARRIER", 3, *phoneCall_->endMs, Kind::DialResult);
      return;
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
  phoneCall_->endMs.reset();
  phoneCall_->activeMs = nowMs;
  PhoneEndsActive(nowMs);
}

void HayesModem::PhoneHangUp() {
  Remove(Kind::Ring);
  Remove(Kind::DialResult);
  phoneCall_.reset();
}

// +CLCC: id,direction,state,mode,multiparty,"number",type for each call.
void HayesModem::PhoneListCalls(int64_t replyMs) {
  const std::optional<int> state = PhoneStateAt(clock_.NowMs());
  if (!state) return;
  const PhoneCall& call = *phoneCall_;
  const std::string line = "\r\n+CLCC: 1," + std::string(call.incoming ? "1" : "0") + "," +
                           std::to_string(*state) + ",0,0,\"" + call.number + "\"," +
                           std::to_string(NumberType(call.number)) + "\r\n";
  Output(replyMs, line, Kind::Reply);
}

}  // namespace vox::sim
