/*
 * Speaks oFono's D-Bus interfaces to whichever service an OfonoNames describes, so that one class
 * serves both oFono and PipeWire's telephony. Open picks a modem from GetModems, subscribes,
 * switches the modem on where needed and waits for its voice interface. Afterwards TakeEvents
 * brings everything back: signals update calls_ and become events, and refused commands follow
 * from replies_. A new call's details travel in the signal itself, so no further request is made
 * for them. Once gone_ is set, ServiceGone is told and the object stays silent.
 */
#include "lines/dbus/ofono_service.h"

#include <chrono>
#include <utility>

#include "bus/bus_error.h"
#include "lines/dbus/service_requests.h"
#include "platform/failure.h"

namespace vox {

namespace {

using bus::Value;

constexpr const char* kManager = "org.ofono.Manager";
constexpr const char* kModem = "org.ofono.Modem";
constexpr const char* kCallManager = "org.ofono.VoiceCallManager";
constexpr const char* kCall = "org.ofono.VoiceCall";
constexpr int kBringUpMs = 30000;    // a modem powering up registers on its network first
constexpr int kDialMs = 30000;       // the reply comes once the network took the number
constexpr int kVoiceWaitMs = 10000;  // the voice interface comes a moment after online

// properties points into the GetModems reply and is valid only while that reply lives.
struct Modem {
  std::string path;
  const Value* properties = nullptr;
};

std::vector<Modem> ModemsOf(const std::vector<Value>& reply) {
  std::vector<Modem> modems;
  if (reply.empty()) return modems;
  for (const Value& entry : reply[0].Items())
    if (entry.Items().size() == 2) modems.push_back({entry.Items()[0].AsText(), &entry.Items()[1]});
  return modems;
}

bool Names(const Value* list, std::string_view name) {
  if (!list) return false;
  for (const Value& item : list->Items())
    if (item.AsText() == name) return true;
  return false;
}

// A modem without an interface list (PipeWire's audio gateways) is all voice.
bool MakesVoiceCalls(const Value& properties) {
  const Value* interfaces = properties.Find("Interfaces");
  return !interfaces || Names(interfaces, kCallManager);
}

// Off means present and false. A modem that does not publish the property is not off, so Open does
// not try to set it.
bool IsOff(const Value& properties, std::string_view name) {
  const Value* value = properties.Find(name);
  return value && !value->AsBool();
}

// "dialing" and a word not listed here both give Dialing, so an unfamiliar state is not taken for
// an answered or ended call.
VoiceCallState StateNamed(const std::string& state) {
  if (state == "alerting") return VoiceCallState::Alerting;
  if (state == "active") return VoiceCallState::Active;
  if (state == "held") return VoiceCallState::Held;
  if (state == "incoming") return VoiceCallState::Incoming;
  if (state == "waiting") return VoiceCallState::Waiting;
  if (state == "disconnected") return VoiceCallState::Disconnected;
  return VoiceCallState::Dialing;
}

CallEndReason ReasonNamed(const std::string& reason) {
  if (reason == "local") return CallEndReason::Local;
  if (reason == "remote") return CallEndReason::Remote;
  if (reason == "network") return CallEndReason::Network;
  return CallEndReason::Unknown;
}

// Absent properties leave the event's defaults, so a call without a number or name is still told.
VoiceCallEvent CallFrom(const std::string& path, const Value& properties) {
  VoiceCallEvent call{.kind = VoiceCallEvent::Kind::Added, .call = path};
  if (const Value* state = properties.Find("State")) call.state = StateNamed(state->AsText());
  if (const Value* number = properties.Find("LineIdentification")) call.number = number->AsText();
  if (const Value* name = properties.Find("Name")) call.name = name->AsText();
  return call;
}

}  // namespace

OfonoNames OfonoSystemNames() {
  return {"org.ofono", "/", "oFono", "start it: systemctl start ofono"};
}

// Only the bus name, the manager's path and the words for messages differ from oFono's; the
// org.ofono interfaces above are used for both.
OfonoNames PipeWireTelephonyNames() {
  return {"org.freedesktop.PipeWire.Telephony", "/org/freedesktop/PipeWire/Telephony",
          "PipeWire's telephony",
          "it runs in the desktop session with PipeWire's own Bluetooth hands-free support"};
}

OfonoService::OfonoService(std::unique_ptr<bus::Connection> connection, OfonoNames names,
                           std::string modem)
    : bus_(std::move(connection)), names_(std::move(names)), modem_(std::move(modem)) {}

bus::MethodCall OfonoService::At(const std::string& path, const std::string& interface,
                                 const std::string& member, std::vector<Value> args) const {
  return {names_.service, path, interface, member, std::move(args)};
}

std::unique_ptr<OfonoService> OfonoService::Open(std::unique_ptr<bus::Connection> connection,
                                                 OfonoNames names, const std::string& modemPath,
                                                 const ServiceNote& note) {
  if (!connection->NameHasOwner(names.service))
    throw RuntimeFailure(names.label + " is not running (" + names.start + ").",
                         FailureKind::Missing);
  bus::Connection& bus = *connection;
  // chosen points into modems and, through it, into this reply, so both must live until the end of
  // Open, where the properties are read again.
  const std::vector<Value> reply =
      bus.Call({names.service, names.managerPath, kManager, "GetModems"});
  const std::vector<Modem> modems = ModemsOf(reply);
  const Modem* chosen = nullptr;
  for (const Modem& modem : modems) {
    // A path given by the caller is matched exactly and taken even without a voice interface,
    // which AwaitVoice then waits for. With no path, the first modem that makes calls is taken.
    if (!modemPath.empty() ? modem.path == modemPath : MakesVoiceCalls(*modem.properties)) {
      chosen = &modem;
      break;
    }
  }
  // A modem switched off shows no voice interface until it is brought up.
  if (!chosen && modemPath.empty())
    for (const Modem& modem : modems)
      if (IsOff(*modem.properties, "Powered") || IsOff(*modem.properties, "Online")) {
        // If the first modem is on but has no voice interface and the second has Powered false,
        // the second is taken, since switching it on may bring the interface.
        chosen = &modem;
        break;
      }
  if (!chosen && !modemPath.empty())
    throw RuntimeFailure(
        names.label + " has no modem " + modemPath + " (list-modems shows the modems there are).",
        FailureKind::Missing);
  if (!chosen)
    throw RuntimeFailure(names.label +
                             " has no modem that makes voice calls: pair and connect the phone "
                             "first.",
                         FailureKind::Missing);

  std::unique_ptr<OfonoService> service(
      new OfonoService(std::move(connection), std::move(names), chosen->path));
  // Comes before the modem is switched on, as each of those requests may block for up to 30
  // seconds while signals arrive.
  service->Subscribe();
  // Acts only on a property the listing showed as false. names has been moved into service by now,
  // so the request is built with service->At.
  const auto setOn = [&](const char* property, const std::string& words) {
    if (!IsOff(*chosen->properties, property)) return;
    note(words + " " + chosen->path + "...");
    service->bus_->Call(service->At(chosen->path, kModem, "SetProperty",
                                    {Value::Text(property), Value::Variant(Value::Bool(true))}),
                        kBringUpMs);
  };
  // The order matters: oFono puts a modem online only once it is powered.
  setOn("Powered", "Powering up the modem");
  setOn("Online", "Putting online the modem");
  // Judged by the properties as first listed, not as they are after switching on: a modem that
  // already showed voice is not waited for.
  if (!MakesVoiceCalls(*chosen->properties)) service->AwaitVoice();
  return service;
}

void OfonoService::AwaitVoice() {
  using std::chrono::steady_clock;
  const auto deadline = steady_clock::now() + std::chrono::milliseconds(kVoiceWaitMs);
  for (;;) {
    // Read before the deadline is tested, so there is at least one reading, and one more after the
    // last sleep before giving up.
    const std::vector<Value> properties = bus_->Call(At(modem_, kModem, "GetProperties"));
    if (!properties.empty() && MakesVoiceCalls(properties[0])) return;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady_clock::now());
    if (left.count() <= 0)
      throw RuntimeFailure(names_.label + "'s modem " + modem_ + " makes no voice calls.",
                           FailureKind::Missing);
    // The interface list changes by a signal: sleep until one comes.
    bus_->Sleep(static_cast<int>(left.count()));
    bus_->Process();
  }
}

void OfonoService::Subscribe() {
  const std::string sender = "type='signal',sender=" + MatchQuoted(names_.service);
  // Calls stand below their modem's path.
  bus_->Subscribe(sender + ",interface=" + MatchQuoted(kCallManager) +
                  ",path_namespace=" + MatchQuoted(modem_));
  bus_->Subscribe(sender + ",interface=" + MatchQuoted(kCall) +
                  ",path_namespace=" + MatchQuoted(modem_));
  // The manager's signals do not come from below a modem's path, so this rule names none;
  // TakeSignal compares the removed modem's path itself.
  bus_->Subscribe(sender + ",interface=" + MatchQuoted(kManager));
  WatchServiceOwner(*bus_, names_.service);
}

void OfonoService::Command(const bus::MethodCall& call, int timeoutMs) {
  SendCommand(*bus_, call, timeoutMs, replies_);
}

// The call itself comes by CallAdded, before the reply.
void OfonoService::Dial(const std::string& number) {
  // "default" is oFono's argument for hiding the caller's number, here left to the network's
  // setting.
  Command(At(modem_, kCallManager, "Dial", {Value::Text(number), Value::Text("default")}), kDialMs);
}

void OfonoService::Answer(const std::string& call) { Command(At(call, kCall, "Answer")); }

void OfonoService::HangUp(const std::string& call) { Command(At(call, kCall, "Hangup")); }

// oFono takes tones on the modem's call manager rather than on a call, so the call's path is not
// used.
void OfonoService::SendTones(const std::string&, const std::string& tones) {
  Command(At(modem_, kCallManager, "SendTones", {Value::Text(tones)}), kDialMs);
}

// oFono sends a modem's call signals from the modem; some send a call's
// removal from the call itself.
bool OfonoService::OfModem(const std::string& path) const {
  // The added slash keeps apart modems whose paths begin alike: for "/hfp/1", "/hfp/1/voicecall01"
  // matches and "/hfp/10/voicecall01" does not.
  return path == modem_ || path.compare(0, modem_.size() + 1, modem_ + "/") == 0;
}

std::string OfonoService::Name() const { return names_.label + " modem " + modem_; }

std::vector<VoiceCallEvent> OfonoService::TakeEvents() {
  std::vector<VoiceCallEvent> events;
  // The call that set gone_ has already told ServiceGone, so it is not repeated.
  if (gone_) return events;
  try {
    bus_->Process();
  } catch (const RuntimeFailure& failure) {
    if (failure.kind() != FailureKind::Lost) throw;
    gone_ = true;  // the bus itself went away: so did every call on it
  }
  // If the bus was lost just above, TakeSignal drops these signals, as ServiceGone covers their
  // calls. Refusals are still told, ahead of it.
  for (const bus::Signal& signal : bus_->TakeSignals()) TakeSignal(signal, events);
  for (VoiceCallEvent& event : std::exchange(replies_, {})) events.push_back(std::move(event));
  if (gone_) events.push_back({.kind = VoiceCallEvent::Kind::ServiceGone});
  return events;
}

void OfonoService::TakeSignal(const bus::Signal& signal, std::vector<VoiceCallEvent>& events) {
  const std::vector<Value>& args = signal.args;
  const auto arg = [&](size_t i) -> const Value& {
    static const Value kNone;
    return i < args.size() ? args[i] : kNone;
  };
  if (gone_) return;
  if (signal.member == "NameOwnerChanged") {
    // The arguments are the name, its old owner and its new one; an empty new owner means the
    // service left the bus.
    if (arg(0).AsText() == names_.service && arg(2).AsText().empty()) gone_ = true;
  } else if (signal.interface == kManager && signal.member == "ModemRemoved") {
    if (arg(0).AsText() == modem_) gone_ = true;
  } else if (signal.interface == kCallManager && OfModem(signal.path)) {
    const std::string& path = arg(0).AsText();
    if (signal.member == "CallAdded") {
      VoiceCallEvent call = CallFrom(path, arg(1));
      calls_[path] = call;
      events.push_back(call);
    } else if (signal.member == "CallRemoved") {
      // A call not in calls_, such as one that began before the subscription, is still told as
      // Removed, with its path but no number or name.
      VoiceCallEvent call = calls_.count(path) ? calls_[path] : VoiceCallEvent{.call = path};
      call.kind = VoiceCallEvent::Kind::Removed;
      call.state = VoiceCallState::Disconnected;
      calls_.erase(path);
      events.push_back(call);
    }
  } else if (signal.interface == kCall && calls_.count(signal.path)) {
    VoiceCallEvent& call = calls_[signal.path];
    call.kind = VoiceCallEvent::Kind::Changed;
    // The reason comes in a signal of its own, so it is only stored here, and the next event of
    // this call carries it.
    if (signal.member == "DisconnectReason") {
      call.reason = ReasonNamed(arg(0).AsText());
      return;
    }
    if (signal.member != "PropertyChanged") return;
    // A change of state, number or name is told with the whole stored call; a change of another
    // property gives no event.
    const std::string& property = arg(0).AsText();
    if (property == "State") call.state = StateNamed(arg(1).AsText());
    else if (property == "LineIdentification") call.number = arg(1).AsText();
    else if (property == "Name") call.name = arg(1).AsText();
    else return;
    events.push_back(call);
  }
}

}  // namespace vox
