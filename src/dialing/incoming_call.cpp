/*
 * Notices a ringing phone, works out who is calling and lets the user answer or reject. Text from
 * the modem and events from the line both end up in one IncomingRing, which holds the caller and
 * whether it still rings. The set-up commands go out first, and the answers counted in that ring
 * pace them. A caller's number is then matched with the phone list by its last digits, and the
 * offer window runs its own loop until the call is answered, rejected or gone.
 */
#include "dialing/incoming_call.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "calls/number_composition.h"
#include "core/text.h"
#include "dialing/line_command.h"
#include "dialing/link_watch.h"
#include "lines/phone/phone_line.h"
#include "platform/process/waiter.h"
#include "screen/layout.h"

namespace vox {

namespace {

constexpr size_t kMatchDigits = 7;  // fewer digits say too little of who calls
// A longer line keeps its first 100 characters; the rest is dropped up to the line's end.
constexpr size_t kLineLimit = 100;
constexpr int64_t kCommandAnswerMs = 2000;

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// Takes one whole line without its line end. Final answers, errors included, are merely counted,
// so that the set-up can tell that its command was dealt with.
void TakeRingLine(IncomingRing& ring, std::string_view line, int64_t nowMs) {
  if (line == "RING" || StartsWith(line, "+CRING: VOICE")) {
    ring.ringing = true;
    ring.lastRingMs = nowMs;
  } else if (StartsWith(line, "+CLIP:")) {
    const ClipCaller caller = ReadClipLine(line);
    ring.number = caller.number;
    ring.name = caller.name;
  } else if (line == "NO CARRIER") {
    ring.ringing = false;  // some phones say so when the caller gives up
  } else if (line == "OK" || line == "ERROR" || StartsWith(line, "+CME ERROR")) {
    ++ring.answers;
  }
}

// Drops punctuation and blanks, so "+1 555-0111" and "15550111" compare as equal.
std::string Digits(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

// The digits an entry's number dials before any tones, its macros expanded
// (the dial options play no part in who the entry is).
std::string EntryDigits(const PhoneEntry& entry, const Settings& settings) {
  Settings plain = settings;
  plain.options = DialOptions{};
  const ComposedNumber composed = ComposeNumber(WithoutTrailingBlanks(entry.number), plain);
  // When the expansion was cut off, the number as typed is used instead of an incomplete one.
  const std::string& text = composed.macrosCutOff ? entry.number : composed.text;
  // Without "~" or "|" the whole text is kept; "5550111~22" gives "5550111".
  return Digits(text.substr(0, text.find_first_of("~|")));
}

// How many digits at the end the two have in common.
size_t CommonEnd(const std::string& a, const std::string& b) {
  // Counted from the last digit backwards, so a prefix on one side does no harm: "15550111" and
  // "5550111" share 7.
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[a.size() - 1 - n] == b[b.size() - 1 - n]) ++n;
  return n;
}

}  // namespace

// A line may arrive in pieces: "RI" stays in ring.partial until "NG" and a CR complete it. The LF
// after a CR finds partial empty and is skipped.
void FeedIncomingRing(IncomingRing& ring, std::string_view chunk, int64_t nowMs) {
  for (char c : chunk) {
    if (c == '\r' || c == '\n') {
      if (!ring.partial.empty()) TakeRingLine(ring, ring.partial, nowMs);
      ring.partial.clear();
    } else if (ring.partial.size() < kLineLimit) {
      ring.partial += c;
    }
  }
}

namespace {

// The part of a caller's number that is a telephone number: of a SIP
// address ("sip:5550111@host:5060") its user part, else all of it.
std::string_view CallerNumberPart(std::string_view number) {
  // The colon keeps the schemes apart: "sips:" does not begin with "sip:". Without an "@" the
  // whole rest is the number.
  for (std::string_view scheme : {"sip:", "sips:"}) {
    if (number.substr(0, scheme.size()) != scheme) continue;
    const std::string_view rest = number.substr(scheme.size());
    return rest.substr(0, rest.find('@'));
  }
  return number;
}

std::unique_ptr<PhoneLine> WatchingLine(ModemLink& link, const Settings& settings, Clock& clock) {
  auto line = std::make_unique<PhoneLine>(link, settings, clock);
  line->WatchIncoming();
  return line;
}

}  // namespace

std::unique_ptr<Line> IdlePhoneLine(ModemLink& link, const Settings& settings, Clock& clock) {
  return WatchingLine(link, settings, clock);
}

// Sends the set-up commands one at a time, each after the answer to the one before, and hands back
// the watching line even when the phone stays silent. The line refers to the link, so the link has
// to outlive it.
std::unique_ptr<Line> PrepareForIncomingCalls(Devices& devices, ModemLink& link,
                                              const Settings& settings, IncomingRing& ring) {
  std::unique_ptr<PhoneLine> line = WatchingLine(link, settings, devices.clock);
  LinkWatch watch(devices.waiter, link);
  for (std::string_view command : kIncomingCallCommands) {
    // Taken before the command is written, so any answer counted afterwards ends the wait. An
    // ERROR does so too: a phone that rejects one command still gets the next.
    const int answered = ring.answers;
    link.WriteModemLine(std::string(command));
    const int64_t deadline = devices.clock.NowMs() + kCommandAnswerMs;
    for (;;) {
      // Keys pressed during the set-up are read and discarded.
      while (devices.keyboard.ReadKey()) {
      }
      link.CheckLine();
      while (link.ModemWaiting() != 0) {
        const std::string chunk = link.ReadModem();
        if (chunk.empty()) break;
        // Both readers need the same chunk: the ring counts the answers, while the line follows
        // its own state. A call that comes in during the set-up is noted in the ring as well.
        FeedIncomingRing(ring, chunk, devices.clock.NowMs());  // the commands' answers
        TakeIncomingEvents(line->Hear(chunk, devices.clock.Now()), ring);
      }
      if (ring.answers != answered) break;
      if (devices.clock.NowMs() >= deadline) return line;  // nobody answers: asking more is no use
      devices.waiter.Wait(deadline);
    }
  }
  return line;
}

// Gives the entry's position counted from 1, or 0 when no entry matches.
int MatchCaller(const PhoneList& list, const std::string& number, const Settings& settings) {
  const std::string caller = Digits(CallerNumberPart(number));
  int best = 0;
  // Starting at 6 makes 7 common digits the least that counts. As a later entry must beat the best
  // so far, the first of two equal matches wins: lengths 7, 10, 10 give entry 2.
  size_t bestLength = kMatchDigits - 1;
  for (size_t i = 0; i < list.entries.size(); ++i) {
    const size_t length = CommonEnd(caller, EntryDigits(list.entries[i], settings));
    if (length > bestLength) {
      best = static_cast<int>(i + 1);
      bestLength = length;
    }
  }
  return best;
}

std::string CallerText(const PhoneList& list, int entry, const std::string& number,
                       const std::string& name) {
  // Entry 0, meaning no match, falls through to the name the network gave, then to the number.
  if (entry >= 1 && entry <= list.count())
    return WithoutTrailingBlanks(list.entries[static_cast<size_t>(entry - 1)].name);
  if (!name.empty()) return name;
  return number.empty() ? "Unknown caller" : number;
}

CallRecord AnsweredCallRecord(const PhoneList& list, int entry, const std::string& number,
                              const std::string& name) {
  CallRecord call;
  const bool known = entry >= 1 && entry <= list.count();
  // The two texts differ only when nothing at all is known: the label is then "Incoming call" and
  // the shown name "Unknown caller".
  call.label = known || !number.empty() || !name.empty() ? CallerText(list, entry, number, name)
                                                         : "Incoming call";
  call.shownName = CallerText(list, entry, number, name);
  call.number = number.empty() ? "Incoming call" : number;  // logged as "Unknown" when withheld
  return call;
}

void ShowIncomingOffer(ScreenKit& kit, const std::string& caller) {
  kit.DropWindow(WindowSlot::Menu);
  kit.OpenWindow(WindowSlot::Menu, {kNoTitle, layout::kIncomingCallWindow, attr::kWhiteOnBlue,
                                    WindowStyle{.border = Border::Double, .shadow = true}});
  // The words before the caller take 19 of the 58 characters, which leaves 39 for the name or
  // number.
  kit.PrintInWindow(("Incoming call from " + caller).substr(0, 58), 2, Centred{});
  kit.PrintInWindow("Press ENTER to answer, ESC to reject.", 3, Centred{});
  kit.HideCursor();
}

// Gives false once the line is lost, leaving later events of the batch unread. A caller named in a
// later event replaces the earlier one.
bool TakeIncomingEvents(const std::vector<LineEvent>& events, IncomingRing& ring) {
  for (const LineEvent& event : events) {
    if (event.kind == LineEventKind::Incoming) {
      ring.ringing = true;
      ring.number = event.number;
      ring.name = event.name;
    } else if (event.kind == LineEventKind::IncomingGone) {
      ring.ringing = false;
    } else if (event.kind == LineEventKind::Lost) {
      ring.ringing = false;
      return false;
    }
  }
  return true;
}

namespace {

// Until a key, the line's data or its wake time.
void SleepOnLine(Devices& devices, const Line& line) {
  // The watches end with this function, so the line's descriptors are watched for this one sleep.
  // With no wake time the wait has no time limit.
  std::vector<std::unique_ptr<ScopedWatch>> watches;
  for (int fd : line.WaitFds())
    watches.push_back(std::make_unique<ScopedWatch>(devices.waiter, fd));
  const std::optional<MonoTime> wake = line.NextWake();
  devices.waiter.Wait(wake ? std::optional<int64_t>(MonoMs(*wake)) : std::nullopt);
}

// Answers the call on a line whose commands take the device's time: whether it was taken.
bool AnswerLineCall(DialContext& ctx, Line& line, IncomingRing& ring) {
  // Cleared before the command goes out: the offer is over whether or not the phone accepts the
  // answer.
  ring.ringing = false;
  return CarryLineCommand(ctx, line, {LineCommandKind::Answer, ""}).kind ==
         LineEventKind::Acknowledged;
}

}  // namespace

// Enter works in two ways. On a line that does not act at once the answer command is carried out
// here and its outcome ends the offer; on one that does, the command is just sent and the loop
// goes on until an event tells what became of the call.
IncomingEnd OfferLineCall(DialContext& ctx, Line& line, IncomingRing& ring,
                          const std::string& caller) {
  ShowIncomingOffer(ctx.kit, caller);
  Devices& devices = ctx.devices();
  const bool atOnce = line.Traits().actsAtOnce;
  bool answering = false;
  for (;;) {
    if (std::optional<KeyEvent> key = devices.keyboard.ReadKey()) {
      if (key->IsPlain(ascii::kEnter) && !atOnce)
        return AnswerLineCall(ctx, line, ring) ? IncomingEnd::Answered
                                               : IncomingEnd::StoppedRinging;
      // Once the answer is sent a second Enter does nothing, but Esc still rejects the call.
      if (key->IsPlain(ascii::kEnter) && !answering) {
        answering = true;  // taken once the line says the call is active
        line.Send({LineCommandKind::Answer, ""}, devices.clock.Now());
      } else if (key->IsPlain(ascii::kEsc)) {
        RejectLineCall(ctx, line, ring);
        return IncomingEnd::Rejected;
      }
      // Pending keys are used up before the line's events are looked at.
      continue;  // other keys wait for the answer
    }
    for (const LineEvent& event : line.Pump(devices.clock.Now())) {
      switch (event.kind) {
        case LineEventKind::Incoming: TakeIncomingEvents({event}, ring); break;  // caller named
        case LineEventKind::Answered: ring.ringing = false; return IncomingEnd::Answered;
        // A refused answer ends the offer just as a caller who gave up does.
        case LineEventKind::IncomingGone:
        case LineEventKind::Refused:
        case LineEventKind::Lost: ring.ringing = false; return IncomingEnd::StoppedRinging;
        default: break;
      }
    }
    SleepOnLine(devices, line);
  }
}

// The ring is over for the program at once; how the reject command turns out is not looked at.
void RejectLineCall(DialContext& ctx, Line& line, IncomingRing& ring) {
  ring.ringing = false;
  const LineCommand reject{LineCommandKind::Reject, ""};
  if (line.Traits().actsAtOnce) line.Send(reject, ctx.devices().clock.Now());
  else CarryLineCommand(ctx, line, reject);
}

}  // namespace vox
