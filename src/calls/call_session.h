#pragma once
// One call, without a screen: from the dial command through the call
// progress (result words, redials, R, keypad tones) to the call being taken
// and, on a line that keeps the call, timed until someone hangs up.
//
// Its inputs are the line's events, the user's keys (typed, not terminal
// codes) and the clock; its outputs are effects (a command for the line,
// something to draw, the call's start, the end of the session) and the next
// moment it wants to wake. The shell's call handler feeds it from the one
// waiter and draws the screens from its state (CallView); the tests feed it
// "RINGING" and look at the effects.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "calls/line.h"
#include "platform/process/clock.h"

namespace vox {

// The keys a call reacts to, as the shell reads them from the keyboard.
enum class CallKey {
  Enter,   // take the call (or end a wait early)
  Esc,     // end the attempt or the call
  Digit,   // "0" to "9": keypad tones, when they are on (CallInput::digit)
  Redial,  // "R" or "r": redial now
  Notes,   // F5: the notes window of a timed call
  Quit,    // "Q" or "q": ends a timed call as Esc does
  Other,   // any other key: no effect
};

// How a session ended: where the call road goes next.
enum class CallEnd {
  TakeCall,  // Enter, or a line that knows the far end answered: the call is timed
  EndCall,   // a started call ended (Esc, or the other side hung up): the final notes and the log
  Restart,   // Esc before the call started: hung up, the restart path
  NextAttempt,    // a result's (or R's) pause is over: the next dial
  LeftToList,     // a data connection, or Esc while the line was prepared: back to the list
  Refused,        // the line refused the call: CallView::refusal says why; nothing is redialled
  NotResponding,  // the line answered no command in time: the program ends
  Lost,           // the line went away
};

// What the row-25 status of a call shows (the view draws the texts).
enum class CallStatus {
  Dialing,       // "Dialing..."
  LiftPhone,     // " Lift phone and press ENTER to talk." (keypad tones off)
  CallTimer,     // " Call timer: OO:OO:OO  " (keypad tones on), words beside it
  LineState,     // a phone's call state: CallView::progressWord ("Ringing...")
  ProgressWord,  // a modem's word while it waits: CallView::progressWord
  Result,        // "Busy!", "No answer.", "No dial tone.": CallView::result
  Pausing,       // "Pausing before redialing..."
  Returning,     // "Returning to the menu..."
  Timed,         // the call is taken and timed: "Call timer: " and the running length
};

// The result that is redialled.
enum class RedialResult { None, Busy, NoAnswer, NoDialTone };

// What the screens draw a call from.
struct CallView {
  CallStatus status = CallStatus::Dialing;
  std::string progressWord;  // the latest word or call state shown, "" when none yet
  RedialResult result = RedialResult::None;
  bool callStarted = false;  // the call counts as started (keypad tones sent, or taken)
  bool keypadTones = false;  // the keypad-tones option is on: help window, timer row, digits
  std::string refusal;       // CallEnd::Refused: the window's text
  std::string lostBecause;   // CallEnd::Lost: why, in the line's words ("" when it gave none)
  std::optional<MonoTime> startedAt;  // when the call started, on the monotonic clock
};

struct CallEffect {
  enum class Kind {
    Command,      // send command to the line
    Redraw,       // the status row (and with top, the top of the progress screen) changed
    CallStarted,  // the call counts as started now: the record takes the wall clock's date and time
    OpenKeypadBox,  // the keypad tones box, opened with digit; the shell gives back KeypadDone
    OpenNotes,      // F5 in a timed call: the notes window
    Dialing,        // the line is ready: the try label's digits as they are, "Dialing..."
    // The attempt is left for a result (BUSY, NO ANSWER...): a line that
    // may still hold the call makes sure it ends; the pause counts from then.
    Abandoned,
    Ended,  // the session is over: end says where to
  } kind = Kind::Redraw;
  LineCommand command;             // Command
  bool top = false;                // Redraw: the whole top of the progress screen
  char digit = 0;                  // OpenKeypadBox
  CallEnd end = CallEnd::Restart;  // Ended
};

using CallEffects = std::vector<CallEffect>;

// The settings a session runs by, taken when it starts.
struct CallSessionOptions {
  bool keypadTones = false;             // F8: digits send touch tones, R redials
  std::chrono::seconds redialPause{2};  // the pause after a result or R
  bool callStarted = false;  // an earlier dial of the same call started it (keypad tones)
  // Sent as tones once a line that knows it says the far end answered (what
  // follows the first "~" or "|" of the number on a phone).
  std::string tonesAfterAnswer = "";
};

class CallSession {
 public:
  CallSession(LineTraits traits, CallSessionOptions options);

  // A dial on a line driven by commands: Prepare goes out; once the line is
  // Prepared the try label and "Dialing..." are drawn (a Dialing effect) and
  // Dial with number goes out; Dialled starts the session as Start does.
  // Meanwhile Esc sends Cancel (the line's Cancelled says where the attempt
  // goes: Restart, LeftToList, the attempt ended as Esc before the call
  // started ends it, or TakeCall; a line that uses the key up goes on),
  // Enter sends Proceed, and after a WaitsForKey any key sends Proceed.
  CallEffects Begin(std::string number);
  // The dial command is out: the session waits dialTime (a second or less:
  // none, the result is read at once; Esc
  // leaves for the restart path, Enter ends it early), then shows the top of
  // the progress screen. What the line tells meanwhile counts from then on.
  CallEffects Start(std::chrono::seconds dialTime, MonoTime now);
  // The progress screen as it stands, from a new pass (after a failure
  // abandoned the step that was under way): nothing drawn.
  void Resume();
  // The call counts as started from now, by something outside the session.
  void CountAsStarted(MonoTime now);
  // The call is taken and timed on a line that keeps it (traits keepsCall):
  // from here the other side hanging up, Esc or Q end it.
  CallEffects StartTimed(MonoTime now);
  // Something the line told.
  CallEffects OnLineEvent(const LineEvent& event, MonoTime now);
  // A key the user typed; digit for CallKey::Digit.
  CallEffects OnKey(CallKey key, char digit, MonoTime now);
  // The clock: time-outs and the pauses end here.
  CallEffects OnTick(MonoTime now);
  // The keypad tones box was left: with digits to send (maybe none), or Esc.
  CallEffects KeypadDone(const std::string& digits, bool escaped, MonoTime now);

  // A command that takes its time on the line (a hang-up) is done: a pause
  // that follows it counts from now.
  CallEffects CommandDone(MonoTime now);

  // When the session wants OnTick next (nullopt: only keys and the line).
  std::optional<MonoTime> NextWake() const;
  const CallView& View() const { return view_; }
  bool Ended() const { return ended_; }
  // On the progress screen itself (not in one of its waits): the call timer
  // of a started call runs there.
  bool InProgress() const { return phase_ == Phase::Progress; }
  // The progress screen was drawn in this dial (or taken up again by
  // Resume): the dial and the wait for it are over.
  bool ProgressShown() const { return progressShown_; }
  // Whether the line is to be read now: a line that acts at once in every
  // wait (it sends its tones on its own time; the session keeps or drops
  // what it tells by where it stands), any other while it gets ready and
  // dials, and on the progress screen (its waits leave what comes for
  // later).
  bool ReadsLine() const {
    return traits_.actsAtOnce || phase_ == Phase::Preparing || phase_ == Phase::AwaitingDial ||
           phase_ == Phase::Progress;
  }

 private:
  enum class Phase { Preparing, AwaitingDial, DialWait, Progress, Pause, AfterTones, Timed, Over };

  CallEffects EndAttempt(MonoTime now);
  CallEffects Finish(CallEnd end);
  CallEffects ShowTop();
  CallEffects TakeCall(MonoTime now);
  CallEffects StartPause(MonoTime now, CallStatus status, bool afterCommand = false);
  CallEffects OnProgressEvent(const LineEvent& event, MonoTime now);
  CallEffects OnTimedEvent(const LineEvent& event);
  CallEffects OnDialEvent(const LineEvent& event, MonoTime now);
  CallEffects OnDialKey(CallKey key);
  CallEffects Refuse(const LineEvent& event, std::string_view unexplained);

  LineTraits traits_;
  CallSessionOptions options_;
  CallView view_;
  Phase phase_ = Phase::DialWait;
  std::optional<MonoTime> wakeAt_;
  bool ended_ = false;
  bool tonesSent_ = false;
  bool pauseAfterCommand_ = false;  // the pause counts from the end of the command before it
  std::string shownWord_;           // the latest word shown, so a word repeated is not drawn again
  std::vector<LineEvent> held_;     // told during a wait that does not read the line
  MonoTime heldAt_{};
  std::string number_;       // Begin: what Dial sends once the line is prepared
  bool keyAwaited_ = false;  // the line waits for a key (WaitsForKey)
  bool progressShown_ = false;
};

}  // namespace vox
