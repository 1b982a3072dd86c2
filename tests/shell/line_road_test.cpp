// The call road on a line driven by commands (as a telephony service's or
// a SIP phone's line is), played by the test: what the program sends it,
// and the events it tells back, through the whole program's loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "call_fixture.h"

namespace vox::test {
namespace {

constexpr int kLineFd = 7001;

LineEvent Event(LineEventKind kind, std::string words = "") {
  LineEvent event;
  event.kind = kind;
  event.words = std::move(words);
  return event;
}

// What the line was sent and what it is to tell next. It answers Prepare
// with Prepared and Dial with Dialled at once, unless answer says otherwise.
struct LineScript {
  std::vector<std::string> sent;
  std::vector<LineEvent> due;
  int opened = 0;
  std::function<std::vector<LineEvent>(const LineCommand&)> answer = [](const LineCommand& c) {
    if (c.kind == LineCommandKind::Prepare) return std::vector{Event(LineEventKind::Prepared)};
    if (c.kind == LineCommandKind::Dial) return std::vector{Event(LineEventKind::Dialled)};
    return std::vector<LineEvent>{};
  };

  void Tell(LineEvent event) { due.push_back(std::move(event)); }
  int Count(const std::string& command) const {
    return static_cast<int>(std::count(sent.begin(), sent.end(), command));
  }
};

std::string Named(const LineCommand& command) {
  switch (command.kind) {
    case LineCommandKind::Prepare: return "prepare";
    case LineCommandKind::Dial: return "dial " + command.text;
    case LineCommandKind::SendTones: return "tones " + command.text;
    case LineCommandKind::Proceed: return "proceed";
    case LineCommandKind::HandOver: return "hand over";
    case LineCommandKind::EndCall: return "end call";
    case LineCommandKind::HangUp: return "hang up";
    case LineCommandKind::Answer: return "answer";
    case LineCommandKind::Reject: return "reject";
    case LineCommandKind::Cancel: return "cancel";
    case LineCommandKind::MakeSureEnded: return "make sure ended";
  }
  return "?";
}

class ScriptedLine : public Line {
 public:
  explicit ScriptedLine(LineScript& script) : script_(script) {}
  LineTraits Traits() const override {
    return {.knowsAnswer = true, .keepsCall = true, .reportsIncoming = true};
  }
  std::vector<int> WaitFds() const override { return {kLineFd}; }
  std::optional<MonoTime> NextWake() const override { return std::nullopt; }
  std::vector<LineEvent> Pump(MonoTime) override { return std::exchange(script_.due, {}); }
  void Send(const LineCommand& command, MonoTime) override {
    script_.sent.push_back(Named(command));
    for (LineEvent& event : script_.answer(command)) script_.Tell(std::move(event));
  }

 private:
  LineScript& script_;
};

class ScriptedLines : public LineOpener {
 public:
  explicit ScriptedLines(LineScript& script) : script_(script) {}
  std::unique_ptr<Line> OpenLine(const Settings&) override {
    ++script_.opened;
    return std::make_unique<ScriptedLine>(script_);
  }

 private:
  LineScript& script_;
};

// The program with the scripted line as the line its settings name.
struct Road {
  Road() {
    shell.program.lineOpener = &lines;
    shell.machine.waiter.AttachDescriptor(kLineFd, [this] { return !script.due.empty(); });
  }
  ~Road() {
    shell.program.call.CloseLink();
    shell.program.idlePhone.line.reset();
    shell.machine.waiter.DetachDescriptor(kLineFd);
  }
  Road(const Road&) = delete;
  Road& operator=(const Road&) = delete;

  // Once row 25 shows status, the line tells event.
  void WhenShown(const std::string& status, const LineEvent& event) {
    shell.When([this, status] { return shell.StatusText() == status; },
               [this, event] { script.Tell(event); });
  }
  bool Saw(const std::string& status) const {
    return std::find(shell.statuses.begin(), shell.statuses.end(), status) != shell.statuses.end();
  }
  bool SawTryLabel(const std::string& label) const {
    for (const std::string& shown : shell.tryLabels)
      if (shown.rfind(label + " ", 0) == 0) return true;
    return false;
  }
  bool Shows(const std::string& text) const {
    for (int row = 1; row <= 25; ++row)
      if (shell.Row(row).find(text) != std::string::npos) return true;
    return false;
  }

  LineScript script;
  ScriptedLines lines{script};
  CallShell shell;
};

TEST(LineRoad, AnAnsweredCallIsTimedUntilTheOtherSideHangsUpAndLogged) {
  Road road;
  CallShell& shell = road.shell;
  LineScript& script = road.script;
  shell.StartWithList(SampleEntries(2));
  EXPECT_EQ(script.opened, 1);  // kept open while the list waits, for calls coming in
  road.WhenShown(" Dialing...", Event(LineEventKind::Ringing));
  road.WhenShown(" Ringing...", Event(LineEventKind::Answered));
  road.WhenShown(" Call timer: OO:OO:O3", Event(LineEventKind::RemoteHungUp));
  shell.When([&] { return FinalNotesShown(shell); }, [&] { shell.PressNow(key::F(1)); });
  shell.Press(key::kEnter);
  ASSERT_TRUE(shell.RunUntil(Route::MainScreenReentry, Route::MainScreenFull));
  EXPECT_TRUE(shell.AllStepsDone());
  EXPECT_EQ(script.opened, 1);  // the idle line is the call's
  EXPECT_EQ(script.sent, (std::vector<std::string>{"prepare", "dial 555-0110", "hand over",
                                                   "hang up"}));  // the line knows it ended
  EXPECT_TRUE(road.SawTryLabel(" Try #1"));  // its digits as they are once the line dials
  EXPECT_NE(shell.dir.Read("vxtr.log").find("  Telephone number: 555-0110"), std::string::npos);
}

// Tones after the number that stop at a bar: the timer's row asks for a
// key, which is used up and lets the tones go on.
TEST(LineRoad, TonesThatWaitForAKeyInTheTimedCall) {
  Road road;
  CallShell& shell = road.shell;
  shell.StartWithList(SampleEntries(2));
  road.WhenShown(" Dialing...", Event(LineEventKind::Answered));
  road.WhenShown(" Call timer: OO:OO:O1", Event(LineEventKind::WaitsForKey));
  shell.When([&] { return shell.StatusText() == " Press a key when ready."; },
             [&] { shell.PressNow(key::kEsc); });  // not the end of the call here
  road.WhenShown(" Call timer: OO:OO:O5", Event(LineEventKind::RemoteHungUp));
  shell.When([&] { return FinalNotesShown(shell); }, [&] { shell.PressNow(key::F(1)); });
  shell.Press(key::kEnter);
  ASSERT_TRUE(shell.RunUntil(Route::MainScreenReentry, Route::MainScreenFull));
  EXPECT_TRUE(shell.AllStepsDone());
  EXPECT_EQ(road.script.sent, (std::vector<std::string>{"prepare", "dial 555-0110", "hand over",
                                                        "proceed", "hang up"}));
}

// Busy is redialled on the same line after its pause; Esc in the second
// attempt's ringing hangs up and restarts.
TEST(LineRoad, BusyIsRedialledOnTheSameLine) {
  Road road;
  CallShell& shell = road.shell;
  LineScript& script = road.script;
  shell.StartWithList(SampleEntries(2));
  road.WhenShown(" Dialing...", Event(LineEventKind::Busy));
  shell.When([&] { return script.Count("dial 555-0110") == 2 && road.SawTryLabel(" Try #2"); },
             [&] { script.Tell(Event(LineEventKind::Ringing)); });
  shell.When([&] { return shell.StatusText() == " Ringing..."; },
             [&] { shell.PressNow(key::kEsc); });
  shell.Press(key::kEnter);
  EXPECT_TRUE(shell.RunUntil(Route::MainScreenReentry, Route::RestartPath));
  EXPECT_TRUE(shell.AllStepsDone());
  EXPECT_TRUE(road.Saw(" Busy!"));
  EXPECT_EQ(script.opened, 1);
  EXPECT_EQ(script.Count("prepare"), 2);
  EXPECT_EQ(script.sent.back(), "hang up");  // Esc before the call started
}

// What ends an attempt before the progress screen: the line's own words.
TEST(LineRoad, ARefusalOrALossBeforeTheDialIsToldInTheLinesWords) {
  struct Case {
    LineCommandKind at;  // the command the line answers with event
    LineEvent event;
    std::string told;
  };
  LineEvent refused = Event(LineEventKind::Refused, "486");
  refused.explanation = "The phone refused the call (486).";
  const Case cases[] = {
      {LineCommandKind::Dial, refused, "The phone refused the call (486)."},
      {LineCommandKind::Prepare, Event(LineEventKind::Lost, "The phone went away."),
       "The phone went away."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    Road road;
    const auto defaults = road.script.answer;
    road.script.answer = [&c, defaults](const LineCommand& command) {
      if (command.kind == c.at) return std::vector{c.event};
      return defaults(command);
    };
    road.shell.When([&] { return road.Shows(c.told); }, [&] { road.shell.PressNow(key::kEnter); });
    road.shell.StartWithList(SampleEntries(2));
    road.shell.Press(key::kEnter);
    road.shell.RunUntil(Route::MainScreenReentry, Route::MainScreenFull);
    EXPECT_TRUE(road.shell.AllStepsDone());
    EXPECT_EQ(road.script.Count("hand over"), 0);
  }
}

// A call coming in while the list waits: the window names the entry, Enter
// answers, the line's Answered starts the timer, Esc ends the call there.
TEST(LineRoad, ACallComingInIsOfferedAnsweredAndEndedByTheUser) {
  Road road;
  CallShell& shell = road.shell;
  LineScript& script = road.script;
  LineEvent incoming = Event(LineEventKind::Incoming);
  incoming.number = "+15555550111";
  script.answer = [](const LineCommand& command) {
    if (command.kind == LineCommandKind::Answer) return std::vector{Event(LineEventKind::Answered)};
    return std::vector<LineEvent>{};
  };
  shell.When([&] { return shell.Row(10).find("ENTER=dial") != std::string::npos; },
             [&] { script.Tell(incoming); });
  shell.When([&] { return shell.Row(13).find("Incoming call from Baker") != std::string::npos; },
             [&] { shell.PressNow(key::kEnter); });
  shell.When([&] { return shell.StatusText() == " Call timer: OO:OO:O2"; },
             [&] { shell.PressNow(key::kEsc); });
  shell.When([&] { return FinalNotesShown(shell); }, [&] { shell.PressNow(key::F(1)); });
  shell.StartWithList(SampleEntries(3));
  EXPECT_TRUE(shell.AllStepsDone());
  EXPECT_EQ(script.sent, (std::vector<std::string>{"answer", "hand over", "end call"}));
  const std::string log = shell.dir.Read("vxtr.log");
  EXPECT_NE(log.find("Baker"), std::string::npos) << log;
  EXPECT_NE(log.find("  Telephone number: +15555550111"), std::string::npos) << log;
}

}  // namespace
}  // namespace vox::test
