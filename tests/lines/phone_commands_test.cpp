// The phone's commands as a Line runs them, against the simulated phone on
// the fake clock: its preparation, the voice dial and what follows it, the
// tones, the hang-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_drive.h"
#include "lines/phone/phone_line.h"
#include "modem_sim/modem_profile.h"
#include "settings/default_settings.h"

namespace vox::test {
namespace {

using Kind = LineEventKind;

sim::ModemRules PhoneRules() { return *sim::ProfileRules("phone"); }

struct PhoneRig : LineRig {
  explicit PhoneRig(sim::ModemRules rules = PhoneRules())
      : LineRig(std::move(rules)), settings(DefaultSettings()), line(link, settings, clock) {}
  Settings settings;
  PhoneLine line;
  std::vector<Told> Run(const LineCommand& command, std::vector<Kind> ends,
                        std::vector<DriveKey> keys = {}) {
    return Drive(line, command, std::move(ends), std::move(keys));
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> texts;
    for (const auto& line : modem.Lines()) texts.push_back(line.text);
    return texts;
  }
};

const std::vector<Kind> kOutcomes = {Kind::Prepared,    Kind::Dialled,       Kind::Refused,
                                     Kind::Cancelled,   Kind::NotResponding, Kind::Acknowledged,
                                     Kind::IncomingGone};

// The preparation, the dial, and the call followed on the same line until
// the far end answers; then the call is timed and hung up by the user.
TEST(PhoneCommands, PreparesDialsFollowsAndHangsUp) {
  PhoneRig rig;
  std::vector<Told> told = rig.Run({LineCommandKind::Prepare, ""}, kOutcomes);
  EXPECT_EQ(told.back().kind, Kind::Prepared);
  EXPECT_EQ(NotesOf(told), std::vector<std::string>{"Preparing the modem..."});
  EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"AT", "AT+CMEE=2", "AT+CLIP=1"}));
  told = rig.Run({LineCommandKind::Dial, "555-0110"}, kOutcomes);
  EXPECT_EQ(KindsOf(told), std::vector<Kind>{Kind::Dialled});
  EXPECT_EQ(told.back().event.dialTime, std::chrono::seconds(0));
  EXPECT_EQ(rig.Lines().back(), "ATD5550110;");
  // The call's state, asked on the ticks, until it is answered (4 s).
  told = rig.Drive(rig.line, {LineCommandKind::Proceed, ""}, {Kind::Answered});
  EXPECT_EQ(KindsOf(told), (std::vector<Kind>{Kind::Dialling, Kind::Ringing, Kind::Answered}));
  EXPECT_GE(told.back().ms, 4000);
  EXPECT_LE(told.back().ms, 6000);
  told = rig.Run({LineCommandKind::HandOver, ""}, kOutcomes);
  EXPECT_EQ(KindsOf(told), std::vector<Kind>{Kind::Acknowledged});
  told = rig.Run({LineCommandKind::EndCall, ""}, kOutcomes);
  EXPECT_EQ(told.back().kind, Kind::Acknowledged);
  EXPECT_EQ(rig.Lines().back(), "AT+CHUP");
  EXPECT_EQ(rig.modem.PhoneCallState(), std::nullopt);
}

// Refusals: "AT" refused ends the preparation naming the port; a refused
// dial is refused after the phone was asked whether it lists the call; a
// refused AT+CHUP is followed by ATH.
TEST(PhoneCommands, Refusals) {
  {
    sim::ModemRules rules = PhoneRules();
    rules.refused = {"+CHUP"};
    PhoneRig rig(rules);
    rig.Run({LineCommandKind::Prepare, ""}, kOutcomes);
    rig.Run({LineCommandKind::Dial, "555-0110"}, kOutcomes);
    const std::vector<Told> told = rig.Run({LineCommandKind::HangUp, ""}, kOutcomes);
    EXPECT_EQ(told.back().kind, Kind::Acknowledged);
    const std::vector<std::string> lines = rig.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "AT+CHUP");
    EXPECT_EQ(lines.back(), "ATH");
  }
  {
    sim::ModemRules rules = PhoneRules();
    rules.refused = {"D"};
    PhoneRig rig(rules);
    rig.Run({LineCommandKind::Prepare, ""}, kOutcomes);
    const std::vector<Told> told = rig.Run({LineCommandKind::Dial, "555-0110"}, kOutcomes);
    EXPECT_EQ(told.back().kind, Kind::Refused);
    EXPECT_NE(told.back().event.explanation.find("to ATD5550110;: the number was not dialled"),
              std::string::npos)
        << told.back().event.explanation;
    EXPECT_EQ(rig.Lines().back(), "AT+CLCC");  // no call listed: nothing to end
  }
}

// Esc while the dial's answer is awaited ends the attempt at once; Esc in
// AwaitOK of the preparation restarts.
TEST(PhoneCommands, EscWhileItPreparesAndDials) {
  {
    PhoneRig rig;
    const std::vector<Told> told =
        rig.Run({LineCommandKind::Prepare, ""}, kOutcomes, {{1500, LineCommandKind::Cancel}});
    EXPECT_EQ(told.back().kind, Kind::Cancelled);
    EXPECT_EQ(told.back().event.cancelledTo, CancelledTo::Restart);
  }
  sim::ModemRules rules = PhoneRules();
  rules.slowOkMs = 5000;
  PhoneRig rig(rules);
  const std::vector<Told> told =
      rig.Run({LineCommandKind::Dial, "555-0110"}, kOutcomes, {{100, LineCommandKind::Cancel}});
  EXPECT_EQ(told.back().kind, Kind::Cancelled);
  EXPECT_EQ(told.back().event.cancelledTo, CancelledTo::EndAttempt);
  EXPECT_EQ(told.back().ms, 100);
}

// Tones before the call is timed: one AT+VTS each as the phone answers,
// "~" the tilde seconds, "|" a key first.
TEST(PhoneCommands, TonesBeforeTheCallIsTimed) {
  PhoneRig rig;
  rig.Run({LineCommandKind::Dial, "555-0110"}, kOutcomes);
  rig.Drive(rig.line, {LineCommandKind::Proceed, ""}, {Kind::Answered});
  const int64_t start = rig.clock.NowMs();
  const std::vector<Told> told =
      rig.Run({LineCommandKind::SendTones, "~1|2"}, kOutcomes, {{5000, LineCommandKind::Proceed}});
  EXPECT_EQ(told.back().kind, Kind::Acknowledged);
  EXPECT_EQ(rig.modem.TonesSent(), "12");
  std::vector<int64_t> vts;
  for (const auto& line : rig.modem.Lines())
    if (line.text.rfind("AT+VTS=", 0) == 0) vts.push_back(line.ms - start);
  ASSERT_EQ(vts.size(), 2u);
  EXPECT_GE(vts[0], 2000);  // after the tilde's 2 seconds (and any listing's answer)
  EXPECT_LT(vts[0], 3200);
  EXPECT_EQ(vts[1], 5000);  // at the key
  EXPECT_EQ(NotesOf(told),
            (std::vector<std::string>{" Press a key when ready.", "Sending tones..."}));
}

}  // namespace
}  // namespace vox::test
