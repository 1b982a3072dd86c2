// The bus line under the call engine's session: the telephony service's
// call events as line events, the session's commands as the service's,
// against python3-dbusmock's ofono template and the ModemManager template
// on a private bus.
#include "lines/dbus/bus_line.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>

#include "calls/call_session.h"
#include "lines/dbus/open_voice_service.h"
#include "support/private_bus.h"

namespace vox {
namespace {

using bus::Value;
using Kind = LineEventKind;

constexpr const char* kOfono = "org.ofono";
constexpr const char* kOfonoModem = "/ril_0";
constexpr const char* kMm = "org.freedesktop.ModemManager1";
constexpr const char* kMmRoot = "/org/freedesktop/ModemManager1";

// Each test holds both ends: the line under test, and a second connection, driver, through which
// it makes the mock service change calls or send signals. Time is split the same way: the bus runs
// in real time, while the line is only told the time in now.
class BusLineTest : public ::testing::Test {
 protected:
  // The mock has to be on the bus before the line opens its service. The environment handed over
  // is the private bus's, which keeps the line off the machine's own buses. A tilde is set to one
  // second, which the tone test counts on.
  void Start(const std::string& choice, const std::vector<std::string>& mock,
             const std::string& name) {
    bus.StartMock(mock, name);
    driver = bus.Connect();
    line = std::make_unique<BusLine>(
        OpenVoiceService(
            *ChooseService(choice), [this](const std::string& n) { return bus.Environment(n); },
            bus::PollSleep, [](const std::string&) {}),
        /*tildeSeconds=*/1);
  }
  void StartOfono() { Start("ofono", {"--system", "-t", "ofono"}, kOfono); }
  void StartModemManager() {
    Start("modemmanager", {"--system", "-t", VOXTREL_LINES_DATA "/modem_manager.py"}, kMm);
  }
  void Send(LineCommandKind kind, const std::string& text = "") { line->Send({kind, text}, now); }
  // The line's events until one of kind (nullopt when none came in 10 s);
  // those before it go to seen.
  std::optional<LineEvent> PumpUntil(Kind kind, std::vector<LineEvent>* seen = nullptr) {
    using std::chrono::steady_clock;
    // The deadline is real time because the mock answers from another process. The line still gets
    // the unchanged now, so waiting here never makes one of its timed steps due; a test has to
    // advance now itself.
    const auto deadline = steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      // The search stops at the first match: later events of the same batch are neither returned
      // nor put in seen, so a test should wait for the last event it needs.
      for (const LineEvent& event : line->Pump(now)) {
        if (event.kind == kind) return event;
        if (seen) seen->push_back(event);
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady_clock::now());
      // Checked after the pump, so that whatever arrived during the last poll is still looked at
      // before giving up.
      if (left.count() <= 0) return std::nullopt;
      // A line that has lost its service has no descriptors, and at() then throws instead of
      // reading past the end.
      pollfd fd{line->WaitFds().at(0), POLLIN, 0};
      poll(&fd, 1, static_cast<int>(left.count()));
    }
  }
  // Sends only the signal, with the state wrapped in a variant as the signature "sv" asks; the
  // line has to follow the call from signals like this one.
  void OfonoCallState(const std::string& call, const std::string& state) {
    test::MockSignal(*driver, kOfono, call, "org.ofono.VoiceCall", "PropertyChanged", "sv",
                     {Value::Text("State"), Value::Variant(Value::Text(state))});
  }
  // The object goes first and the signal second, so the call no longer exists by the time the line
  // hears of its removal.
  void OfonoCallRemoved(const std::string& call) {
    test::Mock(*driver, kOfono, "/", "RemoveObject", {Value::Path(call)});
    test::MockSignal(*driver, kOfono, kOfonoModem, "org.ofono.VoiceCallManager", "CallRemoved", "o",
                     {Value::Path(call)});
  }

  // Members are destroyed in reverse order: the line and the driver connection go before the bus
  // they are connected to.
  test::PrivateBus bus;
  std::unique_ptr<bus::Connection> driver;
  std::unique_ptr<BusLine> line;
  MonoTime now{};
};

// The number "+4930555011~12|3" holds all the parts: the number to dial, a one-second pause, the
// tones 12, a wait for a key, and the tone 3.
TEST_F(BusLineTest, SessionTakesTheAnsweredCallAndEndsItWhenTheOtherSideHangsUp) {
  StartOfono();
  CallSession session(line->Traits(), {});
  Send(LineCommandKind::Dial, "+4930555011~12|3");
  std::vector<LineEvent> before;
  ASSERT_TRUE(PumpUntil(Kind::Dialling, &before));
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(before.front().kind, Kind::Dialled);  // told at once, before the call's state
  // The session starts only now; the events up to Dialling were read by the test and never reach
  // it.
  session.Start({}, now);
  const std::string call = std::string(kOfonoModem) + "/voicecall01";
  OfonoCallState(call, "alerting");
  const auto ringing = PumpUntil(Kind::Ringing);
  ASSERT_TRUE(ringing);
  session.OnLineEvent(*ringing, now);
  EXPECT_EQ(session.View().progressWord, "Ringing...");
  OfonoCallState(call, "active");
  const auto answered = PumpUntil(Kind::Answered);
  ASSERT_TRUE(answered);
  // The session takes the call; the line sends the tones that follow the
  // number: after the tilde's second, then up to the bar, the rest once a
  // key was pressed.
  const CallEffects effects = session.OnLineEvent(*answered, now);
  bool taken = false;
  for (const CallEffect& effect : effects)
    if (effect.kind == CallEffect::Kind::Ended) taken = effect.end == CallEnd::TakeCall;
  EXPECT_TRUE(taken);
  // The answer alone sends nothing: the tilde's second is still to run, and NextWake names its
  // end.
  EXPECT_TRUE(test::MockCallsOf(*driver, kOfono, kOfonoModem, "SendTones").empty());
  EXPECT_EQ(line->NextWake(), now + std::chrono::seconds(1));
  // Moves the line's clock past the tilde without any real waiting; the next pump sends "12" and
  // stops at the bar.
  now += std::chrono::seconds(1);
  ASSERT_TRUE(PumpUntil(Kind::WaitsForKey));
  Send(LineCommandKind::Proceed);
  // Read straight after Proceed without another pump, so Send must have passed the "3" to the
  // service before it returned.
  const auto tones = test::MockCallsOf(*driver, kOfono, kOfonoModem, "SendTones");
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0][0].AsText(), "12");
  EXPECT_EQ(tones[1][0].AsText(), "3");

  // The first session ended by taking the call, so a second one, started as timed, stands for the
  // call in progress. After HandOver the line must still report the other side's hang-up.
  CallSession timed(line->Traits(), {});
  timed.StartTimed(now);
  Send(LineCommandKind::HandOver);
  OfonoCallRemoved(call);
  const auto hungUp = PumpUntil(Kind::RemoteHungUp);
  ASSERT_TRUE(hungUp);
  bool ended = false;
  for (const CallEffect& effect : timed.OnLineEvent(*hungUp, now))
    ended = ended || (effect.kind == CallEffect::Kind::Ended && effect.end == CallEnd::EndCall);
  EXPECT_TRUE(ended);
}

// The same removal that means RemoteHungUp after an answer must give NoAnswer here, because the
// call never became active.
TEST_F(BusLineTest, CallEndedBeforeTheAnswerIsNoAnswer) {
  StartOfono();
  Send(LineCommandKind::Dial, "5550111");
  ASSERT_TRUE(PumpUntil(Kind::Dialling));
  OfonoCallRemoved(std::string(kOfonoModem) + "/voicecall01");
  EXPECT_TRUE(PumpUntil(Kind::NoAnswer));
}

TEST_F(BusLineTest, BusyWhereModemManagerSaysSo) {
  StartModemManager();
  Send(LineCommandKind::Dial, "5550111");
  ASSERT_TRUE(PumpUntil(Kind::Dialling));
  // Call/1 is the call just dialled. The state and reason sent here must come out as Busy and not
  // as the plain NoAnswer.
  test::Mock(*driver, kMm, kMmRoot, "SetCallState",
             {Value::Path(std::string(kMmRoot) + "/Call/1"), Value::Int32(7), Value::UInt32(5)});
  EXPECT_TRUE(PumpUntil(Kind::Busy));
}

TEST_F(BusLineTest, IncomingCallNamesTheCallerAndIsAnsweredOrRejected) {
  // Each pass gets a fresh mock and a new line, so the rejected call cannot meet anything left
  // from the answered one.
  for (const bool answer : {true, false}) {
    SCOPED_TRACE(answer ? "answered" : "rejected");
    bus.StopMock();
    StartModemManager();
    test::Mock(*driver, kMm, kMmRoot, "AddIncomingCall",
               {Value::Path(std::string(kMmRoot) + "/Modem/0"), Value::Text("+49305550111")});
    const auto incoming = PumpUntil(Kind::Incoming);
    ASSERT_TRUE(incoming);
    EXPECT_EQ(incoming->number, "+49305550111");
    Send(answer ? LineCommandKind::Answer : LineCommandKind::Reject);
    EXPECT_TRUE(PumpUntil(answer ? Kind::Answered : Kind::IncomingGone));
  }
}

// Caller details come from outside and may hold control characters. Each becomes one blank and the
// rest stays: of the escape sequence, "[2J" is left as plain text.
TEST_F(BusLineTest, CallersNumberAndNameComeAsTheScreenShowsText) {
  StartOfono();
  const std::string call = std::string(kOfonoModem) + "/voicecall07";
  const auto properties = Value::Properties({{"State", Value::Text("incoming")},
                                             {"LineIdentification", Value::Text("+4930\x1b[2J")},
                                             {"Name", Value::Text("Jörg Müller\a")}});
  // Adding the object only makes the call exist on the mock; the CallAdded signal below, with the
  // same properties, announces it to the line.
  test::Mock(*driver, kOfono, "/", "AddObject",
             {Value::Path(call), Value::Text("org.ofono.VoiceCall"), properties,
              Value::Array("(ssss)", {})});
  test::MockSignal(*driver, kOfono, kOfonoModem, "org.ofono.VoiceCallManager", "CallAdded",
                   "oa{sv}", {Value::Path(call), properties});
  const auto incoming = PumpUntil(Kind::Incoming);
  ASSERT_TRUE(incoming);
  EXPECT_EQ(incoming->number, "+4930 [2J");         // the escape made a blank
  EXPECT_EQ(incoming->name, "J\x94rg M\x81ller ");  // code page 437, the bell a blank
}

TEST_F(BusLineTest, PhoneGoneMidCallIsLostInWords) {
  StartOfono();
  Send(LineCommandKind::Dial, "5550111");
  ASSERT_TRUE(PumpUntil(Kind::Dialling));
  // Takes the service away in the middle of dialling while the bus itself keeps running, so the
  // line has to notice that its peer is gone.
  bus.StopMock();
  const auto lost = PumpUntil(Kind::Lost);
  ASSERT_TRUE(lost);
  EXPECT_EQ(lost->words, "oFono modem /ril_0 went away: the call was not made.");
  EXPECT_TRUE(line->WaitFds().empty());  // nothing more to wait for
}

TEST_F(BusLineTest, RefusedCommandIsARefusalWithTheServicesWords) {
  StartModemManager();
  // The modem refuses every number, as ModemManager refuses a malformed one.
  test::Mock(*driver, kMm, std::string(kMmRoot) + "/Modem/0", "AddMethod",
             {Value::Text("org.freedesktop.ModemManager1.Modem.Voice"), Value::Text("CreateCall"),
              Value::Text("a{sv}"), Value::Text("o"),
              Value::Text("raise dbus.exceptions.DBusException('Invalid number', "
                          "name='org.freedesktop.ModemManager1.Error.Core.InvalidArgs')")});
  // The mock's CreateCall now raises an error, so this Dial must come back as a Refused event and
  // not as an exception out of Send.
  Send(LineCommandKind::Dial, "5550111");
  const auto refused = PumpUntil(Kind::Refused);
  ASSERT_TRUE(refused);
  // The words are the D-Bus error's name and its message joined by a colon; the explanation puts
  // the modem in front and adds a full stop.
  EXPECT_EQ(refused->words, "org.freedesktop.ModemManager1.Error.Core.InvalidArgs: Invalid number");
  EXPECT_EQ(refused->explanation,
            "ModemManager modem 0 answered "
            "org.freedesktop.ModemManager1.Error.Core.InvalidArgs: Invalid number.");
}

}  // namespace
}  // namespace vox
