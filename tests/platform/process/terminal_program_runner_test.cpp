// The log viewer run from the real program on a pseudo-terminal: the viewer
// gets the terminal in its own settings and the keyboard's signals, and the
// program's screen, keys and mouse come back whole afterwards.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include <cstdlib>
#include <regex>
#include <string>

#include "support/pty_terminal.h"
#include "support/temp_dir.h"

namespace vox::test {
namespace {

std::string ListBytes() {
  std::string bytes;
  for (const char* name : {"Adams", "Baker", "Carter"}) {
    bytes += std::string(name) + std::string(36 - std::string(name).size(), ' ') + " 0\r\n";
    std::string note = std::string("Note of ") + name;
    bytes += note + std::string(60 - note.size(), ' ') + "\r\n";
    bytes += "555-0100" + std::string(52, ' ') + "\r\n";
  }
  return bytes;
}

// The viewer setting is stored in capitals, like every setting read back.
std::string SettingsBytes(const std::string& viewer) {
  const char* texts[22] = {"1",    "2400", "",   "T", "2", "AT S7=45 M1 X4 V1 Q0 L3",
                           "ATH0", "",     "",   "",  "",  "",
                           "",     "",     "",   "",  "",  "",
                           "5",    "",     "0-", ""};
  std::string bytes;
  for (int i = 0; i < 22; ++i) bytes += (i == 2 ? viewer : std::string(texts[i])) + "\r\n";
  for (int i = 0; i < 3; ++i) bytes += " 0 \r\n";
  return bytes;
}

bool MainScreenShown(const PtyTerminal& terminal) {
  return terminal.TextAt({10, 1}, 80).find("ENTER=dial  F1=options  ESC=done") != std::string::npos;
}

TEST(TerminalProgramRunner, TheViewerHasTheTerminalAndTheProgramGetsItBackWhole) {
  TempDir work;
  TempDir bin;
  work.Write("vxtr.cnf", SettingsBytes("SHOWLOG"));
  work.Write("vxtr.lst", ListBytes());
  work.Write("VXTR.LOG", "Name\r\n");
  // The viewer notes what it was given and the terminal's modes, then
  // interrupts its whole process group, the program included, as Ctrl-C
  // would.
  const std::string out = (work / "viewer.out").string();
  bin.Write("showlog",
            "#!/bin/sh\n"
            "echo \"$@\" > \"$VIEWER_OUT\"\n"
            "stty -g >> \"$VIEWER_OUT\"\n"
            "grep SigIgn /proc/$$/status > \"$VIEWER_OUT.signals\"\n"
            "printf 'viewer output\\n'\n"
            "kill -INT 0\n");
  ::chmod((bin / "showlog").c_str(), 0755);

  PtyTerminal terminal;
  const std::string ownModes = terminal.Modes();
  const char* path = std::getenv("PATH");
  terminal.Start({{"TERM", "xterm-256color"},
                  {"LANG", "C.UTF-8"},
                  {"PATH", bin.path().string() + ":" + (path ? path : "/usr/bin:/bin")},
                  {"VIEWER_OUT", out}},
                 [&work](int) {
                   if (::chdir(work.path().c_str()) != 0) return 98;
                   ::execl(VOXTREL_BINARY, "voxtrel", static_cast<char*>(nullptr));
                   return 97;
                 });
  ASSERT_TRUE(terminal.PumpUntil([&] {
    return MainScreenShown(terminal) && terminal.TextAt({25, 1}, 13) == "Note of Adams";
  }));
  terminal.PumpFor(200);
  const std::string before = ScreenText(terminal);
  ASSERT_TRUE(terminal.MouseReporting());

  terminal.PressKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));
  ASSERT_TRUE(terminal.PumpUntil([&] {
    return terminal.TextAt({10, 1}, 80).find("ENTER=pick     ESC=back") != std::string::npos;
  }));
  terminal.Send("v");
  terminal.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(terminal.PumpUntil([&] {
    return work.Read("viewer.out").find('\n') != std::string::npos && MainScreenShown(terminal);
  }));
  terminal.PumpFor(300);

  const std::string told = work.Read("viewer.out");
  EXPECT_EQ(told.substr(0, told.find('\n')), "./VXTR.LOG");  // the file as found, whatever its case
  EXPECT_EQ(told.substr(told.find('\n') + 1), ownModes);     // the terminal's own settings
  EXPECT_FALSE(terminal.WaitForEnd(0).has_value());          // the interrupt was the viewer's
  // The signals the program ignores (a closed pipe, the file-size limit)
  // are back at their defaults in the viewer, as a shell would give them.
  const unsigned long ignored = std::stoul(work.Read("viewer.out.signals").substr(7), nullptr, 16);
  EXPECT_EQ(ignored & (1ul << (SIGPIPE - 1)), 0u);
  EXPECT_EQ(ignored & (1ul << (SIGXFSZ - 1)), 0u);
  EXPECT_TRUE(terminal.AltScreen());
  EXPECT_EQ(ScreenText(terminal), before);  // every cell drawn again
  EXPECT_TRUE(terminal.MouseReporting());
  // The viewer writes in the terminal's own colours and attributes, not in
  // those the program's screen left set: the last attribute sequence before
  // its words is a full reset (curses' "default colours" alone, 39;49, would
  // leave bold or blink on).
  const std::string output = terminal.OutputFrom(0);
  const size_t viewerAt = output.find("viewer output");
  ASSERT_NE(viewerAt, std::string::npos);
  const std::string beforeViewer = output.substr(0, viewerAt);
  std::string lastAttributes = "none";
  const std::regex sgr("\x1b\\[([0-9;]*)m");
  for (auto it = std::sregex_iterator(beforeViewer.begin(), beforeViewer.end(), sgr);
       it != std::sregex_iterator(); ++it)
    if ((*it)[1] != "39;49") lastAttributes = (*it)[1];
  EXPECT_TRUE(lastAttributes.empty() || lastAttributes == "0") << lastAttributes;

  // Cursor keys in the keypad mode the program set again, and a click.
  terminal.PressKey(VTERM_KEY_DOWN);
  ASSERT_TRUE(terminal.PumpUntil([&] { return terminal.TextAt({25, 1}, 13) == "Note of Baker"; }));
  terminal.Send("\x1b[<0;5;14M\x1b[<0;5;14m");  // the third entry's row
  ASSERT_TRUE(terminal.PumpUntil([&] { return terminal.TextAt({25, 1}, 14) == "Note of Carter"; }));

  terminal.Send("\x1b");
  auto ending = terminal.WaitForEnd();
  ASSERT_TRUE(ending.has_value());
  EXPECT_TRUE(ending->exited);
  EXPECT_EQ(ending->code, 0);
}

}  // namespace
}  // namespace vox::test
