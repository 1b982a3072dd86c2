// The Hayes modem simulator on a pseudo-terminal (or, with --tcp, on a TCP
// port of the loopback address). It prints the device path of its terminal
// (or the port number) on stdout (one line), then answers there like a modem until
// SIGTERM, SIGINT or SIGHUP (or, with --watch-stdin, until stdin ends, so that
// a test that dies takes its simulator with it). Point the program at it with
// VOXTREL_COM1=<path>.
//
// Installed as voxtrel-modem-sim; its options are in HelpText() below and in
// voxtrel-modem-sim(1).
//
// What a dial gives is decided by the last digit dialled. A rules file holds
// lines "DIGIT OUTCOME" or "default OUTCOME" ("#" starts a comment), OUTCOME
// one of CONNECT, BUSY, NO CARRIER, NO DIALTONE, NO ANSWER, NOTHING. The log
// holds every chunk received, one per line: seconds since start with
// milliseconds, a blank, the bytes with CR as \r, LF as \n, other control
// bytes as \xHH and a backslash doubled. The hang-up log holds one line
// "seconds.millis hang-up" for every time the line changed hands (a program
// opening or closing the port, on a real line with DTR dropped in between),
// and "seconds.millis gone" when --vanish-after took the device away.

#include <poll.h>
#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/program_texts.h"
#include "modem_sim/hayes_modem.h"
#include "modem_sim/modem_profile.h"
#include "modem_sim/simulator_port.h"
#include "platform/process/system_clock.h"

namespace {

using vox::sim::DialOutcome;
using vox::sim::ModemRules;

constexpr const char* kProgramName = "voxtrel-modem-sim";

constexpr const char* kHelpHead = R"(Usage: voxtrel-modem-sim [OPTION]...
A Hayes modem on a pseudo-terminal, for trying voxtrel without a modem. Prints
the path of its device on standard output (one line), then answers there like
a modem until SIGTERM, SIGINT or SIGHUP. Point voxtrel at it with
VOXTREL_COM1=PATH.
  --tcp PORT             listen on TCP PORT of 127.0.0.1 instead (0: a free
                         port), one connection at a time; prints the port

What a dial gives is decided by the last digit dialled:
  --busy-digit D         a number ending in D gives BUSY
  --connect-digit D      ... CONNECT 2400
  --no-carrier-digit D   ... NO CARRIER
  --no-dialtone-digit D  ... NO DIALTONE
  --no-answer-digit D    ... NO ANSWER
  --nothing-digit D      ... no result at all (a carrier that never comes)
  --default OUTCOME      what other numbers give (default NO CARRIER):
                         CONNECT, BUSY, "NO CARRIER", "NO DIALTONE",
                         "NO ANSWER" or NOTHING
  --rules FILE           rules from FILE: lines "DIGIT OUTCOME" or
                         "default OUTCOME"; "#" starts a comment
How it answers:
  --silent               answer nothing, not even OK
  --split                deliver every reply in two parts, 50 ms apart
  --noise                put junk bytes before every reply
  --reply-delay MS       milliseconds from a command's CR to every reply
                         (default: the profile's, 50 to 200 with hayes)
  --dial-ms MS           milliseconds to dial one digit (default: the
                         profile's, 70 by tone and 100 by pulse with hayes)
)";

constexpr const char* kHelpTail = R"(What it records:
  --log FILE             every chunk received, with its time
  --hangup-log FILE      a line each time the line changes hands
  --watch-stdin          end when standard input ends
  --help                 show this help and exit
  --version              show the version and exit

Files: the rules FILE is read; the log FILEs are created or replaced.
Environment: none is read.
Exit status: 0 after a stop signal or the end of standard input, 2 when an
option is wrong or the pseudo-terminal (or TCP port) cannot be opened.

)";

// The kinds of modem and device options come from the profiles themselves.
std::string HelpText() {
  return std::string(kHelpHead) + "What kind of modem it is:\n" + vox::sim::ModemOptionsHelp() +
         kHelpTail;
}

volatile sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }

// The terminal's own speed while no program has it open (every port the
// program opens runs at one of its own speeds, 75 to 9600).
constexpr int kIdleSpeed = 38400;

struct Options {
  enum class Info { None, Help, Version } info = Info::None;
  ModemRules rules;
  std::string logPath;
  std::string hangUpLogPath;
  bool watchStdin = false;
  std::optional<int> tcpPort;
};

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::replace(text.begin(), text.end(), '_', ' ');
  std::replace(text.begin(), text.end(), '-', ' ');
  return text;
}

DialOutcome OutcomeNamed(const std::string& name) {
  static const std::pair<const char*, DialOutcome> kNames[] = {
      {"CONNECT", DialOutcome::Connect},      {"BUSY", DialOutcome::Busy},
      {"NO CARRIER", DialOutcome::NoCarrier}, {"NO DIALTONE", DialOutcome::NoDialtone},
      {"NO ANSWER", DialOutcome::NoAnswer},   {"NOTHING", DialOutcome::Nothing}};
  std::string wanted = Upper(name);
  for (const auto& [text, outcome] : kNames)
    if (wanted == text) return outcome;
  throw std::invalid_argument("unknown outcome \"" + name + "\"");
}

char DigitArgument(const std::string& text) {
  if (text.size() != 1 || !std::isdigit(static_cast<unsigned char>(text[0])))
    throw std::invalid_argument("not a digit: \"" + text + "\"");
  return text[0];
}

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

void ReadRules(const std::string& path, ModemRules& rules) {
  std::ifstream in(path);
  if (!in) throw std::invalid_argument("cannot read rules file " + path);
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    size_t blank = line.find_first_of(" \t");
    if (blank == std::string::npos) throw std::invalid_argument("bad rule \"" + line + "\"");
    std::string key = line.substr(0, blank);
    DialOutcome outcome = OutcomeNamed(Trim(line.substr(blank)));
    if (Upper(key) == "DEFAULT") rules.defaultOutcome = outcome;
    else rules.byLastDigit[DigitArgument(key)] = outcome;
  }
}

Options ParseOptions(int argc, char** argv) {
  static const std::pair<const char*, DialOutcome> kDigitOptions[] = {
      {"--busy-digit", DialOutcome::Busy},
      {"--connect-digit", DialOutcome::Connect},
      {"--no-carrier-digit", DialOutcome::NoCarrier},
      {"--no-dialtone-digit", DialOutcome::NoDialtone},
      {"--no-answer-digit", DialOutcome::NoAnswer},
      {"--nothing-digit", DialOutcome::Nothing}};
  Options options;
  std::vector<std::string> args(argv + 1, argv + argc);
  // The profile is the ground the other options change, wherever it stands
  // (before --help or --version, after which nothing is looked at).
  for (size_t i = 0; i + 1 < args.size() && args[i] != "--help" && args[i] != "--version"; ++i) {
    if (args[i] != "--profile") continue;
    std::optional<ModemRules> rules = vox::sim::ProfileRules(args[i + 1]);
    if (!rules) throw std::invalid_argument("unknown profile \"" + args[i + 1] + "\"");
    options.rules = *rules;
  }
  // Nothing after --help or --version is looked at.
  for (size_t i = 0; i < args.size() && options.info == Options::Info::None; ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(arg + " needs a value");
      return args[++i];
    };
    if (vox::sim::ApplyModemOption(arg, value, options.rules)) continue;
    bool known = false;
    for (const auto& [name, outcome] : kDigitOptions) {
      if (arg != name) continue;
      options.rules.byLastDigit[DigitArgument(value())] = outcome;
      known = true;
    }
    if (known) continue;
    if (arg == "--default") options.rules.defaultOutcome = OutcomeNamed(value());
    else if (arg == "--rules") ReadRules(value(), options.rules);
    else if (arg == "--silent") options.rules.silent = true;
    else if (arg == "--split") options.rules.splitReplies = true;
    else if (arg == "--noise") options.rules.lineNoise = true;
    else if (arg == "--profile") value();  // taken above
    else if (arg == "--reply-delay") {
      options.rules.replyDelayMs = vox::sim::WholeNumberOf(arg, value());
      options.rules.replyJitterMs = 0;
    } else if (arg == "--dial-ms") {
      options.rules.toneMsPerDigit = options.rules.pulseMsPerDigit =
          vox::sim::WholeNumberOf(arg, value());
    } else if (arg == "--log") options.logPath = value();
    else if (arg == "--hangup-log") options.hangUpLogPath = value();
    else if (arg == "--watch-stdin") options.watchStdin = true;
    else if (arg == "--tcp") {
      options.tcpPort = vox::sim::WholeNumberOf(arg, value());
      if (*options.tcpPort > 65535) throw std::invalid_argument("--tcp needs a port up to 65535");
    } else if (arg == "--help") options.info = Options::Info::Help;
    else if (arg == "--version") options.info = Options::Info::Version;
    else throw std::invalid_argument("unknown option " + arg);
  }
  return options;
}

std::string Escaped(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\\') out += "\\\\";
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
    else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

class Simulator {
 public:
  Simulator(const Options& options, vox::sim::SimulatorPort& port)
      : modem_(clock_, options.rules),
        port_(port),
        watchStdin_(options.watchStdin),
        startMs_(clock_.NowMs()),
        vanishAfterMs_(options.rules.vanishAfterMs) {
    log_ = OpenLog(options.logPath);
    hangUpLog_ = OpenLog(options.hangUpLogPath);
  }
  ~Simulator() {
    for (FILE* log : {log_, hangUpLog_})
      if (log) std::fclose(log);
  }

  void Run(const sigset_t& waitMask) {
    while (!stopRequested) {
      if (VanishNow()) continue;
      Deliver();
      // Gone: only the stop signal or the end of standard input is waited for.
      pollfd fds[2] = {{port_.WaitFd(), POLLIN | POLLPRI, 0}, {STDIN_FILENO, POLLIN, 0}};
      std::optional<int64_t> timeout = TimeoutMs();
      timespec ts{};
      if (timeout) ts = {static_cast<time_t>(*timeout / 1000), (*timeout % 1000) * 1000000L};
      int ready = ::ppoll(fds, watchStdin_ ? 2 : 1, timeout ? &ts : nullptr, &waitMask);
      if (ready < 0) {
        if (errno == EINTR) continue;
        throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
      }
      if (fds[0].revents & (POLLIN | POLLPRI)) ReceiveFromProgram();
      if (watchStdin_ && (fds[1].revents & (POLLIN | POLLHUP)) && StdinEnded()) return;
    }
  }

 private:
  // Hands out every reply whose time has come (a split reply's second part
  // comes later by itself).
  void Deliver() {
    while (modem_.Ready() > 0) {
      port_.Write(modem_.Take());
    }
  }

  std::optional<int64_t> TimeoutMs() {
    std::optional<int64_t> next = modem_.NextOutputMs();
    if (vanishAfterMs_ && port_.WaitFd() >= 0 && (!next || *next > startMs_ + *vanishAfterMs_))
      next = startMs_ + *vanishAfterMs_;
    if (!next) return std::nullopt;
    return std::max<int64_t>(0, *next - clock_.NowMs());
  }

  // The device goes away: the other end of the program's port is closed,
  // which hangs the port up. True when it went just now.
  bool VanishNow() {
    if (!vanishAfterMs_ || port_.WaitFd() < 0) return false;
    if (clock_.NowMs() < startMs_ + *vanishAfterMs_) return false;
    port_.Close();
    LogLine(hangUpLog_, "gone");
    return true;
  }

  // The line changing hands happens on a real line only with DTR dropped
  // in between: the modem hangs up.
  void ReceiveFromProgram() {
    std::string chunk;
    switch (port_.Read(chunk)) {
      case vox::sim::SimulatorPort::Event::ChangedHands:
        modem_.DropDtr();
        LogLine(hangUpLog_, "hang-up");
        return;
      case vox::sim::SimulatorPort::Event::Nothing: return;
      case vox::sim::SimulatorPort::Event::Data: break;
    }
    LogLine(log_, Escaped(chunk));
    modem_.Receive(chunk);
  }

  static FILE* OpenLog(const std::string& path) {
    if (path.empty()) return nullptr;
    FILE* log = std::fopen(path.c_str(), "w");
    if (!log) throw std::runtime_error("cannot write log " + path);
    return log;
  }

  // "seconds.millis text", seconds since the simulator started.
  void LogLine(FILE* log, const std::string& text) {
    if (!log) return;
    int64_t ms = clock_.NowMs() - startMs_;
    std::fprintf(log, "%lld.%03lld %s\n", static_cast<long long>(ms / 1000),
                 static_cast<long long>(ms % 1000), text.c_str());
    std::fflush(log);
  }

  bool StdinEnded() {
    char buffer[256];
    ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    return n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN);
  }

  vox::SystemClock clock_;
  vox::sim::HayesModem modem_;
  vox::sim::SimulatorPort& port_;
  bool watchStdin_;
  int64_t startMs_;
  std::optional<int64_t> vanishAfterMs_;
  FILE* log_ = nullptr;
  FILE* hangUpLog_ = nullptr;
};

// Signals are blocked except while the simulator sleeps, so a stop request
// can never slip in between the check and the sleep.
sigset_t InstallStopHandlers() {
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  sigset_t blocked;
  sigemptyset(&blocked);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    ::sigaction(sig, &action, nullptr);
    sigaddset(&blocked, sig);
  }
  ::signal(SIGPIPE, SIG_IGN);
  sigset_t previous;
  ::sigprocmask(SIG_BLOCK, &blocked, &previous);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigdelset(&previous, sig);
  return previous;
}

// The help or the version on standard output: 0 when it was all written.
int Tell(const std::string& text) {
  std::cout << text;
  return vox::FinishStandardOutput(kProgramName) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    Options options = ParseOptions(argc, argv);
    if (options.info == Options::Info::Help)
      return Tell(HelpText() + vox::HelpTrailerOf(kProgramName));
    if (options.info == Options::Info::Version) return Tell(vox::VersionReportOf(kProgramName));
    sigset_t waitMask = InstallStopHandlers();
    std::unique_ptr<vox::sim::SimulatorPort> port =
        options.tcpPort ? vox::sim::MakeTcpPort(*options.tcpPort)
                        : vox::sim::MakePseudoTerminalPort(kIdleSpeed);
    Simulator simulator(options, *port);
    // Whoever started it needs the path: without it there is nothing to run.
    std::cout << port->Name() << "\n";
    if (!vox::FinishStandardOutput(kProgramName)) return 2;
    simulator.Run(waitMask);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << kProgramName << ": " << e.what() << "\n";
    return 2;
  }
}
