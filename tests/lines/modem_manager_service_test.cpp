// The ModemManager line's client against a dbusmock object made from
// ModemManager's interface files, on a private bus.
#include "lines/dbus/modem_manager_service.h"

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

constexpr const char* kService = "org.freedesktop.ModemManager1";
constexpr const char* kRoot = "/org/freedesktop/ModemManager1";
constexpr const char* kModem0 = "/org/freedesktop/ModemManager1/Modem/0";
// MMCallState and MMCallStateReason.
constexpr int kRingingOut = 2, kActive = 4, kTerminated = 7;
constexpr unsigned kAccepted = 3, kEnded = 4, kRefusedOrBusy = 5;

class ModemManagerLine : public ::testing::Test {
 protected:
  void StartTemplate(const std::string& parameters = "{}") {
    bus = std::make_unique<test::PrivateBus>();
    bus->StartMock(
        {"--system", "-t", std::string(VOXTREL_LINES_DATA) + "/modem_manager.py", "-p", parameters},
        kService);
    driver = bus->Connect();
  }
  std::unique_ptr<VoiceService> Open(const std::string& choice = "modemmanager") {
    return OpenVoiceService(
        *ChooseService(choice), [this](const std::string& n) { return bus->Environment(n); },
        bus::PollSleep, [this](const std::string& text) { notes.push_back(text); });
  }
  void SetState(const std::string& call, int state, unsigned reason) {
    test::Mock(*driver, kService, kRoot, "SetCallState",
               {Value::Path(call), Value::Int32(state), Value::UInt32(reason)});
  }

  std::unique_ptr<test::PrivateBus> bus;
  std::unique_ptr<bus::Connection> driver;
  std::vector<std::string> notes;
};

TEST_F(ModemManagerLine, DialledCallRingsIsAnsweredAndEndsOrMeetsABusyLine) {
  struct Case {
    const char* what;
    bool answered;
    unsigned endReason;
    CallEndReason expected;
  };
  for (const Case& c : {Case{"answered, then hung up", true, kEnded, CallEndReason::Remote},
                        Case{"busy", false, kRefusedOrBusy, CallEndReason::Busy}}) {
    SCOPED_TRACE(c.what);
    StartTemplate();
    auto line = Open();
    test::CallEvents events(*line);
    EXPECT_EQ(line->Name(), "ModemManager modem 0");
    std::optional<VoiceCallEvent> added;
    const std::string call = test::DialCall(*line, events, "+4930555011", &added);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->number, "+4930555011");
    EXPECT_EQ(added->state, VoiceCallState::Dialing);
    SetState(call, kRingingOut, 0);
    EXPECT_TRUE(AwaitEvent(events, StateIs(VoiceCallState::Alerting)));
    if (c.answered) {
      SetState(call, kActive, kAccepted);
      EXPECT_TRUE(AwaitEvent(events, StateIs(VoiceCallState::Active)));
    }
    SetState(call, kTerminated, c.endReason);
    const auto ended = AwaitEvent(events, StateIs(VoiceCallState::Disconnected));
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->reason, c.expected);
    // The ended call is deleted, as nobody else would.
    EXPECT_TRUE(AwaitEvent(events, KindIs(Kind::Removed)));
  }
}

TEST_F(ModemManagerLine, TonesAndOwnHangUpGoToTheCall) {
  StartTemplate();
  auto line = Open();
  test::CallEvents events(*line);
  const std::string call = test::DialCall(*line, events, "5550111");
  SetState(call, kActive, kAccepted);
  line->SendTones(call, "1234#");
  const auto tones = test::MockCallsOf(*driver, kService, call, "SendDtmf");
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0][0].AsText(), "1234#");
  line->HangUp(call);
  const auto ended = AwaitEvent(events, StateIs(VoiceCallState::Disconnected));
  ASSERT_TRUE(ended);
}

TEST_F(ModemManagerLine, IncomingCallIsAnsweredOrRejected) {
  for (const bool answer : {true, false}) {
    SCOPED_TRACE(answer ? "answered" : "rejected");
    StartTemplate();
    auto line = Open();
    test::CallEvents events(*line);
    const auto reply = test::Mock(*driver, kService, kRoot, "AddIncomingCall",
                                  {Value::Path(kModem0), Value::Text("+49305550111")});
    const std::string call = reply.at(0).AsText();
    const auto added = AwaitEvent(events, KindIs(Kind::Added));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->call, call);
    EXPECT_EQ(added->state, VoiceCallState::Incoming);
    EXPECT_EQ(added->number, "+49305550111");
    if (answer) {
      line->Answer(call);
      EXPECT_TRUE(AwaitEvent(events, StateIs(VoiceCallState::Active)));
    } else {
      line->HangUp(call);
      EXPECT_TRUE(AwaitEvent(events, StateIs(VoiceCallState::Disconnected)));
    }
  }
}

TEST_F(ModemManagerLine, ModemGoingAwayEndsEveryCall) {
  StartTemplate();
  auto line = Open();
  test::CallEvents events(*line);
  test::DialCall(*line, events, "5550111");
  test::Mock(*driver, kService, kRoot, "RemoveModem", {Value::Path(kModem0)});
  EXPECT_TRUE(AwaitEvent(events, KindIs(Kind::ServiceGone)));
}

TEST_F(ModemManagerLine, ModemIsChosenByItsNumberOrAsTheFirstWithVoice) {
  StartTemplate(R"({"voice": [4, 2], "data": [1]})");
  EXPECT_EQ(Open()->Name(), "ModemManager modem 2");
  EXPECT_EQ(Open("modemmanager:4")->Name(), "ModemManager modem 4");
}

TEST_F(ModemManagerLine, DisabledModemIsEnabled) {
  StartTemplate(R"({"state": 3})");
  Open();
  EXPECT_EQ(notes, std::vector<std::string>{"Enabling modem 0..."});
  EXPECT_EQ(test::MockCallsOf(*driver, kService, kModem0, "Enable").size(), 1u);
}

TEST_F(ModemManagerLine, BadGroundIsSaidInWords) {
  struct Case {
    const char* what;
    const char* parameters;  // nullptr: no ModemManager
    const char* choice;
    const char* message;
  };
  const Case cases[] = {
      {"not running", nullptr, "modemmanager",
       "ModemManager is not running (start it: systemctl start ModemManager)."},
      {"no voice modem", R"({"voice": [], "data": [0]})", "modemmanager",
       "ModemManager has no modem that makes voice calls (mmcli -L lists them)."},
      {"named modem missing", "{}", "modemmanager:3",
       "ModemManager has no modem 3 (mmcli -L lists the modems there are)."},
      {"named modem without voice", R"({"voice": [0], "data": [1]})", "modemmanager:1",
       "ModemManager's modem 1 makes no voice calls."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.parameters) {
      StartTemplate(c.parameters);
    } else {
      bus = std::make_unique<test::PrivateBus>();
    }
    try {
      Open(c.choice);
      ADD_FAILURE() << "opened";
    } catch (const RuntimeFailure& failure) {
      EXPECT_STREQ(failure.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace vox
