#include "line_choice.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "baresip_process.h"
#include "list_timing.h"
#include "modem_simulator.h"
#include "pty_launch.h"
#include "support/settings_file_bytes.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

using Environment = std::map<std::string, std::string>;

// Sorts its own copy. An even count gives the upper of the two middle values: of 4 values, index
// 2. No values give 0.
double MedianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// runs launches of voxtrel in dir with env added: the first screen's time,
// then the figures once the program has been quiet long enough for a
// phone's preparation.
LineStart MeasureLine(const std::string& voxtrel, const std::string& line, const fs::path& dir,
                      const Environment& env, int runs) {
  std::vector<double> ms, kib, libraries;
  for (int run = 0; run < runs; ++run) {
    Command command{line,
                    {voxtrel},
                    dir.string(),
                    {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}, {"HOME", dir.string()}}};
    // insert keeps a name that is already there, so env can add variables but not replace TERM,
    // LANG or HOME.
    command.env.insert(env.begin(), env.end());
    PtyLaunch launch(command);
    const Burst first = launch.ReadUntilQuiet(std::chrono::milliseconds(300));
    // This burst is dropped, so whatever comes after the first screen adds nothing to its time.
    launch.ReadUntilQuiet(std::chrono::milliseconds(1500));
    // Read while the program still runs: its /proc entries are gone once Stop has reaped it.
    const ProcessFigures figures = launch.Figures();
    ms.push_back((first.lastByteUs - launch.spawnUs()) / 1000.0);
    kib.push_back(static_cast<double>(figures.hwmKiB));
    libraries.push_back(figures.sharedLibraries);
    launch.Stop();
  }
  // Each median is taken by itself, so the three figures may come from different runs.
  return {line, true, MedianOf(ms), static_cast<long>(MedianOf(kib)),
          static_cast<int>(MedianOf(libraries))};
}

}  // namespace

std::vector<LineStart> MeasureStartPerLine(const BenchPrograms& programs, int runs) {
  const fs::path dir = fs::path(programs.work) / "line-choice";
  fs::create_directories(dir);
  std::ofstream(dir / "vxtr.cnf", std::ios::binary) << vox::test::SettingsFileBytes();
  std::ofstream(dir / "vxtr.lst", std::ios::binary) << ListOf300();
  auto measure = [&](const std::string& line, const Environment& env) {
    return MeasureLine(programs.voxtrel, line, dir, env, runs);
  };
  std::vector<LineStart> starts;
  starts.push_back(
      measure("no modem (a file that is none, /dev/null)", {{"VOXTREL_COM1", "/dev/null"}}));
  const bool withSimulator = access(programs.modemSim.c_str(), X_OK) == 0;
  const std::pair<std::string, std::vector<std::string>> modems[] = {
      {"landline modem (the simulator)", {}},
      {"phone on its serial port (the simulator's phone profile)", {"--profile", "phone"}}};
  for (const auto& [line, options] : modems) {
    std::optional<Simulator> sim;
    if (withSimulator) sim.emplace(programs.modemSim, options);
    // A simulator that fails to exec shows here too: its output ends without a line and device()
    // stays empty.
    if (!sim || sim->device().empty()) {
      starts.push_back({line, false});
      continue;
    }
    Environment env = {{"VOXTREL_COM1", sim->device()}};
    // Only the phone profile has options, so their presence also decides phone mode.
    if (!options.empty()) env["VOXTREL_PHONE"] = "1";
    starts.push_back(measure(line, env));
  }
  {
    const std::string line = "SIP phone (baresip on loopback)";
    vox::test::BaresipProcess phone(dir / "phone", {.user = "voxtrel"});
    if (phone.Started())
      starts.push_back(measure(
          line, {{"VOXTREL_COM1", "sip:127.0.0.1:" + std::to_string(phone.ControlPort())}}));
    else starts.push_back({line, false});
  }
  // No bus answers at that address: the line is loaded and told unreachable,
  // and the machine's own bus is never asked.
  const std::string noBus = "unix:path=" + (dir / "no-bus").string();
  starts.push_back(measure("oFono on the system bus (phone mode; no bus answers)",
                           {{"VOXTREL_COM1", "ofono"},
                            {"VOXTREL_PHONE", "1"},
                            {"DBUS_SYSTEM_BUS_ADDRESS", noBus},
                            {"DBUS_SESSION_BUS_ADDRESS", noBus}}));
  return starts;
}

}  // namespace bench
