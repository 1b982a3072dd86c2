#pragma once
// The call road's steps on a telephony service's link (oFono, PipeWire's
// telephony, ModemManager): no preparation, the dial sent without a wait
// (what comes of it the bus line tells the progress screen), tones before
// the call is timed with the tilde's and the bar's waits, the hang-up sent
// to the call. Beside them the serial line's steps stay for a port that
// names a device; the link that is open says which apply.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "dialing/incoming_call.h"
#include "dialing/line_steps.h"
#include "screen/screen_kit.h"

namespace vox {

// serial: the landline modem's or the phone's steps. serviceChosen: whether
// the port the settings name is a service now (for the traits asked before
// a link is open).
std::unique_ptr<LineSteps> WithServiceLines(std::unique_ptr<LineSteps> serial,
                                            std::function<bool()> serviceChosen);

// Whether link is a telephony service's (it takes no AT commands).
bool IsServiceLink(const ModemLink& link);
// The phone as its service names it ("oFono modem /ril_0"), for a service's link.
std::optional<std::string> ServiceLinkName(ModemLink& link);

// Calls coming in through a service while the list waits: link is a
// service's link, else these do nothing and say false. Reads what the
// service told into ring (ringing, the caller's number); throws
// RuntimeFailure of kind Lost when the service went away.
bool WatchServiceRing(ModemLink& link, IncomingRing& ring);
// The window "Incoming call from CALLER" until Enter answers (the service
// says the call is active), Esc rejects, or the call goes away.
std::optional<IncomingEnd> OfferServiceCall(DialContext& ctx, IncomingRing& ring,
                                            const std::string& caller);
// Tells the service to end the call offered (Esc, or a stop signal while
// the offer is up); false when ctx's link is no service's.
bool RejectServiceCall(DialContext& ctx, IncomingRing& ring);

// What a service's line does while it opens ("Powering up the modem..."),
// on row 25 at once.
void ShowLineNote(ScreenKit& kit, const std::string& text);

}  // namespace vox
