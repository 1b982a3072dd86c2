#pragma once
// One connection to a message bus (the system bus for oFono and
// ModemManager, the session bus for PipeWire). Method calls wait for their
// reply through a sleep the caller gives, so that the program's one waiter
// does the sleeping (and shows the screen first); signals are queued as they
// come and taken by the client that subscribed to them.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bus/value.h"

// sd-bus's own types, known here only by name.
struct sd_bus;
struct sd_bus_message;

namespace vox::bus {

struct SdBusApi;

struct MethodCall {
  std::string destination;
  std::string path;
  std::string interface;
  std::string member;
  std::vector<Value> args = {};
};

struct Signal {
  std::string sender;
  std::string path;
  std::string interface;
  std::string member;
  std::vector<Value> args;
};

// The outcome of a call made without waiting: the reply's arguments, or the
// error's name and message.
struct Reply {
  std::vector<Value> values;
  std::string errorName = "";
  std::string errorMessage = "";
  bool Failed() const { return !errorName.empty(); }
  // "org.ofono.Error.InvalidFormat: Invalid format".
  std::string ErrorText() const;
};
using ReplyHandler = std::function<void(const Reply& reply)>;

// Sleeps until fd is readable or timeout has passed (negative: no limit);
// may return sooner, the caller looks again.
using BusSleep = std::function<void(int fd, std::chrono::milliseconds timeout)>;
// A sleep in poll() on fd alone.
void PollSleep(int fd, std::chrono::milliseconds timeout);

class Connection {
 public:
  // Connects to the bus at address (a D-Bus address such as
  // "unix:path=/run/dbus/system_bus_socket"). Throws RuntimeFailure, of kind
  // Missing when nothing listens there.
  static std::unique_ptr<Connection> Open(const std::string& address, BusSleep sleep = PollSleep);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Calls and waits up to timeoutMs for the reply's arguments. Throws
  // BusError for an error reply (a timeout is org.freedesktop.DBus.Error.NoReply),
  // RuntimeFailure of kind Lost when the connection broke.
  std::vector<Value> Call(const MethodCall& call, int timeoutMs = 5000);
  // Sends the call and returns at once; handler runs from a later Process
  // once the reply (or sd-bus's NoReply error after timeoutMs) has come.
  // Throws RuntimeFailure of kind Lost when the connection broke.
  void CallLater(const MethodCall& call, ReplyHandler handler, int timeoutMs = 30000);
  // Receives the signals the match rule names from now on.
  void Subscribe(const std::string& matchRule);
  // Reads what has come, queues its signals and runs the handlers of the
  // replies that came. Throws RuntimeFailure of
  // kind Lost when the connection broke.
  void Process();
  std::vector<Signal> TakeSignals();
  // Sleeps until data comes or timeoutMs has passed (-1: no limit), through
  // the sleep the connection was given.
  void Sleep(int timeoutMs);
  // Whether a service owns name on this bus now.
  bool NameHasOwner(const std::string& name);

  // The descriptor to sleep on, and how long until the connection wants to
  // be processed anyway (-1: only when data comes).
  int Fd() const;
  int WakeInMs() const;

 private:
  Connection(std::shared_ptr<const SdBusApi> api, BusSleep sleep);
  void Flush();
  struct Pending;
  ::sd_bus_message* NewCall(const MethodCall& call);
  friend struct SignalQueue;  // sd-bus's signal callback

  std::shared_ptr<const SdBusApi> api_;
  ::sd_bus* bus_ = nullptr;
  BusSleep sleep_;
  std::vector<Signal> signals_;
  std::vector<std::unique_ptr<Pending>> pending_;  // calls made by CallLater
};

}  // namespace vox::bus
