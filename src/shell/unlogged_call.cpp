#include "shell/unlogged_call.h"

#include "records/call_log.h"
#include "screen/key_wait.h"
#include "screen/status_text.h"

namespace vox {

namespace {

constexpr int kLastTextRow = 23;

// The record as it would have stood in the log, one line a row (cut at the
// screen's edge), white on blue, for the terminal's copy and paste.
void ShowRecordToCopy(Program& program) {
  TextScreen& screen = program.kit.screen();
  screen.Clear(attr::kWhiteOnBlue);
  const std::string text = CallLogRecord(program.callRecord);
  int row = 1;
  for (size_t start = text.find("\r\n") + 2; start < text.size() && row <= kLastTextRow; ++row) {
    const size_t end = text.find("\r\n", start);
    screen.PutText(row, 1,
                   std::string_view(text).substr(start, std::min<size_t>(end - start, kScreenCols)),
                   attr::kWhiteOnBlue);
    start = end + 2;
  }
}

}  // namespace

void TellOfUnloggedCall(Program& program, const std::string& reason) {
  const std::string base = program.state.listBaseName;
  if (KeepUnloggedCall(program.dir, base, program.callRecord)) {
    ShowStatusText(program.kit.screen(), {.textCol = 2},
                   "Not logged (" + reason + "): see " +
                       UnloggedCallsPath(program.dir, base).filename().string() +
                       ".  Press a key.");
  } else {
    ShowRecordToCopy(program);
    ShowStatusText(program.kit.screen(), {.textCol = 2},
                   "Not logged (" + reason + ") nor kept: copy the call above.  Press a key.");
  }
  program.kit.HideCursor();
  program.kit.Beep();
  WaitForKey(program.devices);
}

}  // namespace vox
