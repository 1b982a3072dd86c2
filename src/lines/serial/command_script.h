#pragma once
// A serial line's sequence of command lines, waits and awaited answers (a
// modem's preparation, its hang-up command, a phone's tones), run step by
// step from the line's Send and Pump without blocking. Each step starts at
// the moment the one before it ended, so every wait counts from where the
// blocking sequence it replaces started it.
//
// The user's keys come as commands: Esc (Cancel) does what the running step
// says (nothing, the step ended, the rest of a hang-up left out, or the
// whole sequence cancelled); Enter (Proceed) ends a wait that Enter may end;
// a step that waits for a key takes either.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calls/line.h"
#include "calls/phone_watch.h"
#include "lines/serial/modem_link.h"

namespace vox {

// What Esc does while a step runs.
struct OnEsc {
  enum class Kind {
    Ignore,   // nothing: the step goes on
    EndStep,  // the step is over, as if its time had run out
    Skip,     // on at step `target` (the rest of a hang-up left out)
    Cancel,   // the sequence ends: Cancelled, to `to`
  } kind = Kind::Ignore;
  CancelledTo to = CancelledTo::Restart;
  size_t target = 0;

  static OnEsc Cancels(CancelledTo to) { return {Kind::Cancel, to}; }
  static OnEsc SkipsTo(size_t target) { return {Kind::Skip, CancelledTo::Restart, target}; }
};

// What a refusal (ERROR, "+CME ERROR: n") of an awaited command does.
struct OnRefusal {
  enum class Kind {
    Refuse,  // the sequence ends: Refused, the window naming the command and its setting
    Note,    // " Modem refused <command>" on row 25 for 2 seconds, then on
    Ignore,  // on (a phone's optional command)
  } kind = Kind::Refuse;
  std::string command;    // as written
  std::string setting;    // Refuse: what to change in Configure Voxtrel ("hang-up command")
  OnEsc escInNote;        // Note: what Esc does in its 2 seconds
  std::string after;      // Note: row 25's text again after it (column 2)
  bool thenDone = false;  // Note: the sequence ends after it (the rest is not sent)
};

// How a sequence ended.
struct ScriptEnd {
  enum class Kind { Done, Cancelled, Refused, NotResponding } kind = Kind::Done;
  CancelledTo cancelledTo = CancelledTo::Restart;
  std::string words;        // Refused: the answer as the line gave it
  std::string explanation;  // Refused: the refusal window's text
  bool early = false;       // Done: a split dial's first part brought a result

  static ScriptEnd Cancelled(CancelledTo to) {
    ScriptEnd end;
    end.kind = Kind::Cancelled;
    end.cancelledTo = to;
    return end;
  }
  static ScriptEnd Of(Kind kind) {
    ScriptEnd end;
    end.kind = kind;
    return end;
  }
};

struct ScriptStep {
  enum class Kind {
    Note,         // text on row 25, at place
    Write,        // text, and CR when withCr
    Wait,         // ms; Enter ends it when enterEnds
    DropWaiting,  // what the line sent by now is read and dropped
    AwaitOk,      // AwaitOK: a second (Enter ends it), then up to 7 for the answer
    // A phone's command: once no listing or tone of the watch's waits for
    // its answer (at most 3 seconds), text, then up to ms for its answer;
    // all read goes to the watch.
    PhoneCommand,
    KeyWait,     // until a key: WaitsForKey, after text on row 25 at place
    SecondPart,  // a split dial's first part: the bar's key, then its OK or ms from the bar
    Check,       // check() decides: nullopt goes on, an end ends the sequence there
    Jump,        // on at step target
  } kind = Kind::Note;
  std::string text;
  NotePlace place;
  bool withCr = true;
  int64_t ms = 0;
  bool enterEnds = true;
  OnEsc esc;
  OnRefusal refusal;
  size_t target = 0;          // Jump: where it goes on
  bool awaitingDial = false;  // PhoneCommand: the dial, which a result word answers
  std::function<std::optional<ScriptEnd>()> check;
};

using Script = std::vector<ScriptStep>;

ScriptStep NoteStep(std::string text, NotePlace place);
ScriptStep WriteStep(std::string text, bool withCr = true);
ScriptStep WaitStep(int64_t ms, OnEsc esc, bool enterEnds = true);
ScriptStep PhoneCommandStep(std::string line, int64_t timeoutMs, OnEsc esc = {});
ScriptStep CheckStep(std::function<std::optional<ScriptEnd>()> check);

// The escape "+++" is no command line: a modem takes it only after a guard
// time of silence, with no CR, and with silence after it again.
bool IsEscapeLine(const std::string& line);
// A command line as a modem takes it: the escape after a second of silence,
// without CR, followed by a second of silence from when it has left the
// port at bitsPerSecond (Esc in either: esc); any other line with CR.
void AddCommandLine(Script& script, const std::string& line, OnEsc esc, int bitsPerSecond);
// The wait for the answer to line, just written: AwaitOK, except that the
// escape gets none (a modem in command mode answers it with nothing): its
// first second, then what came is dropped.
void AddAwaitAnswer(Script& script, const std::string& line, OnEsc esc, OnRefusal refusal);

class ScriptRunner {
 public:
  // watch: a phone's, for PhoneCommand steps (nullptr for a modem).
  ScriptRunner(ModemLink& link, PhoneWatch* watch) : link_(link), watch_(watch) {}

  bool Running() const { return running_; }
  // Starts script at now, running it up to its first wait.
  void Start(Script script, MonoTime now);
  // Runs what is due at now. Gives the events told since the last Pump;
  // once the sequence has ended, end says how (once).
  std::vector<LineEvent> Pump(MonoTime now, std::optional<ScriptEnd>& end);
  // Drops the sequence where it stands (the link failed under it).
  void Stop() {
    running_ = false;
    end_.reset();
    told_.clear();
    toldAt_.reset();
  }
  void Cancel(MonoTime now);   // Esc
  void Proceed(MonoTime now);  // Enter, or the key a KeyWait waits for
  // When the running step is next due; the moment of a key or start whose
  // events wait for Pump. nullopt: none.
  std::optional<MonoTime> NextWake() const;
  // Whether the port is to wake the line: while an answer is awaited.
  bool WatchesPort() const;

  // What a split dial's first parts brought (the response text's start).
  std::string& DialAnswer() { return dialAnswer_; }

 private:
  const ScriptStep& Step() const { return script_[index_]; }
  void Run(MonoTime now);
  bool RunStep(MonoTime now);
  void Begin(MonoTime now);
  bool Done(MonoTime now);
  void Finish(ScriptEnd end);
  void Note(const std::string& text, NotePlace place);
  std::string ReadAll();
  bool RunAwaitOk(MonoTime now);
  bool RunPhoneCommand(MonoTime now);
  bool RunSecondPart(MonoTime now);
  void Refusal(const std::string& words, MonoTime now);
  bool NoteOver();
  bool GoTo(size_t target, MonoTime now);
  int64_t Ms(MonoTime now) const { return MonoMs(now); }

  ModemLink& link_;
  PhoneWatch* watch_;
  Script script_;
  size_t index_ = 0;
  bool running_ = false;
  std::optional<ScriptEnd> end_;
  std::vector<LineEvent> told_;
  std::optional<MonoTime> toldAt_;  // events told by a key or a start, for the next Pump
  int64_t deadlineMs_ = 0;
  // AwaitOk: 0 its first second, 1 the answer, 2 a refusal's note;
  // PhoneCommand: 0 before it is written, 1 after.
  int phase_ = 0;
  std::string response_;  // AwaitOk: what the modem answered
  std::string sinceBar_;  // SecondPart: read since the bar
  std::string dialAnswer_;
  bool keyPressed_ = false;  // SecondPart: the key the bar asked for
};

}  // namespace vox
