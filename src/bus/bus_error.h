#pragma once
// A D-Bus error reply ("org.ofono.Error.InvalidFormat: Invalid format"):
// a run-time failure that keeps the error's name, so that a client can tell
// a service that is not there from one that refused.

#include <string>

#include "platform/failure.h"

namespace vox::bus {

class BusError : public RuntimeFailure {
 public:
  BusError(std::string name, const std::string& message)
      : RuntimeFailure(message.empty() ? name : name + ": " + message, FailureKind::Refused),
        name_(std::move(name)) {}
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

}  // namespace vox::bus
