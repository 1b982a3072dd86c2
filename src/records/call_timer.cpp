#include "records/call_timer.h"

#include "core/leading_number.h"
#include "platform/process/waiter.h"
#include "records/call_notes.h"
#include "records/date_time_texts.h"
#include "records/status_line.h"
#include "screen/colours.h"
#include "screen/window_style.h"

namespace vox {

namespace {

constexpr long long kSecondsPerDay = 86400;
constexpr int kTimerCol = 14;
constexpr uint8_t kNotesKey = scan::FKey(5);

// Hours, minutes and seconds read from positions 1, 4 and 7.
long long SecondsOfDay(const std::string& time) {
  auto field = [&time](size_t pos) {
    return pos < time.size() ? static_cast<long long>(LeadingNumber(time.substr(pos))) : 0LL;
  };
  return field(0) * 3600 + field(3) * 60 + field(6);
}

bool EndsTheCall(const KeyEvent& key) {
  return key.IsPlain(ascii::kEsc) || key.IsPlain('Q') || key.IsPlain('q');
}

}  // namespace

std::string CallLengthText(const std::string& startTime, const std::string& nowTime) {
  long long elapsed = SecondsOfDay(nowTime) - SecondsOfDay(startTime);
  if (elapsed < 0) elapsed += kSecondsPerDay;
  const long long hours = elapsed / 3600;
  const long long minutes = (elapsed - 3600 * hours) / 60;
  const long long seconds = elapsed - 3600 * hours - 60 * minutes;
  return ZerosToLetterO(FormatDuration(hours, minutes, seconds));
}

void UpdateCallTimer(TextScreen& screen, Clock& clock, CallRecord& call) {
  call.lengthText = CallLengthText(call.startTime, clock.TimeText());
  screen.PutText(kStatusLine, kTimerCol, call.lengthText, attr::kStatusRow);
  screen.ShowCursor(false);
  ShowStatusDate(screen, clock);
}

bool RunCallTimer(ScreenKit& kit, CallRecord& call, int& notesCursorLine,
                  const CallTimerHooks& hooks) {
  Devices& devices = kit.devices();
  for (;;) {
    ShowStatusClock(devices.screen, devices.clock);
    UpdateCallTimer(devices.screen, devices.clock, call);
    if (hooks.otherSideGone && hooks.otherSideGone()) return true;
    std::optional<KeyEvent> key = devices.keyboard.ReadKey();
    if (!key) {
      // One sleep until a key, the modem's data or the next second of the clock.
      ScopedWatch watch(devices.waiter, hooks.wakeFd);
      devices.waiter.Wait(devices.clock.NextTickMs());
      continue;
    }
    if (key->IsExtended(kNotesKey)) EditNotes(kit, kTimerNotesTitle, call, notesCursorLine);
    if (EndsTheCall(*key)) return false;
    if (hooks.digit && key->kind == KeyEvent::Kind::Plain && key->code >= '0' && key->code <= '9')
      hooks.digit(static_cast<char>(key->code));
  }
}

}  // namespace vox
