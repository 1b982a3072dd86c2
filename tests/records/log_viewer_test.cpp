/*
 * Checks the pure steps around running a log viewer: recognising the built-in pager, turning the
 * setting into an argument list, and wording the status row when the run failed.
 */
#include "records/log_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vox {
namespace {

using Args = std::vector<std::string>;

TEST(LogViewer, TypeInAnyCaseIsTheBuiltInPager) {
  for (const char* type : {"TYPE", "type", "Type"}) EXPECT_TRUE(UsesBuiltInViewer(type)) << type;
  // The whole string has to match, so a blank on either side is enough to make it an outside
  // program.
  for (const char* other : {"TYPE ", " TYPE", "TYPES", "LIST", ""})
    EXPECT_FALSE(UsesBuiltInViewer(other)) << other;
}

TEST(LogViewer, TheSettingSplitsAtBlanksAndTheLogComesLast) {
  const std::string log = "/home/me/lists/VXTR.log";
  struct Case {
    std::string setting;
    Args expected;
  };
  // A setting without a word gives no arguments at all, not even the log, which is the empty list
  // the failure text reports as no viewer set.
  const Case cases[] = {
      {"LIST", {"LIST", log}},
      {"  LESS   -R\t+G  ", {"LESS", "-R", "+G", log}},
      {"VIEW $HOME;RM *", {"VIEW", "$HOME;RM", "*", log}},  // no interpreter sees these
      {"", {}},
      {"   ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ViewerArguments(c.setting, log), c.expected) << c.setting;
}

TEST(LogViewer, AViewerThatDidNotRunIsNamedOnOneStatusRow) {
  EXPECT_EQ(ViewerFailureText(ProgramRun::NotFound, {"LIST", "vxtr.log"}),
            " The log viewer LIST cannot be found.  Press a key.");
  EXPECT_EQ(ViewerFailureText(ProgramRun::NotStarted, {"LIST", "vxtr.log"}),
            " The log viewer LIST cannot be started.  Press a key.");
  EXPECT_EQ(ViewerFailureText(ProgramRun::NotFound, {}),
            " No log viewer is set (Configure Voxtrel).  Press a key.");
  // The name gives way, not the reason: 120 characters shrink to fit 80 columns.
  std::string text = ViewerFailureText(ProgramRun::NotFound, {std::string(120, 'X'), "log"});
  EXPECT_EQ(text.size(), 80u);
  EXPECT_NE(text.find("X... cannot be found."), std::string::npos);
}

}  // namespace
}  // namespace vox
