// PrepareModem: hang-up, register line and initialisation string before
// every dial command.
#include <algorithm>
#include <string>

#include "core/text.h"
#include "dialing/modem_control.h"
#include "dialing/phone_call.h"
#include "screen/status_text.h"
#include "settings/default_settings.h"

namespace vox {

namespace {

constexpr int kSlowSpeed = 2400;  // at or below it the modem is given 2 seconds
constexpr int kRefusedNoteSeconds = 2;
constexpr size_t kStatusTextRoom = 36;  // row 25 up to the status-row date

// S8: the length of a "," pause in seconds, the tilde seconds the program
// itself waits for each "~"; S11: the touch-tone length, long when the user
// sends keypad tones.
std::string RegisterLine(const Settings& settings) {
  return "AT S8=" + std::to_string(settings.tildeSeconds) +
         (settings.options.keypadTones ? " S11=255" : " S11=100");
}

// How a wait for the acknowledgement of an initialisation line ended.
enum class InitResult { Done, Cancelled, Refused };

InitResult Acknowledged(DialContext& ctx, const std::string& line) {
  switch (AwaitAnswerTo(ctx, line)) {
    case AwaitResult::Done: return InitResult::Done;
    case AwaitResult::Cancelled: return InitResult::Cancelled;
    case AwaitResult::Refused: break;
  }
  ctx.refusal = RefusalText(ctx.modemAnswer, line, "initialization string");
  return InitResult::Refused;
}

InitResult SendInitString(DialContext& ctx) {
  std::string init = ctx.settings.initString;
  std::replace(init.begin(), init.end(), '~', ',');
  // A "^M" in the first two characters splits nothing: it cannot end a command.
  while (auto split = SplitAtCommandBreak(init, 2, false)) {
    if (!WriteCommandLine(ctx, split->line)) return InitResult::Cancelled;
    init = WithoutLeadingBlanks(split->rest);
    if (InitResult r = Acknowledged(ctx, split->line); r != InitResult::Done) return r;
  }
  if (!WriteCommandLine(ctx, init)) return InitResult::Cancelled;
  if (WaitSeconds(ctx, ctx.settings.bitsPerSecond <= kSlowSpeed ? 2 : 1) == WaitEnd::Esc)
    return InitResult::Cancelled;
  return Acknowledged(ctx, init);
}

// A modem without the registers (many USB modems and phones refuse S8 or
// S11) still dials: the user is told which line it refused, and preparing
// goes on. False when Esc ended the note's wait.
bool NoteRefusedLine(DialContext& ctx, const std::string& line) {
  const std::string note = " Modem refused " + line;
  ShowStatusText(ctx.kit.screen(), {}, note.substr(0, kStatusTextRoom));
  if (WaitSeconds(ctx, kRefusedNoteSeconds) == WaitEnd::Esc) return false;
  ShowStatusText(ctx.kit.screen(), {.textCol = 2}, "Preparing the modem...");
  return true;
}

// The phone's optional commands: one it does not know changes nothing.
bool PhoneCommandAsked(DialContext& ctx, const std::string& line) {
  WriteCommandLine(ctx, line);
  return AwaitOK(ctx) != AwaitResult::Cancelled;
}

}  // namespace

PrepareResult PreparePhone(DialContext& ctx) {
  ShowStatusText(ctx.kit.screen(), {.textCol = 2}, "Preparing the modem...");
  ctx.Link().WriteModemLine("AT");
  switch (AwaitOK(ctx)) {
    case AwaitResult::Cancelled: return PrepareResult::CancelledToRestart;
    case AwaitResult::Refused:
      ctx.refusal = RefusalText(ctx.modemAnswer, "AT", "modem port");
      return PrepareResult::Refused;
    case AwaitResult::Done: break;
  }
  if (!PhoneCommandAsked(ctx, "AT+CMEE=2") || !PhoneCommandAsked(ctx, "AT+CLIP=1"))
    return PrepareResult::CancelledToRestart;
  // The landline default (S7, M1, X4, L3...) is refused by every phone: only
  // a string the user chose for the phone is sent.
  if (ctx.settings.initString == DefaultSettings().initString) return PrepareResult::Done;
  switch (SendInitString(ctx)) {
    case InitResult::Done: return PrepareResult::Done;
    case InitResult::Cancelled: return PrepareResult::CancelledToList;
    case InitResult::Refused:
      if (!NoteRefusedLine(ctx, ctx.settings.initString)) return PrepareResult::CancelledToList;
      return PrepareResult::Done;
  }
  return PrepareResult::Done;
}

std::string RefusalText(const std::string& answer, const std::string& command,
                        const std::string& setting) {
  return "The modem answered " + answer + " to " + command + ". Change the " + setting +
         " in Configure Voxtrel.";
}

PrepareResult PrepareModem(DialContext& ctx) {
  ShowStatusText(ctx.kit.screen(), {.textCol = 2}, "Preparing the modem...");
  if (!ctx.hangUpSuppressed) {
    // An Esc that only cut the hang-up command short is used up by it.
    const std::string hangUp = SendHangUp(ctx).lastLine;
    switch (AwaitAnswerTo(ctx, hangUp)) {
      case AwaitResult::Cancelled: return PrepareResult::CancelledToRestart;
      case AwaitResult::Refused:
        ctx.refusal = RefusalText(ctx.modemAnswer, hangUp, "hang-up command");
        return PrepareResult::Refused;
      case AwaitResult::Done: break;
    }
  }
  const std::string registers = RegisterLine(ctx.settings);
  ctx.Link().WriteModemLine(registers);
  switch (AwaitOK(ctx)) {
    case AwaitResult::Cancelled: return PrepareResult::CancelledToRestart;
    case AwaitResult::Refused:
      if (!NoteRefusedLine(ctx, registers)) return PrepareResult::CancelledToRestart;
      break;
    case AwaitResult::Done: break;
  }
  switch (SendInitString(ctx)) {
    case InitResult::Done: return PrepareResult::Done;
    case InitResult::Cancelled: return PrepareResult::CancelledToList;
    case InitResult::Refused: return PrepareResult::Refused;
  }
  return PrepareResult::Done;
}

}  // namespace vox
