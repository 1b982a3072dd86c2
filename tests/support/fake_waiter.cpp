#include "support/fake_waiter.h"

#include <algorithm>

#include "platform/process/stop_requested.h"

namespace vox::test {

void FakeWaiter::RemoveSource(TimedSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

bool FakeWaiter::WatchedHasData() const {
  for (int fd : watched_) {
    auto descriptor = descriptors_.find(fd);
    if (descriptor != descriptors_.end() && descriptor->second()) return true;
  }
  return false;
}

// A wait that comes straight back is fine once: the program reads the key or
// the data that woke it, or the clock has moved on since the last wait. Over
// and over with nothing of the kind, it is a spin.
void FakeWaiter::CountSpin() {
  const bool moved = clock_.NowMs() != lastNowMs_ || keyboard_.Remaining() != lastKeysLeft_;
  stillReturns_ = moved ? 0 : stillReturns_ + 1;
  lastNowMs_ = clock_.NowMs();
  lastKeysLeft_ = keyboard_.Remaining();
  if (stillReturns_ > kSpinLimit) throw WaitSpins();
}

void FakeWaiter::Wait(std::optional<int64_t> deadlineMs) {
  ++waits_;
  if (!deadlineMs) ++idleWaits_;
  // A loop that waits without ever sleeping is a fault of the program.
  if (waits_ > 50'000'000) throw std::runtime_error("program keeps waiting: endless loop?");
  CountSpin();
  if (keyboard_.HasDueKey()) return;
  if (WatchedHasData()) return;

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
