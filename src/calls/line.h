#pragma once
// A telephone line the program calls through: a landline modem, a mobile
// phone's serial port, a telephony service on the bus, a SIP client. Each
// is one implementation of Line, chosen once at start-up; the call session
// (calls/call_session.h) and the screens know only this interface.
//
// A line never blocks and never sleeps. It names the descriptors it reads
// (a serial port, a bus connection, a socket) and the next moment it wants
// to act without data (a question due, a command's time-out); the program's
// one waiter sleeps on all of them, then calls Pump, which reads what came
// and hands back what happened as typed events. Commands are started by
// Send; what comes of them arrives later as events. A line tells its
// failures as events (Lost, NotResponding) where it can; one that fails in
// the middle of a read or write (a serial port) may throw RuntimeFailure
// instead (of kind Lost when the device has gone), which the shell's error
// traps take as any failure of the call's step.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/process/clock.h"
#include "settings/settings.h"

namespace vox {

// What a line tells, in the order it happened.
enum class LineEventKind {
  Acknowledged,    // the line took the last command (a modem's OK)
  Prepared,        // the preparation asked for by Prepare is done: the line may dial
  Dialled,         // the dial command is out; LineEvent::dialTime says how long it dials
  Progress,        // a word the line sends while the call is set up (RINGING, VOICE): words
  Dialling,        // the line is dialling the number (a phone's or service's call state)
  Ringing,         // the far end rings (alerting)
  Answered,        // the far end took the call: only lines whose traits say knowsAnswer
  Held,            // the call is on hold (a phone or service that can hold)
  Busy,            // the far end is busy
  NoAnswer,        // nobody answered (or the call was gone before it was answered)
  NoDialTone,      // the line has no dial tone
  DataConnection,  // a modem connected for data (CONNECT): no voice call to time
  Refused,         // the line refused a command or the call: words as it gave them
  NotResponding,   // the line answered no command in time: the program cannot go on
  RemoteHungUp,    // the other side ended a call that was answered
  Lost,            // the line went away (unplugged, its bus or socket closed): words say why
  Incoming,        // a call comes in: number ("" when withheld) and name (when known)
  IncomingGone,    // the incoming call ended before it was answered (the caller gave up)
  WaitsForKey,     // a dial or tones stopped at a bar: Proceed goes on once the user presses a key
  // Row 25's text while the line prepares, dials or sends tones (words,
  // placed as LineEvent::note says): "Preparing the modem...".
  Note,
  // Esc (Cancel) or Enter (Proceed) ended a preparation, dial or hang-up
  // where the user may: LineEvent::cancelledTo says where the attempt goes.
  Cancelled,
};

// Where row 25's text of a Note goes: the cells blanked first, counted
// from column 1 (0: none), and the column the text starts in.
struct NotePlace {
  int blankedCols = 80;
  int textCol = 1;
};

// Where the user's Esc or Enter took a preparation or dial.
enum class CancelledTo {
  Restart,     // Esc while the modem hung up or took its registers (or the hang-up was cut short)
  List,        // Esc while it took its initialisation string: back to the list
  EndAttempt,  // Esc while a phone dialled: the attempt ends as Esc on the progress screen
  Talk,        // Enter while the first part of a split number was dialled: the user talks
};

struct LineEvent {
  LineEventKind kind = LineEventKind::Acknowledged;
  // Progress, Refused, Lost: the line's own words ("RINGING", "+CME ERROR: 3", "486 Busy Here").
  std::string words;
  std::string number;  // Incoming: the caller's number
  std::string name;    // Incoming: the caller's name, when the line knows it
  // Refused: the sentence the refusal window shows, in the line's own terms
  // ("The phone answered ERROR to the call..."); "" lets the session say it.
  std::string explanation;
  // Dialled: the time to wait before progress counts (Esc in it restarts,
  // Enter ends it early); 0: none.
  std::chrono::seconds dialTime{0};
  NotePlace note;                                  // Note: where its words go
  CancelledTo cancelledTo = CancelledTo::Restart;  // Cancelled: where the attempt goes
};

// What the session asks of a line.
enum class LineCommandKind {
  Prepare,  // make the line ready to dial (a modem's hang-up, registers, initialisation)
  // Dial text: the composed number, its numbers to ignore taken out ("~" a
  // pause, "|" a wait for a key).
  Dial,
  SendTones,  // send text as touch tones (DTMF) in the call
  // The key a WaitsForKey waited for was pressed, or Enter, which ends a
  // wait early where it may (a second of a modem's preparation, the dial).
  Proceed,
  // The user talks: a landline modem leaves the line to the handset, a phone keeps the call.
  HandOver,
  EndCall,  // a started call ends (hang-up suppression may leave a landline modem's command out)
  HangUp,   // end the attempt or call whatever the options ("Returning to the menu...")
  Answer,   // take the incoming call
  Reject,   // refuse the incoming call
  // The user pressed Esc while the line prepares, dials, sends tones or
  // hangs up: a line ends or shortens the step where Esc may (Cancelled),
  // and takes it as the key a WaitsForKey waits for.
  Cancel,
  // The attempt was left for a result, or the far end hung up: a line that
  // may still hold the call makes sure it ends (a phone that still lists it
  // is told to end it). Nothing for a line that cannot hold one.
  MakeSureEnded,
};

struct LineCommand {
  LineCommandKind kind = LineCommandKind::Prepare;
  std::string text;  // Dial: the number; SendTones: the digits
};

// What a line can know, so that the session treats every line alike.
struct LineTraits {
  // Reports Answered (phones, services); a landline modem cannot: Enter says so.
  bool knowsAnswer = false;
  // The call stays on the line while it is timed: RemoteHungUp may end it.
  bool keepsCall = false;
  // Calls coming in are seen while the program waits on its list.
  bool reportsIncoming = false;
};

class Line {
 public:
  virtual ~Line() = default;

  // What this line can tell and do.
  virtual LineTraits Traits() const = 0;
  // The descriptors the one waiter is to watch for this line now (may change after Pump or Send).
  virtual std::vector<int> WaitFds() const = 0;
  // When the line next wants Pump without data (a question due, a
  // time-out); nullopt: only when its descriptors have data.
  virtual std::optional<MonoTime> NextWake() const = 0;
  // Reads what came, acts on what is due at now, and gives what happened since the last Pump.
  virtual std::vector<LineEvent> Pump(MonoTime now) = 0;
  // Starts a command at now; its outcome comes from later Pumps.
  virtual void Send(const LineCommand& command, MonoTime now) = 0;
};

// Opens the line the program was set up with (chosen once at start-up).
class LineOpener {
 public:
  virtual ~LineOpener() = default;
  // A line for a call attempt or for watching calls come in, as settings
  // name it. Throws RuntimeFailure (core/failure.h) when it cannot be opened.
  virtual std::unique_ptr<Line> OpenLine(const Settings& settings) = 0;
};

}  // namespace vox
