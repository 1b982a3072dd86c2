// The oFono line's client against python3-dbusmock's ofono template on a
// private bus; PipeWire's telephony against the same template under
// PipeWire's names.
#include "lines/dbus/ofono_service.h"

#include <gtest/gtest.h>

#include "lines/dbus/open_voice_service.h"
#include "lines/service_events.h"
#include "platform/failure.h"
#include "support/private_bus.h"

namespace vox {
namespace {

using bus::Value;
using test::AwaitEvent;
using test::KindIs;
using test::StateIs;
using Kind = VoiceCallEvent::Kind;

constexpr const char* kOfono = "org.ofono";
constexpr const char* kModem = "/ril_0";

class OfonoLine : public ::testing::Test {
 protected:
  void StartTemplate(const std::string& parameters = "{}") {
    bus->StartMock({"--system", "-t", "ofono", "-p", parameters}, kOfono);
    driver = bus->Connect();
  }
  std::unique_ptr<VoiceService> Open(const std::string& choice = "ofono") {
    return OpenVoiceService(
        *ChooseService(choice), [this](const std::string& n) { return bus->Environment(n); },
        bus::PollSleep, [this](const std::string& text) { notes.push_back(text); });
  }
  // The mock's call as oFono changes it: the property and its signal.
  void SetCallState(const std::string& call, const std::string& state) {
    driver->Call({kOfono,
                  call,
                  "org.freedesktop.DBus.Properties",
                  "Set",
                  {Value::Text("org.ofono.VoiceCall"), Value::Text("State"),
                   Value::Variant(Value::Text(state))}});
    test::MockSignal(*driver, kOfono, call, "org.ofono.VoiceCall", "PropertyChanged", "sv",
                     {Value::Text("State"), Value::Variant(Value::Text(state))});
  }
  // The other side ends the call: it leaves the modem's list.
  void RemoteHangUp(const std::string& call) {
    test::MockSignal(*driver, kOfono, call, "org.ofono.VoiceCall", "DisconnectReason", "s",
                     {Value::Text("remote")});
    test::Mock(*driver, kOfono, "/", "RemoveObject", {Value::Path(call)});
    test::MockSignal(*driver, kOfono, kModem, "org.ofono.VoiceCallManager", "CallRemoved", "o",
                     {Value::Path(call)});
  }
  // The modem's calls, as GetCalls lists them.
  size_t CallsListed(const std::string& service, const std::string& modem) {
    const auto reply = driver->Call({service, modem, "org.ofono.VoiceCallManager", "GetCalls"});
    return reply.empty() ? 0 : reply[0].Items().size();
  }
  // A call coming in, as oFono shows one: its object, then CallAdded.
  std::string Ring(const std::string& number) {
    std::string call = std::string(kModem) + "/voicecall07";
    const auto properties = Value::Properties({{"State", Value::Text("incoming")},
                                               {"LineIdentification", Value::Text(number)},
                                               {"Name", Value::Text("")}});
    const std::string active =
        "self.Set('org.ofono.VoiceCall', 'State', 'active'); "
        "self.EmitSignal('org.ofono.VoiceCall', 'PropertyChanged', 'sv', ['State', 'active'])";
    const std::string gone =
        "objects['/'].RemoveObject(self._object_path); "
        "objects['" +
        std::string(kModem) +
        "'].EmitSignal('org.ofono.VoiceCallManager', 'CallRemoved', 'o', [self._object_path])";
    auto method = [](const char* name, const std::string& code) {
      return Value::Struct(
          {Value::Text(name), Value::Text(""), Value::Text(""), Value::Text(code)});
    };
    test::Mock(*driver, kOfono, "/", "AddObject",
               {Value::Path(call), Value::Text("org.ofono.VoiceCall"), properties,
                Value::Array("(ssss)", {method("Answer", active), method("Hangup", gone)})});
    test::MockSignal(*driver, kOfono, kModem, "org.ofono.VoiceCallManager", "CallAdded", "oa{sv}",
                     {Value::Path(call), properties});
    return call;
  }

  void FreshBus() {
    driver.reset();
    bus = std::make_unique<test::PrivateBus>();
  }

  std::unique_ptr<test::PrivateBus> bus = std::make_unique<test::PrivateBus>();
  std::unique_ptr<bus::Connection> driver;
  std::vector<std::string> notes;
};

TEST_F(OfonoLine, DialledCallGoesThroughItsStatesToTheRemoteHangUp) {
  StartTemplate();
  auto line = Open();
  test::CallEvents events(*line);
  EXPECT_EQ(line->Name(), "oFono modem /ril_0");
  std::optional<VoiceCallEvent> added;
  const std::string call = test::DialCall(*line, events, "+4930555011", &added);
  ASSERT_TRUE(added);
  EXPECT_EQ(call, "/ril_0/voicecall01");
  EXPECT_EQ(added->state, VoiceCallState::Dialing);
  EXPECT_EQ(added->number, "+4930555011");

  SetCallState(call, "alerting");
  EXPECT_TRUE(AwaitEvent(events, StateIs(VoiceCallState::Alerting)));
  SetCallState(call, "active");
  EXPECT_TRUE(AwaitEvent(events, StateIs(VoiceCallState::Active)));
  RemoteHangUp(call);
  const auto removed = AwaitEvent(events, KindIs(Kind::Removed));
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->call, call);
  EXPECT_EQ(removed->reason, CallEndReason::Remote);
}

TEST_F(OfonoLine, CallEndedBeforeTheAnswerIsRemovedWithoutBeingActive) {
  StartTemplate();
  auto line = Open();
  test::CallEvents events(*line);
  const std::string call = test::DialCall(*line, events, "5550111");
  SetCallState(call, "alerting");
  RemoteHangUp(call);
  std::vector<VoiceCallEvent> seen;
  EXPECT_TRUE(AwaitEvent(events, KindIs(Kind::Removed), &seen));
  for (const VoiceCallEvent& event : seen) EXPECT_NE(event.state, VoiceCallState::Active);
}

TEST_F(OfonoLine, OwnHangUpAndTonesReachTheModem) {
  StartTemplate();
  auto line = Open();
  test::CallEvents events(*line);
  const std::string call = test::DialCall(*line, events, "5550111");
  SetCallState(call, "active");
  line->SendTones(call, "1234#");
  const auto tones = test::MockCallsOf(*driver, kOfono, kModem, "SendTones");
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0][0].AsText(), "1234#");
  line->HangUp(call);
  // The template's Hangup drops the call without its signal (the object is
  // gone before it signals): the modem's list shows it.
  EXPECT_EQ(CallsListed(kOfono, kModem), 0u);
}

TEST_F(OfonoLine, IncomingCallIsAnsweredOrRejected) {
  for (const bool answer : {true, false}) {
    SCOPED_TRACE(answer ? "answered" : "rejected");
    FreshBus();  // a fresh bus and template for each
    StartTemplate();
    auto line = Open();
    test::CallEvents events(*line);
    const std::string call = Ring("+49 30 5550111");
    const auto added = AwaitEvent(events, KindIs(Kind::Added));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->state, VoiceCallState::Incoming);
    EXPECT_EQ(added->number, "+49 30 5550111");
    if (answer) {
      line->Answer(call);
      EXPECT_TRUE(AwaitEvent(events, StateIs(VoiceCallState::Active)));
    } else {
      line->HangUp(call);
      EXPECT_TRUE(AwaitEvent(events, KindIs(Kind::Removed)));
    }
  }
}

TEST_F(OfonoLine, ModemOrServiceGoingAwayEndsEveryCall) {
  for (const bool wholeService : {false, true}) {
    SCOPED_TRACE(wholeService ? "service" : "modem");
    FreshBus();
    StartTemplate();
    auto line = Open();
    test::CallEvents events(*line);
    test::DialCall(*line, events, "5550111");
    if (wholeService) {
      bus->StopMock();
    } else {
      test::Mock(*driver, kOfono, "/", "RemoveObject", {Value::Path(kModem)});
      test::MockSignal(*driver, kOfono, "/", "org.ofono.Manager", "ModemRemoved", "o",
                       {Value::Path(kModem)});
    }
    EXPECT_TRUE(AwaitEvent(events, KindIs(Kind::ServiceGone)));
  }
}

TEST_F(OfonoLine, ModemSwitchedOffIsPoweredUpAndPutOnline) {
  StartTemplate();
  for (const char* property : {"Powered", "Online"})
    driver->Call({kOfono,
                  kModem,
                  "org.freedesktop.DBus.Properties",
                  "Set",
                  {Value::Text("org.ofono.Modem"), Value::Text(property),
                   Value::Variant(Value::Bool(false))}});
  auto line = Open();
  EXPECT_EQ(notes, (std::vector<std::string>{"Powering up the modem /ril_0...",
                                             "Putting online the modem /ril_0..."}));
  const auto properties = driver->Call({kOfono, kModem, "org.ofono.Modem", "GetProperties"});
  ASSERT_FALSE(properties.empty());
  EXPECT_TRUE(properties[0].Find("Powered")->AsBool());
  EXPECT_TRUE(properties[0].Find("Online")->AsBool());
}

TEST_F(OfonoLine, ServiceRefusalKeepsItsErrorNameAndMessage) {
  StartTemplate();
  auto line = Open();
  test::CallEvents events(*line);
  const std::string call = test::DialCall(*line, events, "5550111");
  line->Answer(call);  // the template answers no call of its own
  const auto refused = AwaitEvent(events, KindIs(Kind::Refused));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->words, "org.ofono.Error.NotImplemented: not implemented");
}

struct BadGround {
  const char* what;
  const char* choice;
  bool startTemplate;
  const char* parameters;
  const char* message;
};

TEST_F(OfonoLine, BadGroundIsSaidInWords) {
  const BadGround cases[] = {
      {"service not running", "ofono", false, "{}",
       "oFono is not running (start it: systemctl start ofono)."},
      {"no modem", "ofono", true, R"({"no_modem": true})",
       "oFono has no modem that makes voice calls: pair and connect the phone first."},
      {"named modem missing", "ofono:/hfp/nope", true, "{}",
       "oFono has no modem /hfp/nope (list-modems shows the modems there are)."},
      {"no PipeWire telephony", "pipewire", true, "{}",
       "PipeWire's telephony is not running (it runs in the desktop session with PipeWire's own "
       "Bluetooth hands-free support)."},
  };
  for (const BadGround& c : cases) {
    SCOPED_TRACE(c.what);
    FreshBus();
    if (c.startTemplate) StartTemplate(c.parameters);
    try {
      Open(c.choice);
      ADD_FAILURE() << "opened";
    } catch (const RuntimeFailure& failure) {
      EXPECT_STREQ(failure.what(), c.message);
    }
  }
}

TEST(BusLine, NoBusIsSaidWithItsAddress) {
  test::TempDir dir;
  const std::string address = "unix:path=" + (dir / "none").string();
  const auto environment = [&](const std::string& name) -> std::optional<std::string> {
    if (name == "DBUS_SYSTEM_BUS_ADDRESS") return address;
    return std::nullopt;
  };
  try {
    OpenVoiceService(*ChooseService("ofono"), environment, bus::PollSleep,
                     [](const std::string&) {});
    FAIL() << "opened";
  } catch (const RuntimeFailure& failure) {
    EXPECT_EQ(std::string(failure.what()),
              "No system bus at " + address + ": No such file or directory.");
  }
  try {
    OpenVoiceService(*ChooseService("pipewire"), environment, bus::PollSleep,
                     [](const std::string&) {});
    FAIL() << "opened";
  } catch (const RuntimeFailure& failure) {
    EXPECT_STREQ(failure.what(),
                 "No session bus: neither DBUS_SESSION_BUS_ADDRESS nor XDG_RUNTIME_DIR is set (run "
                 "in the desktop's session).");
  }
}

TEST(PipeWireLine, SameTemplateUnderPipeWiresNamesOnTheSessionBus) {
  test::PrivateBus bus;
  bus.StartMock({"--session", "-t", std::string(VOXTREL_LINES_DATA) + "/pipewire_telephony.py",
                 "-p", R"({"ModemName": "org/freedesktop/PipeWire/Telephony/ag0"})"},
                "org.freedesktop.PipeWire.Telephony");
  auto line = OpenVoiceService(
      *ChooseService("pipewire"), [&](const std::string& n) { return bus.Environment(n); },
      bus::PollSleep, [](const std::string&) {});
  test::CallEvents events(*line);
  EXPECT_EQ(line->Name(), "PipeWire's telephony modem /org/freedesktop/PipeWire/Telephony/ag0");
  const std::string call = test::DialCall(*line, events, "5550111");
  ASSERT_NE(call, "");
  line->HangUp(call);
  // The template's Hangup drops the call without its signal (the object is
  // gone before it signals): the modem's list shows it.
  const auto listed = bus.Connect()->Call({"org.freedesktop.PipeWire.Telephony",
                                           "/org/freedesktop/PipeWire/Telephony/ag0",
                                           "org.ofono.VoiceCallManager", "GetCalls"});
  ASSERT_FALSE(listed.empty());
  EXPECT_TRUE(listed[0].Items().empty());
}

}  // namespace
}  // namespace vox
