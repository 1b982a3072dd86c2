/*
 * Turns a phone's bytes into call states: characters gather in a line kept between calls, and each
 * ended line is matched by its prefix.
 */
#include "lines/phone/unasked_state.h"

#include "calls/call_result.h"

namespace vox {

std::optional<PhoneCallStatus> UnaskedCallState(std::string_view line) {
  struct Report {
    std::string_view start;
    PhoneCallStatus status;
  };
  static constexpr Report kReports[] = {{"^ORIG:", PhoneCallStatus::Dialling},
                                        {"^CONF:", PhoneCallStatus::Ringing},
                                        {"^CONN:", PhoneCallStatus::Active},
                                        {"^CEND:", PhoneCallStatus::Gone}};
  for (const Report& report : kReports)
    if (line.substr(0, report.start.size()) == report.start) return report.status;
  return std::nullopt;
}

std::optional<PhoneCallStatus> UnaskedStateReader::Feed(std::string_view chunk) {
  std::optional<PhoneCallStatus> latest;
  for (char c : chunk) {
    if (c == '\r' || c == '\n') {
      // CR LF ends a line twice; the second, empty one matches no prefix and leaves latest as it
      // was.
      if (std::optional<PhoneCallStatus> status = UnaskedCallState(partial_)) latest = status;
      partial_.clear();
    } else if (partial_.size() < kResponseLimit) {
      // An overlong line loses its tail, not the start that is matched.
      partial_ += c;
    }
  }
  return latest;
}

}  // namespace vox
