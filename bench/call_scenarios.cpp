#include "call_scenarios.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "baresip_process.h"
#include "modem_simulator.h"
#include "phonelist/phone_list.h"
#include "pty_launch.h"
#include "support/settings_file_bytes.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

// Short, so that no cursor move or repeat of a partial update falls inside
// them ("Ringing..." replaces "Dialing...": only "Ring" is sent).
constexpr const char* kWaitingText = "Lift phone";
constexpr const char* kRingingText = "Ring";
constexpr const char* kDialingText = "Dialing";
constexpr const char* kTimerText = "Call timer";
constexpr int kScreenWaitMs = 20000;

// Reads until the terminal output so far holds text, or the time is up.
bool ReadUntilShown(PtyLaunch& launch, const std::string& text) {
  std::string seen;
  int64_t end = NowUs() + static_cast<int64_t>(kScreenWaitMs) * 1000;
  while (NowUs() < end) {
    for (auto& [at, chunk] : launch.ReadFor(100)) seen += chunk;
    if (seen.find(text) != std::string::npos) return true;
  }
  return false;
}

// A stretch of waiting: counters before and after, and each chunk's arrival
// against the real second it follows.
CallFigures Watch(PtyLaunch& launch, int seconds) {
  launch.ReadUntilQuiet(std::chrono::milliseconds(50), std::chrono::seconds(2));
  ProcessFigures before = launch.Figures();
  CallFigures figures;
  // Each second's redraw is one write: one chunk, read as it arrives.
  const int64_t startUs = RealTimeUs();
  for (auto& [realUs, chunk] : launch.ReadFor(seconds * 1000)) {
    ++figures.secondsDrawn;
    figures.worstLateMs = std::max(figures.worstLateMs, (realUs % 1000000) / 1000.0);
  }
  figures.secondsPassed = static_cast<int>(RealTimeUs() / 1000000 - startUs / 1000000);
  ProcessFigures after = launch.Figures();
  figures.wakeUps = after.wakeUps - before.wakeUps;
  figures.cpuMs = static_cast<double>(after.cpuTicks - before.cpuTicks) * 1000.0 /
                  static_cast<double>(sysconf(_SC_CLK_TCK));
  return figures;
}

// One screen of a run: the key that leads to it ("" for the screen the
// program starts on) and a text that shows it is up.
struct Step {
  std::string key;
  std::string shown;
  std::string screen;
  bool clockShown = true;
};

// The program in dir (the settings and a list of one entry with number)
// with VOXTREL_COM1 and the other variables of env: each step's screen
// watched in turn. A screen that does not come ends the run; its row and
// the later ones say so.
void RunSteps(const BenchPrograms& programs, const fs::path& dir, const std::string& number,
              const std::map<std::string, std::string>& env, const std::vector<Step>& steps,
              int seconds, std::vector<CallRow>& rows) {
  fs::create_directories(dir);
  std::ofstream(dir / "vxtr.cnf", std::ios::binary) << vox::test::SettingsFileBytes();
  vox::PhoneEntry entry;
  entry.name = "Far End";
  entry.note = "The line under test";
  entry.number = number;
  std::ofstream(dir / "vxtr.lst", std::ios::binary) << vox::EntryRecord(entry);
  Command command{"Voxtrel",
                  {programs.voxtrel, "/H"},  // no hang-up before the dial: sooner there
                  dir.string(),
                  {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}, {"HOME", dir.string()}}};
  command.env.insert(env.begin(), env.end());
  PtyLaunch launch(command);
  // A phone is prepared for the list (a few commands, each awaited) before
  // a key is taken.
  launch.ReadUntilQuiet(std::chrono::milliseconds(1500));
  bool reached = true;
  for (const Step& step : steps) {
    CallRow row{step.screen, std::nullopt, "not shown", step.clockShown};
    if (reached && !step.key.empty()) {
      launch.Send(step.key);
      reached = ReadUntilShown(launch, step.shown);
    }
    if (reached) row.figures = Watch(launch, seconds);
    rows.push_back(row);
  }
  launch.Stop();
}

void AddMissing(std::vector<CallRow>& rows, const std::vector<Step>& steps,
                const std::string& why) {
  for (const Step& step : steps) rows.push_back({step.screen, std::nullopt, why, step.clockShown});
}

void MeasureLandline(const BenchPrograms& programs, int seconds, std::vector<CallRow>& rows) {
  const std::vector<Step> steps = {{"\r", kWaitingText, "call progress on a silent modem"},
                                   // Enter takes the call: the port is closed, the timer runs.
                                   {"\r", kTimerText, "call timer running"}};
  if (access(programs.modemSim.c_str(), X_OK) != 0) return AddMissing(rows, steps, "not built yet");
  // Silent after any dial of a number ending in 0.
  Simulator sim(programs.modemSim, {"--nothing-digit", "0"});
  if (sim.device().empty()) return AddMissing(rows, steps, "no simulator");
  RunSteps(programs, fs::path(programs.work) / "landline", "555-0100",
           {{"VOXTREL_COM1", sim.device()}}, steps, seconds, rows);
}

// The phone profile: a number ending in 8 is listed as dialled until its
// NO ANSWER after 30 seconds, any other is answered after 4; the program
// asks for the call's state.
void MeasurePhone(const BenchPrograms& programs, int seconds, std::vector<CallRow>& rows) {
  const std::string line = ", phone on its serial port";
  const std::vector<Step> ringing = {
      {"", "", "list screen" + line + " (watching for calls)", false},
      {"\r", kDialingText, "call progress" + line + ", not answered"}};
  const std::vector<Step> answered = {{"\r", kTimerText, "call timer running" + line}};
  if (access(programs.modemSim.c_str(), X_OK) != 0) {
    AddMissing(rows, ringing, "not built yet");
    return AddMissing(rows, answered, "not built yet");
  }
  const std::map<std::string, std::string> phoneMode = {{"VOXTREL_PHONE", "1"}};
  for (const auto& [number, steps] : {std::pair{"555-0108", ringing}, {"555-0101", answered}}) {
    Simulator sim(programs.modemSim, {"--profile", "phone"});
    if (sim.device().empty()) {
      AddMissing(rows, steps, "no simulator");
      continue;
    }
    auto env = phoneMode;
    env["VOXTREL_COM1"] = sim.device();
    RunSteps(programs, fs::path(programs.work) / "phone", number, env, steps, seconds, rows);
  }
}

// The program's SIP phone and a far end on loopback; the far end answers at
// once or lets it ring.
void MeasureSip(const BenchPrograms& programs, int seconds, std::vector<CallRow>& rows) {
  const std::string line = ", SIP phone";
  const std::vector<Step> ringing = {{"\r", kRingingText, "call progress" + line + ", ringing"}};
  const std::vector<Step> answered = {{"\r", kTimerText, "call timer running" + line}};
  for (const auto& [autoAnswer, steps] : {std::pair{false, ringing}, {true, answered}}) {
    const fs::path dir = fs::path(programs.work) / (autoAnswer ? "sip-answered" : "sip-ringing");
    vox::test::BaresipProcess far(
        dir / "far",
        {.user = "5550111", .autoAnswer = autoAnswer, .hangUpAfterSeconds = 4 * seconds});
    if (!far.Started()) {
      AddMissing(rows, steps, "baresip did not start");
      continue;
    }
    vox::test::BaresipProcess phone(
        dir / "phone", {.user = "voxtrel", .domain = "127.0.0.1:" + std::to_string(far.SipPort())});
    if (!phone.Started()) {
      AddMissing(rows, steps, "baresip did not start");
      continue;
    }
    RunSteps(programs, dir, "555-0111",
             {{"VOXTREL_COM1", "sip:127.0.0.1:" + std::to_string(phone.ControlPort())},
              {"VOXTREL_PHONE", ""}},
             steps, seconds, rows);
  }
}

}  // namespace

std::vector<CallRow> MeasureCalls(const BenchPrograms& programs, int seconds) {
  std::vector<CallRow> rows;
  MeasureLandline(programs, seconds, rows);
  MeasurePhone(programs, seconds, rows);
  MeasureSip(programs, seconds, rows);
  return rows;
}

}  // namespace bench
