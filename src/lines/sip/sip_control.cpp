/*
 * Keeps the connection to the phone and turns its byte stream into messages. Open connects and
 * then asks for the accounts before the caller gets the object; call events that arrive during
 * that wait are kept in early_ and come out first from the next Read. Once Read has closed the
 * stream over a fault, Send and Read both throw with the stored reason.
 */
#include "lines/sip/sip_control.h"

#include <chrono>
#include <utility>

#include "platform/process/descriptor_wait.h"

namespace vox {

namespace {

constexpr std::string_view kNoAccounts = "User Agents (0)";

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Sleeps until fd has data or the deadline; false when the time ran out.
bool AwaitData(int fd, int64_t deadlineMs) {
  // Worked out afresh for each wait, so events that keep coming do not push the deadline back.
  const int64_t left = deadlineMs - SteadyMs();
  if (left <= 0) return false;
  return WaitForData(fd, std::chrono::milliseconds(left));
}

}  // namespace

std::string SipNotRunningText(const SipControlAddress& address, const std::string& reason) {
  return "No SIP phone answers at " + address.Text() + " (" + reason +
         "). Start baresip -d with ctrl_tcp in its modules (module_app ctrl_tcp.so, "
         "ctrl_tcp_listen " +
         address.Text() + " in its config).";
}

// The connect and the account check each get timeoutMs, so with the default Open can take about 4
// seconds.
std::unique_ptr<SipControl> SipControl::Open(const SipControlAddress& address, int timeoutMs) {
  std::unique_ptr<TcpStream> stream;
  try {
    stream = TcpStream::Connect({.host = address.host, .port = address.port}, timeoutMs);
  } catch (const RuntimeFailure& failure) {
    throw SipUnavailable(SipNotRunningText(address, failure.reason()), failure.kind(),
                         failure.errorNumber());
  }
  // make_unique cannot reach the private constructor; the unique_ptr destroys the object if
  // CheckAccount throws.
  std::unique_ptr<SipControl> control(new SipControl(address, std::move(stream)));
  control->CheckAccount(timeoutMs);
  return control;
}

void SipControl::CheckAccount(int timeoutMs) {
  try {
    Send(SipCommandKind::Status);
    const int64_t deadline = SteadyMs() + timeoutMs;
    for (;;) {
      // Read hands back the events an earlier round put in early_ ahead of the new ones, so
      // putting them back keeps their order.
      std::vector<CtrlMessage> messages = Read();
      for (size_t i = 0; i < messages.size(); ++i) {
        const auto* response = std::get_if<SipResponse>(&messages[i]);
        if (!response) {
          early_.push_back(std::move(messages[i]));  // a call's event: for the first Read
          continue;
        }
        const bool noAccount = response->data.find(kNoAccounts) != std::string::npos;
        // What came after the answer in the same read is the call's too.
        for (size_t rest = i + 1; rest < messages.size(); ++rest)
          early_.push_back(std::move(messages[rest]));
        if (!noAccount) return;
        throw SipUnavailable("The SIP phone at " + address_.Text() +
                                 " has no account. Add one to its accounts file "
                                 "(<sip:USER@PROVIDER>;auth_pass=PASSWORD) and start baresip -d "
                                 "again.",
                             FailureKind::NotReady);
      }
      if (!AwaitData(Fd(), deadline)) return;  // a phone that does not tell may still dial
    }
  } catch (const SipUnavailable&) {
    // The no-account failure leaves with its own text; the handler below words a failure as no
    // phone answering.
    throw;
  } catch (const RuntimeFailure& failure) {
    throw SipUnavailable(SipNotRunningText(address_, failure.what()), failure.kind(),
                         failure.errorNumber());
  }
}

void SipControl::Send(SipCommandKind kind, const std::string& params) {
  if (!stream_) throw RuntimeFailure(closedBecause_, FailureKind::Lost);
  // Each command gets its own token, "1", "2" and so on, counted over the life of the connection.
  const SipCommand command{kind, params, std::to_string(nextToken_++)};
  stream_->Write(EncodeNetstring(CtrlCommandText(command)));
}

std::vector<CtrlMessage> SipControl::Read() {
  if (!stream_) throw RuntimeFailure(closedBecause_, FailureKind::Lost);
  // Fed before early_ is emptied, so the kept events survive if reading the stream throws.
  reader_.Feed(stream_->ReadAvailable());
  std::vector<CtrlMessage> messages = std::exchange(early_, {});
  while (std::optional<std::string> payload = reader_.Next()) {
    CtrlMessage message = ReadCtrlMessage(*payload);
    if (!std::holds_alternative<std::monostate>(message)) messages.push_back(std::move(message));
  }
  if (!reader_.Fault().empty()) {
    // Nothing more from that peer can be trusted to keep the form.
    stream_.reset();
    closedBecause_ = "the SIP phone at " + address_.Text() + " sent " + reader_.Fault() +
                     ": the connection to it was closed";
    throw RuntimeFailure(closedBecause_, FailureKind::Lost);
  }
  return messages;
}

}  // namespace vox
