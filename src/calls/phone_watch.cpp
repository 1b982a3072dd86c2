#include "calls/phone_watch.h"

namespace vox {

namespace {

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

constexpr size_t kStateDigits = 2;  // 27.007's states are 0 to 5

PhoneCallStatus StatusOf(int state) {
  switch (state) {
    case 0:
    case 1: return PhoneCallStatus::Active;
    case 2: return PhoneCallStatus::Dialling;
    case 3: return PhoneCallStatus::Ringing;
    default: return PhoneCallStatus::Unknown;  // an incoming or waiting call is not ours
  }
}

// The answer to AT+CLCC is complete: what it listed is the call's state. A
// call listed before and missing now has ended.
void EndOfListing(PhoneWatch& watch) {
  watch.asking = false;
  watch.listingRefusals = 0;
  if (watch.listedThisTime) {
    const PhoneCallStatus status = StatusOf(watch.listedState);
    if (status != PhoneCallStatus::Unknown) watch.status = status;
  } else if (watch.status != PhoneCallStatus::Unknown) {
    watch.status = PhoneCallStatus::Gone;
  }
  watch.listedThisTime = false;
  watch.listedState = -1;
}

void TakeLine(PhoneWatch& watch, std::string_view line) {
  if (line.empty()) return;
  if (StartsWith(line, "+CLCC:")) {
    const std::optional<int> listed = ListedCallState(line);
    if (!listed) return;  // a malformed line says nothing of the call
    const int state = *listed;
    // Of several calls the outgoing one counts; an incoming one (4, 5) is not it.
    if (StatusOf(state) != PhoneCallStatus::Unknown || !watch.listedThisTime) {
      watch.listedThisTime = true;
      watch.listedState = state;
    }
  } else if (line == "OK") {
    if (watch.awaitingCommand) {
      watch.awaitingCommand = false;
      watch.commandAnswer = CommandAnswer::Kind::Ok;
    } else if (watch.asking) {
      EndOfListing(watch);
    }
  } else if (line == "ERROR" || StartsWith(line, "+CME ERROR")) {
    if (watch.awaitingCommand) {
      watch.awaitingCommand = false;
      watch.commandAnswer = CommandAnswer::Kind::Error;
      watch.refusal = std::string(line);
    } else if (watch.asking) {
      watch.asking = false;
      watch.listingUnsupported = ++watch.listingRefusals >= 2;
    }
    // Else nothing asked for it: a late answer to a command given up on, or
    // a line of the phone's own. Only the answer to the dial refuses the
    // call (DialByPhone awaits it), so the call goes on.
  } else if (const CallResult result = CallResultWord(line); result != CallResult::None) {
    if (watch.result == CallResult::None) watch.result = result;
    // The dial's own final answer: the call is over before it began.
    if (watch.awaitingCommand && watch.awaitingDial) {
      watch.awaitingCommand = false;
      watch.commandAnswer = CommandAnswer::Kind::Ok;
    }
  }
}

}  // namespace

CallResult CallResultWord(std::string_view line) {
  if (line == "BUSY") return CallResult::Busy;
  if (line == "NO ANSWER" || line == "NO CARRIER") return CallResult::NoAnswer;
  if (line == "NO DIALTONE" || line == "NO DIAL TONE") return CallResult::NoDialTone;
  return CallResult::None;
}

std::optional<int> ListedCallState(std::string_view line) {
  if (!StartsWith(line, "+CLCC:")) return std::nullopt;
  line.remove_prefix(std::string_view("+CLCC:").size());
  for (int comma = 0; comma < 2; ++comma) {
    const size_t at = line.find(',');
    if (at == std::string_view::npos) return std::nullopt;
    line.remove_prefix(at + 1);
  }
  std::string_view field = line.substr(0, line.find(','));
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  if (field.empty() || field.size() > kStateDigits) return std::nullopt;
  int state = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    state = state * 10 + (c - '0');
  }
  return state;
}

void FeedPhoneWatch(PhoneWatch& watch, std::string_view chunk) {
  for (char c : chunk) {
    if (c == '\r' || c == '\n') {
      TakeLine(watch, watch.partial);
      watch.partial.clear();
    } else if (watch.partial.size() < kResponseLimit) {
      watch.partial += c;
    }
  }
}

bool ListedOurCall(const PhoneWatch& watch) {
  return watch.listedThisTime && StatusOf(watch.listedState) != PhoneCallStatus::Unknown;
}

}  // namespace vox
