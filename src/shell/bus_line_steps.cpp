/*
 * Carries out a call's steps through a telephony service when the open link belongs to one, and
 * through the wrapped serial steps otherwise. ChoosingSteps decides this anew in each method by
 * casting the context's link; Traits, which gets no context, asks the serviceChosen callback
 * instead. Commands go out through BusLine objects made on the spot, while waiting events and the
 * call's state stay with the ServiceLink. For calls coming in, WatchServiceRing fills the ring
 * record, and OfferServiceCall then sends the user's answer or rejection and waits for the
 * outcome.
 */
#include "shell/bus_line_steps.h"

#include "dialing/link_watch.h"
#include "dialing/modem_control.h"
#include "dialing/phone_call.h"
#include "lines/dbus/bus_line.h"
#include "lines/dbus/service_link.h"
#include "platform/text/charset_conversion.h"
#include "records/status_line.h"
#include "screen/key_wait.h"
#include "screen/status_text.h"

namespace vox {

namespace {

constexpr int kStatusRoom = 36;  // row 25 up to the status-row date
// ShowLineNote blanks this many columns but keeps at most 54 characters of its text, because the
// text starts at column 2.
constexpr size_t kNoteRoom = 56;

// Null for a serial link and also when no link is open, so both cases count as no service.
ServiceLink* ServiceLinkOf(const DialContext& ctx) { return dynamic_cast<ServiceLink*>(ctx.link); }

class BusLineSteps {
 public:
  static LineTraits Traits() {
    return {.knowsAnswer = true, .keepsCall = true, .reportsIncoming = true};
  }

  static DialCycleResult Dial(ServiceLink& link, CallState& call, const std::string& number,
                              MonoTime now) {
    const PhoneNumberParts parts = SplitPhoneNumber(number);
    call.phone = PhoneWatch{};
    // Set aside in the call, because the command sent below carries only the dialled part.
    call.phone.tones = parts.tones;
    link.TakeEvents();  // what came while nobody dialled is old
    // Reset before the send: an ended flag left from the previous call would make
    // MakeSureCallEnded skip this call's hang-up.
    link.callState() = BusCallState{};
    BusLine(link).Send({LineCommandKind::Dial, parts.dialled}, now);
    return DialCycleResult::Dialled;
  }

  // "~" waits the tilde delay, "|" a key; the digits between go out together.
  static void SendTones(DialContext& ctx, ServiceLink& link, const std::string& tones) {
    TextScreen& screen = ctx.kit.screen();
    Devices& devices = ctx.devices();
    std::string digits;
    // Sends nothing when no digits are gathered, so "~~" waits twice without an empty command in
    // between.
    const auto flush = [&] {
      if (!digits.empty())
        BusLine(link).Send({LineCommandKind::SendTones, digits}, devices.clock.Now());
      digits.clear();
    };
    // For "12~34|5" this sends "12", waits the tilde delay, sends "34", waits for a key and sends
    // "5". Flushing before each wait keeps the digits on their own side of the pause; the flush
    // after the loop sends the last group.
    for (char c : tones) {
      if (c == '~') {
        flush();
        WaitSeconds(ctx, ctx.settings.tildeSeconds);  // cut short, it only hurries the tones
      } else if (c == '|') {
        flush();
        ShowStatusText(screen, {.blankedCols = kStatusRoom}, " Press a key when ready.");
        WaitForKey(devices, {.dropTypedAhead = true, .clickAnswers = false, .eachSecond = [&] {
                               ShowStatusClock(devices.screen, devices.clock);
                             }});
        ShowStatusText(screen, {.blankedCols = kStatusRoom, .textCol = 2}, "Sending tones...");
      } else {
        digits += c;
      }
    }
    flush();
  }

  // A RuntimeFailure is swallowed for the two ending commands but passed on for tones. Kinds other
  // than these three are ignored.
  static void Carry(DialContext& ctx, ServiceLink& link, CallState& call,
                    const LineCommand& command) {
    const MonoTime now = ctx.devices().clock.Now();
    try {
      switch (command.kind) {
        // The service keeps its call until told: "/H" does not leave it up.
        case LineCommandKind::EndCall:
        case LineCommandKind::HangUp: BusLine(link).Send(command, now); return;
        case LineCommandKind::SendTones:
          // Once the call is timed, the text goes out whole in one command; before that, SendTones
          // splits it at its pauses.
          if (call.timed) BusLine(link).Send(command, now);
          else SendTones(ctx, link, command.text);
          return;
        default: return;
      }
    } catch (const RuntimeFailure& failure) {
      // A service gone meanwhile does not stop the way out.
      if (command.kind != LineCommandKind::EndCall && command.kind != LineCommandKind::HangUp)
        throw;
    }
  }
};

// The serial steps, or the service's when the open link is a service's.
class ChoosingSteps : public LineSteps {
 public:
  ChoosingSteps(std::unique_ptr<LineSteps> serial, std::function<bool()> serviceChosen)
      : serial_(std::move(serial)), serviceChosen_(std::move(serviceChosen)) {}

  LineTraits Traits() const override {
    return serviceChosen_() ? BusLineSteps::Traits() : serial_->Traits();
  }

  std::unique_ptr<Line> Listen(DialContext& ctx, CallState& call) const override {
    if (ServiceLink* link = ServiceLinkOf(ctx)) return std::make_unique<BusLine>(*link);
    return serial_->Listen(ctx, call);
  }

  PrepareResult Prepare(DialContext& ctx) const override {
    if (ServiceLinkOf(ctx)) return PrepareResult::Done;  // the service keeps the phone ready
    return serial_->Prepare(ctx);
  }

  DialCycleResult Dial(DialContext& ctx, CallState& call,
                       const std::string& number) const override {
    if (ServiceLink* link = ServiceLinkOf(ctx))
      return BusLineSteps::Dial(*link, call, number, ctx.devices().clock.Now());
    return serial_->Dial(ctx, call, number);
  }

  void Carry(DialContext& ctx, CallState& call, const LineCommand& command) const override {
    if (ServiceLink* link = ServiceLinkOf(ctx))
      return BusLineSteps::Carry(ctx, *link, call, command);
    serial_->Carry(ctx, call, command);
  }

  // A service's call that did not end of itself is hung up.
  void MakeSureCallEnded(DialContext& ctx, CallState& call, bool farEnd) const override {
    if (ServiceLink* link = ServiceLinkOf(ctx)) {
      // The hang-up goes through Carry, which swallows a RuntimeFailure for it, so a service that
      // has gone cannot break off the ending. farEnd matters to the serial steps alone.
      if (!link->callState().ended)
        BusLineSteps::Carry(ctx, *link, call, {LineCommandKind::HangUp, ""});
      return;
    }
    serial_->MakeSureCallEnded(ctx, call, farEnd);
  }

 private:
  // Used without a null check, so the caller must hand over real steps.
  std::unique_ptr<LineSteps> serial_;
  std::function<bool()> serviceChosen_;
};

}  // namespace

bool IsServiceLink(const ModemLink& link) { return dynamic_cast<const ServiceLink*>(&link); }

std::optional<std::string> ServiceLinkName(ModemLink& link) {
  auto* service = dynamic_cast<ServiceLink*>(&link);
  if (!service) return std::nullopt;
  return TransliterateToCp437(service->service().Name());
}

bool WatchServiceRing(ModemLink& link, IncomingRing& ring) {
  auto* service = dynamic_cast<ServiceLink*>(&link);
  if (!service) return false;
  BusLine line(*service);
  // Events are applied in order, so the later one wins: Incoming followed by IncomingGone leaves
  // ringing false, with the number and name still filled in.
  for (const LineEvent& event : line.Pump(MonoTime{})) {
    if (event.kind == LineEventKind::Incoming) {
      ring.ringing = true;
      ring.number = event.number;
      ring.name = event.name;
    } else if (event.kind == LineEventKind::IncomingGone) {
      ring.ringing = false;
    } else if (event.kind == LineEventKind::Lost) {
      throw RuntimeFailure(event.words, FailureKind::Lost);
    }
  }
  // True says that the link is a service's, not that a call is ringing; ring.ringing tells that.
  return true;
}

std::optional<IncomingEnd> OfferServiceCall(DialContext& ctx, IncomingRing& ring,
                                            const std::string& caller) {
  ServiceLink* link = ServiceLinkOf(ctx);
  if (!link) return std::nullopt;
  ShowIncomingOffer(ctx.kit, caller);
  Devices& devices = ctx.devices();
  BusLine line(*link);
  // Stops a repeated Enter from sending a second Answer. Esc still rejects after Enter, as long as
  // no Answered event has been read.
  bool answering = false;
  // Each round takes the waiting keys one by one, then the service's events, and sleeps only when
  // both are used up. Enter alone does not end the offer; an event must.
  for (;;) {
    if (std::optional<KeyEvent> key = devices.keyboard.ReadKey()) {
      if (key->IsPlain(ascii::kEnter) && !answering) {
        answering = true;  // taken once the service says the call is active
        line.Send({LineCommandKind::Answer, ""}, devices.clock.Now());
      } else if (key->IsPlain(ascii::kEsc)) {
        RejectServiceCall(ctx, ring);
        return IncomingEnd::Rejected;
      }
      continue;  // other keys wait for the answer
    }
    for (const LineEvent& event : line.Pump(devices.clock.Now())) {
      switch (event.kind) {
        case LineEventKind::Answered: ring.ringing = false; return IncomingEnd::Answered;
        // A refused answer and a lost service end the offer just as a caller giving up does; the
        // loss is not thrown here, unlike in WatchServiceRing.
        case LineEventKind::IncomingGone:
        case LineEventKind::Refused:
        case LineEventKind::Lost: ring.ringing = false; return IncomingEnd::StoppedRinging;
        default: break;
      }
    }
    // Made anew for each wait so that the link can wake the waiter. The wait is given no deadline,
    // so without the watch the service's word would go unnoticed until a key came.
    LinkWatch watch(devices.waiter, *link);
    devices.waiter.Wait(std::nullopt);  // a key, or the service's word
  }
}

bool RejectServiceCall(DialContext& ctx, IncomingRing& ring) {
  ServiceLink* link = ServiceLinkOf(ctx);
  if (!link) return false;
  // Cleared before the send, so the ring counts as over even when the send throws.
  ring.ringing = false;
  BusLine(*link).Send({LineCommandKind::Reject, ""}, ctx.devices().clock.Now());
  return true;
}

void ShowLineNote(ScreenKit& kit, const std::string& text) {
  Devices& devices = kit.devices();
  // Left of the status row's date and clock, which the next tick repaints.
  ShowStatusText(devices.screen, {.blankedCols = static_cast<int>(kNoteRoom), .textCol = 2},
                 text.substr(0, kNoteRoom - 2));
  // The deadline is the present moment, so this passes through the waiter without pausing for a
  // key.
  devices.waiter.Wait(devices.clock.NowMs());  // the screen goes out before the service is asked
}

std::unique_ptr<LineSteps> WithServiceLines(std::unique_ptr<LineSteps> serial,
                                            std::function<bool()> serviceChosen) {
  return std::make_unique<ChoosingSteps>(std::move(serial), std::move(serviceChosen));
}

}  // namespace vox
