#include "records/call_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "support/temp_dir.h"
#include "worked_example_call.h"

namespace vox {
namespace {

using test::AcmeCall;
using test::kAcmeRecord;
using test::kLogHeader;

TEST(CallLog, TheWorkedExampleByteForByte) {
  EXPECT_EQ(CallLogRecord(AcmeCall()), kAcmeRecord);
  EXPECT_EQ(CallLogHeader(), kLogHeader);
  EXPECT_EQ(CallLine(AcmeCall()).size(), 78u);
}

TEST(CallLog, CallLinesAndNumberLines) {
  struct Case {
    const char* what;
    std::function<void(CallRecord&)> change;
    std::string labelColumns;  // columns 1-41 of the call line
    std::string clock;         // columns 57-67
    std::string number;        // as logged
  };
  const std::string name36 = "Thirty-six characters of name, exact";
  const std::string number40 = "1-800-555-0199~~123456789012345678901234";
  const Case cases[] = {
      {"36 characters: no marker", [&](CallRecord& r) { r.label = name36; }, name36 + "     ",
       " 9:O5:O7 am", "12-34-56"},
      {"40 characters: cut, marker in column 39",
       [&](CallRecord& r) { r.label = r.number = number40; }, number40.substr(0, 36) + "  >  ",
       " 9:O5:O7 am", number40},
      {"incoming call", [](CallRecord& r) { r.label = r.number = "Incoming call"; },
       "Incoming call" + std::string(28, ' '), " 9:O5:O7 am", "Unknown"},
      {"calling card: its part cut out",
       [](CallRecord& r) {
         r.number = "0-555|4242-9999";
         r.cardUsed = true;
       },
       "Acme Hardware" + std::string(28, ' '), " 9:O5:O7 am", "0-555"},
      {"calling card before the number's own bar and digits",
       [](CallRecord& r) {
         r.number = "0-555|4242-9999|77";
         r.cardUsed = true;
       },
       "Acme Hardware" + std::string(28, ' '), " 9:O5:O7 am", "0-555|77"},
      {"calling card before the number's own pause",
       [](CallRecord& r) {
         r.number = "0-555|4242-9999~~77";
         r.cardUsed = true;
       },
       "Acme Hardware" + std::string(28, ' '), " 9:O5:O7 am", "0-555~~77"},
      {"a bar without the card stays", [](CallRecord& r) { r.number = "555|77"; },
       "Acme Hardware" + std::string(28, ' '), " 9:O5:O7 am", "555|77"},
      {"half past noon", [](CallRecord& r) { r.startTime = "12:30:00"; },
       "Acme Hardware" + std::string(28, ' '), "12:3O:OO pm", "12-34-56"},
      {"a quarter past midnight", [](CallRecord& r) { r.startTime = "00:15:09"; },
       "Acme Hardware" + std::string(28, ' '), "12:15:O9 am", "12-34-56"},
  };
  for (const Case& c : cases) {
    CallRecord record = AcmeCall();
    c.change(record);
    std::string line = CallLine(record);
    EXPECT_EQ(line.size(), 78u) << c.what;
    EXPECT_EQ(line.substr(0, 41), c.labelColumns) << c.what;
    EXPECT_EQ(line.substr(56, 11), c.clock) << c.what;
    EXPECT_EQ(LoggedNumber(record), c.number) << c.what;
    EXPECT_EQ(CallLogRecord(record).find("4242"), std::string::npos) << c.what;
  }
}

TEST(CallLog, NoteLinesEndWithTheLastOneWritten) {
  CallRecord onlyThird = AcmeCall();
  onlyThird.noteLines = {};
  onlyThird.noteLines[2] = "Third";
  EXPECT_TRUE(CallLogRecord(onlyThird).ends_with("12-34-56\r\n  \r\n  \r\n  Third\r\n"));

  CallRecord none = AcmeCall();
  none.noteLines = {};
  EXPECT_TRUE(CallLogRecord(none).ends_with("\r\n  Telephone number: 12-34-56\r\n"));

  CallRecord last = AcmeCall();
  last.noteLines = {};
  last.noteLines[20] = "Twenty-one";
  std::string text = CallLogRecord(last);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + 21);
}

class CallLogFile : public ::testing::Test {
 protected:
  test::TempDir dir;
};

TEST_F(CallLogFile, IsCreatedWithItsHeaderOnlyWhenNothingOfThatNameExists) {
  ASSERT_EQ(FindCallLog(dir.path(), "FRIENDS"), CallLogState::Missing);
  ASSERT_EQ(CreateCallLog(dir.path(), "FRIENDS"), LogWrite::Written);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"FRIENDS.log"});
  EXPECT_EQ(dir.Read("FRIENDS.log"), kLogHeader);
  EXPECT_EQ(FindCallLog(dir.path(), "FRIENDS"), CallLogState::Readable);

  // Never a second time over the first, whatever the case of the name.
  dir.Write("FRIENDS.log", "history\r\n");
  EXPECT_EQ(CreateCallLog(dir.path(), "friends"), LogWrite::Failed);
  EXPECT_EQ(dir.Read("FRIENDS.log"), "history\r\n");
}

TEST_F(CallLogFile, ADirectoryOfThatNameIsUnreadableAndStaysAsItIs) {
  std::filesystem::create_directory(dir / "vxtr.log");
  dir.Write("vxtr.log/keep", "x");
  EXPECT_EQ(FindCallLog(dir.path(), "vxtr"), CallLogState::Unreadable);
  EXPECT_EQ(CreateCallLog(dir.path(), "vxtr"), LogWrite::Failed);
  EXPECT_EQ(AppendCallToLog(dir.path(), "vxtr", AcmeCall()), LogWrite::Failed);
  EXPECT_EQ(dir.Read("vxtr.log/keep"), "x");
}

// Permissions do not bind the superuser, so then the checks run in a child
// that has given up its rights.
TEST_F(CallLogFile, AFileWithoutReadPermissionIsUnreadableAndKept) {
  dir.Write("vxtr.log", "history\r\n");
  ::chmod((dir / "vxtr.log").c_str(), 0200);
  auto checks = [this] {
    return FindCallLog(dir.path(), "vxtr") == CallLogState::Unreadable &&
           CreateCallLog(dir.path(), "vxtr") == LogWrite::Failed;
  };
  if (::geteuid() != 0) {
    EXPECT_TRUE(checks());
  } else {
    ::chmod(dir.path().c_str(), 0755);
    pid_t child = ::fork();
    if (child == 0) {
      bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
      ::_exit(dropped && checks() ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  ::chmod((dir / "vxtr.log").c_str(), 0600);
  EXPECT_EQ(dir.Read("vxtr.log"), "history\r\n");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"vxtr.log"});
}

TEST_F(CallLogFile, RecordsAreAppendedWholeAndNeverGluedToATornLine) {
  struct Case {
    std::string before;
    std::string lead;  // what comes between the old content and the record
  };
  const Case cases[] = {
      {kLogHeader, ""},
      {kLogHeader + "\r\nTorn record, cut by a full dis", "\r\n"},
      {kLogHeader + "ends with a line feed alone\n", "\r\n"},
      {"", ""},  // an empty file has no line to continue
  };
  for (const Case& c : cases) {
    dir.Write("VXTR.LOG", c.before);
    ASSERT_EQ(AppendCallToLog(dir.path(), "vxtr", AcmeCall()), LogWrite::Written);
    EXPECT_EQ(dir.Read("VXTR.LOG"), c.before + c.lead + kAcmeRecord);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"VXTR.LOG"});
  }
}

TEST_F(CallLogFile, AppendingNeverCreatesTheLog) {
  EXPECT_EQ(AppendCallToLog(dir.path(), "vxtr", AcmeCall()), LogWrite::Failed);
  EXPECT_TRUE(dir.Names().empty());
}

}  // namespace
}  // namespace vox
