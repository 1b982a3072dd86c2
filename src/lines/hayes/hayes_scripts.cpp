#include "lines/hayes/hayes_scripts.h"

#include <algorithm>
#include <vector>

#include "core/dial_marks.h"
#include "core/text.h"

namespace vox {

namespace {

constexpr int kSlowSpeed = 2400;  // at or below it the modem is given 2 seconds
constexpr int64_t kSecondMs = 1000;
const std::string kPreparing = "Preparing the modem...";

// S8: the length of a "," pause in seconds, the tilde seconds the program
// itself waits for each "~"; S11: the touch-tone length, long when the user
// sends keypad tones.
std::string RegisterLine(const Settings& settings) {
  return "AT S8=" + std::to_string(settings.tildeSeconds) +
         (settings.options.keypadTones ? " S11=255" : " S11=100");
}

// The hang-up command's lines as they are written.
std::vector<std::string> HangUpLines(const Settings& settings) {
  std::vector<std::string> lines;
  std::string command = settings.hangUpCommand;
  // A "^M" that ends the command is no separator: it is sent as it stands.
  while (auto split = SplitAtCommandBreak(command, 0, true)) {
    lines.push_back(split->line);
    command = split->rest;  // leading blanks stay
  }
  // Only the last command line has its "~" turned into pauses.
  std::replace(command.begin(), command.end(), '~', ',');
  lines.push_back(command);
  return lines;
}

// The hang-up's lines, each with its second; Esc in line i's waits goes to
// skipTo(i). Gives where each line's steps begin.
void AddHangUpLines(Script& script, const std::vector<std::string>& lines, int bitsPerSecond,
                    const std::vector<size_t>& skipTo) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const OnEsc esc =
        skipTo.empty() ? OnEsc::Cancels(CancelledTo::Restart) : OnEsc::SkipsTo(skipTo[i]);
    AddCommandLine(script, lines[i], esc, bitsPerSecond);
    script.push_back(WaitStep(kSecondMs, esc));
  }
}

OnRefusal Refuses(const std::string& command, const std::string& setting) {
  OnRefusal refusal;
  refusal.command = command;
  refusal.setting = setting;
  return refusal;
}

// The hang-up command and the wait for its answer. Esc that cuts a line's
// wait short leaves the rest out and awaits the answer to that line (a
// modem in command mode gives the escape none). Layout: the lines, the
// answer to the last, a jump past the answers to the others.
void AddHangUpAndAnswer(Script& script, const Settings& settings) {
  const std::vector<std::string> lines = HangUpLines(settings);
  const OnEsc restart = OnEsc::Cancels(CancelledTo::Restart);
  auto answerSteps = [&](const std::string& line) {
    Script steps;
    AddAwaitAnswer(steps, line, restart, Refuses(line, "hang-up command"));
    return steps;
  };
  // Where each line's answer stands: the last line's follows the lines.
  Script lineSteps;
  AddHangUpLines(lineSteps, lines, settings.bitsPerSecond, std::vector<size_t>(lines.size(), 0));
  const size_t start = script.size();
  const size_t lastAnswer = start + lineSteps.size();
  std::vector<size_t> answerAt(lines.size());
  size_t at = lastAnswer + answerSteps(lines.back()).size() + 1;  // after the jump
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    answerAt[i] = at;
    at += answerSteps(lines[i]).size() + 1;
  }
  answerAt.back() = lastAnswer;
  const size_t after = at;
  AddHangUpLines(script, lines, settings.bitsPerSecond, answerAt);
  auto addAnswer = [&](const std::string& line) {
    const Script steps = answerSteps(line);
    script.insert(script.end(), steps.begin(), steps.end());
    ScriptStep jump;
    jump.kind = ScriptStep::Kind::Jump;
    jump.target = after;
    script.push_back(jump);
  };
  addAnswer(lines.back());
  for (size_t i = 0; i + 1 < lines.size(); ++i) addAnswer(lines[i]);
}

}  // namespace

void AddInitString(Script& script, const Settings& settings, const OnRefusal& lastRefusal) {
  const OnEsc toList = OnEsc::Cancels(CancelledTo::List);
  std::string init = settings.initString;
  std::replace(init.begin(), init.end(), '~', ',');
  // A "^M" in the first two characters splits nothing: it cannot end a command.
  while (auto split = SplitAtCommandBreak(init, 2, false)) {
    AddCommandLine(script, split->line, toList, settings.bitsPerSecond);
    init = WithoutLeadingBlanks(split->rest);
    OnRefusal refusal = lastRefusal;
    if (refusal.kind == OnRefusal::Kind::Refuse) refusal.command = split->line;
    AddAwaitAnswer(script, split->line, toList, refusal);
  }
  AddCommandLine(script, init, toList, settings.bitsPerSecond);
  script.push_back(
      WaitStep(settings.bitsPerSecond <= kSlowSpeed ? 2 * kSecondMs : kSecondMs, toList));
  OnRefusal refusal = lastRefusal;
  if (refusal.kind == OnRefusal::Kind::Refuse) refusal.command = init;
  AddAwaitAnswer(script, init, toList, refusal);
}

Script HayesPreparation(const Settings& settings, bool hangUpSuppressed) {
  Script script = {NoteStep(kPreparing, {.textCol = 2})};
  if (!hangUpSuppressed) AddHangUpAndAnswer(script, settings);
  const std::string registers = RegisterLine(settings);
  script.push_back(WriteStep(registers));
  OnRefusal noted;
  noted.kind = OnRefusal::Kind::Note;
  noted.command = registers;
  noted.escInNote = OnEsc::Cancels(CancelledTo::Restart);
  noted.after = kPreparing;
  AddAwaitAnswer(script, registers, OnEsc::Cancels(CancelledTo::Restart), noted);
  AddInitString(script, settings, Refuses("", "initialization string"));
  return script;
}

Script HayesHangUp(const Settings& settings) {
  Script script;
  AddHangUpLines(script, HangUpLines(settings), settings.bitsPerSecond, {});
  return script;
}

HayesDial HayesDialCommand(const Settings& settings, const std::string& number) {
  HayesDial dial;
  Script& script = dial.script;
  std::string pending = std::string("ATD") + DialModeLetter(settings.dialing);
  const int64_t finalWait = 3 + (settings.dialing == DialMode::Pulse ? 7 : 0);
  // Each command's characters in one write, its end in another.
  auto endCommand = [&](bool backToCommandMode) {
    if (!pending.empty()) script.push_back(WriteStep(pending, false));
    pending.clear();
    script.push_back(WriteStep(backToCommandMode ? ";" : ""));
  };
  for (char c : number) {
    switch (c) {
      case '-':
      case '(':
      case ')':
      case ' ': break;
      case '~':
        pending += ',';
        dial.dialSeconds += settings.tildeSeconds;
        break;
      case kCardBar: {
        // The first command ends in command mode; the second part goes on
        // as a tone dial once the user pressed a key and the modem answered
        // the first part or its dial time is over.
        endCommand(true);
        ScriptStep part;
        part.kind = ScriptStep::Kind::SecondPart;
        part.ms = (dial.dialSeconds + finalWait) * kSecondMs;
        script.push_back(part);
        pending = "atdt";
        break;
      }
      default: pending += c;
    }
  }
  endCommand(settings.options.keypadTones);
  dial.dialSeconds += finalWait;
  return dial;
}

}  // namespace vox
