#pragma once
// A real baresip for one test, in a configuration folder the test makes:
// SIP on a free loopback port with one account that never registers,
// ctrl_tcp on another free port, audio from a silent sound file (no sound
// device is needed). The far end's file also sets when it hangs up: the
// phone ends its call when the file has played.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace vox::test {

struct BaresipOptions {
  std::string user = "";        // the account's user part ("5550111")
  bool autoAnswer = false;      // answers every call at once
  int rejectAfterSeconds = 0;   // unanswered calls refused (486 Busy Here) after this long
  int hangUpAfterSeconds = 60;  // a call it answered ends after this long
  std::string domain = "";      // the account's host:port, where dialled numbers go ("": its own)
  bool withAccount = true;      // false: an empty accounts file
};

class BaresipProcess {
 public:
  // Starts baresip in folder (made here) and waits until its control
  // socket takes connections. Started() says whether it got there.
  BaresipProcess(std::filesystem::path folder, const BaresipOptions& options);
  ~BaresipProcess();
  BaresipProcess(const BaresipProcess&) = delete;
  BaresipProcess& operator=(const BaresipProcess&) = delete;

  bool Started() const { return started_; }
  int SipPort() const { return sipPort_; }
  int ControlPort() const { return controlPort_; }
  // The account's address, as the other phone dials it.
  std::string Address() const;
  // What it wrote so far (verbose: every DTMF digit it received is there).
  std::string Log() const;
  void Stop();  // ends it at once

 private:
  // Chooses ports, writes the configuration and starts the phone; started_
  // says whether it got as far as taking connections.
  void Launch(const BaresipOptions& options);

  std::filesystem::path folder_;
  std::string user_;
  int sipPort_ = 0;
  int controlPort_ = 0;
  pid_t pid_ = -1;
  bool started_ = false;
};

// A port on 127.0.0.1 free now for UDP and TCP, and the next one for TCP
// (SIP over TLS listens there).
int FreeLoopbackPort();

}  // namespace vox::test
