// Memory that runs out while the list, the settings or the call log is read:
// the not-enough-memory screen, never a sample list or a configure dialog
// whose save would replace the file that could not be read.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "shell_fixture.h"
#include "support/allocation_limit.h"

namespace vox::test {
namespace {

constexpr size_t kLimit = size_t{512} * 1024;
const std::string kLongLine(1 << 20, '5');

TEST(OutOfMemory, WhileAFileIsReadShowsTheMemoryScreenAndLeavesTheFileAsItWas) {
  struct Case {
    const char* what;
    const char* file;
    std::function<void(Shell&)> prepare;  // writes the files and scripts keys
    Route from;
  };
  const Case cases[] = {
      {"the list", "vxtr.lst",
       [](Shell& s) {
         s.WriteSettings();
         s.dir.Write("vxtr.lst",
                     ListFileBytes(SampleEntries(2)) + "Long\r\nnote\r\n" + kLongLine + "\r\n");
       },
       Route::StartUp},
      {"the settings", "vxtr.cnf",
       [](Shell& s) {
         s.dir.Write("vxtr.cnf", "1\r\n" + kLongLine + "\r\n" + SettingsFileBytes().substr(3));
         s.WriteList(SampleEntries(2));
       },
       Route::StartUp},
      {"the call log", "vxtr.log",
       [](Shell& s) {
         s.StartWithList(2);
         s.dir.Write("vxtr.log", "Name\r\n" + kLongLine + "\r\n");
         s.Press({key::F(1), KeyEvent::Plain('v'), key::kEnter});
       },
       Route::MainScreenReentry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shell shell;
    c.prepare(shell);
    const std::string before = shell.dir.Read(c.file);
    {
      AllocationLimit limit(kLimit);
      shell.Run(c.from);
    }
    ASSERT_FALSE(shell.program.problemLines.empty()) << shell.Row(3);
    EXPECT_EQ(shell.program.problemLines[0], "PROBLEM!  Voxtrel requires more free");
    EXPECT_TRUE(shell.dir.Read(c.file) == before);
  }
}

}  // namespace
}  // namespace vox::test
