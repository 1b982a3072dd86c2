#pragma once
// Phone mode keeps the phone's port open while the program waits on its main
// list (the port's lock held), so that a call coming in is seen: the wait
// for a key also watches the port, and sleeps as long as nothing comes.

#include <memory>

#include "lines/serial/modem_link.h"
#include "shell/program.h"

namespace vox {

// Opens the line the settings name when it is driven by commands and
// reports calls coming in (a telephony service, a SIP phone), else the port
// in phone mode, when it is not open yet, and prepares the phone for calls
// coming in (PrepareForIncomingCalls); when it is open, takes what the line
// told, or drops what the phone said while nobody listened. A line that
// cannot be opened now (the phone not plugged in, another program holding
// it) is left closed without a word: a call attempt then says what is wrong.
void OpenIdlePhone(Program& program);

// The open port for a call attempt, when it is the port and speed the
// settings name (else it is closed, and nullptr).
std::unique_ptr<ModemLink> TakeIdlePhone(Program& program);
// The same for the idle line driven by commands.
std::unique_ptr<Line> TakeIdleLine(Program& program);

// While it lives, the kit's waits for a key end with Key::Wake when the
// idle line tells of a call coming in (a serial phone's ring included). A
// line that fails is closed, with its port.
class IdlePhoneWake : public WakeSource {
 public:
  explicit IdlePhoneWake(Program& program);
  ~IdlePhoneWake() override;
  IdlePhoneWake(const IdlePhoneWake&) = delete;
  IdlePhoneWake& operator=(const IdlePhoneWake&) = delete;

  int WakeFd() const override;
  bool Woken() override;

 private:
  Program& program_;
};

}  // namespace vox
