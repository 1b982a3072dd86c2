#pragma once
// The modem on a real serial port. Port n is the device named by the
// environment variable VOXTREL_COM<n> when it is set, else /dev/ttyS<n-1>
// (COM1 /dev/ttyS0, COM2 /dev/ttyS1), so a USB modem or a pseudo-terminal is
// one variable away.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "lines/serial/modem_link.h"
#include "platform/serial/lock_file.h"
#include "platform/serial/serial_port.h"

namespace vox {

// Looks up one environment variable (nullopt: not set).
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;
std::optional<std::string> ProcessEnvironment(const std::string& name);

// The device of port n. Throws RuntimeFailure for a port below 1.
std::string SerialDeviceFor(int port, const EnvironmentLookup& environment);
// Throws RuntimeFailure for a speed the port cannot run at.
void CheckSerialSpeed(int bitsPerSecond);

class SerialModemLink : public ModemLink {
 public:
  explicit SerialModemLink(std::unique_ptr<SerialPort> port) : port_(std::move(port)) {}
  int WaitFd() const override { return port_->Fd(); }
  bool DsrDown() const override { return port_->DsrDown(); }
  void CheckLine() override;

 protected:
  void WriteBytes(std::string_view bytes) override;
  int WaitingBytes() override;
  std::string ReadBytes() override;

 private:
  std::unique_ptr<SerialPort> port_;
};

class SerialModemConnector : public ModemConnector {
 public:
  explicit SerialModemConnector(EnvironmentLookup environment = ProcessEnvironment,
                                std::string lockDir = kDefaultLockDir)
      : environment_(std::move(environment)), lockDir_(std::move(lockDir)) {}

  // Throws RuntimeFailure when the port cannot be opened (no such device,
  // unsupported speed, locked by another program, modem not ready).
  std::unique_ptr<ModemLink> OpenModemLink(const ModemPort& port) override;

 private:
  EnvironmentLookup environment_;
  std::string lockDir_;
};

}  // namespace vox
