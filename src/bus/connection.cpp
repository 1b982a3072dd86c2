/*
 * Carries method calls and signals between the program and a message bus through sd-bus. Arguments
 * go out through Append and answers come back through ReadValues, which turn trees of Value into
 * message containers and back. Process drives all receiving: sd-bus's callbacks only store replies
 * and signals, and the handlers given to CallLater run after sd-bus has finished. Call is built on
 * the same parts, alternating Process with the caller's sleep until its own reply is in, so other
 * handlers may run and signals may queue up while it waits.
 */
#include "bus/connection.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "bus/bus_error.h"
#include "bus/sd_bus_api.h"
#include "platform/failure.h"
#include "platform/process/descriptor_wait.h"

namespace vox::bus {

namespace {

constexpr int64_t kUsPerMs = 1000;

// WakeInMs subtracts this from sd-bus's deadline, which is an absolute time on the same monotonic
// clock; another clock would make the difference meaningless.
int64_t MonotonicUs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
}

// Takes a positive errno, so callers negate sd-bus's negative result first.
RuntimeFailure LostBus(int error) {
  return RuntimeFailure(std::string("The D-Bus connection broke: ") + std::strerror(error),
                        FailureKind::Lost, error);
}

bool IsTextType(char type) { return type == 's' || type == 'o' || type == 'g'; }

// A message's values from where it stands to the end of its container.
std::vector<Value> ReadValues(const SdBusApi& api, sd_bus_message* message) {
  std::vector<Value> values;
  for (;;) {
    char type = 0;
    const char* contents = nullptr;
    // Zero is the end of the container and a negative result a failure. Both end the list, so a
    // message that cannot be read further gives the values read up to there.
    if (api.peekType(message, &type, &contents) <= 0) return values;
    const auto valueType = static_cast<ValueType>(type);
    if (type == 'a' || type == 'r' || type == 'e' || type == 'v') {
      if (api.enterContainer(message, type, contents) < 0) return values;
      std::vector<Value> inner = ReadValues(api, message);
      api.exitContainer(message);
      // An array keeps the element signature from the message, because an empty one has no item to
      // tell it. An entry without exactly two values, or a variant without exactly one, is left
      // out.
      if (type == 'a') values.push_back(Value::Array(contents ? contents : "", std::move(inner)));
      else if (type == 'r') values.push_back(Value::Struct(std::move(inner)));
      else if (type == 'e' && inner.size() == 2)
        values.push_back(Value::Entry(std::move(inner[0]), std::move(inner[1])));
      else if (type == 'v' && inner.size() == 1)
        values.push_back(Value::Variant(std::move(inner[0])));
      continue;
    }
    if (IsTextType(type)) {
      const char* text = nullptr;
      if (api.readBasic(message, type, &text) < 0) return values;
      values.push_back(Value::OfText(valueType, text ? text : ""));
    } else if (type == 'd') {
      double number = 0;
      if (api.readBasic(message, type, &number) < 0) return values;
      values.push_back(Value::Real(number));
    } else {
      // Every other basic type: sd-bus writes one of these, as its type says.
      union {
        uint8_t byte;
        int16_t int16;
        uint16_t uint16;
        int32_t int32;
        uint32_t uint32;
        int64_t int64;
        uint64_t uint64;
      } raw{};
      raw.uint64 = 0;
      if (api.readBasic(message, type, &raw) < 0) return values;
      int64_t number = 0;
      // The type decides which member sd-bus filled; a bool is written as a whole int. A uint64
      // above INT64_MAX turns negative here but keeps its bits, and Append sends the same bits
      // back.
      switch (type) {
        case 'y': number = raw.byte; break;
        case 'n': number = raw.int16; break;
        case 'q': number = raw.uint16; break;
        case 'b':
        case 'i':
        case 'h': number = raw.int32; break;
        case 'u': number = raw.uint32; break;
        default: number = raw.int64; break;
      }
      values.push_back(Value::Integer(valueType, number));
    }
  }
}

int Append(const SdBusApi& api, sd_bus_message* message, const Value& value);

int AppendItems(const SdBusApi& api, sd_bus_message* message, char type,
                const std::string& contents, const std::vector<Value>& items) {
  // r holds the first failure and stops the later items. The container then stays open, and
  // NewCall discards the whole message.
  int r = api.openContainer(message, type, contents.c_str());
  for (const Value& item : items)
    if (r >= 0) r = Append(api, message, item);
  return r < 0 ? r : api.closeContainer(message);
}

int Append(const SdBusApi& api, sd_bus_message* message, const Value& value) {
  const char type = static_cast<char>(value.type());
  const std::string signature = value.Signature();
  switch (value.type()) {
    case ValueType::Array:
      return AppendItems(api, message, 'a', value.ElementSignature(), value.Items());
    case ValueType::Struct:
    case ValueType::DictEntry:
      // The container is opened with the signature of its contents alone, so the outer brackets
      // come off: "{sv}" becomes "sv".
      return AppendItems(api, message, type, signature.substr(1, signature.size() - 2),
                         value.Items());
    case ValueType::Variant:
      // An empty variant has no inner value to take the signature from.
      if (value.Items().empty()) return -EINVAL;
      return AppendItems(api, message, 'v', value.Items()[0].Signature(), value.Items());
    case ValueType::String:
    case ValueType::ObjectPath:
    // For text sd-bus takes the characters' address itself; for numbers it takes the address of a
    // variable whose width must match the type.
    case ValueType::Signature: return api.appendBasic(message, type, value.AsText().c_str());
    case ValueType::Double: {
      double number = value.AsReal();
      return api.appendBasic(message, type, &number);
    }
    case ValueType::Bool:
    case ValueType::Int32: {
      auto number = static_cast<int32_t>(value.AsInteger());
      return api.appendBasic(message, type, &number);
    }
    case ValueType::UInt32: {
      auto number = static_cast<uint32_t>(value.AsInteger());
      return api.appendBasic(message, type, &number);
    }
    case ValueType::Byte: {
      auto number = static_cast<uint8_t>(value.AsInteger());
      return api.appendBasic(message, type, &number);
    }
    // Both are two bytes wide and only the bits count: 65535 becomes -1, which is still 0xFFFF in
    // the message.
    case ValueType::Int16:
    case ValueType::UInt16: {
      auto number = static_cast<int16_t>(value.AsInteger());
      return api.appendBasic(message, type, &number);
    }
    default: {
      int64_t number = value.AsInteger();
      return api.appendBasic(message, type, &number);
    }
  }
}

// sd-bus holds this object's address from callAsync on, so it must neither move nor die before the
// reply has come or the slot is released.
struct PendingReply {
  const SdBusApi* api = nullptr;
  bool done = false;
  Reply reply;
};

// Runs inside sd-bus's dispatch, so it only stores the outcome and leaves the handler to Process.
// A timeout arrives here too, as an error reply.
int OnReply(sd_bus_message* message, void* userdata, sd_bus_error*) {
  auto& pending = *static_cast<PendingReply*>(userdata);
  pending.done = true;
  if (const sd_bus_error* error = pending.api->getError(message)) {
    // A null name gets a general one, because Reply::Failed looks at the name alone.
    pending.reply.errorName = error->name ? error->name : "org.freedesktop.DBus.Error.Failed";
    pending.reply.errorMessage = error->message ? error->message : "";
  } else {
    pending.reply.values = ReadValues(*pending.api, message);
  }
  return 1;
}

// These errors mean that the connection itself is gone; others are reported as the failure of the
// one call.
bool Broken(int r) { return r == -ENOTCONN || r == -ECONNRESET || r == -EPIPE; }

std::string TextOr(const char* text) { return text ? text : ""; }

}  // namespace

void PollSleep(int fd, std::chrono::milliseconds timeout) { WaitForData(fd, timeout); }

std::string Reply::ErrorText() const {
  return errorMessage.empty() ? errorName : errorName + ": " + errorMessage;
}

// Kept behind a unique_ptr, so that the reply's address given to sd-bus stays the same when
// pending_ grows or is erased from.
struct Connection::Pending {
  PendingReply reply;
  sd_bus_slot* slot = nullptr;
  ReplyHandler handler;
};

Connection::Connection(std::shared_ptr<const SdBusApi> api, BusSleep sleep)
    : api_(std::move(api)), sleep_(std::move(sleep)) {}

Connection::~Connection() {
  // Releasing a slot cancels its callback, which would otherwise write into a Pending about to be
  // destroyed. Handlers of calls still waiting are not run.
  for (auto& pending : pending_) api_->slotUnref(pending->slot);
  if (bus_) api_->flushCloseUnref(bus_);
}

std::unique_ptr<Connection> Connection::Open(const std::string& address, BusSleep sleep) {
  std::unique_ptr<Connection> connection(new Connection(LoadSdBus(), std::move(sleep)));
  const SdBusApi& api = *connection->api_;
  // The connection owns bus_ from here on, so a throw below also closes it through the destructor.
  // Each step runs only if the ones before succeeded.
  int r = api.busNew(&connection->bus_);
  if (r >= 0) r = api.setAddress(connection->bus_, address.c_str());
  if (r >= 0) r = api.setBusClient(connection->bus_, 1);
  if (r >= 0) r = api.start(connection->bus_);
  if (r < 0) throw RuntimeFailure::FromErrno(-r, "No message bus at " + address);
  return connection;
}

void Connection::Flush() {
  const int r = api_->flush(bus_);
  if (r < 0) throw LostBus(-r);
}

// The caller owns the returned message and must unref it; when an argument cannot be appended it
// is released here before the throw.
sd_bus_message* Connection::NewCall(const MethodCall& call) {
  sd_bus_message* message = nullptr;
  int r = api_->newMethodCall(bus_, &message, call.destination.c_str(), call.path.c_str(),
                              call.interface.c_str(), call.member.c_str());
  for (const Value& arg : call.args)
    if (r >= 0) r = Append(*api_, message, arg);
  if (r >= 0) return message;
  if (message) api_->messageUnref(message);
  if (Broken(r)) throw LostBus(-r);
  throw RuntimeFailure::FromErrno(-r, "D-Bus call " + call.interface + "." + call.member);
}

void Connection::CallLater(const MethodCall& call, ReplyHandler handler, int timeoutMs) {
  auto pending = std::make_unique<Pending>();
  pending->reply.api = api_.get();
  pending->handler = std::move(handler);
  sd_bus_message* message = NewCall(call);
  const int r = api_->callAsync(bus_, &pending->slot, message, OnReply, &pending->reply,
                                static_cast<uint64_t>(timeoutMs) * kUsPerMs);
  // sd-bus keeps its own reference to a message it has queued, so ours goes whether or not the
  // call succeeded.
  api_->messageUnref(message);
  if (r < 0) {
    if (Broken(r)) throw LostBus(-r);
    throw RuntimeFailure::FromErrno(-r, "D-Bus call " + call.interface + "." + call.member);
  }
  pending_.push_back(std::move(pending));
  Flush();
}

std::vector<Value> Connection::Call(const MethodCall& call, int timeoutMs) {
  sd_bus_message* message = NewCall(call);
  PendingReply pending;
  pending.api = api_.get();
  // The slot ties sd-bus to pending on this stack frame, so it is released on every way out, also
  // when Process or the sleep throws.
  sd_bus_slot* slot = nullptr;
  const int r = api_->callAsync(bus_, &slot, message, OnReply, &pending,
                                static_cast<uint64_t>(timeoutMs) * kUsPerMs);
  api_->messageUnref(message);
  if (r < 0) {
    if (Broken(r)) throw LostBus(-r);
    throw RuntimeFailure::FromErrno(-r, "D-Bus call " + call.interface + "." + call.member);
  }
  try {
    Flush();
    // sd-bus ends the call with a NoReply error once timeoutMs has passed.
    for (;;) {
      Process();
      // Tested before sleeping: once Process has taken the reply, the descriptor may stay silent
      // and the sleep would wait for nothing.
      if (pending.done) break;
      sleep_(Fd(), std::chrono::milliseconds(WakeInMs()));
    }
  } catch (...) {
    api_->slotUnref(slot);
    throw;
  }
  api_->slotUnref(slot);
  if (pending.reply.Failed()) throw BusError(pending.reply.errorName, pending.reply.errorMessage);
  return std::move(pending.reply.values);
}

struct SignalQueue {
  static int OnSignal(sd_bus_message* message, void* userdata, sd_bus_error*) {
    auto& self = *static_cast<Connection*>(userdata);
    const SdBusApi& api = *self.api_;
    // The values are read out at once, as the message is only lent for the callback. Returning 0
    // lets sd-bus go on to other matches, so a signal that fits two subscriptions is queued twice.
    self.signals_.push_back({TextOr(api.getSender(message)), TextOr(api.getPath(message)),
                             TextOr(api.getInterface(message)), TextOr(api.getMember(message)),
                             ReadValues(api, message)});
    return 0;
  }
};

void Connection::Subscribe(const std::string& matchRule) {
  // Without a slot the match lasts as long as the bus, and sd-bus keeps the address of this
  // connection for the callback.
  const int r = api_->addMatch(bus_, nullptr, matchRule.c_str(), SignalQueue::OnSignal, this);
  if (r < 0) {
    if (Broken(r)) throw LostBus(-r);
    throw RuntimeFailure::FromErrno(-r, "D-Bus match " + matchRule);
  }
}

void Connection::Process() {
  for (;;) {
    // One call handles at most one message, so it is repeated until nothing is left to do.
    const int r = api_->process(bus_, nullptr);
    if (r < 0) throw LostBus(-r);
    if (r == 0) break;
  }
  // The handlers run outside sd-bus's dispatch, so that they may call again.
  std::vector<std::unique_ptr<Pending>> done;
  // Finished calls leave pending_ before any handler runs. A handler may use CallLater, which
  // changes pending_, or Call, which enters Process again and would otherwise find the same reply
  // and run its handler twice.
  for (auto it = pending_.begin(); it != pending_.end();) {
    if ((*it)->reply.done) {
      api_->slotUnref((*it)->slot);
      done.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& pending : done) pending->handler(pending->reply.reply);
}

void Connection::Sleep(int timeoutMs) {
  const int wake = WakeInMs();
  // A negative time means no limit, so a plain minimum would choose wrongly: wake 200 with timeout
  // -1 gives 200, wake -1 with timeout 500 gives 500, and two negatives give no limit.
  const int ms = wake < 0 ? timeoutMs : timeoutMs < 0 ? wake : std::min(wake, timeoutMs);
  sleep_(Fd(), std::chrono::milliseconds(ms));
}

// Leaves the queue empty, so each queued signal is handed out once.
std::vector<Signal> Connection::TakeSignals() { return std::exchange(signals_, {}); }

bool Connection::NameHasOwner(const std::string& name) {
  const std::vector<Value> reply = Call({"org.freedesktop.DBus",
                                         "/org/freedesktop/DBus",
                                         "org.freedesktop.DBus",
                                         "NameHasOwner",
                                         {Value::Text(name)}});
  return !reply.empty() && reply[0].AsBool();
}

int Connection::Fd() const { return api_->getFd(bus_); }

int Connection::WakeInMs() const {
  uint64_t at = 0;
  if (api_->getTimeout(bus_, &at) <= 0 || at == UINT64_MAX) return -1;
  const int64_t left = static_cast<int64_t>(at) - MonotonicUs();
  if (left <= 0) return 0;
  // Rounds up: 1500 us left gives 2 ms. Rounding down would wake before the deadline and, in the
  // last millisecond, loop with sleeps of 0.
  return static_cast<int>(std::min<int64_t>((left + kUsPerMs - 1) / kUsPerMs, INT32_MAX));
}

}  // namespace vox::bus
