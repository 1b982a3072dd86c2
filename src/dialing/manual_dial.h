#pragma once
// Dialing a number the user types: the manual-dial window, its field, the
// check of the composed number, and the current call filled from it. The
// call attempt then dials it as it dials a list entry, without composing it
// again.

#include <string>

#include "calls/number_composition.h"
#include "dialing/dial_context.h"
#include "records/call_record.h"

namespace vox {

// Whether a composed manual number may be dialled: only blanks, "~", digits,
// "-", "(" and ")". So "#", "*", "T", a "W" or "," of the dial prefix and the
// calling-card bar are refused, though some of them can be typed.
bool ManualNumberDiallable(const std::string& composed);

// The current call of a typed number: its composed text as label and
// number, "Dialing" as the shown name, no note, no entry, no queue.
CallRecord ManualCallRecord(const ComposedNumber& composed);

struct ManualDial {
  bool dial = false;  // false: the user left (an empty field or Esc); nothing dialled
  CallRecord call;    // when dial: the current call, its number composed
};

// The manual-dial window until the user types a number that passes the check
// (a refused one beeps and the window comes again) or leaves it. lastTyped is
// what the field offers and, afterwards, what it held when it was left.
ManualDial DialManually(DialContext& ctx, std::string& lastTyped);

}  // namespace vox
