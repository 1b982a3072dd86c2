#include "shell/log_commands.h"

#include <algorithm>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "platform/text/glyphs.h"
#include "records/call_log.h"
#include "records/log_pager.h"
#include "records/log_viewer.h"
#include "screen/key_wait.h"
#include "screen/status_text.h"
#include "shell/dial_queue.h"
#include "shell/list_guard.h"
#include "shell/unlogged_call.h"

namespace vox {

namespace {

constexpr int16_t kCallCountLimit = 32767;
constexpr int kSavingColumn = 23;

void RaiseCallCount(PhoneList& list, int entryIndex) {
  if (entryIndex < 1 || entryIndex > list.count()) return;  // a manual or incoming call
  int16_t& calls = list.entries[static_cast<size_t>(entryIndex - 1)].calls;
  if (calls < kCallCountLimit) ++calls;
}

// The served position gets a blank; with no mark left the marks read empty.
void ClearServedMark(std::vector<bool>& marks, int queueMark) {
  if (queueMark < 1 || queueMark > static_cast<int>(marks.size())) return;
  marks[static_cast<size_t>(queueMark - 1)] = false;
  if (std::find(marks.begin(), marks.end(), true) == marks.end()) marks.clear();
}

// Under the main screen's trap: a failure of the append or of the list save
// ends at the main screen with the list as held in memory. A record the
// log did not take is kept elsewhere first, and the user told why.
Route AppendAndCount(Program& program) {
  const CallRecord& record = program.callRecord;
  program.traps.Set(Trap::MainScreen);
  int error = 0;
  if (AppendCallToLog(program.dir, program.state.listBaseName, record, *program.files, &error) ==
      LogWrite::Failed) {
    TellOfUnloggedCall(program, std::generic_category().message(error));
    return Route::MainScreenFull;
  }
  program.kit.screen().PutText(
      kStatusLine, kSavingColumn,
      std::string(1, glyph::kVertical) + " Saving log... " + glyph::kVertical, attr::kStatusRow);
  program.kit.HideCursor();
  // The call is logged either way; the count is the list's, which another
  // program may be changing.
  if (MayChangeList(program)) {
    RaiseCallCount(program.list, record.entryIndex);
    WritePhoneList(program.list, program.dir, *program.files);
  }
  ClearServedMark(program.state.marks, record.queueMark);
  if (program.state.marks.empty()) return Route::RestartPath;
  DialQueue(program.state, program.main);
  return Route::CallAttempt;
}

// The list is read again by the restart at the end; its texts are not kept
// while another program runs.
void EmptyEntryTexts(PhoneList& list) {
  for (PhoneEntry& entry : list.entries) {
    entry.name.clear();
    entry.note.clear();
    entry.number.clear();
  }
}

void RunViewerProgram(Program& program, const std::filesystem::path& log) {
  ScreenKit& kit = program.kit;
  std::vector<std::string> args = ViewerArguments(program.settings.viewerCommand, log);
  ProgramRun run =
      args.empty() ? ProgramRun::NotFound : program.devices.programs.RunOnTerminal(args);
  if (run != ProgramRun::Ended) {
    // Said on the status row and held until a key, since the restart would
    // otherwise wipe it at once.
    ShowStatusText(kit.screen(), {}, ViewerFailureText(run, args));
    kit.HideCursor();
    kit.Beep();
    WaitForKey(program.devices, {.clickAnswers = false});
  }
  // The other program may have reset the mouse.
  program.state.mousePresent = kit.MouseStart();
}

}  // namespace

Route LogCall(Program& program) {
  // A call begun with keypad tones may still hold the serial port.
  program.call.CloseLink();
  program.traps.Set(Trap::LogCreation);
  switch (FindCallLog(program.dir, program.state.listBaseName)) {
    case CallLogState::Readable: return AppendAndCount(program);
    case CallLogState::Missing: return CreateLogAndLogCall(program);
    // A log that is there but cannot be read (its permissions, a directory
    // of that name) is never replaced by a new one.
    case CallLogState::Unreadable: return Route::MissingFilesScreen;
  }
  return Route::MissingFilesScreen;
}

namespace {

bool AppendOnStop(Program& program) {
  const std::string& base = program.state.listBaseName;
  const CallLogState log = FindCallLog(program.dir, base);
  const bool there = log == CallLogState::Readable ||
                     (log == CallLogState::Missing &&
                      CreateCallLog(program.dir, base, *program.files) == LogWrite::Written);
  return there && AppendCallToLog(program.dir, base, program.callRecord, *program.files) ==
                      LogWrite::Written;
}

}  // namespace

void LogCallOnStop(Program& program) {
  // Failures of the file system or of memory end nothing more here: the
  // run is ending; a record not logged is kept, and an old list stays whole.
  try {
    if (!AppendOnStop(program)) {
      KeepUnloggedCall(program.dir, program.state.listBaseName, program.callRecord);
      return;
    }
    // The count is the list's: not while another program may be changing it.
    if (ListInUseElsewhere(program)) HoldCurrentList(program);
    if (ListInUseElsewhere(program)) return;
    RaiseCallCount(program.list, program.callRecord.entryIndex);
    WritePhoneList(program.list, program.dir, *program.files);
  } catch (const std::exception&) {
  }
}

Route CreateLogAndLogCall(Program& program) {
  program.traps.Set(Trap::MissingFilesScreen);
  if (CreateCallLog(program.dir, program.state.listBaseName, *program.files) == LogWrite::Failed) {
    TellOfUnloggedCall(program, "the log cannot be made");
    return Route::MissingFilesScreen;
  }
  return AppendAndCount(program);
}

Route ViewCallLog(Program& program) {
  program.traps.Set(Trap::RestartPath);
  if (FindCallLog(program.dir, program.state.listBaseName) != CallLogState::Readable)
    return Route::RestartPath;
  const std::filesystem::path log = CallLogPath(program.dir, program.state.listBaseName);
  program.traps.Set(Trap::MissingFilesScreen);
  EmptyEntryTexts(program.list);
  program.kit.screen().Clear(attr::kWhiteOnBlue);
  if (!UsesBuiltInViewer(program.settings.viewerCommand)) {
    RunViewerProgram(program, log);
    return Route::RestartPath;
  }
  try {
    if (PageCallLog(program.devices, log, attr::kWhiteOnBlue) == PagerOutcome::ReadFailed)
      return Route::MissingFilesScreen;
  } catch (const std::bad_alloc&) {
    return Route::NotEnoughMemoryScreen;  // the log is there; memory is what is missing
  }
  return Route::RestartPath;
}

}  // namespace vox
