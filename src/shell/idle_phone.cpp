#include "shell/idle_phone.h"

namespace vox {

namespace {

// What the line told. A line driven by commands tells a call once, not
// ring by ring: one that still rings stays offered. A line that fails is
// closed, with the port it reads.
void TakeLineEvents(IdlePhone& idle, MonoTime now) {
  try {
    if (!TakeIncomingEvents(idle.line->Pump(now), idle.ring)) idle.Close();
  } catch (const RuntimeFailure&) {
    idle.Close();
  }
  if (!idle.Open()) idle.ring = IncomingRing{};
}

// The serial phone's line over the idle port, nothing heard yet.
void WatchIdlePort(Program& program) {
  IdlePhone& idle = program.idlePhone;
  idle.line.reset();
  idle.line = IdlePhoneLine(*idle.link, program.settings, program.devices.clock);
  idle.ring = IncomingRing{};
}

// What the phone said while another screen than the list waited (nobody read
// the port) is old: a RING in it may be long over. A call still ringing rings
// again within seconds.
void DropOldWords(Program& program) {
  IdlePhone& idle = program.idlePhone;
  try {
    idle.link->CheckLine();
    while (idle.link->ModemWaiting() != 0 && !idle.link->ReadModem().empty()) {
    }
  } catch (const RuntimeFailure&) {
    idle.Close();
    idle.ring = IncomingRing{};
    return;
  }
  WatchIdlePort(program);
}

void Remember(Program& program) {
  program.idlePhone.port = program.settings.portNumber;
  program.idlePhone.speed = program.settings.bitsPerSecond;
  program.idlePhone.ring = IncomingRing{};
}

// The line the settings name, when it is one driven by commands that
// reports calls coming in. False when the settings name a serial port.
bool OpenIdleLine(Program& program) {
  if (!program.lineOpener) return false;
  std::unique_ptr<Line> line;
  try {
    line = program.lineOpener->OpenLine(program.settings);
  } catch (const RuntimeFailure&) {
    return true;  // a line named but not there: a call attempt says what is wrong
  }
  if (!line) return false;
  if (line->Traits().reportsIncoming) {
    program.idlePhone.line = std::move(line);
    Remember(program);
  }
  return true;
}

}  // namespace

void OpenIdlePhone(Program& program) {
  IdlePhone& idle = program.idlePhone;
  if (idle.link) return DropOldWords(program);
  if (idle.line) return TakeLineEvents(idle, program.devices.clock.Now());
  if (OpenIdleLine(program)) return;
  if (!program.lineSteps->Traits().reportsIncoming || !program.modem) return;
  try {
    idle.link = program.modem->OpenModemLink(
        {.number = program.settings.portNumber, .bitsPerSecond = program.settings.bitsPerSecond});
    Remember(program);
    // Opened now, or again after the phone was away: it may have been
    // reset, and a phone says who calls only when asked to.
    idle.line = PrepareForIncomingCalls(program.devices, *idle.link, program.settings, idle.ring);
  } catch (const RuntimeFailure&) {
    idle.Close();
  }
}

namespace {

// The idle port or line is the one the settings name now (else it is closed).
bool StillNamed(Program& program) {
  IdlePhone& idle = program.idlePhone;
  if (idle.port == program.settings.portNumber && idle.speed == program.settings.bitsPerSecond)
    return true;
  idle.Close();
  return false;
}

}  // namespace

std::unique_ptr<ModemLink> TakeIdlePhone(Program& program) {
  if (!StillNamed(program)) return nullptr;
  program.idlePhone.line.reset();  // the call reads the port in its own steps
  return std::move(program.idlePhone.link);
}

std::unique_ptr<Line> TakeIdleLine(Program& program) {
  if (!StillNamed(program) || program.idlePhone.link) return nullptr;
  return std::move(program.idlePhone.line);
}

IdlePhoneWake::IdlePhoneWake(Program& program) : program_(program) {
  program_.kit.SetWakeSource(this);
}

IdlePhoneWake::~IdlePhoneWake() { program_.kit.SetWakeSource(nullptr); }

int IdlePhoneWake::WakeFd() const {
  const IdlePhone& idle = program_.idlePhone;
  if (!idle.line) return -1;
  const std::vector<int> fds = idle.line->WaitFds();
  return fds.empty() ? -1 : fds.front();
}

bool IdlePhoneWake::Woken() {
  IdlePhone& idle = program_.idlePhone;
  if (!idle.line) return false;
  TakeLineEvents(idle, program_.devices.clock.Now());
  return idle.ring.ringing;
}

}  // namespace vox
