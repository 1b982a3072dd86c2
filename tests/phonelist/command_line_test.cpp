#include "phonelist/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vox {
namespace {

struct CommandLineCase {
  const char* tail;
  const char* listBaseName;
  bool hangUpSuppressed;
};

TEST(CommandLine, ReadsTheListNameAndTheOption) {
  const CommandLineCase cases[] = {
      {"", "vxtr", false},
      {"/h", "vxtr", true},  // upper-cased before it is read
      {"/H", "vxtr", true},
      {"/H2", "vxtr", false},
      {"/HX", "vxtr", false},
      {"/X", "vxtr", false},
      {"LIST/H", "LIST", true},
      {"/H LIST", "vxtr", false},  // the option runs to the end of the tail
      {"VERYLONGNAME", "VERYLONG", false},
      {"MY.LIST.X", "MY", false},
      {"A>B", "vxtr", false},
      {"FRIENDS /H", "FRIENDS", true},
      {"FRIENDS.LST", "FRIENDS", false},
      {"friends", "FRIENDS", false},
      {"   FRIENDS   /H   ", "FRIENDS", true},  // blanks around are skipped
      {"   ", "vxtr", false},
      {"MY LIST", "vxtr", false},         // a blank inside the name
      {"LONGNAME X", "LONGNAME", false},  // cut at 8 before the blank is seen
      {"ABCDEFG X", "ABCDEFG", false},    // trailing blank after the cut
      {"ABCDEF XY", "vxtr", false},       // the cut keeps a blank inside
      {"NAME.EXT /H", "NAME", true},
      {"NAME .EXT", "NAME", false},  // trailing blanks after the cut at "."
      {".LST", "vxtr", false},       // nothing before the extension
      {"A*B", "vxtr", false},
      {"A;B", "vxtr", false},
      {"A,B", "vxtr", false},
      {"A+B", "vxtr", false},
      {"C:LIST", "vxtr", false},
      {"at&t", "AT&T", false},  // no command interpreter sees a name
      {"MOM'S /H", "MOM'S", true},
      {"A$B(1)!", "A$B(1)!", false},
      {"A`B", "A`B", false},
      {"A[B", "vxtr", false},
      {"A=B", "vxtr", false},
      {"-RF", "vxtr", false},   // would read as an option to a command
      {"A\tB", "vxtr", false},  // control characters
      {"12345678", "12345678", false},
      {"MY-LIST_1", "MY-LIST_", false},
  };
  for (const CommandLineCase& c : cases) {
    CommandLine line = ParseCommandLine(c.tail);
    EXPECT_EQ(line.listBaseName, c.listBaseName) << "tail \"" << c.tail << "\"";
    EXPECT_EQ(line.hangUpSuppressed, c.hangUpSuppressed) << "tail \"" << c.tail << "\"";
  }
}

// "/P" (the modem is a mobile phone) beside "/H", in either order, with or
// without blanks between; anything else in the option text sets neither.
TEST(CommandLine, ReadsThePhoneOptionBesideTheHangUpOption) {
  struct Case {
    const char* tail;
    const char* listBaseName;
    bool hangUpSuppressed;
    bool phoneMode;
  };
  const Case cases[] = {
      {"", "vxtr", false, false},
      {"/P", "vxtr", false, true},
      {"friends /p", "FRIENDS", false, true},
      {"LIST/H/P", "LIST", true, true},
      {"LIST /P /H", "LIST", true, true},
      {"/H /P", "vxtr", true, true},
      {"/P2", "vxtr", false, false},
      {"/P/P", "vxtr", false, false},
      {"/P LIST", "vxtr", false, false},
      {"/H /X", "vxtr", false, false},
      {"/H", "vxtr", true, false},
  };
  for (const Case& c : cases) {
    CommandLine line = ParseCommandLine(c.tail);
    EXPECT_EQ(line.listBaseName, c.listBaseName) << "tail \"" << c.tail << "\"";
    EXPECT_EQ(line.hangUpSuppressed, c.hangUpSuppressed) << "tail \"" << c.tail << "\"";
    EXPECT_EQ(line.phoneMode, c.phoneMode) << "tail \"" << c.tail << "\"";
  }
}

TEST(CommandLine, JoinsTheArgumentsWithBlanks) {
  const char* argv[] = {"voxtrel", "FRIENDS", "/H"};
  EXPECT_EQ(JoinArguments(3, argv), "FRIENDS /H");
  EXPECT_EQ(JoinArguments(1, argv), "");
}

// Only an exact "--help" or "--version" as the first argument is an option;
// every other word goes to the list-name rules (a leading "-" gives the
// default list, as the table above shows).
TEST(CommandLine, KnowsExactlyTwoLongOptionsAsTheFirstArgument) {
  struct Case {
    std::vector<const char*> argv;
    InfoRequest request;
  };
  const Case cases[] = {
      {{"voxtrel"}, InfoRequest::None},
      {{"voxtrel", "--help"}, InfoRequest::Help},
      {{"voxtrel", "--version"}, InfoRequest::Version},
      {{"voxtrel", "--help", "FRIENDS"}, InfoRequest::Help},
      {{"voxtrel", "FRIENDS", "--help"}, InfoRequest::None},
      {{"voxtrel", "--HELP"}, InfoRequest::None},
      {{"voxtrel", "--versions"}, InfoRequest::None},
      {{"voxtrel", "-h"}, InfoRequest::None},
      {{"voxtrel", "--"}, InfoRequest::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InfoRequestOf(static_cast<int>(c.argv.size()), c.argv.data()), c.request)
        << (c.argv.size() > 1 ? c.argv[1] : "(none)");
  }
}

}  // namespace
}  // namespace vox
