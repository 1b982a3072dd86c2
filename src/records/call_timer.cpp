#include "records/call_timer.h"

#include "platform/process/waiter.h"
#include "records/call_notes.h"
#include "records/date_time_texts.h"
#include "records/status_line.h"
#include "screen/colours.h"
#include "screen/window_style.h"

namespace vox {

namespace {

constexpr int kTimerCol = 14;
constexpr uint8_t kNotesKey = scan::FKey(5);

bool EndsTheCall(const KeyEvent& key) {
  return key.IsPlain(ascii::kEsc) || key.IsPlain('Q') || key.IsPlain('q');
}

}  // namespace

void StartCallRecord(Clock& clock, CallRecord& call) {
  const LocalTime now = clock.LocalNow();
  call.startTime = TimeText(now);
  call.startDate = DateText(now);
  // The second of the time text began a second before the next one does:
  // the length then moves on when the clock on row 25 does.
  call.startedAt = clock.NextTick() - std::chrono::seconds(1);
}

void UpdateCallTimer(TextScreen& screen, Clock& clock, CallRecord& call) {
  call.lengthText =
      CallLengthText(std::chrono::floor<std::chrono::seconds>(clock.Now() - call.startedAt));
  screen.PutText(kStatusLine, kTimerCol, call.lengthText, attr::kStatusRow);
  screen.ShowCursor(false);
  ShowStatusDate(screen, clock);
}

void RunCallTimer(ScreenKit& kit, CallRecord& call, int& notesCursorLine) {
  Devices& devices = kit.devices();
  for (;;) {
    ShowStatusClock(devices.screen, devices.clock);
    UpdateCallTimer(devices.screen, devices.clock, call);
    std::optional<KeyEvent> key = devices.keyboard.ReadKey();
    if (!key) {
      devices.waiter.Wait(devices.clock.NextTickMs());  // until a key or the next second
      continue;
    }
    if (key->IsExtended(kNotesKey)) EditNotes(kit, kTimerNotesTitle, call, notesCursorLine);
    if (EndsTheCall(*key)) return;
  }
}

}  // namespace vox
