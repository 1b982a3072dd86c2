#pragma once
// Everything that outlives a command, in explicit records. Commands never keep
// state on the call stack between them: they read and change this, then hand
// the next route back to the dispatcher.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialing/call_state.h"
#include "dialing/incoming_call.h"
#include "dialing/line_steps.h"
#include "phonelist/command_line.h"
#include "phonelist/list_lock.h"
#include "phonelist/phone_list.h"
#include "platform/devices.h"
#include "platform/files/file_system_calls.h"
#include "records/call_record.h"
#include "screen/screen_kit.h"
#include "settings/settings.h"
#include "shell/error_trap.h"

namespace vox {

inline constexpr int kBannerCellCount = 480;
using BannerCells = std::array<Cell, kBannerCellCount>;  // rows 2 to 7, from the left of row 2

// Program state that lives for the whole run.
struct ProgramState {
  std::string listBaseName = kDefaultListName;  // at most 8 characters
  bool hangUpSuppressed = false;                // "/H": no hang-up command before dialing
  int entryLimit = 0;                           // set to kEntryLimit at start-up
  bool mousePresent = false;
  BannerCells bannerCells{};
  bool cancelFlag = false;          // a command or a wait was cancelled by the user
  std::vector<bool> marks;          // per entry, marked for dialing; empty when none was marked
  std::string limitNoticeGivenFor;  // the list last told to hold more than 300 records
  std::string lastTypedNumber;      // the manual-dial field's text, offered again next time
  std::string inUseNoticeGivenFor;  // the list last told to be in use by another program
  // Where the text of a save refused because another program had changed
  // the file was kept (empty: it could not be kept).
  std::filesystem::path unsavedKeptAs;
  // Why the modem's port could not be opened, for the modem error line
  // (empty: the modem did not respond).
  std::vector<std::string> portProblem;
  std::string lostLineText;  // why a line that can say so went away ("": the modem error line)
};

// The main screen's state; all of it survives every command and every pass
// through the restart path.
struct MainScreenState {
  int highlighted = 0;       // the bar's entry, 1..count
  PickPosition pick;         // bar row and sideways offset handed back to the pick list
  int tabView = 0;           // status line: 0 the note line, 1 the number
  int servedMark = 0;        // the marked entry whose call is under way, 0 = none
  std::string lastSearch;    // what was typed at the last F5 search
  int selectionIndex = 0;    // the entry chosen when the list returned
  int entryBeingCalled = 0;  // the entry the call log raises the count of
  int tryCounter = 0;        // the redial "Try #" number
};

// How deep the dispatcher runs, so a test can prove the stack stays bounded.
struct DispatchStats {
  int depth = 0;         // handlers running now
  int maxDepth = 0;      // deepest nesting ever seen
  long long passes = 0;  // routes dispatched
};

// A line that reports calls coming in (a phone) while no call uses it, and
// what it said. A serial phone's port is link, and line reads it; a line
// driven by commands is line alone.
struct IdlePhone {
  std::unique_ptr<ModemLink> link;
  std::unique_ptr<Line> line;
  int port = 0;  // the settings it was opened with
  int speed = 0;
  IncomingRing ring;

  bool Open() const { return link || line; }
  // The line first: it reads the port.
  void Close() {
    line.reset();
    link.reset();
  }
};

struct Program {
  Program(ScreenKit& screenKit, std::filesystem::path workingDir, std::string tail = "")
      : kit(screenKit),
        devices(screenKit.devices()),
        dir(std::move(workingDir)),
        commandTail(std::move(tail)) {}

  ScreenKit& kit;
  Devices& devices;
  std::filesystem::path dir;  // where the settings, list and log files live
  std::string commandTail;    // the command line as typed after the program name
  ModemConnector* modem = nullptr;
  // The lines driven by commands (a telephony service, a SIP phone) that a
  // port's settings may name; it gives none for a port that names a serial
  // device (nullptr: no port names one).
  LineOpener* lineOpener = nullptr;
  // VOXTREL_PHONE=1 in the environment: phone mode without "/P".
  bool phoneModeByEnvironment = false;
  // The kind of line the program calls through ("/P": a phone, else the
  // landline modem), chosen at start-up: the call road asks it its steps.
  std::unique_ptr<LineSteps> lineSteps = MakeLineSteps(false);
  // What every save writes through: the system's calls, or a test's.
  FileSystemCalls* files = &RealFileSystemCalls();

  ProgramState state;
  MainScreenState main;
  CallState call;         // the call in progress and its modem link; the restart path clears it
  CallRecord callRecord;  // the current call, from its dialing to its log record
  IdlePhone idlePhone;    // phone mode: kept open while the main list waits
  Settings settings;
  PhoneList list;
  // The lock on the current list, taken before it is read; another
  // program's lock makes the list read-only here.
  std::optional<LockHolderFile> listLock;
  ErrorTraps traps;
  DispatchStats dispatch;
  // The lines of the problem screen that ended the run, if one did: the
  // terminal's own screen comes back when the program ends, so they are
  // repeated there.
  std::vector<std::string> problemLines;
  // What the failure that led to the problem screen said (the file and the
  // system's reason), repeated beside its lines; empty when none did.
  std::string failureText;
  // The stop signal (SIGINT, SIGTERM, SIGHUP) that ended the run, 0 if none.
  int stopSignal = 0;
};

}  // namespace vox
