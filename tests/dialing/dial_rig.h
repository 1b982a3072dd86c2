#pragma once
// A dialing test bench: the fake machine, the toolkit, settings as a fresh
// configuration gives them, and the in-process Hayes modem behind a link.

#include <optional>
#include <string>

#include "dialing/dial_context.h"
#include "modem_sim/hayes_modem.h"
#include "modem_sim/simulated_modem_link.h"
#include "settings/default_settings.h"
#include "support/fake_devices.h"

namespace vox::test {

// The made-up descriptor the simulated modem's links report: the fake waiter
// knows it, so a wait that watches it while replies lie unread comes straight
// back, as poll() on the real port does.
inline constexpr int kSimulatedModemFd = 1000;

// Lets the fake waiter sleep exactly until the modem's next reply is due.
// Given the waiter, only while it watches the modem's descriptor, as poll()
// wakes for the real port: a wait that does not watch it sleeps through the
// reply.
class ModemSource : public TimedSource {
 public:
  explicit ModemSource(sim::HayesModem& modem, const FakeWaiter* waiter = nullptr)
      : modem_(modem), waiter_(waiter) {}
  std::optional<int64_t> NextEventMs() override {
    if (waiter_ && !waiter_->Watching(kSimulatedModemFd)) return std::nullopt;
    return modem_.NextOutputMs();
  }

 private:
  sim::HayesModem& modem_;
  const FakeWaiter* waiter_;
};
inline void AttachModem(FakeWaiter& waiter, sim::HayesModem& modem) {
  waiter.AttachDescriptor(kSimulatedModemFd, [&modem] { return modem.Ready() > 0; });
}

// Modem rules changed from the defaults by change.
template <typename Change>
sim::ModemRules Rules(Change change) {
  sim::ModemRules rules;
  change(rules);
  return rules;
}

struct DialRig {
  explicit DialRig(sim::ModemRules rules = {}) : modem(machine.clock, std::move(rules)) {
    machine.waiter.AddSource(&source);
    link.SetWaitFd(kSimulatedModemFd);
    AttachModem(machine.waiter, modem);
  }
  ~DialRig() {
    machine.waiter.DetachDescriptor(kSimulatedModemFd);
    machine.waiter.RemoveSource(&source);
  }

  int64_t Now() { return machine.clock.NowMs(); }
  int64_t Elapsed() { return machine.clock.ElapsedMs(); }
  // Command lines the modem received, without their times.
  std::vector<std::string> LineTexts() const {
    std::vector<std::string> texts;
    for (const auto& line : modem.Lines()) texts.push_back(line.text);
    return texts;
  }
  // A key due at ms after the start of the test.
  void PressAfter(int64_t ms, KeyEvent key) {
    machine.keys.Press(key, machine.clock.StartMs() + ms);
  }

  FakeMachine machine;
  ScreenKit kit{machine.devices};
  Settings settings = DefaultSettings();
  sim::HayesModem modem;
  sim::SimulatedModemLink link{modem};
  ModemSource source{modem};
  DialContext ctx{kit, settings, false, &link};
};

}  // namespace vox::test
