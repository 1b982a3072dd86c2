#include "support/fake_waiter.h"

#include <algorithm>

#include "platform/stop_requested.h"

namespace vox::test {

void FakeWaiter::RemoveSource(TimedSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void FakeWaiter::Wait(std::optional<int64_t> deadlineMs) {
  ++waits_;
  if (!deadlineMs) ++idleWaits_;
  // A loop that waits without ever sleeping is a fault of the program.
  if (waits_ > 50'000'000) throw std::runtime_error("program keeps waiting: endless loop?");
  if (keyboard_.HasDueKey()) return;

  std::optional<int64_t> target = deadlineMs;
  auto consider = [&target](std::optional<int64_t> t) {
    if (t && (!target || *t < *target)) target = t;
  };
  consider(keyboard_.NextKeyMs());
  for (TimedSource* source : sources_) consider(source->NextEventMs());
  if (!target && stopSignal_) throw StopRequested{stopSignal_};
  if (!target) throw ScriptEnded();
  if (*target > clock_.NowMs()) clock_.SetNowMs(*target);
}

}  // namespace vox::test
