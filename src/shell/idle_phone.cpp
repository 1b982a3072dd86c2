#include "shell/idle_phone.h"

#include "shell/bus_line_steps.h"

namespace vox {

namespace {

// What the phone said while another screen than the list waited (nobody read
// the port) is old: a RING in it may be long over. A call still ringing rings
// again within seconds.
void DropOldWords(IdlePhone& idle) {
  try {
    idle.link->CheckLine();
    // A service tells a call once, not ring by ring: one that still rings
    // stays offered.
    if (WatchServiceRing(*idle.link, idle.ring)) return;
    while (idle.link->ModemWaiting() != 0 && !idle.link->ReadModem().empty()) {
    }
  } catch (const RuntimeFailure&) {
    idle.link.reset();
  }
  idle.ring = IncomingRing{};
}

}  // namespace

void OpenIdlePhone(Program& program) {
  if (!program.lineSteps->Traits().reportsIncoming || !program.modem) return;
  if (program.idlePhone.link) return DropOldWords(program.idlePhone);
  try {
    program.idlePhone.link = program.modem->OpenModemLink(
        {.number = program.settings.portNumber, .bitsPerSecond = program.settings.bitsPerSecond});
    program.idlePhone.port = program.settings.portNumber;
    program.idlePhone.speed = program.settings.bitsPerSecond;
    program.idlePhone.ring = IncomingRing{};
    // Opened now, or again after the phone was away: it may have been
    // reset, and a phone says who calls only when asked to. A service
    // always says.
    if (!IsServiceLink(*program.idlePhone.link))
      PrepareForIncomingCalls(program.devices, *program.idlePhone.link, program.idlePhone.ring);
  } catch (const RuntimeFailure&) {
    program.idlePhone.link.reset();
  }
}

std::unique_ptr<ModemLink> TakeIdlePhone(Program& program) {
  IdlePhone& idle = program.idlePhone;
  if (idle.port != program.settings.portNumber || idle.speed != program.settings.bitsPerSecond)
    idle.link.reset();  // the settings name another port now
  return std::move(idle.link);
}

IdlePhoneWake::IdlePhoneWake(Program& program) : program_(program) {
  program_.kit.SetWakeSource(this);
}

IdlePhoneWake::~IdlePhoneWake() { program_.kit.SetWakeSource(nullptr); }

int IdlePhoneWake::WakeFd() const {
  return program_.idlePhone.link ? program_.idlePhone.link->WaitFd() : -1;
}

bool IdlePhoneWake::Woken() {
  IdlePhone& idle = program_.idlePhone;
  if (!idle.link) return false;
  try {
    idle.link->CheckLine();
    if (WatchServiceRing(*idle.link, idle.ring)) return idle.ring.ringing;
    while (idle.link->ModemWaiting() != 0) {
      const std::string chunk = idle.link->ReadModem();
      if (chunk.empty()) break;
      FeedIncomingRing(idle.ring, chunk, program_.devices.clock.NowMs());
    }
  } catch (const RuntimeFailure&) {
    idle.link.reset();  // unplugged or gone: no more calls to see until it is back
    return false;
  }
  return idle.ring.ringing;
}

}  // namespace vox
