// The real program on a pseudo-terminal, with COM1 naming oFono: python3-
// dbusmock's ofono template on a private bus stands in for oFono (and the
// phone behind it). A list entry is dialled, answered, timed, hung up by the
// other side and logged; a service that is not there is said in words.

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell_fixture.h"
#include "support/private_bus.h"
#include "support/pty_terminal.h"

namespace vox::test {
namespace {

using bus::Value;

constexpr const char* kOfono = "org.ofono";
constexpr const char* kModem = "/ril_0";
// The tests do not create this call themselves: they touch it only after the program's Dial has
// reached the mock.
constexpr const char* kCall = "/ril_0/voicecall01";

// The program in dir with COM1 naming oFono on bus, up to its main screen.
bool StartProgram(PtyTerminal& terminal, const TempDir& dir, const PrivateBus& bus) {
  // DBUS_SYSTEM_BUS_ADDRESS is the standard variable for the system bus address, so the program
  // talks to the private bus and not to the machine's own.
  terminal.Start({{"TERM", "xterm-256color"},
                  {"LANG", "C.UTF-8"},
                  {"VOXTREL_COM1", "ofono"},
                  {"DBUS_SYSTEM_BUS_ADDRESS", bus.address()}},
                 [&](int) {
                   // The program is started in the test's directory, where vxtr.cnf and vxtr.lst
                   // were written and where vxtr.log is looked for afterwards.
                   std::filesystem::current_path(dir.path());
                   std::string program = VOXTREL_BINARY;
                   char* argv[] = {program.data(), nullptr};
                   ::execv(argv[0], argv);
                   // Reached only if execv failed; 127 is what shells return for a command that
                   // could not be found.
                   return 127;
                 });
  // The key hint on row 10 is the sign that the main screen is up and a key can be sent.
  return terminal.PumpUntil([&] { return RowShows(terminal, 10, "ENTER=dial"); }, 10000);
}

// Changes the state in both places a client may look: first the stored property, then oFono's own
// PropertyChanged signal. In this order, a client that reads the property on hearing the signal
// already finds the new state.
void SetCallState(bus::Connection& driver, const std::string& state) {
  driver.Call({kOfono,
               kCall,
               "org.freedesktop.DBus.Properties",
               "Set",
               {Value::Text("org.ofono.VoiceCall"), Value::Text("State"),
                Value::Variant(Value::Text(state))}});
  MockSignal(driver, kOfono, kCall, "org.ofono.VoiceCall", "PropertyChanged", "sv",
             {Value::Text("State"), Value::Variant(Value::Text(state))});
}

TEST(BusCallEndToEnd, AnEntryIsDialledThroughOfonoTimedHungUpByTheOtherSideAndLogged) {
  TempDir dir;
  PrivateBus bus;
  // The mock must be on the bus before the program dials, and before the driver connection is used
  // to steer it.
  bus.StartMock({"--system", "-t", "ofono"}, kOfono);
  auto driver = bus.Connect();
  dir.Write("vxtr.cnf", SettingsFileBytes());
  dir.Write("vxtr.lst", ListFileBytes({{"Ada Mobile", "Her phone", "+49 30 5550111", 0}}));
  PtyTerminal terminal;
  ASSERT_TRUE(StartProgram(terminal, dir, bus));

  terminal.Send("\r");
  // The template's Dial is its main object's, and logged there.
  std::vector<std::vector<Value>> dials;
  // The predicate stores the calls it finds, so the list checked below is the one that ended the
  // wait.
  ASSERT_TRUE(terminal.PumpUntil(
      [&] { return !(dials = MockCallsOf(*driver, kOfono, "/", "Dial")).empty(); }, 15000))
      << ScreenText(terminal);
  ASSERT_EQ(dials.size(), 1u);
  // The blanks are taken out for dialling and the leading plus stays: "+49 30 5550111" goes out as
  // "+49305550111".
  EXPECT_EQ(dials[0][0].AsText(), "+49305550111");
  EXPECT_EQ(dials[0][1].AsText(), "default");

  SetCallState(*driver, "alerting");
  ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 25, "Ringing..."); }, 15000));
  SetCallState(*driver, "active");
  ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 25, "Call timer:"); }, 15000));

  // The other side hangs up: the call leaves the modem's list.
  Mock(*driver, kOfono, "/", "RemoveObject", {Value::Path(kCall)});
  // The removed object is announced by hand here, as the program's notice that the call is over.
  MockSignal(*driver, kOfono, kModem, "org.ofono.VoiceCallManager", "CallRemoved", "o",
             {Value::Path(kCall)});
  ASSERT_TRUE(terminal.PumpUntil(
      [&] { return ScreenShows(terminal, "Press F1 to save/end call."); }, 15000));
  // Escape, O and P are sent in one piece, as a terminal sends F1; a lone escape would be the Esc
  // key.
  terminal.Send("\x1bOP");  // F1
  // The log is read only once the main screen is back, so the call's record has been written by
  // then.
  ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 10, "ENTER=dial"); }, 15000));
  const std::string log = dir.Read("vxtr.log");
  EXPECT_NE(log.find("Ada Mobile"), std::string::npos) << log;
  // The log keeps the number as the list has it, with its blanks, unlike the form that was
  // dialled.
  EXPECT_NE(log.find("  Telephone number: +49 30 5550111"), std::string::npos) << log;
  terminal.Send("\x1b");
  EXPECT_TRUE(terminal.WaitForEnd(10000));
}

TEST(BusCallEndToEnd, APhoneGoneDuringTheCallLeavesTheTimerRunningAndTheCallIsLogged) {
  TempDir dir;
  PrivateBus bus;
  bus.StartMock({"--system", "-t", "ofono"}, kOfono);
  auto driver = bus.Connect();
  dir.Write("vxtr.cnf", SettingsFileBytes());
  dir.Write("vxtr.lst", ListFileBytes({{"Ada Mobile", "Her phone", "+49 30 5550111", 0}}));
  PtyTerminal terminal;
  ASSERT_TRUE(StartProgram(terminal, dir, bus));
  terminal.Send("\r");
  // The call has to exist on the mock before its state can be set, hence the wait for Dial first.
  ASSERT_TRUE(terminal.PumpUntil([&] { return !MockCallsOf(*driver, kOfono, "/", "Dial").empty(); },
                                 15000));
  SetCallState(*driver, "active");
  ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 25, "Call timer:"); }, 15000));
  bus.StopMock();  // oFono (and the phone with it) gone
  const int gone = CallTimerSeconds(terminal);
  // The timer must move at least two seconds past the reading taken after the stop: from 3 it has
  // to reach 5. A single late repaint is not enough to pass.
  ASSERT_TRUE(terminal.PumpUntil([&] { return CallTimerSeconds(terminal) > gone + 1; }, 15000))
      << ScreenText(terminal);
  // With the service gone no CallRemoved can arrive, so the user's Esc has to end the call.
  terminal.Send("\x1b");
  ASSERT_TRUE(terminal.PumpUntil(
      [&] { return ScreenShows(terminal, "Press F1 to save/end call."); }, 15000));
  terminal.Send("\x1bOP");
  ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 10, "ENTER=dial"); }, 15000));
  EXPECT_NE(dir.Read("vxtr.log").find("Ada Mobile"), std::string::npos);
  terminal.Send("\x1b");
  EXPECT_TRUE(terminal.WaitForEnd(10000));
}

// A call coming in, as oFono shows one: its object (Answer makes it active,
// Hangup removes it), then CallAdded.
void Ring(bus::Connection& driver, const std::string& number) {
  // Another number than kCall has, so an incoming call cannot be mistaken for a dialled one.
  const std::string call = std::string(kModem) + "/voicecall07";
  const auto properties = Value::Properties({{"State", Value::Text("incoming")},
                                             {"LineIdentification", Value::Text(number)},
                                             {"Name", Value::Text("")}});
  // This text and the next are Python that the mock runs when the method is called, with self
  // being the call object. Answer changes the property and then signals it, the same order as in
  // SetCallState.
  const std::string active =
      "self.Set('org.ofono.VoiceCall', 'State', 'active'); "
      "self.EmitSignal('org.ofono.VoiceCall', 'PropertyChanged', 'sv', ['State', 'active'])";
  // The call object is removed through the root object, but CallRemoved has to come from the
  // modem, whose list the call leaves.
  const std::string gone = "objects['/'].RemoveObject(self._object_path); objects['" +
                           std::string(kModem) +
                           "'].EmitSignal('org.ofono.VoiceCallManager', 'CallRemoved', 'o', "
                           "[self._object_path])";
  // The mock describes a method by four strings: name, input signature, output signature and code.
  // Both signatures are empty because Answer and Hangup take and return nothing.
  auto method = [](const char* name, const std::string& code) {
    return Value::Struct({Value::Text(name), Value::Text(""), Value::Text(""), Value::Text(code)});
  };
  Mock(driver, kOfono, "/", "AddObject",
       {Value::Path(call), Value::Text("org.ofono.VoiceCall"), properties,
        Value::Array("(ssss)", {method("Answer", active), method("Hangup", gone)})});
  // Sent after the object exists, so a program that reacts at once can already call Answer or
  // Hangup on it.
  MockSignal(driver, kOfono, kModem, "org.ofono.VoiceCallManager", "CallAdded", "oa{sv}",
             {Value::Path(call), properties});
}

// Whether the call of Ring is still there: its Hangup removes it.
bool CallObjectThere(bus::Connection& driver) {
  try {
    // Any failure of this call reads as "gone", so the answer means something only while the mock
    // is still running.
    driver.Call({kOfono,
                 std::string(kModem) + "/voicecall07",
                 "org.freedesktop.DBus.Properties",
                 "GetAll",
                 {Value::Text("org.ofono.VoiceCall")}});
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// How the offer of a call coming in ends: Enter, Esc, or a stop signal,
// which rejects the call as Esc does rather than leave it ringing.
enum class OfferEnd { Answered, Rejected, Stopped };

// Each ending gets its own directory, bus and program, so no log or call is carried over from the
// one before.
TEST(BusCallEndToEnd, ACallComingInNamesItsEntryAndIsAnsweredAndLoggedOrRejected) {
  for (const OfferEnd end : {OfferEnd::Answered, OfferEnd::Rejected, OfferEnd::Stopped}) {
    SCOPED_TRACE(static_cast<int>(end));
    TempDir dir;
    PrivateBus bus;
    bus.StartMock({"--system", "-t", "ofono"}, kOfono);
    auto driver = bus.Connect();
    // Switched off, so that the program's powering it up says its line listens.
    driver->Call({kOfono,
                  kModem,
                  "org.freedesktop.DBus.Properties",
                  "Set",
                  {Value::Text("org.ofono.Modem"), Value::Text("Powered"),
                   Value::Variant(Value::Bool(false))}});
    dir.Write("vxtr.cnf", SettingsFileBytes());
    // The list has the national form and the call arrives as +49305550111, so the name is found
    // only if 030 5550111 and the international form are matched.
    dir.Write("vxtr.lst", ListFileBytes({{"Ada Mobile", "Her phone", "030 5550111", 0}}));
    PtyTerminal terminal;
    ASSERT_TRUE(StartProgram(terminal, dir, bus));
    // SetProperty on the modem shows that the program has reached it; a call signalled earlier
    // could go unnoticed.
    ASSERT_TRUE(terminal.PumpUntil(
        [&] { return !MockCallsOf(*driver, kOfono, kModem, "SetProperty").empty(); }, 15000));

    Ring(*driver, "+49305550111");
    ASSERT_TRUE(terminal.PumpUntil(
        [&] { return ScreenShows(terminal, "Incoming call from Ada Mobile"); }, 15000))
        << ScreenText(terminal);
    if (end != OfferEnd::Answered) {
      if (end == OfferEnd::Stopped) {
        terminal.Signal(SIGTERM);
        const std::optional<PtyTerminal::Ending> ending = terminal.WaitForEnd(10000);
        ASSERT_TRUE(ending);
        // The exit code follows the shell's convention for a signal: 128 plus 15 for SIGTERM,
        // which is 143.
        EXPECT_EQ(ending->code, 128 + SIGTERM);
      } else {
        terminal.Send("\x1b");
        // Both conditions are needed: the offer has to be gone and the main screen has to be back
        // before the checks below.
        ASSERT_TRUE(terminal.PumpUntil(
            [&] {
              return !ScreenShows(terminal, "Incoming call from") &&
                     RowShows(terminal, 10, "ENTER=dial");
            },
            15000));
      }
      EXPECT_FALSE(CallObjectThere(*driver));  // hung up (the template lists no such call)
      // A call that was never answered leaves no log, and here the file never existed before.
      EXPECT_FALSE(std::filesystem::exists(dir / "vxtr.log"));
    } else {
      terminal.Send("\r");
      ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 25, "Call timer:"); }, 15000))
          << ScreenText(terminal);
      const std::string call = std::string(kModem) + "/voicecall07";
      // Removed by the test and not through Hangup, so this is the caller ending the call.
      Mock(*driver, kOfono, "/", "RemoveObject", {Value::Path(call)});
      MockSignal(*driver, kOfono, kModem, "org.ofono.VoiceCallManager", "CallRemoved", "o",
                 {Value::Path(call)});
      ASSERT_TRUE(terminal.PumpUntil(
          [&] { return ScreenShows(terminal, "Press F1 to save/end call."); }, 15000));
      terminal.Send("\x1bOP");
      ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 10, "ENTER=dial"); }, 15000));
      const std::string log = dir.Read("vxtr.log");
      EXPECT_NE(log.find("Ada Mobile"), std::string::npos) << log;
      // The log takes the number as the caller's side sent it, not the list's 030 5550111.
      EXPECT_NE(log.find("  Telephone number: +49305550111"), std::string::npos) << log;
    }
    // The stopped program has already ended and been waited for, so there is nothing left to send
    // Esc to.
    if (end == OfferEnd::Stopped) continue;
    terminal.Send("\x1b");
    EXPECT_TRUE(terminal.WaitForEnd(10000));
  }
}

TEST(BusCallEndToEnd, APhoneGoneBeforeTheAnswerIsSaidAndTheListGoesOn) {
  TempDir dir;
  PrivateBus bus;
  bus.StartMock({"--system", "-t", "ofono"}, kOfono);
  auto driver = bus.Connect();
  dir.Write("vxtr.cnf", SettingsFileBytes());
  dir.Write("vxtr.lst", ListFileBytes({{"Ada Mobile", "Her phone", "+49 30 5550111", 0}}));
  PtyTerminal terminal;
  ASSERT_TRUE(StartProgram(terminal, dir, bus));
  terminal.Send("\r");
  ASSERT_TRUE(terminal.PumpUntil([&] { return !MockCallsOf(*driver, kOfono, "/", "Dial").empty(); },
                                 15000));
  // The call was dialled but never became active, so the loss is reported as a failed call instead
  // of leaving a timer running.
  bus.StopMock();
  ASSERT_TRUE(terminal.PumpUntil(
      [&] { return ScreenShows(terminal, "oFono modem /ril_0 went away: the call was not"); },
      15000))
      << ScreenText(terminal);
  // Enter dismisses the message; the list must then work again without a restart.
  terminal.Send("\r");
  ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 10, "ENTER=dial"); }, 15000));
  EXPECT_FALSE(std::filesystem::exists(dir / "vxtr.log"));
  terminal.Send("\x1b");
  EXPECT_TRUE(terminal.WaitForEnd(10000));
}

TEST(BusCallEndToEnd, AServiceThatIsNotThereIsSaidAndTheListGoesOn) {
  TempDir dir;
  PrivateBus bus;  // no oFono on it
  dir.Write("vxtr.cnf", SettingsFileBytes());
  dir.Write("vxtr.lst", ListFileBytes({{"Ada Mobile", "Her phone", "+49 30 5550111", 0}}));
  PtyTerminal terminal;
  // The main screen comes up without the service; its absence is reported only when a call is
  // tried.
  ASSERT_TRUE(StartProgram(terminal, dir, bus));
  terminal.Send("\r");
  ASSERT_TRUE(
      terminal.PumpUntil([&] { return ScreenShows(terminal, "oFono is not running"); }, 15000));
  terminal.Send("\r");
  ASSERT_TRUE(terminal.PumpUntil([&] { return RowShows(terminal, 10, "ENTER=dial"); }, 15000));
  terminal.Send("\x1b");
  EXPECT_TRUE(terminal.WaitForEnd(10000));
}

}  // namespace
}  // namespace vox::test
