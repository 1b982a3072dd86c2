// Pictures of the program's screens for the documentation: each scene runs
// the program on the in-memory machine (scripted keys, the fake clock, the
// simulated modem) up to the moment worth showing and writes the screen as
// SVG into the folder given.
//
//   voxtrel_screenshots OUTDIR

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "call_fixture.h"
#include "records/call_log.h"
#include "screenshot/screen_svg.h"

namespace vox::shot {
namespace {

using test::CallShell;
using test::Shell;
namespace key = test::key;

std::string DemoList() {
  std::ifstream in(VOXTREL_DEMO_LIST, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

template <typename S>
void SetUp(S& shell) {
  shell.WriteSettings();
  shell.dir.Write("vxtr.lst", DemoList());
}

// The screen of a scene that reached what it shows; a scene that went
// elsewhere (the screens changed) fails rather than draw the wrong picture.
template <typename S>
TextScreen Showing(const S& shell, const std::string& text, const char* scene) {
  for (int row = 1; row <= kScreenRows; ++row) {
    if (shell.Row(row).find(text) != std::string::npos) return shell.machine.screen;
  }
  throw std::runtime_error(std::string("the scene \"") + scene + "\" did not reach its screen (\"" +
                           text + "\")");
}

const std::string kLiftPhone = " Lift phone and press ENTER to talk.";

void Typed(CallShell& shell, const std::string& text) {
  for (char c : text) shell.PressNow(KeyEvent::Plain(static_cast<uint8_t>(c)));
}

// The main list with three entries marked for dialing, the bar on the last.
TextScreen MainListWithMarks() {
  Shell shell;
  SetUp(shell);
  shell.Press({key::kDown, KeyEvent::Plain('+'), key::kDown, KeyEvent::Plain('+'), key::kDown,
               KeyEvent::Plain('+'), key::kUp});
  shell.Run();
  return Showing(shell, "\u25BA", "main list");
}

TextScreen OptionsMenu() {
  Shell shell;
  SetUp(shell);
  shell.Press({key::kDown, key::kDown, key::F(1), key::kDown, key::kDown});
  shell.Run();
  return Showing(shell, "ENTER=pick", "options menu");
}

// The call window while the number rings, a few seconds after dialing.
TextScreen Dialing() {
  CallShell shell(test::DialRules('0', sim::DialOutcome::Nothing));
  SetUp(shell);
  shell.Run();
  int64_t shownAtMs = -1;
  shell.StopWhen([&] {
    if (shownAtMs < 0 && shell.StatusShows(kLiftPhone)) shownAtMs = shell.machine.clock.NowMs();
    return shownAtMs >= 0 && shell.machine.clock.NowMs() - shownAtMs >= 3000;
  });
  shell.Press({key::kDown, key::kDown, key::kEnter});
  shell.RunUntil(Route::MainScreenReentry, Route::Exit);
  return Showing(shell, kLiftPhone, "dialing");
}

// A call taken a minute and a half ago: the timer window and the running
// timer on row 25.
TextScreen CallTimer() {
  CallShell shell(test::DialRules('0', sim::DialOutcome::Nothing));
  SetUp(shell);
  shell.Run();
  shell.When([&] { return shell.StatusShows(kLiftPhone); }, [&] { shell.PressNow(key::kEnter); });
  shell.StopWhen([&] { return shell.program.callRecord.lengthText == "OO:O1:32"; });
  shell.Press({key::kDown, key::kEnter});
  shell.RunUntil(Route::MainScreenReentry, Route::Exit);
  return Showing(shell, "Press ESC when your call is done.", "call timer");
}

// The same call with notes being typed (F5).
TextScreen CallTimerWithNotes() {
  CallShell shell(test::DialRules('0', sim::DialOutcome::Nothing));
  SetUp(shell);
  shell.Run();
  shell.When([&] { return shell.StatusShows(kLiftPhone); }, [&] { shell.PressNow(key::kEnter); });
  shell.When([&] { return shell.program.callRecord.lengthText == "OO:O1:32"; },
             [&] {
               shell.PressNow(key::F(5));
               Typed(shell, "Order: 2 boxes of 3-inch deck screws, 1 gallon of");
               shell.PressNow(key::kDown);
               Typed(shell, "exterior stain (cedar). Ready Thursday after 2.");
               shell.PressNow(key::kDown);
               shell.PressNow(key::kDown);
               Typed(shell, "Ask for Mike at the counter.");
             });
  shell.StopWhen([&] {
    return shell.machine.keys.Remaining() == 0 && shell.program.callRecord.lengthText != "OO:O1:32";
  });
  shell.Press({key::kDown, key::kEnter});
  shell.RunUntil(Route::MainScreenReentry, Route::Exit);
  return Showing(shell, "Ask for Mike at the counter.", "call notes");
}

CallRecord LoggedCall(const std::string& name, const std::string& number, const std::string& date,
                      const std::string& time, const std::string& length,
                      std::vector<std::string> notes) {
  CallRecord call;
  call.label = name;
  call.number = number;
  call.startDate = date;
  call.startTime = time;
  call.lengthText = length;
  for (size_t i = 0; i < notes.size() && i < call.noteLines.size(); ++i)
    call.noteLines[i] = notes[i];
  return call;
}

// The built-in pager showing a log of three calls.
TextScreen LogViewer() {
  Shell shell;
  SetUp(shell);
  CreateCallLog(shell.dir.path(), "vxtr");
  AppendCallToLog(
      shell.dir.path(), "vxtr",
      LoggedCall("Baker Hardware", "(212)555-0107", "12-28-2026", "09:14:05", "OO:O3:12",
                 {"Order: 2 boxes of deck screws, 1 gallon of stain.", "Ready Thursday after 2."}));
  AppendCallToLog(shell.dir.path(), "vxtr",
                  LoggedCall("Chen, David", "555-0114", "12-29-2026", "19:02:40", "OO:24:5O",
                             {"Reunion in March; he books the hall."}));
  AppendCallToLog(
      shell.dir.path(), "vxtr",
      LoggedCall("Incoming call", "Incoming call", "12-30-2026", "08:47:19", "OO:O1:O7", {}));
  shell.Press({key::F(1), KeyEvent::Plain('V'), key::kEnter});
  shell.Run();
  return Showing(shell, "Press any key to continue...", "log viewer");
}

}  // namespace
}  // namespace vox::shot

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: voxtrel_screenshots OUTDIR\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::pair<const char*, std::function<vox::TextScreen()>> scenes[] = {
      {"main-list.svg", vox::shot::MainListWithMarks},
      {"options-menu.svg", vox::shot::OptionsMenu},
      {"dialing.svg", vox::shot::Dialing},
      {"call-timer.svg", vox::shot::CallTimer},
      {"call-notes.svg", vox::shot::CallTimerWithNotes},
      {"log-viewer.svg", vox::shot::LogViewer}};
  try {
    std::filesystem::create_directories(out);
    for (const auto& [name, scene] : scenes) {
      std::ofstream(out / name, std::ios::binary) << vox::shot::ScreenToSvg(scene());
      std::cout << (out / name).string() << "\n";
    }
  } catch (const std::exception& e) {
    std::cerr << "voxtrel_screenshots: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
