/*
 * Sends one command, then loops: each pass pumps the line, returns on the first event that ends
 * the command, handles at most one key, and sleeps only when no key was waiting. No time limit is
 * kept here, so the caller stays blocked until the line reports an outcome.
 */
#include "dialing/line_command.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/process/waiter.h"
#include "records/status_line.h"
#include "screen/status_text.h"

namespace vox {

namespace {

// A kind left out here does not end the wait: CarryLineCommand would loop on past it.
bool IsOutcome(LineEventKind kind) {
  switch (kind) {
    case LineEventKind::Prepared:
    case LineEventKind::Dialled:
    case LineEventKind::Acknowledged:
    case LineEventKind::Refused:
    case LineEventKind::NotResponding:
    case LineEventKind::Cancelled:
    case LineEventKind::IncomingGone:
    case LineEventKind::Lost: return true;
    default: return false;
  }
}

}  // namespace

void ShowLineNote(TextScreen& screen, const LineEvent& note) {
  if (note.note.blankedCols > 0)
    ShowStatusText(screen, {.blankedCols = note.note.blankedCols, .textCol = note.note.textCol},
                   note.words);
  else screen.PutText(kStatusLine, note.note.textCol, note.words, attr::kStatusRow);
}

LineEvent CarryLineCommand(DialContext& ctx, Line& line, const LineCommand& command) {
  Devices& devices = ctx.devices();
  line.Send(command, devices.clock.Now());
  bool keyAwaited = false;
  for (;;) {
    ShowStatusClock(devices.screen, devices.clock);
    for (const LineEvent& event : line.Pump(devices.clock.Now())) {
      // Events behind the outcome in the same batch are dropped.
      if (IsOutcome(event.kind)) return event;
      if (event.kind == LineEventKind::Note) ShowLineNote(devices.screen, event);
      if (event.kind == LineEventKind::WaitsForKey) {
        ctx.kit.FlushKeys();  // only a key pressed from now on counts
        keyAwaited = true;
      }
    }
    // Keys typed meanwhile are used up, as in every wait of a dialing step
    // (a key left waiting would wake every sleep at once).
    if (std::optional<KeyEvent> key = devices.keyboard.ReadKey()) {
      // Esc only asks: the loop goes on until the line reports an outcome, Cancelled or another.
      if (key->IsPlain(ascii::kEsc)) {
        keyAwaited = false;
        line.Send({LineCommandKind::Cancel, ""}, devices.clock.Now());
      } else if (key->IsPlain(ascii::kEnter) || (keyAwaited && !key->IsMouse())) {
        keyAwaited = false;
        line.Send({LineCommandKind::Proceed, ""}, devices.clock.Now());
      }
      continue;
    }
    MonoTime until = devices.clock.NextTick();
    // The earlier time wins: with the tick at 1000 ms, a wake at 400 ends the sleep at 400, one at
    // 1500 leaves it at 1000.
    if (const std::optional<MonoTime> wake = line.NextWake()) until = std::min(until, *wake);
    // Made anew each pass and gone at its end, so the descriptors wake no later wait elsewhere.
    std::vector<std::unique_ptr<ScopedWatch>> watches;
    for (int fd : line.WaitFds())
      watches.push_back(std::make_unique<ScopedWatch>(devices.waiter, fd));
    devices.waiter.Wait(MonoMs(until));
  }
}

}  // namespace vox
