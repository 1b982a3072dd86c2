/*
 * Checks what the call window puts on the screen: first the number line as plain text from
 * CallWindowNumber, then the whole window as ShowCallWindow draws it on a DialRig's fake machine,
 * read back by row and column. ShowTryLabel then writes to the same screen, over the window
 * already drawn.
 */
#include "dialing/call_window.h"

#include <gtest/gtest.h>

#include <string>

#include "dial_rig.h"

namespace vox {
namespace {

TEST(CallWindow, TheNumberLineAsShown) {
  const struct {
    std::string number;
    bool cardUsed;
    std::string shown;
  } cases[] = {
      {"555-0100", false, "555-O1OO"},
      // The calling-card part, from the first bar to the number's own waits, is never shown.
      {"0-(212)555-0199|4711", true, "O-(212)555-O199"},
      {"1|2|3", true, "1|3"},
      {"1|2~3", true, "1~3"},
      {std::string(75, '5'), false, std::string(70, '5') + " >>"},
      {std::string(70, '5'), false, std::string(70, '5')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    CallRecord call;
    call.number = c.number;
    call.cardUsed = c.cardUsed;
    // Zeros come out as the letter O. A number of 70 characters stays whole, and one of 75 is cut
    // to 70 with " >>" after it.
    EXPECT_EQ(CallWindowNumber(call), c.shown);
  }
}

TEST(CallWindow, ShowsNameNoteAndNumberCentred) {
  test::DialRig rig;
  CallRecord call;
  call.shownName = "Acme Hardware";
  call.number = "12-34-50";
  ShowCallWindow(rig.ctx, call);
  // The version box drawn again over the lower half (rows 17 to 22).
  bool versionShown = false;
  for (int row = 17; row <= 22; ++row)
    versionShown =
        versionShown || rig.machine.screen.RowText(row).find("Version ") != std::string::npos;
  EXPECT_TRUE(versionShown);
  EXPECT_EQ(rig.machine.TextAt({9, 2}, 1), "\u2554");  // row 9, centred: columns 2 to 78
  EXPECT_EQ(rig.machine.TextAt({14, 78}, 1), "\u255D");
  EXPECT_EQ(rig.machine.screen.RowText(10).find("Acme Hardware"), 33u);
  // The record sets no description, so the window shows this text in its place.
  EXPECT_EQ(rig.machine.screen.RowText(11).find("- No Description -"), 30u);
  EXPECT_EQ(rig.machine.screen.RowText(12).find("12-34-5O"), 35u);
  EXPECT_EQ(rig.machine.AttrAt(10, 3), attr::kWhiteOnBlue);
  EXPECT_EQ(rig.machine.CharAt(16, 1), 176);  // the lower half repainted
  EXPECT_EQ(rig.machine.TextAt({25, 1}, 80), std::string(80, ' '));
  EXPECT_EQ(rig.machine.AttrAt(25, 1), attr::kWhiteOnBlue);

  // The flag chooses how a zero is written: true gives the letter O, as in the number line, and
  // false keeps the digit.
  ShowTryLabel(rig.machine.screen, 10, true);
  EXPECT_EQ(rig.machine.TextAt({13, 36}, 9), " Try #1O ");
  ShowTryLabel(rig.machine.screen, 10, false);
  EXPECT_EQ(rig.machine.TextAt({13, 36}, 9), " Try #10 ");
  EXPECT_EQ(rig.machine.AttrAt(13, 36), attr::kStatusRow);
}

}  // namespace
}  // namespace vox
