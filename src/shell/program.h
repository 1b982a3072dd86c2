#pragma once
// Everything that outlives a command, in explicit records. Commands never keep
// state on the call stack between them: they read and change this, then hand
// the next route back to the dispatcher.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "dialing/call_state.h"
#include "phonelist/phone_list.h"
#include "records/call_record.h"
#include "platform/devices.h"
#include "screen/screen_kit.h"
#include "settings/settings.h"
#include "shell/command_line.h"
#include "core/error_trap.h"

namespace vox {

inline constexpr int kBannerCellCount = 480;

// Program state that lives for the whole run.
struct ProgramState {
  std::string listBaseName = kDefaultListName;  // at most 8 characters
  bool hangUpSuppressed = false;                // "/H": no hang-up command before dialing
  int entryLimit = 0;                           // set to kEntryLimit at start-up
  bool mousePresent = false;
  std::array<uint8_t, 2 * kBannerCellCount> bannerCells{};  // (character, attribute) pairs
  bool cancelFlag = false;  // a command or a wait was cancelled by the user
  std::string marks;        // MarkString: kMarkChar per marked entry, "" when none
  std::string limitNoticeGivenFor;  // the list last told to hold more than 300 records
  std::string lastTypedNumber;      // the manual-dial field's text, offered again next time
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
  int entryToEdit = 0;       // the edit command writes back to this position
  double tryCounter = 0;     // the redial "Try #" number
};

// How deep the dispatcher runs, so a test can prove the stack stays bounded.
struct DispatchStats {
  int depth = 0;         // handlers running now
  int maxDepth = 0;      // deepest nesting ever seen
  long long passes = 0;  // routes dispatched
};

struct Program {
  Program(ScreenKit& screenKit, std::filesystem::path workingDir, std::string tail = "")
      : kit(screenKit), devices(screenKit.devices()), dir(std::move(workingDir)),
        commandTail(std::move(tail)) {}

  ScreenKit& kit;
  Devices& devices;
  std::filesystem::path dir;  // where the settings, list and log files live
  std::string commandTail;    // the command line as typed after the program name
  ModemConnector* modem = nullptr;

  ProgramState state;
  MainScreenState main;
  CallState call;         // the call in progress and its modem link; the restart path clears it
  CallRecord callRecord;  // the current call, from its dialing to its log record
  Settings settings;
  PhoneList list;
  ErrorTraps traps;
  DispatchStats dispatch;
  // The lines of the problem screen that ended the run, if one did: the
  // terminal's own screen comes back when the program ends, so they are
  // repeated there.
  std::vector<std::string> problemLines;
  // The stop signal (SIGINT, SIGTERM, SIGHUP) that ended the run, 0 if none.
  int stopSignal = 0;
};

}  // namespace vox
