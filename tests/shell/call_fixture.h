#pragma once
// The program with the simulated Hayes modem as its serial port, and a
// script of steps acted out at the moment the program reaches them: each
// step waits for its condition (looked at whenever the program sleeps) and
// then acts, as a user watching the screen would.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialing/dial_rig.h"
#include "modem_sim/simulated_modem_link.h"
#include "shell_fixture.h"

namespace vox::test {

class CallShell : public Shell {
 public:
  explicit CallShell(sim::ModemRules rules = {}) : modem(machine.clock, std::move(rules)) {
    program.modem = &connector;
    connector.GiveLinksWaitFd(kSimulatedModemFd);
    AttachModem(machine.waiter, modem);
    machine.waiter.AddSource(&source_);
    machine.waiter.AddSource(&watcher_);
  }
  ~CallShell() {
    program.call.link.reset();  // the link talks to the modem, which goes first
    machine.waiter.DetachDescriptor(kSimulatedModemFd);
    machine.waiter.RemoveSource(&watcher_);
    machine.waiter.RemoveSource(&source_);
  }

  // Adds a step: once every earlier step has acted and condition holds,
  // action runs.
  void When(std::function<bool()> condition, std::function<void()> action) {
    steps_.push_back({std::move(condition), std::move(action)});
  }
  // Adds a step that ends the run where it stands (RunUntil gives false): a
  // screen with a clock never waits without a deadline, so a test says when
  // it has seen enough.
  void StopWhen(std::function<bool()> condition) {
    When(std::move(condition), [] { throw ScriptEnded(); });
  }
  bool AllStepsDone() const { return next_ == steps_.size(); }

  // A key pressed now (in a step's action).
  void PressNow(const KeyEvent& key) { machine.keys.Press(key, machine.clock.NowMs()); }

  // Runs the program's own loop from first until it reaches the route stop
  // (true), or until it ends or waits for a key that is not scripted (false).
  bool RunUntil(Route first, Route stop) {
    try {
      return RunProgram(program, first, stop) == stop;
    } catch (const ScriptEnded&) {
      return false;
    }
  }

  // Row 25 up to the status-row date, without trailing blanks.
  std::string StatusText() const { return Trimmed(At(25, 1, 36)); }
  std::string TryLabel() const { return At(13, 36, 9); }
  bool StatusShows(const std::string& text) const { return StatusText() == text; }

  // Every text row 25 and the try label showed while the program slept, in
  // order, each change once.
  std::vector<std::string> statuses;
  std::vector<std::string> tryLabels;

  // The command lines the modem received.
  std::vector<std::string> ModemLines() const {
    std::vector<std::string> texts;
    for (const auto& line : modem.Lines()) texts.push_back(line.text);
    return texts;
  }
  int Dials() const {
    int dials = 0;
    for (const std::string& line : ModemLines()) dials += line.rfind("ATD", 0) == 0;
    return dials;
  }

  sim::HayesModem modem;
  sim::SimulatedModemConnector connector{modem};

 private:
  static std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  // Acts out due steps; gives the present time when one acted, so that the
  // waiter goes on without moving the clock past what the step did.
  std::optional<int64_t> OnWait() {
    // A run whose steps never come true would go on for ever in fake time.
    if (machine.clock.NowMs() - lastActionMs_ > kRunAwayMs)
      throw std::runtime_error("no step came true within an hour of fake time; row 25 showed: " +
                               Joined(statuses));
    Note(statuses, StatusText());
    Note(tryLabels, TryLabel());
    bool acted = false;
    while (next_ < steps_.size() && steps_[next_].condition()) {
      steps_[next_++].action();
      acted = true;
      lastActionMs_ = machine.clock.NowMs();
    }
    return acted ? std::optional<int64_t>(machine.clock.NowMs()) : std::nullopt;
  }
  static std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) joined += "[" + text + "]";
    return joined;
  }
  static void Note(std::vector<std::string>& seen, const std::string& text) {
    if (seen.empty() || seen.back() != text) seen.push_back(text);
  }

  class Watcher : public TimedSource {
   public:
    explicit Watcher(CallShell& shell) : shell_(shell) {}
    std::optional<int64_t> NextEventMs() override { return shell_.OnWait(); }

   private:
    CallShell& shell_;
  };

  struct Step {
    std::function<bool()> condition;
    std::function<void()> action;
  };
  static constexpr int64_t kRunAwayMs = int64_t{3600} * 1000;
  std::vector<Step> steps_;
  size_t next_ = 0;
  int64_t lastActionMs_ = 0;
  ModemSource source_{modem, &machine.waiter};
  Watcher watcher_{*this};
};

// Row 25 of the call progress screen while it waits for the other side.
inline const std::string kLiftPhone = " Lift phone and press ENTER to talk.";

// The final notes window of an ended call.
inline bool FinalNotesShown(const CallShell& shell) {
  return shell.Row(2).find("Call's length was:") != std::string::npos;
}

// What ends a dial by the number's last digit.
inline sim::ModemRules DialRules(char digit, sim::DialOutcome outcome) {
  sim::ModemRules rules;
  rules.byLastDigit[digit] = outcome;
  rules.defaultOutcome = sim::DialOutcome::Nothing;
  return rules;
}

}  // namespace vox::test
