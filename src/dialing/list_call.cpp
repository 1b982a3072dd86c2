/*
 * Fills a call record from a list entry, whose number is then replaced by its composed text before
 * dialling.
 */
#include "dialing/list_call.h"

#include "calls/number_composition.h"
#include "core/text.h"
#include "screen/key_wait.h"
#include "screen/status_text.h"

namespace vox {

namespace {

constexpr size_t kNoteShown = 60;

}  // namespace

CallRecord ListCallRecord(const PhoneEntry& entry, ListPlace place) {
  CallRecord call;
  call.label = entry.name;
  call.shownName = WithoutTrailingBlanks(entry.name);
  // Cut first, then trimmed: 59 letters, a blank and more text end as 59 letters.
  call.note = WithoutTrailingBlanks(NoteLine(entry).substr(0, kNoteShown));
  call.number = WithoutTrailingBlanks(entry.number);
  call.entryIndex = place.entryIndex;
  call.queueMark = place.queueMark;
  return call;
}

bool ComposeCallNumber(CallRecord& call, const Settings& settings) {
  ComposedNumber composed = ComposeNumber(call.number, settings);
  // Replaced even when the result is false, and a second run would compose the composed text
  // again.
  call.number = composed.text;
  call.cardUsed = composed.cardUsed;
  return !composed.macrosCutOff;
}

void TellMacrosCutOff(ScreenKit& kit) {
  Devices& devices = kit.devices();
  kit.Beep();
  ShowStatusText(devices.screen, {.textCol = 2},
                 "The macros name each other in a circle: nothing was dialled. Press a key.");
  WaitForKey(devices);
}

}  // namespace vox
