// The benchmark: Voxtrel's real binary in a pseudo-terminal beside the floor
// (a trivial ncurses program built in the same tree) and, where installed,
// abook with as many contacts, launched in turn in one run. Prints one table,
// each figure also as a ratio to the floor. Not a test: nothing is asserted.
//
//   voxtrel_bench --voxtrel PATH --floor PATH [--modem-sim PATH] [--runs 9]
//                 [--idle-seconds 10] [--hostile-mb 100] [--most-records 1000000]
//                 [--work DIR]

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "call_scenarios.h"
#include "line_choice.h"
#include "list_timing.h"
#include "pty_launch.h"
#include "sort_timing.h"
#include "support/settings_file_bytes.h"
#include "work_growth.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

// Only ends the wait: the start-up figure stops at the last byte received, so this silence is
// never counted in it.
constexpr int kQuietMs = 300;      // silence that ends a screen
constexpr int kMoveQuietMs = 150;  // silence that ends the answer to a key
// Each move is a sample of its own, so the default 9 runs give 45 values of moveBytes but 9 of
// every other figure.
constexpr int kMovesPerRun = 5;
constexpr const char* kDownKey = "\x1bOB";  // xterm's Down in keypad mode

// voxtrel and floor must be given; ParseOptions refuses to go on without them. truePath has no
// command line option and keeps its default.
struct Options {
  std::string voxtrel;
  std::string floor;
  std::string abook = "/usr/bin/abook";
  std::string modemSim;
  std::string truePath = "/bin/true";
  std::string work;
  bool workMade = false;  // made here, so removed at the end
  int runs = 9;
  int idleSeconds = 10;
  size_t hostileMb = 100;        // also the long call log
  size_t mostRecords = 1000000;  // records past the 300 entries, the largest case
  std::string only;              // "terminals", "memory", "calls", "lines", "trace": that alone
  std::string label;             // the build's name in the memory row
  std::string valgrind = "/usr/bin/valgrind";
  std::string traceOut;  // --only trace: callgrind's output file
};

// The members are filled by position, so this order must match the declaration of BenchPrograms:
// all three are strings, and the compiler would accept a swap without a word.
BenchPrograms Programs(const Options& options) {
  return {options.voxtrel, options.modemSim, options.work};
}

// One vector per figure, appended to by MeasureOnce and reduced by Median only when printed. Each
// command has its own Samples, at the same index as the command.
struct Samples {
  std::vector<double> startupMs, hwmKiB, firstBytes, moveBytes, libraries;
};

// Differences between two readings of a process's counters, not totals since its start.
struct Idle {
  long long wakeUps = 0;
  double cpuMs = 0;
};

// Takes a copy because it sorts, so the caller's samples stay in run order. An even count gives
// the upper of the two middle values, not their mean: 1, 2, 3, 4 gives index 2, which is 3. No
// samples give 0, which WithRatio takes as having no ratio.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Copied into each command's environment and then extended there. PrintTerminalRows later replaces
// TERM in the copy.
const std::map<std::string, std::string> kTerminal = {{"TERM", "xterm-256color"},
                                                      {"LANG", "C.UTF-8"}};

// Creates missing folders first, and replaces a file that is already there rather than adding to
// it. Binary mode writes the bytes exactly as given.
void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Writes the settings and the list again on each call, so a command made by a new call starts from
// the same two files whatever an earlier launch left in them. Reusing one Command for several
// launches does not rewrite them. The folder is both the working directory and HOME, apart from
// the user's own files.
Command VoxtrelCommand(const Options& options) {
  fs::path dir = fs::path(options.work) / "voxtrel";
  WriteFile(dir / "vxtr.cnf", vox::test::SettingsFileBytes());
  WriteFile(dir / "vxtr.lst", ListOf300());
  auto env = kTerminal;
  env["HOME"] = dir.string();
  env["VOXTREL_COM1"] = "/dev/null";
  return {"Voxtrel, 300 entries", {options.voxtrel}, dir.string(), env};
}

// Builds a book of 300 contacts to match Voxtrel's 300 entries, under a HOME in the work folder so
// that the user's own address book is not touched. Counting from 1000 keeps names and phone
// numbers equally wide: the first is "Entry 1000" with 555-1000, the last "Entry 1299" with
// 555-1299.
Command AbookCommand(const Options& options) {
  fs::path home = fs::path(options.work) / "abook";
  std::string book = "# abook addressbook file\n\n[format]\nprogram=abook\nversion=0.6.1\n\n";
  for (int i = 0; i < 300; ++i) {
    book += "[" + std::to_string(i) + "]\nname=Entry " + std::to_string(1000 + i) +
            " Lastname\nemail=entry" + std::to_string(i) + "@example.org\nphone=555-" +
            std::to_string(1000 + i) + "\n\n";
  }
  WriteFile(home / ".abook" / "addressbook", book);
  WriteFile(home / ".abook" / "abookrc", "");
  auto env = kTerminal;
  env["HOME"] = home.string();
  return {"abook, 300", {options.abook}, home.string(), env};
}

// Needs no files, only a HOME. Run puts this command at index 0, where the ratios look for their
// base.
Command FloorCommand(const Options& options) {
  auto env = kTerminal;
  env["HOME"] = options.work;
  return {"floor", {options.floor}, options.work, env};
}

// One launch: the first screen, its memory, then a few bar moves.
void MeasureOnce(const Command& command, Samples& samples) {
  PtyLaunch launch(command);
  Burst first = launch.ReadUntilQuiet(std::chrono::milliseconds(kQuietMs));
  // Measured from the spawn to the last byte, in microseconds turned into milliseconds: a spawn at
  // 1000000 and a last byte at 1009000 give 9.0.
  samples.startupMs.push_back((first.lastByteUs - launch.spawnUs()) / 1000.0);
  samples.firstBytes.push_back(static_cast<double>(first.bytes));
  // Read before any key is sent, so that memory and libraries belong to the first screen alone and
  // not to the work of the moves.
  ProcessFigures figures = launch.Figures();
  samples.hwmKiB.push_back(static_cast<double>(figures.hwmKiB));
  samples.libraries.push_back(static_cast<double>(figures.sharedLibraries));
  for (int move = 0; move < kMovesPerRun; ++move) {
    // One key at a time, each answer read to its end before the next key goes out. Sending them
    // together would let several moves share one redraw, and the bytes could not be assigned to a
    // move.
    launch.Send(kDownKey);
    samples.moveBytes.push_back(
        static_cast<double>(launch.ReadUntilQuiet(std::chrono::milliseconds(kMoveQuietMs)).bytes));
  }
  launch.Stop();
}

// All programs at once on the idle list screen, left alone for the time.
std::vector<Idle> MeasureIdle(const std::vector<Command>& commands, int seconds) {
  std::vector<std::unique_ptr<PtyLaunch>> launches;
  launches.reserve(commands.size());
  for (const Command& command : commands) launches.push_back(std::make_unique<PtyLaunch>(command));
  std::vector<ProcessFigures> before;
  // Each program's start-up output is drained before its counters are read, so that only what it
  // does while idle falls between the two readings. The readings after the wait are taken in the
  // same order.
  for (auto& launch : launches) {
    launch->ReadUntilQuiet(std::chrono::milliseconds(kQuietMs));
    before.push_back(launch->Figures());
  }
  // Four rounds a second, each shared among the programs so that the total stays near the asked
  // time whatever their number. With three programs each gets 250 / 3 = 83 ms a round; 10 seconds
  // make 40 rounds of 249 ms, or 9.96 seconds. Reading goes on throughout so that output does not
  // pile up in a pseudo-terminal.
  for (int tick = 0; tick < seconds * 4; ++tick)
    for (auto& launch : launches) launch->ReadFor(250 / static_cast<int>(launches.size()));
  std::vector<Idle> idle;
  // CPU time is counted in clock ticks, so the figure moves in whole steps: at 100 ticks a second
  // one tick is 10 ms, and 3 ticks print as 30 ms.
  const double msPerTick = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  for (size_t i = 0; i < launches.size(); ++i) {
    ProcessFigures after = launches[i]->Figures();
    idle.push_back({after.wakeUps - before[i].wakeUps,
                    static_cast<double>(after.cpuTicks - before[i].cpuTicks) * msPerTick});
  }
  return idle;
}

// Text longer than 63 characters would be cut by snprintf, far beyond what these figures need.
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// "9.0 ms (x1.45)": the value and its ratio to the floor's.
std::string WithRatio(double value, double floor, const std::string& unit, int decimals) {
  std::string text = Fixed(value, decimals) + unit;
  // The ratio is left out when the base is zero or negative, since it would mean nothing; 0
  // against 0 is marked as equal instead. With a base of 8 ms, 12 ms prints as "12.0 ms (x1.50)".
  if (floor > 0) text += " (x" + Fixed(value / floor, 2) + ")";
  else if (value == 0) text += " (=)";
  return text;
}

// Adds the row's name in front and the goal behind, so cells must hold exactly one text per
// program column of the table's head; an unused column needs an empty string.
void PrintRow(const std::string& figure, const std::vector<std::string>& cells,
              const std::string& goal) {
  std::printf("| %s |", figure.c_str());
  for (const std::string& cell : cells) std::printf(" %s |", cell.c_str());
  std::printf(" %s |\n", goal.c_str());
}

// value is called with a command's index and computes the figure for that column on demand. The
// functions made in PrintTable refer to its parameters, so a Row must not outlive that call.
struct Row {
  std::string figure;
  std::function<double(size_t)> value;
  std::string unit;
  int decimals;
  std::string goal;
};

// The call rows: Voxtrel's figures only (the others have no calls).
void PrintCallRows(size_t columns, const std::vector<CallRow>& calls, const std::string& stretch) {
  // Fills only the last column, which is Voxtrel's because Run adds its command last; the other
  // columns stay blank. columns must be at least 1. A scenario without figures shows its reason,
  // such as "not shown", in place of a number.
  auto cells = [&](const CallRow& row, const std::function<std::string(const CallFigures&)>& text) {
    std::vector<std::string> cells(columns, "");
    cells.back() = row.figures ? text(*row.figures) : row.missing;
    return cells;
  };
  for (const CallRow& row : calls) {
    PrintRow("wake-ups, " + row.screen + ", " + stretch,
             cells(row, [](const CallFigures& f) { return std::to_string(f.wakeUps); }),
             row.clockShown ? "one per clock second at most" : "0");
    PrintRow("CPU time, " + row.screen + ", " + stretch,
             cells(row, [](const CallFigures& f) { return Fixed(f.cpuMs, 0) + " ms"; }), "");
    // A screen without a running clock has no second to be late for, so it gets the wake-up and
    // CPU rows only, with a wake-up goal of 0.
    if (!row.clockShown) continue;
    PrintRow("clock second drawn after the real second, worst, " + row.screen,
             cells(row,
                   [](const CallFigures& f) {
                     return Fixed(f.worstLateMs, 1) + " ms (" + std::to_string(f.secondsDrawn) +
                            " of " + std::to_string(f.secondsPassed) + " seconds drawn)";
                   }),
             "within 50 ms");
  }
}

// commands, samples and idle are parallel: index i means the same program in all three. Index 0
// must be the floor, whose figures the other columns are divided by.
void PrintTable(const std::vector<Command>& commands, const std::vector<Samples>& samples,
                const std::vector<Idle>& idle, const std::vector<CallRow>& calls, double launchMs,
                int idleSeconds) {
  std::printf("| figure |");
  for (const Command& command : commands) std::printf(" %s |", command.label.c_str());
  std::printf(" goal |\n|---|");
  for (size_t i = 0; i < commands.size(); ++i) std::printf("---|");
  std::printf("---|\n");
  const std::string idleTime = std::to_string(idleSeconds) + " s";
  // The net row takes the same launch cost off every column. That can bring the floor's own figure
  // to zero or below, in which case WithRatio leaves the ratio out. The idle rows come from a
  // single stretch, so they are plain values and not medians.
  std::vector<Row> rows = {
      {"spawn to last byte of the first screen",
       [&](size_t i) { return Median(samples[i].startupMs); }, " ms", 1,
       "below abook; net of launch within 1 ms of the floor"},
      {"the same, net of the launch",
       [&](size_t i) { return Median(samples[i].startupMs) - launchMs; }, " ms", 1, ""},
      {"peak resident memory (VmHWM)", [&](size_t i) { return Median(samples[i].hwmKiB); }, " KiB",
       0, "below abook"},
      {"shared libraries mapped (ld.so and libc among them)",
       [&](size_t i) { return Median(samples[i].libraries); }, "", 0, ""},
      {"bytes of the first screen", [&](size_t i) { return Median(samples[i].firstBytes); }, "", 0,
       "no more than the screen needs"},
      {"bytes sent per bar move (Down)", [&](size_t i) { return Median(samples[i].moveBytes); }, "",
       0, "at most 110"},
      {"wake-ups on the idle list screen, " + idleTime,
       [&](size_t i) { return static_cast<double>(idle[i].wakeUps); }, "", 0, "0"},
      {"CPU time on the idle list screen, " + idleTime, [&](size_t i) { return idle[i].cpuMs; },
       " ms", 0, "0"},
  };
  for (const Row& row : rows) {
    std::vector<std::string> cells;
    // Asked for once per row and used twice: as the first cell, which carries no ratio, and as the
    // base for the other cells.
    double floor = row.value(0);
    for (size_t i = 0; i < commands.size(); ++i)
      cells.push_back(i == 0 ? Fixed(floor, row.decimals) + row.unit
                             : WithRatio(row.value(i), floor, row.unit, row.decimals));
    PrintRow(row.figure, cells, row.goal);
  }
  PrintCallRows(commands.size(), calls, idleTime);
}

void PrintListTimings(const Options& options) {
  std::printf("\n| list file | Voxtrel read | Voxtrel save | outcome |\n|---|---|---|---|\n");
  fs::path dir = fs::path(options.work) / "list";
  fs::create_directories(dir);
  std::string mb = std::to_string(options.hostileMb) + " MB";
  // All the contents are built here before the first is timed, so they are in memory together;
  // with a large hostileMb or mostRecords that is a good part of what the benchmark itself uses.
  std::vector<std::pair<std::string, std::string>> files = {
      {"300 entries", ListOf300()},
      {"300 entries then " + std::to_string(options.mostRecords) + " records past them",
       ListWithRecordsPast(options.mostRecords)},
      {"hostile: 300 entries then " + mb + " of empty lines", HostileLines(options.hostileMb)},
      {"hostile: " + mb + " without a line end", HostileOneLine(options.hostileMb)},
  };
  for (auto& [label, content] : files) {
    // Contents above 1000000 bytes are timed exactly three times, whatever number of runs was
    // asked for, to keep the large cases from dominating the benchmark's time.
    int runs = content.size() > 1000000 ? 3 : options.runs;
    ListTiming timing = TimeList(content, dir, runs);
    content = std::string();
    auto cell = [](int64_t us, int64_t floorUs) {
      return WithRatio(us / 1000.0, floorUs / 1000.0, " ms", 2);
    };
    // The save column is filled only when the outcome is "read"; any other outcome prints a dash
    // there and its own text in the last column.
    std::printf("| %s | %s | %s | %s |\n", label.c_str(),
                cell(timing.readUs, timing.floorReadUs).c_str(),
                timing.outcome == "read" ? cell(timing.saveUs, timing.floorSaveUs).c_str() : "-",
                timing.outcome.c_str());
  }
  std::printf(
      "(ratios to the floor: the same bytes read raw, and written raw to a scratch file, "
      "flushed and renamed)\n");
}

// The pager's way to the last page of a short and two long logs.
void PrintPagerRows(const Options& options) {
  std::printf(
      "\n| call log, built-in pager | keys from the list to the last page (paging "
      "through) | End to the last page's last byte | peak memory (VmHWM) |\n"
      "|---|---|---|---|\n");
  // The 1 KB log must stay first, because the loop takes its figures as the base for every ratio.
  // Sizes are decimal, so 100 MB is 100000000 bytes.
  const std::pair<std::string, size_t> logs[] = {
      {"1 KB", 1000},
      {"1 MB", 1000 * 1000},
      {std::to_string(options.hostileMb) + " MB", options.hostileMb * 1000 * 1000}};
  PagerFigures small;
  for (const auto& [label, bytes] : logs) {
    PagerFigures figures = MeasurePager(Programs(options), bytes, options.runs);
    // Set on the first pass, before the row is printed, so the 1 KB row is compared with itself
    // and the longer logs with it.
    if (bytes == logs[0].second) small = figures;
    std::printf(
        "| %s | %d (%ld) | %s%s | %s |\n", label.c_str(), figures.keys, figures.pagingKeys,
        WithRatio(figures.lastPageMs, small.lastPageMs, " ms", 2).c_str(),
        figures.shown ? "" : " (last line not seen)",
        WithRatio(static_cast<double>(figures.hwmKiB), static_cast<double>(small.hwmKiB), " KiB", 0)
            .c_str());
  }
  std::printf(
      "(ratios to the 1 KB log; the keys are F1, V, Enter and End; paging through takes "
      "a key for each page instead)\n");
}

void PrintSortRows(const Options& options) {
  std::printf(
      "\n| sort of 300 entries, in this process | selection passes and scratch file | "
      "keyboard polls |\n|---|---|---|\n");
  for (const SortFigures& figures : MeasureSorts(options.work, options.runs))
    std::printf("| %s | %s | %ld |\n", figures.order.c_str(),
                (Fixed(figures.ms, 2) + " ms").c_str(), figures.polls);
  std::printf(
      "(each keyboard ask is one poll() of an empty input, as on the terminal when no "
      "key waits; goal: under 5 ms in every order)\n");
}

// The first screen's bytes on the terminals a user has, and those of the
// whole screen drawn again after the window shrank by a row and grew back,
// beside abook's on the same terminal. Only a terminal that says it is
// xterm gets the repeat of the shade glyph.
struct ScreenBytes {
  double first = 0, redraw = 0;
};

ScreenBytes MeasureScreenBytes(const Command& command, int runs) {
  std::vector<double> first, redraw;
  for (int run = 0; run < runs; ++run) {
    PtyLaunch launch(command);
    first.push_back(
        static_cast<double>(launch.ReadUntilQuiet(std::chrono::milliseconds(kQuietMs)).bytes));
    launch.Resize({.rows = 24, .cols = 80});
    // The answer to the shrink is read and dropped. Left unread, its bytes would be counted in the
    // redraw that follows the growth.
    launch.ReadUntilQuiet(std::chrono::milliseconds(kQuietMs));
    launch.Resize({.rows = 25, .cols = 80});
    redraw.push_back(
        static_cast<double>(launch.ReadUntilQuiet(std::chrono::milliseconds(kQuietMs)).bytes));
    launch.Stop();
  }
  return {Median(first), Median(redraw)};
}

void PrintTerminalRows(const Options& options) {
  // Without an executable abook its launches are skipped, its cells hold a dash and Voxtrel's
  // cells lose their ratio.
  const bool withAbook = access(options.abook.c_str(), X_OK) == 0;
  std::printf(
      "\n| terminal | first screen, Voxtrel | first screen, abook | redraw after a resize, "
      "Voxtrel | redraw after a resize, abook |\n|---|---|---|---|---|\n");
  struct Terminal {
    const char* label;
    const char* term;
    std::string answer;
    std::map<std::string, std::string> env;
    std::string position = Command{}.positionAnswer;  // "" none
  };
  // Replies to the secondary and the primary device attributes request, joined in one string in
  // that order.
  const std::string xterm = "\x1b[>41;388;0c\x1b[?64;1;2;6;9;15;18;21;22c";
  const std::string tmux = "\x1b[>84;0;0c\x1b[?1;2;4c";
  const Terminal terminals[] = {
      {"xterm-256color, answering as xterm", "xterm-256color", xterm, {}},
      {"xterm-256color, an emulator that names no known terminal",
       "xterm-256color",
       Command{}.identityAnswer,
       {}},
      {"xterm-256color, no answer", "xterm-256color", "", {}, ""},
      {"xterm-256color inside tmux (TMUX set)", "xterm-256color", xterm, {{"TMUX", "/tmp/t,1,0"}}},
      {"tmux-256color", "tmux-256color", tmux, {{"TMUX", "/tmp/t,1,0"}}},
      {"screen", "screen", tmux, {{"STY", "1.pts-0.host"}}},
      {"linux", "linux", "\x1b[?6c", {}},
  };
  for (const Terminal& terminal : terminals) {
    Command voxtrel = VoxtrelCommand(options);
    Command abook = AbookCommand(options);
    // Both programs get the same TERM, variables and answers, so that a difference in bytes comes
    // from the program and not from the terminal.
    for (Command* command : {&voxtrel, &abook}) {
      command->env["TERM"] = terminal.term;
      // insert leaves a key that is already present as it is. TERM, which comes with kTerminal, is
      // therefore assigned above, while TMUX and STY are new keys and can be inserted.
      command->env.insert(terminal.env.begin(), terminal.env.end());
      command->identityAnswer = terminal.answer;
      command->positionAnswer = terminal.position;
    }
    const ScreenBytes ours = MeasureScreenBytes(voxtrel, options.runs);
    ScreenBytes theirs;
    if (withAbook) theirs = MeasureScreenBytes(abook, options.runs);
    auto cell = [&](double value, double other) {
      return withAbook ? WithRatio(value, other, "", 0) : Fixed(value, 0);
    };
    // The c_str() pointers lead into temporary strings that last until this printf has returned.
    // Keeping such a pointer in a variable first would leave it dangling.
    std::printf(
        "| %s | %s | %s | %s | %s |\n", terminal.label, cell(ours.first, theirs.first).c_str(),
        withAbook ? Fixed(theirs.first, 0).c_str() : "-", cell(ours.redraw, theirs.redraw).c_str(),
        withAbook ? Fixed(theirs.redraw, 0).c_str() : "-");
  }
  std::printf("(Voxtrel's ratios are to abook's bytes on the same terminal)\n");
}

// One row of the peak memory per build: Voxtrel's (this build) beside
// abook's, on the first screen; run.sh prints the head.
void PrintMemoryRow(const Options& options) {
  Samples ours, theirs;
  const bool withAbook = access(options.abook.c_str(), X_OK) == 0;
  for (int run = 0; run < options.runs; ++run) {
    // The two programs take turns within a run, so a change in the machine's state over time falls
    // on both alike. The command is made anew each time, which also puts its files back.
    MeasureOnce(VoxtrelCommand(options), ours);
    if (withAbook) MeasureOnce(AbookCommand(options), theirs);
  }
  const double hwm = Median(ours.hwmKiB);
  std::printf("| %s | %s | %s | %s |\n", options.label.c_str(),
              withAbook ? WithRatio(hwm, Median(theirs.hwmKiB), " KiB", 0).c_str()
                        : (Fixed(hwm, 0) + " KiB").c_str(),
              withAbook ? (Fixed(Median(theirs.hwmKiB), 0) + " KiB").c_str() : "-",
              Fixed(Median(ours.libraries), 0).c_str());
}

// The program under callgrind on the way the memory table measures: started
// on the list of 300 entries, its first screen, one bar move and out by Esc
// (SIGTERM if it has not ended). Once with the answer of an emulator that
// names no known terminal, once with xterm's: the functions that run are
// what bench/first_screen_text.sh lays out side by side.
void TraceFirstScreen(const Options& options) {
  const std::string answers[] = {Command{}.identityAnswer,
                                 "\x1b[>41;388;0c\x1b[?64;1;2;6;9;15;18;21;22c"};
  // Numbers the output files in the order of the answers: ".0" is the emulator that names no known
  // terminal, ".1" is xterm. Swapping the answers would swap the files' meaning.
  int run = 0;
  for (const std::string& answer : answers) {
    Command command = VoxtrelCommand(options);
    command.identityAnswer = answer;
    // Only the argument list is replaced, with Voxtrel as valgrind's last argument; the folder,
    // environment and prepared files of VoxtrelCommand stay in use.
    command.argv = {options.valgrind,
                    "--tool=callgrind",
                    "--demangle=no",
                    "--compress-strings=no",
                    "--callgrind-out-file=" + options.traceOut + "." + std::to_string(run++),
                    options.voxtrel};
    PtyLaunch launch(command);
    // Under valgrind everything takes tens of times as long.
    launch.ReadUntilQuiet(std::chrono::milliseconds(3000), std::chrono::seconds(120));
    launch.Send(kDownKey);
    launch.ReadUntilQuiet(std::chrono::milliseconds(2000), std::chrono::seconds(30));
    launch.Send("\x1b");
    // callgrind writes its file when the program ends, so the exit by Esc gets this long wait
    // before Stop steps in.
    launch.ReadUntilQuiet(std::chrono::milliseconds(5000), std::chrono::seconds(60));
    launch.Stop();
  }
}

// The first screen never waits for the terminal to say what it is: its time
// with an xterm that answers at once, an emulator that names no known
// terminal, and a terminal that never answers, beside the floor's.
void PrintAnswerRows(const Options& options, const Samples& floor) {
  std::printf("\n| terminal's answer | spawn to last byte of the first screen |\n|---|---|\n");
  // Comes from the floor launches of the main table and is not measured again here; the rows below
  // are divided by the same median.
  std::printf("| floor (asks nothing) | %s ms |\n", Fixed(Median(floor.startupMs), 1).c_str());
  struct Answer {
    const char* label;
    std::string bytes;
  };
  const Answer answers[] = {
      {"xterm, at once", "\x1b[>41;388;0c\x1b[?64;1;2;6;9;15;18;21;22c"},
      {"an emulator that names no known terminal", Command{}.identityAnswer},
      {"none (a terminal that never answers)", ""},
  };
  for (const Answer& answer : answers) {
    Command command = VoxtrelCommand(options);
    command.identityAnswer = answer.bytes;
    // A silent terminal needs both answers empty. Clearing only the identity would still let it
    // reply with the cursor position.
    if (answer.bytes.empty()) command.positionAnswer.clear();
    Samples samples;
    for (int run = 0; run < options.runs; ++run) MeasureOnce(command, samples);
    const double ms = Median(samples.startupMs);
    std::printf("| Voxtrel, %s | %s |\n", answer.label,
                WithRatio(ms, Median(floor.startupMs), " ms", 1).c_str());
  }
}

// The same binary with each kind of line chosen: the landline path's
// figures beside those of the lines it does not choose.
void PrintLineChoiceRows(const Options& options) {
  std::printf(
      "\n| line chosen (VOXTREL_COM1), same binary | spawn to last byte of the first screen | "
      "peak memory (VmHWM) | shared libraries mapped |\n|---|---|---|---|\n");
  const std::vector<LineStart> starts = MeasureStartPerLine(Programs(options), options.runs);
  // The first result is the base for all ratios, so MeasureStartPerLine must return at least one,
  // with the program without a modem in front.
  const LineStart& none = starts.front();
  for (const LineStart& start : starts) {
    if (!start.started) {
      std::printf("| %s | not started | - | - |\n", start.line.c_str());
      continue;
    }
    std::printf(
        "| %s | %s | %s | %d |\n", start.line.c_str(),
        WithRatio(start.startMs, none.startMs, " ms", 1).c_str(),
        WithRatio(static_cast<double>(start.hwmKiB), static_cast<double>(none.hwmKiB), " KiB", 0)
            .c_str(),
        start.sharedLibraries);
  }
  std::printf(
      "(ratios to the program with no modem; figures once the line is ready for the list)\n");
}

// Start-up with records past the 300 entries, beside the floor's.
void PrintRecordsPastRows(const Options& options, const Samples& floor) {
  std::printf(
      "\n| list file | spawn to last byte of the first screen | peak memory (VmHWM) |\n"
      "|---|---|---|\n");
  const double floorMs = Median(floor.startupMs), floorKiB = Median(floor.hwmKiB);
  std::printf("| floor | %s | %s |\n", (Fixed(floorMs, 1) + " ms").c_str(),
              (Fixed(floorKiB, 0) + " KiB").c_str());
  StartFigures none;
  // 0 has to come first: its figures are kept in none and serve as the base for every row, its own
  // included.
  for (size_t records : {size_t{0}, size_t{3000}, options.mostRecords}) {
    // At most three runs for the large case, but fewer if fewer were asked for: 1000000 records
    // run 3 times with runs at 9 and twice with runs at 2.
    const int runs = records > 100000 ? std::min(options.runs, 3) : options.runs;
    StartFigures figures = MeasureStartWithRecordsPast(Programs(options), records, runs);
    if (records == 0) none = figures;
    auto both = [](double value, double zero, double floorValue, const std::string& unit,
                   int decimals) {
      // Gives both ratios in one cell: 12 ms against 10 with no extra records and 8 for the floor
      // prints as "12.0 ms (x1.20; floor x1.50)".
      return Fixed(value, decimals) + unit + " (x" + Fixed(value / zero, 2) + "; floor x" +
             Fixed(value / floorValue, 2) + ")";
    };
    std::printf("| 300 entries and %zu records past them | %s | %s |\n", records,
                both(figures.startMs, none.startMs, floorMs, " ms", 1).c_str(),
                both(static_cast<double>(figures.hwmKiB), static_cast<double>(none.hwmKiB),
                     floorKiB, " KiB", 0)
                    .c_str());
  }
  std::printf("(ratios to the list with no records past its 300 entries, and to the floor)\n");
}

// Reads the arguments as pairs of name and value; a name given twice keeps the last value. An
// unknown name, a missing required path or a failed temporary folder gives no options, which main
// answers with the usage text. runs and idleSeconds are raised to at least 1, so "--runs 0" means
// one run.
std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string name = argv[i], value = argv[i + 1];
    if (name == "--voxtrel") options.voxtrel = value;
    else if (name == "--floor") options.floor = value;
    else if (name == "--abook") options.abook = value;
    else if (name == "--modem-sim") options.modemSim = value;
    else if (name == "--work") options.work = value;
    else if (name == "--only") options.only = value;
    else if (name == "--label") options.label = value;
    else if (name == "--valgrind") options.valgrind = value;
    else if (name == "--trace-out") options.traceOut = value;
    else if (name == "--runs") options.runs = std::max(1, std::atoi(value.c_str()));
    else if (name == "--idle-seconds") options.idleSeconds = std::max(1, std::atoi(value.c_str()));
    else if (name == "--hostile-mb") options.hostileMb = std::strtoul(value.c_str(), nullptr, 10);
    else if (name == "--most-records")
      options.mostRecords = std::strtoul(value.c_str(), nullptr, 10);
    else return std::nullopt;
  }
  if (options.voxtrel.empty() || options.floor.empty()) return std::nullopt;
  // The programs run in folders of their own.
  options.voxtrel = fs::absolute(options.voxtrel).string();
  options.floor = fs::absolute(options.floor).string();
  // An empty path means that no simulator was given and has to stay empty.
  if (!options.modemSim.empty()) options.modemSim = fs::absolute(options.modemSim).string();
  if (options.work.empty()) {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal. The folder is made after the checks on the required paths, so a
    // refused command line leaves none behind.
    char pattern[] = "/tmp/voxtrel-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return std::nullopt;
    options.work = pattern;
    options.workMade = true;
  }
  return options;
}

// Carries out one part when only names it, and otherwise the whole benchmark: launches in turn,
// the idle stretch and the calls are measured first, then the main table is printed, and the
// remaining tables measure as they print. The result is the process's exit status.
int Run(const Options& options) {
  if (options.only == "terminals") {
    PrintTerminalRows(options);
    return 0;
  }
  if (options.only == "memory") {
    PrintMemoryRow(options);
    return 0;
  }
  if (options.only == "lines") {
    PrintLineChoiceRows(options);
    return 0;
  }
  if (options.only == "calls") {
    std::printf("| figure | Voxtrel | goal |\n|---|---|---|\n");
    // One column here, so the last cell that PrintCallRows fills is also the only one.
    PrintCallRows(1, MeasureCalls(Programs(options), options.idleSeconds),
                  std::to_string(options.idleSeconds) + " s");
    return 0;
  }
  if (options.only == "trace") {
    if (options.traceOut.empty()) return 2;
    TraceFirstScreen(options);
    return 0;
  }
  // The order matters. The floor must be first, since PrintTable and the later tables take index 0
  // as their base, and Voxtrel last, since the call rows fill the last column. abook may be absent
  // between them.
  std::vector<Command> commands = {FloorCommand(options)};
  if (access(options.abook.c_str(), X_OK) == 0) commands.push_back(AbookCommand(options));
  commands.push_back(VoxtrelCommand(options));

  std::vector<double> launches;
  std::vector<Samples> samples(commands.size());
  for (int run = 0; run < options.runs; ++run) {
    // Taken once in every run, so that its median reflects the same conditions as the launches it
    // is subtracted from.
    launches.push_back(LaunchCostUs(options.truePath) / 1000.0);
    // Each run starts with another program, so none is always first.
    for (size_t k = 0; k < commands.size(); ++k) {
      // With three programs run 0 goes 0, 1, 2, run 1 goes 1, 2, 0 and run 2 goes 2, 0, 1. The
      // samples are filed under i, the program, and not under k, its turn.
      size_t i = (run + k) % commands.size();
      MeasureOnce(commands[i], samples[i]);
    }
  }
  std::vector<Idle> idle = MeasureIdle(commands, options.idleSeconds);
  // Without the simulator the modem's rows say "not built yet"; without
  // baresip the SIP phone's say it did not start.
  const std::vector<CallRow> calls = MeasureCalls(Programs(options), options.idleSeconds);
  double launchMs = Median(launches);

  std::printf(
      "80x25 pty, TERM=xterm-256color, %d runs each alternating, medians; the harness's "
      "own launch (fork to the end of %s) costs %.1f ms\n\n",
      options.runs, options.truePath.c_str(), launchMs);
  PrintTable(commands, samples, idle, calls, launchMs, options.idleSeconds);
  PrintListTimings(options);
  PrintPagerRows(options);
  PrintSortRows(options);
  PrintRecordsPastRows(options, samples[0]);
  PrintLineChoiceRows(options);
  PrintAnswerRows(options, samples[0]);
  PrintTerminalRows(options);
  return 0;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  std::optional<bench::Options> options = bench::ParseOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: voxtrel_bench --voxtrel PATH --floor PATH [--modem-sim PATH]\n"
                 "                     [--abook PATH] [--runs N] [--idle-seconds S]\n"
                 "                     [--hostile-mb MB] [--most-records N] [--work DIR]\n"
                 "                     [--only terminals|memory|calls|lines]\n"
                 "                     [--label BUILD]\n"
                 "                     [--only trace --trace-out FILE [--valgrind PATH]]\n");
    return 2;
  }
  int status = bench::Run(*options);
  // Only a folder that ParseOptions made is removed, and only after Run has finished with it; one
  // named with --work is kept with its files.
  if (options->workMade) std::filesystem::remove_all(options->work);
  return status;
}
