#include "lines/serial/command_script.h"

#include <utility>

#include "calls/call_result.h"
#include "platform/text/glyphs.h"

namespace vox {

namespace {

constexpr int64_t kSecondMs = 1000;
constexpr int64_t kAnswerTimeMs = 7000;     // AwaitOK's after its first second
constexpr int64_t kAwaitedBeforeMs = 3000;  // a listing's or tone's answer still on its way
constexpr int64_t kRefusalNoteMs = 2000;    // " Modem refused ..." stays this long
constexpr size_t kStatusTextRoom = 36;      // row 25 up to the status-row date
constexpr int64_t kGuardMs = 1000;          // the escape's guard time (S12 at its default)

// A write returns once its characters are queued, so the modem's silence
// after the escape begins only when its three characters have left the
// port: 10 bits each at 7E1, 11 with the second stop bit at 110 bits per
// second and below.
int64_t EscapeSendingMs(int bitsPerSecond) {
  if (bitsPerSecond <= 0) return 0;
  const int64_t bits = int64_t{3} * (bitsPerSecond <= 110 ? 11 : 10);
  return (bits * 1000 + bitsPerSecond - 1) / bitsPerSecond;
}

MonoTime AtMs(int64_t ms) { return MonoTime(std::chrono::milliseconds(ms)); }

LineEvent EventOf(LineEventKind kind) {
  LineEvent event;
  event.kind = kind;
  return event;
}

}  // namespace

ScriptStep NoteStep(std::string text, NotePlace place) {
  ScriptStep step;
  step.kind = ScriptStep::Kind::Note;
  step.text = std::move(text);
  step.place = place;
  return step;
}

ScriptStep WriteStep(std::string text, bool withCr) {
  ScriptStep step;
  step.kind = ScriptStep::Kind::Write;
  step.text = std::move(text);
  step.withCr = withCr;
  return step;
}

ScriptStep WaitStep(int64_t ms, OnEsc esc, bool enterEnds) {
  ScriptStep step;
  step.kind = ScriptStep::Kind::Wait;
  step.ms = ms;
  step.esc = esc;
  step.enterEnds = enterEnds;
  return step;
}

ScriptStep PhoneCommandStep(std::string line, int64_t timeoutMs, OnEsc esc) {
  ScriptStep step;
  step.kind = ScriptStep::Kind::PhoneCommand;
  step.text = std::move(line);
  step.ms = timeoutMs;
  step.esc = esc;
  return step;
}

ScriptStep CheckStep(std::function<std::optional<ScriptEnd>()> check) {
  ScriptStep step;
  step.kind = ScriptStep::Kind::Check;
  step.check = std::move(check);
  return step;
}

bool IsEscapeLine(const std::string& line) { return line == "+++"; }

void AddCommandLine(Script& script, const std::string& line, OnEsc esc, int bitsPerSecond) {
  if (!IsEscapeLine(line)) {
    script.push_back(WriteStep(line));
    return;
  }
  script.push_back(WaitStep(kGuardMs, esc, false));
  script.push_back(WriteStep(line, false));
  script.push_back(WaitStep(EscapeSendingMs(bitsPerSecond) + kGuardMs, esc, false));
}

void AddAwaitAnswer(Script& script, const std::string& line, OnEsc esc, OnRefusal refusal) {
  if (IsEscapeLine(line)) {
    script.push_back(WaitStep(kSecondMs, esc));
    ScriptStep drop;
    drop.kind = ScriptStep::Kind::DropWaiting;
    script.push_back(drop);
    return;
  }
  ScriptStep await;
  await.kind = ScriptStep::Kind::AwaitOk;
  await.esc = esc;
  await.refusal = std::move(refusal);
  script.push_back(std::move(await));
}

void ScriptRunner::Start(Script script, MonoTime now) {
  script_ = std::move(script);
  index_ = 0;
  running_ = true;
  end_.reset();
  toldAt_ = now;  // what the first steps tell (or their end) is for the next Pump
  if (script_.empty()) return Finish({});
  Begin(now);
  Run(now);
}

void ScriptRunner::Note(const std::string& text, NotePlace place) {
  LineEvent event = EventOf(LineEventKind::Note);
  event.words = text;
  event.note = place;
  told_.push_back(std::move(event));
}

std::string ScriptRunner::ReadAll() {
  link_.CheckLine();
  return link_.ReadAllWaiting();
}

void ScriptRunner::Finish(ScriptEnd end) {
  running_ = false;
  end_ = std::move(end);
}

void ScriptRunner::Begin(MonoTime now) {
  const ScriptStep& step = Step();
  phase_ = 0;
  switch (step.kind) {
    case ScriptStep::Kind::Note: Note(step.text, step.place); break;
    case ScriptStep::Kind::Write:
      if (step.withCr) link_.WriteModemLine(step.text);
      else link_.WriteModem(step.text);
      break;
    case ScriptStep::Kind::Wait: deadlineMs_ = Ms(now) + std::max(step.ms, int64_t{1}); break;
    case ScriptStep::Kind::AwaitOk:
      response_.clear();
      deadlineMs_ = Ms(now) + kSecondMs;
      break;
    case ScriptStep::Kind::PhoneCommand: deadlineMs_ = Ms(now) + kAwaitedBeforeMs; break;
    case ScriptStep::Kind::KeyWait:
      Note(step.text, step.place);
      told_.push_back(EventOf(LineEventKind::WaitsForKey));
      break;
    case ScriptStep::Kind::SecondPart:
      Note(" Press a key when ready.              " + std::string(1, glyph::kVertical),
           {.blankedCols = 0});
      told_.push_back(EventOf(LineEventKind::WaitsForKey));
      keyPressed_ = false;
      sinceBar_.clear();
      deadlineMs_ = Ms(now) + step.ms;
      break;
    case ScriptStep::Kind::DropWaiting:
    case ScriptStep::Kind::Check:
    case ScriptStep::Kind::Jump: break;
  }
}

// The running step is over: on to the next, or the end.
bool ScriptRunner::Done(MonoTime now) {
  if (++index_ >= script_.size()) {
    Finish({});
    return false;
  }
  Begin(now);
  return true;
}

void ScriptRunner::Run(MonoTime now) {
  while (running_ && RunStep(now))
    if (!Done(now)) return;
}

bool ScriptRunner::RunStep(MonoTime now) {
  const ScriptStep& step = Step();
  switch (step.kind) {
    case ScriptStep::Kind::Note:
    case ScriptStep::Kind::Write: return true;
    case ScriptStep::Kind::Wait:
      link_.CheckLine();  // a line gone is noticed in every wait
      return Ms(now) >= deadlineMs_;
    case ScriptStep::Kind::DropWaiting: ReadAll(); return true;
    case ScriptStep::Kind::AwaitOk: return RunAwaitOk(now);
    case ScriptStep::Kind::PhoneCommand: return RunPhoneCommand(now);
    case ScriptStep::Kind::KeyWait: return false;
    case ScriptStep::Kind::SecondPart: return RunSecondPart(now);
    case ScriptStep::Kind::Check:
      if (std::optional<ScriptEnd> end = step.check()) {
        Finish(std::move(*end));
        return false;
      }
      return true;
    case ScriptStep::Kind::Jump:
      if (GoTo(step.target, now)) Run(now);
      return false;
  }
  return true;
}

bool ScriptRunner::RunAwaitOk(MonoTime now) {
  if (phase_ == 2) {
    link_.CheckLine();
    return Ms(now) >= deadlineMs_ && NoteOver();
  }
  if (phase_ == 0) {
    link_.CheckLine();
    if (Ms(now) < deadlineMs_) return false;
    phase_ = 1;
    deadlineMs_ = Ms(now) + kAnswerTimeMs;
  }
  response_ += ReadAll();
  // ERROR is an answer too: a modem that refuses a command is not silent.
  const CommandAnswer answer = FindCommandAnswer(response_);
  // The time test comes first: an answer read as the time runs out is late.
  if (Ms(now) >= deadlineMs_) {
    Finish(ScriptEnd::Of(ScriptEnd::Kind::NotResponding));
    return false;
  }
  if (answer.kind == CommandAnswer::Kind::Ok) return true;
  if (answer.kind == CommandAnswer::Kind::Error) Refusal(answer.words, now);
  return false;
}

void ScriptRunner::Refusal(const std::string& words, MonoTime now) {
  const OnRefusal& refusal = Step().refusal;
  switch (refusal.kind) {
    case OnRefusal::Kind::Refuse: {
      ScriptEnd end = ScriptEnd::Of(ScriptEnd::Kind::Refused);
      end.words = words;
      end.explanation = "The modem answered " + words + " to " + refusal.command + ". Change the " +
                        refusal.setting + " in Configure Voxtrel.";
      Finish(std::move(end));
      return;
    }
    case OnRefusal::Kind::Note:
      // A modem without the registers (many USB modems and phones refuse S8
      // or S11) still dials: the user is told for 2 seconds, and it goes on.
      Note((" Modem refused " + refusal.command).substr(0, kStatusTextRoom), {});
      phase_ = 2;
      deadlineMs_ = Ms(now) + kRefusalNoteMs;
      return;
    case OnRefusal::Kind::Ignore: break;
  }
  if (Done(now)) Run(now);
}

// The refusal's note has stood its time (or Enter cut it short).
bool ScriptRunner::NoteOver() {
  const OnRefusal& refusal = Step().refusal;
  Note(refusal.after, {.textCol = 2});
  if (!refusal.thenDone) return true;
  Finish({});
  return false;
}

bool ScriptRunner::RunPhoneCommand(MonoTime now) {
  const ScriptStep& step = Step();
  link_.CheckLine();
  for (std::string chunk; !(chunk = link_.ReadAllWaiting()).empty();)
    FeedPhoneWatch(*watch_, chunk);
  if (phase_ == 0) {
    // The answer to an AT+CLCC or a tone still on its way must not be taken for this one's.
    if ((watch_->asking || watch_->awaitingCommand) && Ms(now) < deadlineMs_) return false;
    watch_->asking = false;
    watch_->awaitingCommand = true;
    watch_->awaitingDial = step.awaitingDial;
    watch_->commandSentMs = Ms(now);
    watch_->commandAnswer = CommandAnswer::Kind::None;
    link_.WriteModemLine(step.text);
    phase_ = 1;
    deadlineMs_ = Ms(now) + step.ms;
    for (std::string chunk; !(chunk = link_.ReadAllWaiting()).empty();)
      FeedPhoneWatch(*watch_, chunk);
  }
  if (watch_->awaitingCommand && Ms(now) < deadlineMs_) return false;
  watch_->awaitingCommand = false;
  watch_->awaitingDial = false;
  return true;
}

bool ScriptRunner::RunSecondPart(MonoTime now) {
  const std::string chunk = ReadAll();
  AppendResponse(dialAnswer_, chunk);
  AppendResponse(sinceBar_, chunk);
  if (FindCallResult({.response = dialAnswer_, .lastChunk = dialAnswer_}) != CallResult::None) {
    ScriptEnd end;
    end.early = true;
    Finish(std::move(end));
    return false;
  }
  // Only an OK to this part counts: a number with two bars has the first
  // part's OK in the answer already.
  const bool answered = FindCommandAnswer(sinceBar_).kind == CommandAnswer::Kind::Ok;
  return keyPressed_ && (answered || Ms(now) >= deadlineMs_);
}

// On at step target (the end when there is none).
bool ScriptRunner::GoTo(size_t target, MonoTime now) {
  index_ = target - 1;
  return Done(now);
}

void ScriptRunner::Cancel(MonoTime now) {
  if (!running_) return;
  toldAt_ = now;
  const ScriptStep& step = Step();
  if (step.kind == ScriptStep::Kind::KeyWait) return Proceed(now);  // Esc is a key like any other
  if (step.kind == ScriptStep::Kind::SecondPart) {
    if (!keyPressed_) return Proceed(now);
    return Finish(ScriptEnd::Cancelled(CancelledTo::Restart));
  }
  // Only a phone's dial ends at once; its wait for a listing before takes no key.
  if (step.kind == ScriptStep::Kind::PhoneCommand && phase_ == 0) return;
  const OnEsc esc =
      step.kind == ScriptStep::Kind::AwaitOk && phase_ == 2 ? step.refusal.escInNote : step.esc;
  switch (esc.kind) {
    case OnEsc::Kind::Ignore: return;
    case OnEsc::Kind::EndStep:
      if (step.kind == ScriptStep::Kind::PhoneCommand) {
        watch_->awaitingCommand = false;
        watch_->awaitingDial = false;
      }
      if (Done(now)) Run(now);
      return;
    case OnEsc::Kind::Skip:
      if (GoTo(esc.target, now)) Run(now);
      return;
    case OnEsc::Kind::Cancel:
      if (step.kind == ScriptStep::Kind::PhoneCommand) {
        watch_->awaitingCommand = false;
        watch_->awaitingDial = false;
      }
      return Finish(ScriptEnd::Cancelled(esc.to));
  }
}

void ScriptRunner::Proceed(MonoTime now) {
  if (!running_) return;
  toldAt_ = now;
  const ScriptStep& step = Step();
  switch (step.kind) {
    case ScriptStep::Kind::KeyWait:
      if (Done(now)) Run(now);
      return;
    case ScriptStep::Kind::SecondPart:
      if (keyPressed_)  // Enter while the first part is dialled: the user talks
        return Finish(ScriptEnd::Cancelled(CancelledTo::Talk));
      keyPressed_ = true;
      Note(" Dialing...                           " + std::string(1, glyph::kVertical),
           {.blankedCols = 0});
      Run(now);
      return;
    case ScriptStep::Kind::Wait:
      if (step.enterEnds && Done(now)) Run(now);
      return;
    case ScriptStep::Kind::AwaitOk:
      if (phase_ != 1) {  // its first second and a refusal's note are waits that Enter ends
        deadlineMs_ = Ms(now);
        Run(now);
      }
      return;
    default: return;
  }
}

std::vector<LineEvent> ScriptRunner::Pump(MonoTime now, std::optional<ScriptEnd>& end) {
  if (running_) Run(now);
  std::vector<LineEvent> events;
  events.swap(told_);
  toldAt_.reset();
  end = std::exchange(end_, std::nullopt);
  return events;
}

std::optional<MonoTime> ScriptRunner::NextWake() const {
  if (toldAt_ || end_) return toldAt_.value_or(MonoTime{});
  if (!running_) return std::nullopt;
  switch (Step().kind) {
    case ScriptStep::Kind::Wait:
    case ScriptStep::Kind::AwaitOk:
    case ScriptStep::Kind::PhoneCommand: return AtMs(deadlineMs_);
    case ScriptStep::Kind::SecondPart:
      if (keyPressed_) return AtMs(deadlineMs_);
      return std::nullopt;
    default: return std::nullopt;
  }
}

bool ScriptRunner::WatchesPort() const {
  if (!running_) return false;
  switch (Step().kind) {
    case ScriptStep::Kind::AwaitOk: return phase_ == 1;
    case ScriptStep::Kind::PhoneCommand:
    case ScriptStep::Kind::SecondPart: return true;
    default: return false;
  }
}

}  // namespace vox
