// The landline modem's commands as a Line runs them: the preparation, the
// dial command and the hang-up command, byte for byte and second for
// second, against the simulated modem on the fake clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_drive.h"
#include "lines/hayes/hayes_line.h"
#include "settings/default_settings.h"

namespace vox::test {
namespace {

using Kind = LineEventKind;
using Lines = std::vector<std::pair<std::string, int64_t>>;
const std::string kRegisters = "AT S8=2 S11=100";
const std::string kInit = "AT S7=45 M1 X4 V1 Q0 L3";

struct HayesRig : LineRig {
  explicit HayesRig(sim::ModemRules rules = {}, bool hangUpSuppressed = false)
      : LineRig(std::move(rules)), settings(DefaultSettings()), suppressed(hangUpSuppressed) {}
  Settings settings;
  bool suppressed;
  std::vector<Told> Run(const LineCommand& command, std::vector<DriveKey> keys = {}) {
    HayesLine line(link, settings, suppressed);
    start = clock.NowMs();
    return Drive(line, command,
                 {Kind::Prepared, Kind::Dialled, Kind::Refused, Kind::NotResponding,
                  Kind::Cancelled, Kind::Acknowledged},
                 std::move(keys));
  }
  Lines Received() const { return LinesSince(start); }
  int64_t start = 0;
};

// The modem's replies come 50 to 200 ms after each command line; every
// line after an OK waits for that OK, and the hang-up's own second and
// AwaitOK's first second come before it.
TEST(HayesCommands, PreparationSendsEachLineAfterItsWaitAndAnswer) {
  struct Case {
    const char* name;
    bool suppressed;
    std::string hangUp, init;
    int bitsPerSecond;
    std::vector<std::string> lines;
    std::vector<int64_t> atLeastMs;  // each line's earliest time from the start
  } cases[] = {
      {"defaults", false, "ATH0", kInit, 2400, {"ATH0", kRegisters, kInit}, {0, 2000, 3000}},
      {"/H", true, "ATH0", kInit, 2400, {kRegisters, kInit}, {0, 1000}},
      {"split init",
       true,
       "ATH0",
       "AT&F^MATZ^M AT E1",
       9600,
       {kRegisters, "AT&F", "ATZ", "AT E1"},
       {0, 1000, 2000, 3000}},
      {"^M first splits nothing", true, "ATH0", "^MATZ", 2400, {kRegisters, "^MATZ"}, {0, 1000}},
      {"hang-up lines",
       false,
       "ATZ^MATH0",
       kInit,
       2400,
       {"ATZ", "ATH0", kRegisters, kInit},
       {0, 1000, 3000, 4000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HayesRig rig({}, c.suppressed);
    rig.settings.hangUpCommand = c.hangUp;
    rig.settings.initString = c.init;
    rig.settings.bitsPerSecond = c.bitsPerSecond;
    const std::vector<Told> told = rig.Run({LineCommandKind::Prepare, ""});
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back().kind, Kind::Prepared);
    EXPECT_EQ(NotesOf(told), std::vector<std::string>{"Preparing the modem..."});
    const Lines lines = rig.Received();
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].first, c.lines[i]);
      EXPECT_GE(lines[i].second, c.atLeastMs[i]) << c.lines[i];
      EXPECT_LT(lines[i].second, c.atLeastMs[i] + 400 * static_cast<int64_t>(i + 1)) << c.lines[i];
    }
    // The last line's wait (2 s at 2400, 1 s above) and its AwaitOK second.
    const int64_t lastWait = (c.bitsPerSecond <= 2400 ? 2000 : 1000) + 1000;
    EXPECT_GE(told.back().ms, lines.back().second + lastWait);
    EXPECT_LT(told.back().ms, lines.back().second + lastWait + 300);
  }
}

// The escape goes out without CR after a second of silence, and a second
// of silence after it; its answer is not awaited.
TEST(HayesCommands, TheEscapeInTheHangUpCommandKeepsItsGuardTimes) {
  HayesRig rig;
  rig.settings.hangUpCommand = "+++^MATH0";
  const std::vector<Told> told = rig.Run({LineCommandKind::HangUp, ""});
  EXPECT_EQ(KindsOf(told), std::vector<Kind>{Kind::Acknowledged});
  const auto& log = rig.modem.Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].bytes, "+++");
  EXPECT_EQ(log[0].ms - rig.start, 1000);
  // Three characters at 2400 bits per second leave in 13 ms, then the guard.
  EXPECT_EQ(log[1].bytes, "ATH0\r");
  EXPECT_EQ(log[1].ms - rig.start, 1000 + 13 + 1000 + 1000);
  EXPECT_EQ(told.back().ms, 1000 + 13 + 1000 + 1000 + 1000);
}

// Esc in each wait, as the preparation's steps say; the user's Enter ends
// a wait that Enter may end, and no answer's wait.
TEST(HayesCommands, EscInEachStepOfThePreparation) {
  struct Case {
    const char* name;
    int64_t escMs;
    std::string init;
    std::vector<Kind> kinds;
    CancelledTo to;
    size_t linesWritten;
  } cases[] = {
      // The hang-up's own second: used up by it, the OK is awaited as usual.
      {"in the hang-up's wait", 500, kInit, {Kind::Note, Kind::Prepared}, CancelledTo::Restart, 3},
      {"in the hang-up's OK wait",
       1500,
       kInit,
       {Kind::Note, Kind::Cancelled},
       CancelledTo::Restart,
       1},
      {"in the register line's OK wait",
       2500,
       kInit,
       {Kind::Note, Kind::Cancelled},
       CancelledTo::Restart,
       2},
      {"after the first init line",
       3500,
       "ATZ^MAT E1",
       {Kind::Note, Kind::Cancelled},
       CancelledTo::List,
       3},
      {"in the wait after the init string",
       3500,
       kInit,
       {Kind::Note, Kind::Cancelled},
       CancelledTo::List,
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HayesRig rig;
    rig.settings.initString = c.init;
    const std::vector<Told> told =
        rig.Run({LineCommandKind::Prepare, ""}, {{c.escMs, LineCommandKind::Cancel}});
    EXPECT_EQ(KindsOf(told), c.kinds);
    if (told.back().kind == Kind::Cancelled) {
      EXPECT_EQ(told.back().event.cancelledTo, c.to);
      EXPECT_EQ(told.back().ms, c.escMs);
    }
    EXPECT_EQ(rig.Received().size(), c.linesWritten);
  }
  // Enter cuts the hang-up's second short: the OK wait begins at once.
  HayesRig rig;
  const std::vector<Told> told =
      rig.Run({LineCommandKind::Prepare, ""}, {{300, LineCommandKind::Proceed}});
  EXPECT_EQ(told.back().kind, Kind::Prepared);
  EXPECT_LT(rig.Received()[1].second, 2000);
  EXPECT_GE(rig.Received()[1].second, 1300);
}

// A refused register line is noted for 2 seconds and the preparation goes
// on; a refused hang-up command or initialisation line ends it, its window
// naming the setting; a silent modem gets 1 + 7 seconds.
TEST(HayesCommands, RefusalsAndSilence) {
  {
    sim::ModemRules rules;
    rules.refused = {"S8"};
    HayesRig rig(rules, true);
    const std::vector<Told> told = rig.Run({LineCommandKind::Prepare, ""});
    EXPECT_EQ(told.back().kind, Kind::Prepared);
    EXPECT_EQ(NotesOf(told),
              (std::vector<std::string>{"Preparing the modem...", " Modem refused AT S8=2 S11=100",
                                        "Preparing the modem..."}));
    const Lines lines = rig.Received();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_GE(lines[1].second, 3000);  // AwaitOK's second, the answer, the note's 2 seconds
    EXPECT_LT(lines[1].second, 3300);
  }
  {
    sim::ModemRules rules;
    rules.refused = {"Z"};
    HayesRig rig(rules, false);
    rig.settings.initString = "ATZ^MAT E1";
    const std::vector<Told> told = rig.Run({LineCommandKind::Prepare, ""});
    EXPECT_EQ(told.back().kind, Kind::Refused);
    EXPECT_EQ(told.back().event.explanation,
              "The modem answered ERROR to ATZ. Change the initialization string in Configure "
              "Voxtrel.");
    EXPECT_EQ(rig.Received().back().first, "ATZ");
  }
  {
    // A modem refuses "," outside a dial: every "~" of the string became one.
    HayesRig rig({}, true);
    rig.settings.initString = "ATZ~~";
    const std::vector<Told> told = rig.Run({LineCommandKind::Prepare, ""});
    EXPECT_EQ(told.back().kind, Kind::Refused);
    EXPECT_EQ(told.back().words, "ERROR");
    EXPECT_EQ(rig.Received().back().first, "ATZ,,");
  }
  {
    sim::ModemRules rules;
    rules.silent = true;
    HayesRig rig(rules, true);
    const std::vector<Told> told = rig.Run({LineCommandKind::Prepare, ""});
    EXPECT_EQ(told.back().kind, Kind::NotResponding);
    EXPECT_EQ(told.back().ms, 8000);
  }
}

// The dial command: what goes to the modem and how long the caller waits.
TEST(HayesCommands, DialCommandAndItsTime) {
  struct Case {
    std::string number;
    bool pulse, keypadTones;
    std::string written;
    int64_t seconds;
  } cases[] = {
      {"9,555-0134", false, false, "ATDT9,5550134\r", 3},
      {"1-800-555-0188~12", false, false, "ATDT18005550188,12\r", 5},
      {"1-800-555-0188~12", true, false, "ATDP18005550188,12\r", 12},
      {"555-0100", false, true, "ATDT5550100;\r", 3},
      {"()- ", false, false, "ATDT\r", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    HayesRig rig({}, true);
    rig.settings.dialing = c.pulse ? DialMode::Pulse : DialMode::Tone;
    rig.settings.options.keypadTones = c.keypadTones;
    const std::vector<Told> told = rig.Run({LineCommandKind::Dial, c.number});
    EXPECT_EQ(KindsOf(told), std::vector<Kind>{Kind::Dialled});
    EXPECT_EQ(told.back().ms, 0);
    EXPECT_EQ(told.back().event.dialTime, std::chrono::seconds(c.seconds));
    EXPECT_EQ(rig.modem.AllReceived(), c.written);
  }
}

// At the bar the first command ends with ";", the line waits for a key
// (Esc too), then for the modem's OK to the first part, and dials the rest
// by tone; Esc or Enter after the key end the attempt or take the call.
TEST(HayesCommands, TheBarWaitsForAKeyThenTheFirstPartsAnswer) {
  struct Case {
    const char* name;
    std::vector<DriveKey> keys;
    Kind end;
    CancelledTo to;
    std::string written;
  } cases[] = {
      {"Esc as the key, then the OK",
       {{0, LineCommandKind::Cancel}},
       Kind::Dialled,
       CancelledTo::Restart,
       "ATDT5550199;\ratdt4321\r"},
      {"Esc after the key",
       {{0, LineCommandKind::Proceed}, {10, LineCommandKind::Cancel}},
       Kind::Cancelled,
       CancelledTo::Restart,
       "ATDT5550199;\r"},
      {"Enter after the key",
       {{0, LineCommandKind::Proceed}, {10, LineCommandKind::Proceed}},
       Kind::Cancelled,
       CancelledTo::Talk,
       "ATDT5550199;\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HayesRig rig({}, true);
    const std::vector<Told> told = rig.Run({LineCommandKind::Dial, "555-0199|4321"}, c.keys);
    EXPECT_EQ(told.back().kind, c.end);
    if (c.end == Kind::Cancelled) {
      EXPECT_EQ(told.back().event.cancelledTo, c.to);
    }
    EXPECT_EQ(rig.modem.AllReceived(), c.written);
    ASSERT_GE(told.size(), 3u);
    EXPECT_EQ(told[0].words, " Press a key when ready.              \xB3");
    EXPECT_EQ(told[0].event.note.blankedCols, 0);
    EXPECT_EQ(told[1].kind, Kind::WaitsForKey);
    EXPECT_EQ(told[2].words, " Dialing...                           \xB3");
  }
}

// The hang-up command alone: each line and its second; Esc leaves the rest
// out; EndCall and HandOver send nothing with hang-up suppression on.
TEST(HayesCommands, HangUpLinesAndSuppression) {
  {
    HayesRig rig;
    rig.settings.hangUpCommand = "ATZ^MATH0";
    const std::vector<Told> told = rig.Run({LineCommandKind::EndCall, ""});
    EXPECT_EQ(told.back().ms, 2000);
    EXPECT_EQ(rig.Received(), (Lines{{"ATZ", 0}, {"ATH0", 1000}}));
  }
  {
    HayesRig rig;
    rig.settings.hangUpCommand = "ATZ^MATH0";
    const std::vector<Told> told =
        rig.Run({LineCommandKind::HangUp, ""}, {{500, LineCommandKind::Cancel}});
    EXPECT_EQ(told.back().kind, Kind::Cancelled);
    EXPECT_EQ(rig.Received(), (Lines{{"ATZ", 0}}));
  }
  for (LineCommandKind kind : {LineCommandKind::EndCall, LineCommandKind::HandOver}) {
    HayesRig rig({}, true);
    EXPECT_EQ(KindsOf(rig.Run({kind, ""})), std::vector<Kind>{Kind::Acknowledged});
    EXPECT_EQ(rig.modem.AllReceived(), "");
  }
  HayesRig rig({}, true);
  rig.Run({LineCommandKind::HangUp, ""});  // "Returning to the menu...": also with "/H"
  EXPECT_EQ(rig.modem.AllReceived(), "ATH0\r");
  HayesRig ending;
  ending.settings.hangUpCommand = "ATH0^M";  // a "^M" that ends it is sent as it stands
  ending.Run({LineCommandKind::HangUp, ""});
  EXPECT_EQ(ending.modem.AllReceived(), "ATH0^M\r");
}

}  // namespace
}  // namespace vox::test
