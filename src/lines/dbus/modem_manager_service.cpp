/*
 * Drives the calls of one ModemManager modem over D-Bus. Open lists the modems, settles on one,
 * subscribes to its signals and enables it if need be. From then on TakeEvents is where everything
 * comes back: signals update the calls remembered in calls_ and become events, followed by the
 * refusals that command replies left in replies_. Once the bus, the service or the modem is lost,
 * gone_ stays set, and ServiceGone is told once and nothing after it.
 */
#include "lines/dbus/modem_manager_service.h"

#include <utility>

#include "bus/bus_error.h"
#include "lines/dbus/service_requests.h"
#include "platform/failure.h"

namespace vox {

namespace {

using bus::Value;

constexpr const char* kService = "org.freedesktop.ModemManager1";
constexpr const char* kRoot = "/org/freedesktop/ModemManager1";
constexpr const char* kModemPrefix = "/org/freedesktop/ModemManager1/Modem/";
constexpr const char* kModem = "org.freedesktop.ModemManager1.Modem";
constexpr const char* kVoice = "org.freedesktop.ModemManager1.Modem.Voice";
constexpr const char* kCall = "org.freedesktop.ModemManager1.Call";
constexpr const char* kObjectManager = "org.freedesktop.DBus.ObjectManager";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
constexpr int kEnableMs = 30000;
constexpr int kStartMs = 30000;

// ModemManager's own numbers (MMModemState, MMCallState, MMCallStateReason).
constexpr int64_t kModemDisabled = 3;
constexpr int64_t kModemEnabled = 6;
// The fixed underlying type lets StateOf cast any int64_t to this enum, so a number not listed
// here reaches the default case instead of being undefined.
enum class MmCallState : int64_t {
  Unknown = 0,
  Dialing = 1,
  RingingOut = 2,
  RingingIn = 3,
  Active = 4,
  Held = 5,
  Waiting = 6,
  Terminated = 7,
};
constexpr int64_t kReasonTerminated = 4;
constexpr int64_t kReasonRefusedOrBusy = 5;
constexpr int64_t kReasonError = 6;

VoiceCallState StateOf(int64_t state) {
  // A number ModemManager may add later reads as still dialing.
  switch (static_cast<MmCallState>(state)) {
    case MmCallState::RingingOut: return VoiceCallState::Alerting;
    case MmCallState::RingingIn: return VoiceCallState::Incoming;
    case MmCallState::Active: return VoiceCallState::Active;
    case MmCallState::Held: return VoiceCallState::Held;
    case MmCallState::Waiting: return VoiceCallState::Waiting;
    case MmCallState::Terminated: return VoiceCallState::Disconnected;
    default: return VoiceCallState::Dialing;
  }
}

CallEndReason ReasonOf(int64_t reason) {
  switch (reason) {
    case kReasonTerminated: return CallEndReason::Remote;
    case kReasonRefusedOrBusy: return CallEndReason::Busy;
    case kReasonError: return CallEndReason::Network;
    default: return CallEndReason::Unknown;
  }
}

bus::MethodCall At(const std::string& path, const std::string& interface, const std::string& member,
                   std::vector<Value> args = {}) {
  return {kService, path, interface, member, std::move(args)};
}

// The modem number of a modem's path ("/org/.../Modem/3" is 3), -1 for another path.
int IndexOf(const std::string& path) {
  const std::string prefix = kModemPrefix;
  // The bare prefix is refused here, since the loop below would read its missing number as modem
  // 0.
  if (path.compare(0, prefix.size(), prefix) != 0 || path.size() == prefix.size()) return -1;
  int index = 0;
  for (char c : path.substr(prefix.size())) {
    // The bound is tested before multiplying: the largest index let through is 100000, which grows
    // to at most 1000009, so int cannot overflow.
    if (c < '0' || c > '9' || index > 100000) return -1;
    index = index * 10 + (c - '0');
  }
  return index;
}

}  // namespace

ModemManagerService::ModemManagerService(std::unique_ptr<bus::Connection> connection,
                                         std::string modem)
    : bus_(std::move(connection)), modem_(std::move(modem)) {}

// Takes the modem asked for, or else the voice modem with the lowest number: if 3 and 1 are listed
// in that order, 3 is kept first and then replaced by 1.
std::unique_ptr<ModemManagerService> ModemManagerService::Open(
    std::unique_ptr<bus::Connection> connection, std::optional<int> modemIndex,
    const ServiceNote& note) {
  if (!connection->NameHasOwner(kService))
    throw RuntimeFailure("ModemManager is not running (start it: systemctl start ModemManager).",
                         FailureKind::Missing);
  // The reply must live until the end of Open, because chosen points into it and is read again for
  // the modem's state.
  const std::vector<Value> reply = connection->Call(At(kRoot, kObjectManager, "GetManagedObjects"));
  // a{oa{sa{sv}}}: each modem's interfaces and their properties, the lowest number first.
  const Value* chosen = nullptr;
  std::string chosenPath;
  int chosenIndex = -1;
  bool named = false;
  if (!reply.empty())
    for (const Value& entry : reply[0].Items()) {
      if (entry.Items().size() != 2) continue;
      const std::string& path = entry.Items()[0].AsText();
      const int index = IndexOf(path);
      if (index < 0) continue;
      const Value& interfaces = entry.Items()[1];
      if (modemIndex && index != *modemIndex) continue;
      // Set before the voice check, so that the errors below can tell an absent modem from one
      // that is there but makes no calls.
      named = true;
      if (!interfaces.Find(kVoice)) continue;
      if (chosenIndex < 0 || index < chosenIndex) {
        chosen = &interfaces;
        chosenPath = path;
        chosenIndex = index;
      }
    }
  if (modemIndex && !named)
    throw RuntimeFailure("ModemManager has no modem " + std::to_string(*modemIndex) +
                             " (mmcli -L lists the modems there are).",
                         FailureKind::Missing);
  if (modemIndex && !chosen)
    throw RuntimeFailure(
        "ModemManager's modem " + std::to_string(*modemIndex) + " makes no voice calls.",
        FailureKind::Missing);
  if (!chosen)
    throw RuntimeFailure("ModemManager has no modem that makes voice calls (mmcli -L lists them).",
                         FailureKind::Missing);

  std::unique_ptr<ModemManagerService> service(
      new ModemManagerService(std::move(connection), chosenPath));
  // Comes before Enable, which may block for up to 30 seconds, so that call signals sent meanwhile
  // are already matched.
  service->Subscribe();
  const Value* modem = chosen->Find(kModem);
  const Value* state = modem ? modem->Find("State") : nullptr;
  // States 3 to 5 lead to Enable. A modem at 6 or above, below 3, or with no state given is left
  // as it is.
  if (state && state->AsInteger() >= kModemDisabled && state->AsInteger() < kModemEnabled) {
    note("Enabling modem " + std::to_string(chosenIndex) + "...");
    service->bus_->Call(At(chosenPath, kModem, "Enable", {Value::Bool(true)}), kEnableMs);
  }
  return service;
}

// A call's path does not contain its modem's, so the Call rule matches the calls of every modem,
// and TakeSignal drops those not in calls_. It also narrows InterfacesRemoved to this modem's
// path.
void ModemManagerService::Subscribe() {
  const std::string sender = "type='signal',sender=" + MatchQuoted(kService);
  bus_->Subscribe(sender + ",interface=" + MatchQuoted(kVoice) + ",path=" + MatchQuoted(modem_));
  bus_->Subscribe(sender + ",interface=" + MatchQuoted(kCall));
  bus_->Subscribe(sender + ",interface=" + MatchQuoted(kObjectManager) +
                  ",member='InterfacesRemoved'");
  WatchServiceOwner(*bus_, kService);
}

void ModemManagerService::Command(const bus::MethodCall& call, int timeoutMs) {
  SendCommand(*bus_, call, timeoutMs, replies_);
}

// The call is made, then started; one that does not start is deleted again.
void ModemManagerService::Dial(const std::string& number) {
  // Both steps go through CallLater, so Dial does not wait for the call to exist. A CreateCall
  // that fails or brings no path ends as a Refused event, and Start is then not sent.
  bus_->CallLater(
      At(modem_, kVoice, "CreateCall", {Value::Properties({{"number", Value::Text(number)}})}),
      [this](const bus::Reply& created) {
        if (created.Failed() || created.values.empty()) {
          replies_.push_back({.kind = VoiceCallEvent::Kind::Refused, .words = created.ErrorText()});
          return;
        }
        // Copied out of the reply, since the inner callback runs later and still needs the path to
        // delete the call.
        const std::string call = created.values[0].AsText();
        bus_->CallLater(
            At(call, kCall, "Start"),
            [this, call](const bus::Reply& started) {
              if (!started.Failed()) return;
              replies_.push_back(
                  {.kind = VoiceCallEvent::Kind::Refused, .words = started.ErrorText()});
              bus_->CallLater(At(modem_, kVoice, "DeleteCall", {Value::Path(call)}),
                              [](const bus::Reply&) {});
            },
            kStartMs);
      });
}

void ModemManagerService::Answer(const std::string& call) { Command(At(call, kCall, "Accept")); }

void ModemManagerService::HangUp(const std::string& call) { Command(At(call, kCall, "Hangup")); }

void ModemManagerService::SendTones(const std::string& call, const std::string& tones) {
  Command(At(call, kCall, "SendDtmf", {Value::Text(tones)}), kStartMs);
}

std::string ModemManagerService::Name() const {
  return "ModemManager modem " + std::to_string(IndexOf(modem_));
}

// CallAdded gives TakeSignal only the path, so the state and number are fetched here, waiting for
// the reply. A property that is absent leaves the event's default.
VoiceCallEvent ModemManagerService::ReadCall(const std::string& path) {
  VoiceCallEvent call{.kind = VoiceCallEvent::Kind::Added, .call = path};
  const std::vector<Value> reply =
      bus_->Call(At(path, kProperties, "GetAll", {Value::Text(kCall)}));
  if (reply.empty()) return call;
  if (const Value* state = reply[0].Find("State")) call.state = StateOf(state->AsInteger());
  if (const Value* number = reply[0].Find("Number")) call.number = number->AsText();
  return call;
}

std::vector<VoiceCallEvent> ModemManagerService::TakeEvents() {
  // Declared outside the try, so that events gathered before the bus was lost are still returned,
  // ahead of ServiceGone.
  std::vector<VoiceCallEvent> events;
  if (gone_) return events;
  try {
    bus_->Process();
    // Reading a new call's properties may bring more signals: take them too.
    for (std::vector<bus::Signal> signals = bus_->TakeSignals(); !signals.empty() && !gone_;
         signals = bus_->TakeSignals())
      for (const bus::Signal& signal : signals) TakeSignal(signal, events);
  } catch (const RuntimeFailure& failure) {
    // Only a lost bus becomes an event; another kind of failure passes on to the caller.
    if (failure.kind() != FailureKind::Lost) throw;
    gone_ = true;
  }
  for (VoiceCallEvent& event : std::exchange(replies_, {})) events.push_back(std::move(event));
  if (gone_) events.push_back({.kind = VoiceCallEvent::Kind::ServiceGone});
  return events;
}

void ModemManagerService::TakeSignal(const bus::Signal& signal,
                                     std::vector<VoiceCallEvent>& events) {
  const std::vector<Value>& args = signal.args;
  // An argument the signal does not have reads as an empty Value rather than past the end of args.
  const auto arg = [&](size_t i) -> const Value& {
    static const Value kNone;
    return i < args.size() ? args[i] : kNone;
  };
  if (gone_) return;
  if (signal.member == "NameOwnerChanged") {
    if (arg(0).AsText() == kService && arg(2).AsText().empty()) gone_ = true;
  } else if (signal.member == "InterfacesRemoved") {
    if (arg(0).AsText() == modem_) gone_ = true;
  } else if (signal.interface == kVoice && signal.path == modem_) {
    const std::string& path = arg(0).AsText();
    // A path already in calls_ is skipped, so a repeated CallAdded is neither read nor told twice.
    if (signal.member == "CallAdded" && !calls_.count(path)) {
      VoiceCallEvent call = ReadCall(path);
      calls_[path] = call;
      events.push_back(call);
    } else if (signal.member == "CallDeleted" && calls_.count(path)) {
      VoiceCallEvent call = calls_[path];
      call.kind = VoiceCallEvent::Kind::Removed;
      call.state = VoiceCallState::Disconnected;
      calls_.erase(path);
      events.push_back(call);
    }
  } else if (signal.interface == kCall && signal.member == "StateChanged" &&
             calls_.count(signal.path)) {
    // A reference, so the new state and reason stay in calls_ and the later Removed event carries
    // them too.
    VoiceCallEvent& call = calls_[signal.path];
    call.kind = VoiceCallEvent::Kind::Changed;
    call.state = StateOf(arg(1).AsInteger());
    // The arguments are the old state, the new state and the reason: 1, 7, 5 is a dialing call
    // that ended, told as Disconnected with Busy.
    if (call.state == VoiceCallState::Disconnected) call.reason = ReasonOf(arg(2).AsInteger());
    events.push_back(call);
    // The entry stays in calls_ until CallDeleted arrives, so an ended call is told as Changed
    // here and as Removed then.
    if (call.state == VoiceCallState::Disconnected) {
      // Ended calls stay listed until someone deletes them; nobody else will.
      bus_->CallLater(At(modem_, kVoice, "DeleteCall", {Value::Path(signal.path)}),
                      [](const bus::Reply&) {});
    }
  }
}

}  // namespace vox
