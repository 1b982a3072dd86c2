// The call session alone: line events and keys in, effects out.
#include "calls/call_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vox::test {
namespace {

using namespace std::chrono_literals;
using Kind = CallEffect::Kind;

constexpr LineTraits kLandline{};
// Three traits on, where kLandline keeps the defaults. The same event can therefore act on one and
// be ignored by the other, as Answered is in a later test.
constexpr LineTraits kPhone{.knowsAnswer = true, .keepsCall = true, .reportsIncoming = true};

// Times are offsets on an imaginary clock that starts at zero. The session is told the time with
// each call, so these tests never sleep.
MonoTime At(std::chrono::milliseconds ms) { return MonoTime(ms); }

LineEvent Event(LineEventKind kind, std::string words = "") {
  LineEvent event;
  event.kind = kind;
  event.words = std::move(words);
  return event;
}

// The effects as short words, so a table can name them.
std::vector<std::string> Names(const CallEffects& effects) {
  std::vector<std::string> names;
  for (const CallEffect& e : effects) {
    switch (e.kind) {
      case Kind::Command:
        switch (e.command.kind) {
          case LineCommandKind::SendTones: names.push_back("tones " + e.command.text); break;
          case LineCommandKind::HangUp: names.emplace_back("hang up"); break;
          case LineCommandKind::EndCall: names.emplace_back("end call"); break;
          case LineCommandKind::Prepare: names.emplace_back("prepare"); break;
          case LineCommandKind::Cancel: names.emplace_back("cancel"); break;
          case LineCommandKind::Proceed: names.emplace_back("proceed"); break;
          case LineCommandKind::Dial: names.push_back("dial " + e.command.text); break;
          // A command kind without a word of its own still leaves an entry, so an unexpected one
          // makes the comparison fail instead of vanishing.
          default: names.emplace_back("command"); break;
        }
        break;
      // One effect kind gives two words: "top" when its top flag is set, "redraw" otherwise. The
      // tables rely on this to tell the two apart.
      case Kind::Redraw: names.emplace_back(e.top ? "top" : "redraw"); break;
      case Kind::CallStarted: names.emplace_back("started"); break;
      case Kind::OpenKeypadBox: names.push_back(std::string("box ") + e.digit); break;
      case Kind::OpenNotes: names.emplace_back("notes"); break;
      case Kind::Abandoned: names.emplace_back("abandoned"); break;
      case Kind::Dialing: names.emplace_back("dialing"); break;
      case Kind::Ended: names.emplace_back("ended"); break;
    }
  }
  return names;
}

// Gives the end carried by the first Ended effect, or nullopt if there is none, so comparing the
// result with a CallEnd also fails when the session did not end.
std::optional<CallEnd> EndOf(const CallEffects& effects) {
  for (const CallEffect& e : effects)
    if (e.kind == Kind::Ended) return e.end;
  return std::nullopt;
}

// A dial wait of 0s puts the session on the progress screen at once. Whatever effects Start
// returns are dropped here, so they don't appear in the lists the tests compare.
CallSession Progressing(LineTraits traits, CallSessionOptions options = {}) {
  CallSession session(traits, std::move(options));
  session.Start(0s, At(0ms));
  return session;
}

TEST(CallSession, DialWaitHoldsTheLineUntilItIsOver) {
  CallSession session(kLandline, {});
  EXPECT_TRUE(session.Start(5s, At(0ms)).empty());
  EXPECT_EQ(session.NextWake(), At(5000ms));
  // Said during the dial wait: counts once the progress screen is up.
  EXPECT_TRUE(session.OnLineEvent(Event(LineEventKind::Progress, "RINGING"), At(1000ms)).empty());
  EXPECT_TRUE(session.OnTick(At(4999ms)).empty());
  // The wait started at 0 and lasts 5 s, so 4999 ms is still too early and 5000 ms is enough.
  // "top" comes with the screen itself; "redraw" is for the word RINGING held since 1000 ms.
  EXPECT_EQ(Names(session.OnTick(At(5000ms))), (std::vector<std::string>{"top", "redraw"}));
  EXPECT_EQ(session.View().status, CallStatus::ProgressWord);
  EXPECT_EQ(session.View().progressWord, "RINGING");
  EXPECT_EQ(session.NextWake(), std::nullopt);  // the progress screen waits on keys and the line
}

LineEvent Dialled(std::chrono::seconds dialTime) {
  LineEvent event = Event(LineEventKind::Dialled);
  event.dialTime = dialTime;
  return event;
}

TEST(CallSession, BeginPreparesThenDialsThenWaitsTheDialTime) {
  CallSession session(kPhone, {});
  // Begin only asks the line to get ready. The number is kept until Prepared arrives, and the dial
  // command goes out then.
  EXPECT_EQ(Names(session.Begin("5550111")), std::vector<std::string>{"prepare"});
  EXPECT_TRUE(session.ReadsLine());
  EXPECT_EQ(session.NextWake(), std::nullopt);  // the line's own time-outs decide
  // An incoming call's end from before the attempt is old news here.
  EXPECT_TRUE(session.OnLineEvent(Event(LineEventKind::IncomingGone), At(0ms)).empty());
  EXPECT_EQ(Names(session.OnLineEvent(Event(LineEventKind::Prepared), At(10ms))),
            (std::vector<std::string>{"dialing", "dial 5550111"}));
  // The far end rings before the dial's answer: shown once the screen is up.
  EXPECT_TRUE(session.OnLineEvent(Event(LineEventKind::Ringing), At(20ms)).empty());
  // A dial time of zero leaves no wait, so the screen comes up within this call and the Ringing
  // held from 20 ms is drawn with it.
  EXPECT_EQ(Names(session.OnLineEvent(Dialled(0s), At(30ms))),
            (std::vector<std::string>{"top", "redraw"}));
  EXPECT_EQ(session.View().progressWord, "Ringing...");

  CallSession waits(kLandline, {});
  waits.Begin("5550111");
  waits.OnLineEvent(Event(LineEventKind::Prepared), At(0ms));
  EXPECT_TRUE(waits.OnLineEvent(Dialled(3s), At(100ms)).empty());
  // The dial time counts from the moment Dialled arrives, not from Begin: 100 ms + 3 s = 3100 ms.
  EXPECT_EQ(waits.NextWake(), At(3100ms));
  EXPECT_FALSE(waits.ReadsLine());  // the dial wait leaves the modem's words for later
  // A split dial's first part brought its result: the shortest wait is none.
  CallSession early(kLandline, {});
  early.Begin("5550111");
  early.OnLineEvent(Event(LineEventKind::Prepared), At(0ms));
  // A dial time of 1 s shows the screen within the same call, where the 3 s above set a wake. Only
  // "top" comes, since no progress word was held back.
  EXPECT_EQ(Names(early.OnLineEvent(Dialled(1s), At(100ms))), (std::vector<std::string>{"top"}));
  EXPECT_TRUE(early.ProgressShown());

  // A line that acts at once is read in the dial wait too.
  CallSession atOnce(LineTraits{.actsAtOnce = true}, {});
  atOnce.Begin("5550111");
  atOnce.OnLineEvent(Event(LineEventKind::Prepared), At(0ms));
  atOnce.OnLineEvent(Dialled(3s), At(100ms));
  EXPECT_TRUE(atOnce.ReadsLine());
}

TEST(CallSession, WhatEndsTheDialBeforeTheProgressScreen) {
  struct Case {
    const char* what;
    bool prepared;  // the line said Prepared first
    LineEvent event;
    CallEnd end;
    std::string_view told;  // the refusal's or the loss's text
  };
  LineEvent explained = Event(LineEventKind::Refused, "486");
  explained.explanation = "The SIP phone refused the call (486).";
  // Without an explanation the refusal is a sentence built around the line's words, and its
  // wording depends on the stage: here it says that nothing was dialled. An explanation replaces
  // the whole sentence, so the bare "486" is not used.
  const Case cases[] = {
      {"refused ready", false, Event(LineEventKind::Refused, "ERROR"), CallEnd::Refused,
       "The line answered ERROR when it was made ready: nothing was dialled."},
      {"refused dial", true, explained, CallEnd::Refused, "The SIP phone refused the call (486)."},
      {"silent", false, Event(LineEventKind::NotResponding), CallEnd::NotResponding, ""},
      {"lost dialling", true, Event(LineEventKind::Lost, "The phone went away."), CallEnd::Lost,
       "The phone went away."},
  };
  for (const Case& c : cases) {
    CallSession session(kPhone, {});
    session.Begin("5550111");
    if (c.prepared) session.OnLineEvent(Event(LineEventKind::Prepared), At(0ms));
    EXPECT_EQ(EndOf(session.OnLineEvent(c.event, At(10ms))), c.end) << c.what;
    const CallView& view = session.View();
    // The text of a loss is kept in lostBecause, that of the other ends in refusal, which stays
    // empty for a silent line.
    EXPECT_EQ(c.end == CallEnd::Lost ? view.lostBecause : view.refusal, c.told) << c.what;
    EXPECT_TRUE(session.Ended()) << c.what;
  }
}

TEST(CallSession, KeysWhileTheLineGetsReadyOrDials) {
  CallSession session(kLandline, {});
  session.Begin("5550111");
  // Before a WaitsForKey event an ordinary key is dropped, while Enter sends proceed at any time
  // in this stage.
  EXPECT_TRUE(session.OnKey(CallKey::Other, 'x', At(0ms)).empty());
  EXPECT_EQ(Names(session.OnKey(CallKey::Enter, 0, At(0ms))), std::vector<std::string>{"proceed"});
  // After a bar any key is the one awaited, once.
  session.OnLineEvent(Event(LineEventKind::WaitsForKey), At(0ms));
  EXPECT_EQ(Names(session.OnKey(CallKey::Other, 'x', At(0ms))),
            std::vector<std::string>{"proceed"});
  EXPECT_TRUE(session.OnKey(CallKey::Other, 'x', At(0ms)).empty());
  EXPECT_EQ(Names(session.OnKey(CallKey::Esc, 0, At(0ms))), std::vector<std::string>{"cancel"});
  EXPECT_FALSE(session.Ended());  // the line says where that leads
}

TEST(CallSession, WhereACancelledStepLeads) {
  struct Case {
    CancelledTo to;
    CallEnd end;
    std::vector<std::string> effects;
  };
  // Restart and EndAttempt both end in CallEnd::Restart. They differ in what comes first:
  // EndAttempt also redraws and hangs up, while the other three end without a command to the line.
  const Case cases[] = {
      {CancelledTo::Restart, CallEnd::Restart, {"ended"}},
      {CancelledTo::List, CallEnd::LeftToList, {"ended"}},
      {CancelledTo::EndAttempt, CallEnd::Restart, {"redraw", "hang up", "ended"}},
      {CancelledTo::Talk, CallEnd::TakeCall, {"ended"}},
  };
  for (const Case& c : cases) {
    CallSession session(kPhone, {});
    session.Begin("5550111");
    // The effects of Esc are ignored here because the key itself ends nothing. The Cancelled event
    // that follows decides the end.
    session.OnKey(CallKey::Esc, 0, At(0ms));
    LineEvent cancelled = Event(LineEventKind::Cancelled);
    cancelled.cancelledTo = c.to;
    const CallEffects effects = session.OnLineEvent(cancelled, At(10ms));
    // The cases have no names, so a failure prints the number of the enum value.
    EXPECT_EQ(Names(effects), c.effects) << static_cast<int>(c.to);
    EXPECT_EQ(EndOf(effects), c.end) << static_cast<int>(c.to);
  }
}

// A line that uses Esc up and goes on with its step (a modem's hang-up
// seconds, a preparation done at once): the session goes on with it.
TEST(CallSession, EscThatTheLineUsesUp) {
  CallSession session(kPhone, {});
  session.Begin("5550111");
  session.OnKey(CallKey::Esc, 0, At(0ms));
  EXPECT_EQ(Names(session.OnLineEvent(Event(LineEventKind::Prepared), At(10ms))),
            (std::vector<std::string>{"dialing", "dial 5550111"}));
  // The second Esc comes while the line dials and must not linger either: Dialled at 30 ms still
  // starts its 3 s wait, which ends at 3030 ms.
  session.OnKey(CallKey::Esc, 0, At(20ms));
  EXPECT_TRUE(session.OnLineEvent(Dialled(3s), At(30ms)).empty());  // the dial wait
  EXPECT_EQ(session.NextWake(), At(3030ms));
}

TEST(CallSession, KeysInTheDialWait) {
  CallSession esc(kLandline, {});
  esc.Start(5s, At(0ms));
  const CallEffects effects = esc.OnKey(CallKey::Esc, 0, At(100ms));
  EXPECT_EQ(Names(effects), std::vector<std::string>{"ended"});  // no hang-up: closing drops it
  EXPECT_EQ(EndOf(effects), CallEnd::Restart);

  CallSession enter(kLandline, {});
  enter.Start(5s, At(0ms));
  // Enter cuts the dial wait short and brings the progress screen up with LiftPhone, but the
  // session goes on. On the progress screen the same key ends it with TakeCall.
  EXPECT_EQ(Names(enter.OnKey(CallKey::Enter, 0, At(100ms))), std::vector<std::string>{"top"});
  EXPECT_EQ(enter.View().status, CallStatus::LiftPhone);
}

TEST(CallSession, ResultsPauseThenRedial) {
  struct Case {
    LineEventKind kind;
    RedialResult result;
  } cases[] = {
      {LineEventKind::Busy, RedialResult::Busy},
      {LineEventKind::NoAnswer, RedialResult::NoAnswer},
      {LineEventKind::NoDialTone, RedialResult::NoDialTone},
  };
  for (const Case& c : cases) {
    CallSession session = Progressing(kLandline, {.redialPause = 5s});
    // Puts a word on the screen first, so that the check for an empty progressWord below shows
    // that a result clears it.
    session.OnLineEvent(Event(LineEventKind::Progress, "RINGING"), At(0ms));
    EXPECT_EQ(Names(session.OnLineEvent(Event(c.kind), At(1000ms))),
              (std::vector<std::string>{"redraw", "abandoned"}));
    EXPECT_EQ(session.View().status, CallStatus::Result);
    EXPECT_EQ(session.View().result, c.result);
    EXPECT_EQ(session.View().progressWord, "");
    // The pause runs from the result, not from the start: 1000 ms + 5 s = 6000 ms. A tick at
    // exactly that time already ends the session, one at 5999 ms does nothing.
    EXPECT_EQ(session.NextWake(), At(6000ms));
    EXPECT_TRUE(session.OnTick(At(5999ms)).empty());
    EXPECT_EQ(EndOf(session.OnTick(At(6000ms))), CallEnd::NextAttempt);
  }
}

TEST(CallSession, EscInAResultsPauseEndsTheAttempt) {
  CallSession session = Progressing(kLandline);
  session.OnLineEvent(Event(LineEventKind::Busy), At(0ms));
  const CallEffects effects = session.OnKey(CallKey::Esc, 0, At(500ms));
  // Unlike a pause that runs out, which leads to NextAttempt, Esc sends the hang-up and ends with
  // Restart. The redraw for the Returning status precedes the hang-up.
  EXPECT_EQ(Names(effects), (std::vector<std::string>{"redraw", "hang up", "ended"}));
  EXPECT_EQ(session.View().status, CallStatus::Returning);
  EXPECT_EQ(EndOf(effects), CallEnd::Restart);
}

TEST(CallSession, ProgressWordsAreShownWhenTheyChange) {
  CallSession session = Progressing(kLandline);
  EXPECT_EQ(Names(session.OnLineEvent(Event(LineEventKind::Progress, "RINGING"), At(0ms))),
            std::vector<std::string>{"redraw"});
  // The same word again changes nothing on the screen, so it yields no effect. A modem may repeat
  // RINGING for as long as the far end rings.
  EXPECT_TRUE(session.OnLineEvent(Event(LineEventKind::Progress, "RINGING"), At(0ms)).empty());
  EXPECT_EQ(Names(session.OnLineEvent(Event(LineEventKind::Progress, "VOICE"), At(0ms))),
            std::vector<std::string>{"redraw"});
  EXPECT_EQ(session.View().progressWord, "VOICE");
}

TEST(CallSession, WaysOutOfTheProgressScreen) {
  struct Case {
    const char* name;
    LineEvent event;
    CallEnd end;
  } cases[] = {
      {"connect", Event(LineEventKind::DataConnection), CallEnd::LeftToList},
      {"refused", Event(LineEventKind::Refused, "ERROR"), CallEnd::Refused},
      {"silent", Event(LineEventKind::NotResponding), CallEnd::NotResponding},
      {"lost", Event(LineEventKind::Lost, "gone"), CallEnd::Lost},
  };
  // Each case needs a fresh session, because the one before it has ended.
  for (const Case& c : cases) {
    CallSession session = Progressing(kLandline);
    EXPECT_EQ(EndOf(session.OnLineEvent(c.event, At(0ms))), c.end) << c.name;
    EXPECT_TRUE(session.Ended()) << c.name;
  }
  CallSession session = Progressing(kLandline);
  EXPECT_EQ(EndOf(session.OnKey(CallKey::Enter, 0, At(0ms))), CallEnd::TakeCall);
}

TEST(CallSession, RefusalTellsTheLinesWords) {
  CallSession session = Progressing(kPhone);
  LineEvent refused = Event(LineEventKind::Refused, "+CME ERROR: 3");
  session.OnLineEvent(refused, At(0ms));
  // The sentence for a refusal on the progress screen differs from the one for a line that was
  // being made ready: it speaks of the call, not of getting ready.
  EXPECT_EQ(session.View().refusal,
            "The line answered +CME ERROR: 3 to the call: the number was not dialled again.");
  CallSession own = Progressing(kPhone);
  refused.explanation = "The phone answered +CME ERROR: 3 to the call.";
  own.OnLineEvent(refused, At(0ms));
  EXPECT_EQ(own.View().refusal, refused.explanation);
}

TEST(CallSession, KeypadTonesStartTheCall) {
  CallSession session = Progressing(kLandline, {.keypadTones = true});
  // With keypadTones on, this line shows CallTimer before any call has started; callStarted and
  // startedAt are set by the first digit.
  EXPECT_EQ(session.View().status, CallStatus::CallTimer);
  // The first digit starts the call and is handed to the box as its opening character. That is why
  // the text coming back from the box, "7123", includes the 7 and is sent whole.
  EXPECT_EQ(Names(session.OnKey(CallKey::Digit, '7', At(1000ms))),
            (std::vector<std::string>{"started", "box 7"}));
  EXPECT_TRUE(session.View().callStarted);
  EXPECT_EQ(session.View().startedAt, At(1000ms));
  EXPECT_EQ(Names(session.KeypadDone("7123", false, At(3000ms))),
            std::vector<std::string>{"tones 7123"});
  // Once the call has started the session asks to be woken for its timer: after the box closes at
  // 3000 ms the next wake is 4000 ms, and that tick refreshes only the top.
  EXPECT_EQ(session.NextWake(), At(4000ms));
  EXPECT_EQ(Names(session.OnTick(At(4000ms))), std::vector<std::string>{"top"});
  // Started: R no longer redials, Esc ends the call with its log.
  EXPECT_TRUE(session.OnKey(CallKey::Redial, 'R', At(5000ms)).empty());
  const CallEffects esc = session.OnKey(CallKey::Esc, 0, At(6000ms));
  // A started call is closed with the "end call" command; "hang up" belongs to attempts that have
  // not become a call.
  EXPECT_EQ(Names(esc), (std::vector<std::string>{"end call", "ended"}));
  EXPECT_EQ(EndOf(esc), CallEnd::EndCall);
}

TEST(CallSession, KeypadBoxLeftEmptyOrWithEsc) {
  CallSession empty = Progressing(kLandline, {.keypadTones = true});
  empty.OnKey(CallKey::Digit, '7', At(0ms));
  // Empty text sends no tones and only refreshes the top, and the session stays open.
  EXPECT_EQ(Names(empty.KeypadDone("", false, At(0ms))), std::vector<std::string>{"top"});
  EXPECT_TRUE(empty.View().callStarted);  // counted as started all the same

  CallSession esc = Progressing(kLandline, {.keypadTones = true});
  esc.OnKey(CallKey::Digit, '7', At(0ms));
  // The true flag says the box was left with Esc. Its text "7" is then dropped without sending
  // tones, and the attempt is hung up and ends with Restart, although the first digit had already
  // marked the call as started.
  const CallEffects effects = esc.KeypadDone("7", true, At(0ms));
  EXPECT_EQ(Names(effects), (std::vector<std::string>{"hang up", "ended"}));
  EXPECT_EQ(EndOf(effects), CallEnd::Restart);  // not logged
}

TEST(CallSession, DigitsAndRDoNothingWithKeypadTonesOff) {
  CallSession session = Progressing(kLandline);
  // The default options leave keypadTones off, and that switch governs the redial key as well as
  // the digits.
  EXPECT_TRUE(session.OnKey(CallKey::Digit, '5', At(0ms)).empty());
  EXPECT_TRUE(session.OnKey(CallKey::Redial, 'R', At(0ms)).empty());
  EXPECT_FALSE(session.View().callStarted);
}

TEST(CallSession, RedialNowHangsUpAndPauses) {
  CallSession session = Progressing(kLandline, {.keypadTones = true, .redialPause = 2s});
  // The hang-up goes out at once but the session does not end: it enters the 2 s redial pause, as
  // after a busy line.
  EXPECT_EQ(Names(session.OnKey(CallKey::Redial, 'r', At(0ms))),
            (std::vector<std::string>{"redraw", "hang up"}));
  EXPECT_EQ(session.View().status, CallStatus::Pausing);
  // Enter at 500 ms skips the rest of the 2 s pause. In a pause it leads to NextAttempt, not to
  // TakeCall.
  EXPECT_EQ(EndOf(session.OnKey(CallKey::Enter, 0, At(500ms))), CallEnd::NextAttempt);
}

TEST(CallSession, APhoneThatAnswersSendsTheTonesAndTakesTheCall) {
  CallSession session = Progressing(kPhone, {.tonesAfterAnswer = "~123"});
  // Without keypadTones the screen begins at Dialing, and the first Ringing event moves it to
  // LineState.
  EXPECT_EQ(session.View().status, CallStatus::Dialing);
  session.OnLineEvent(Event(LineEventKind::Ringing), At(0ms));
  EXPECT_EQ(session.View().status, CallStatus::LineState);
  EXPECT_EQ(session.View().progressWord, "Ringing...");
  const CallEffects effects = session.OnLineEvent(Event(LineEventKind::Answered), At(0ms));
  // The call counts from the answer, before the tones go out.
  EXPECT_EQ(Names(effects), (std::vector<std::string>{"started", "tones ~123", "ended"}));
  EXPECT_EQ(EndOf(effects), CallEnd::TakeCall);
  // A landline modem cannot know: a stray word of answer changes nothing.
  CallSession landline = Progressing(kLandline);
  // Without the knowsAnswer trait the event is ignored: no start, no tones and no end.
  EXPECT_TRUE(landline.OnLineEvent(Event(LineEventKind::Answered), At(0ms)).empty());
}

TEST(CallSession, ATimedCallEndsByTheUserOrTheOtherSide) {
  CallSession user = Progressing(kPhone, {.keypadTones = true});
  EXPECT_EQ(EndOf(user.OnKey(CallKey::Enter, 0, At(1000ms))), CallEnd::TakeCall);
  // StartTimed carries on with the session that has just ended in TakeCall. It marks the call as
  // started at 2000 ms and makes Ended() false again.
  EXPECT_EQ(Names(user.StartTimed(At(2000ms))), std::vector<std::string>{"started"});
  EXPECT_FALSE(user.Ended());
  EXPECT_EQ(user.View().status, CallStatus::Timed);
  // In a timed call a digit goes straight out as a tone. No keypad box opens, unlike on the
  // progress screen.
  EXPECT_EQ(Names(user.OnKey(CallKey::Digit, '4', At(3000ms))),
            std::vector<std::string>{"tones 4"});
  EXPECT_EQ(Names(user.OnKey(CallKey::Notes, 0, At(3000ms))), std::vector<std::string>{"notes"});
  EXPECT_EQ(Names(user.OnKey(CallKey::Quit, 'q', At(4000ms))),
            (std::vector<std::string>{"end call", "ended"}));
  EXPECT_TRUE(user.Ended());

  CallSession other = Progressing(kPhone);
  // StartTimed also works straight from the progress screen, without an Enter before it.
  other.StartTimed(At(0ms));
  const CallEffects hungUp = other.OnLineEvent(Event(LineEventKind::RemoteHungUp), At(9000ms));
  EXPECT_EQ(Names(hungUp), std::vector<std::string>{"ended"});  // nothing left to hang up
  EXPECT_EQ(EndOf(hungUp), CallEnd::EndCall);
  // An ended call asks for no more wakes, so its timer stops.
  EXPECT_EQ(other.NextWake(), std::nullopt);
}

}  // namespace
}  // namespace vox::test
