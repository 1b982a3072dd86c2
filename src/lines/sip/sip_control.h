#pragma once
// The connection to the SIP phone's control socket: commands out, the
// phone's messages in, each a JSON object in a netstring. The socket never
// blocks the program: Fd() joins the program's one wait, Read() takes only
// what has come.

#include <memory>
#include <string>
#include <vector>

#include "lines/serial/modem_link.h"
#include "lines/sip/ctrl_message.h"
#include "lines/sip/netstring.h"
#include "lines/sip/sip_choice.h"
#include "platform/failure.h"
#include "platform/net/tcp_stream.h"

namespace vox {

// The phone cannot be used: not running, refusing, without an account. Its
// text names the address and what to start, for the user to read.
using SipUnavailable = LineUnavailable;

class SipControl {
 public:
  // Connects and asks for the phone's accounts (waiting up to timeoutMs for
  // the answer). Throws SipUnavailable.
  static std::unique_ptr<SipControl> Open(const SipControlAddress& address, int timeoutMs = 2000);

  int Fd() const { return stream_ ? stream_->Fd() : -1; }
  const SipControlAddress& Address() const { return address_; }

  void Send(SipCommandKind kind, const std::string& params = "");
  // The messages that have come, in order; those of no concern to a call
  // and malformed JSON are left out. Throws RuntimeFailure of kind Lost when
  // the phone closed the connection or broke the netstring form (the
  // connection is closed then).
  std::vector<CtrlMessage> Read();
  // Messages already taken from the socket wait for the next Read (the
  // socket's descriptor does not say so).
  bool HasPending() const { return !early_.empty(); }

 private:
  SipControl(SipControlAddress address, std::unique_ptr<TcpStream> stream)
      : address_(std::move(address)), stream_(std::move(stream)) {}
  // Fails when the phone has no account (an answer that does not tell goes by).
  void CheckAccount(int timeoutMs);

  SipControlAddress address_;
  std::unique_ptr<TcpStream> stream_;
  NetstringReader reader_;
  std::vector<CtrlMessage> early_;  // came with the answer about accounts, not yet read
  std::string closedBecause_;       // why the connection was closed (stream_ is null then)
  int nextToken_ = 1;
};

// What the user is told when no phone answers at address.
std::string SipNotRunningText(const SipControlAddress& address, const std::string& reason);

}  // namespace vox
