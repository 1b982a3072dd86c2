#pragma once
// The modem link over the in-process Hayes modem model, for tests and demos:
// what the program writes goes straight into the model, and what the model
// has ready is what the link reads.

#include <memory>
#include <string>

#include "lines/serial/modem_link.h"
#include "modem_sim/hayes_modem.h"

namespace vox::sim {

class SimulatedModemLink : public ModemLink {
 public:
  explicit SimulatedModemLink(HayesModem& modem) : modem_(modem) {}
  // Closing the port drops DTR, on which the modem hangs up.
  ~SimulatedModemLink() override { modem_.DropDtr(); }
  SimulatedModemLink(const SimulatedModemLink&) = delete;
  SimulatedModemLink& operator=(const SimulatedModemLink&) = delete;

  // From now on every write fails as on a port whose modem keeps CTS low.
  void FailWrites(bool fail) { failWrites_ = fail; }

  // The descriptor the link reports for the program's wait to watch. There
  // is no real one (-1, the default): a test gives a made-up number that its
  // fake waiter knows, so that watching the link can be seen and modelled.
  void SetWaitFd(int fd) { waitFd_ = fd; }
  int WaitFd() const override { return waitFd_; }
  bool DsrDown() const override { return modem_.Rules().dsrLow; }
  void CheckLine() override;

 protected:
  void WriteBytes(std::string_view bytes) override;
  int WaitingBytes() override;
  std::string ReadBytes() override;

 private:
  HayesModem& modem_;
  bool failWrites_ = false;
  int waitFd_ = -1;
};

// Opens links to one shared modem, checking the port and speed as the
// real serial port does (port a whole number from 1 up; 75, 110, 150, 300,
// 600, 1200, 1800, 2400, 4800 or 9600 bits per second).
class SimulatedModemConnector : public ModemConnector {
 public:
  explicit SimulatedModemConnector(HayesModem& modem) : modem_(modem) {}

  // Throws RuntimeFailure for a bad port or speed, or when told to fail.
  std::unique_ptr<ModemLink> OpenModemLink(const ModemPort& port) override;

  // Opening fails as if the modem did not raise CTS and DSR.
  void FailOpening(bool fail) { failOpening_ = fail; }
  // Links opened from now on fail every write.
  void FailWrites(bool fail) { failWrites_ = fail; }
  // Links opened from now on report this descriptor to wait on.
  void GiveLinksWaitFd(int fd) { waitFd_ = fd; }

  int Opens() const { return opens_; }
  int LastPort() const { return lastPort_; }
  int LastSpeed() const { return lastSpeed_; }
  // The link most recently opened (it may be closed since: do not use then).
  SimulatedModemLink* LastLink() const { return lastLink_; }

 private:
  HayesModem& modem_;
  bool failOpening_ = false;
  bool failWrites_ = false;
  int waitFd_ = -1;
  int opens_ = 0;
  int lastPort_ = 0;
  int lastSpeed_ = 0;
  SimulatedModemLink* lastLink_ = nullptr;
};

}  // namespace vox::sim
