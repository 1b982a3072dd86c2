#include "work_growth.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "list_timing.h"
#include "pty_launch.h"
#include "support/settings_file_bytes.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

constexpr int kQuietMs = 300;
constexpr int kKeyQuietMs = 150;
// xterm's keys in keypad mode.
constexpr const char* kF1 = "\x1bOP";
constexpr const char* kEnd = "\x1bOF";
// The log's last line: characters no row of its first page holds, so the
// screen update that shows it sends all of them.
constexpr const char* kLastLine = "#LAST#LINE#OF#THE#LOG#";

// The list window's title: the list screen is up once it has come, or the
// row 25 notice that only the first 300 entries are shown, which waits for a
// key before it.
constexpr const char* kListTitle = "ENTER=dial";
constexpr const char* kLimitNotice = "entries of this list are shown";
constexpr int kLongestStartMs = 60000;

template <typename T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? T{} : values[values.size() / 2];
}

// The folder the program runs in: default settings, 300 entries, and the
// rest as given.
fs::path MakeFolder(const std::string& work, const std::string& name) {
  fs::path dir = fs::path(work) / name;
  fs::create_directories(dir);
  std::ofstream(dir / "vxtr.cnf", std::ios::binary) << vox::test::SettingsFileBytes();
  return dir;
}

Command ProgramIn(const std::string& voxtrel, const fs::path& dir) {
  return {"Voxtrel",
          {voxtrel},
          dir.string(),
          {{"TERM", "xterm-256color"},
           {"LANG", "C.UTF-8"},
           {"HOME", dir.string()},
           {"VOXTREL_COM1", "/dev/null"}}};
}

// A call log of about bytes bytes: the header, then records as calls leave
// them, then the marked last line. The number of lines.
long WriteLog(const fs::path& path, size_t bytes) {
  std::ofstream log(path, std::ios::binary);
  log << "Name" << std::string(41, ' ') << "Date           Time       Length\r\n"
      << std::string(78, '\xCD') << "\r\n";
  size_t written = 0;
  long lines = 3;  // the header and the last line
  for (int call = 0; written < bytes; ++call, lines += 4) {
    std::string name = "Entry " + std::to_string(1000 + call % 300) + " Lastname";
    name.resize(41, ' ');
    std::string record = "\r\n" + name + "Feb 1O, 1995    9:O5:O7 am   OO:O2:13\r\n" +
                         "  Telephone number: 555-" + std::to_string(1000 + call % 300) +
                         "\r\n  Ask for Tom.\r\n";
    log << record;
    written += record.size();
  }
  log << kLastLine << "\r\n";
  return lines;
}

// The first screen: everything up to the list window's title (or the
// notice) and the rest of that update, however long the program reads
// before it.
Burst ReadFirstScreen(PtyLaunch& launch) {
  Burst first;
  const int64_t end = NowUs() + int64_t{kLongestStartMs} * 1000;
  auto shown = [&] {
    return first.text.find(kListTitle) != std::string::npos ||
           first.text.find(kLimitNotice) != std::string::npos;
  };
  while (!shown() && NowUs() < end) {
    Burst part = launch.ReadUntilQuiet(std::chrono::milliseconds(kQuietMs),
                                       std::chrono::milliseconds(kLongestStartMs));
    first.bytes += part.bytes;
    first.text += part.text;
    if (part.lastByteUs != 0) first.lastByteUs = part.lastByteUs;
  }
  return first;
}

}  // namespace

PagerFigures MeasurePager(const BenchPrograms& programs, size_t bytes, int runs) {
  fs::path dir = MakeFolder(programs.work, "pager");
  std::ofstream(dir / "vxtr.lst", std::ios::binary) << ListOf300();
  const long lines = WriteLog(dir / "vxtr.log", bytes);
  std::vector<double> ms;
  std::vector<long> hwm;
  PagerFigures figures;
  figures.shown = true;
  for (int run = 0; run < runs; ++run) {
    PtyLaunch launch(ProgramIn(programs.voxtrel, dir));
    ReadFirstScreen(launch);
    for (const char* key : {kF1, "V", "\r"}) {
      launch.Send(key);
      launch.ReadUntilQuiet(std::chrono::milliseconds(kKeyQuietMs));
    }
    const int64_t sentUs = NowUs();
    launch.Send(kEnd);
    Burst page = launch.ReadUntilQuiet(std::chrono::milliseconds(kKeyQuietMs));
    figures.shown = figures.shown && page.text.find(kLastLine) != std::string::npos;
    ms.push_back((page.lastByteUs - sentUs) / 1000.0);
    hwm.push_back(launch.Figures().hwmKiB);
    launch.Stop();
  }
  figures.keys = 4;
  // F1, V, Enter, then a key at every prompt before the last page's.
  figures.pagingKeys = 3 + (lines - 1) / 22;
  figures.lastPageMs = Median(ms);
  figures.hwmKiB = Median(hwm);
  fs::remove_all(dir);
  return figures;
}

StartFigures MeasureStartWithRecordsPast(const BenchPrograms& programs, size_t records, int runs) {
  fs::path dir = MakeFolder(programs.work, "records");
  std::ofstream(dir / "vxtr.lst", std::ios::binary) << ListWithRecordsPast(records);
  std::vector<double> ms;
  std::vector<long> hwm;
  for (int run = 0; run < runs; ++run) {
    PtyLaunch launch(ProgramIn(programs.voxtrel, dir));
    Burst first = ReadFirstScreen(launch);
    ms.push_back((first.lastByteUs - launch.spawnUs()) / 1000.0);
    hwm.push_back(launch.Figures().hwmKiB);
    launch.Stop();
  }
  fs::remove_all(dir);
  return {Median(ms), Median(hwm)};
}

}  // namespace bench
