#pragma once
// What a slow answer has brought so far, told on standard error: nothing
// while it comes quickly, then every few seconds how much has come.

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace vox {

class TransferProgress {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kQuietFor{3};
  static constexpr std::chrono::seconds kEvery{5};

  TransferProgress(std::ostream& out, std::string url, Clock::time_point start)
      : out_(out), url_(std::move(url)), start_(start) {}

  // received bytes have come by now.
  void Update(int64_t received, Clock::time_point now);

 private:
  std::ostream& out_;
  std::string url_;
  Clock::time_point start_;
  Clock::time_point lastTold_{};
  bool told_ = false;
};

}  // namespace vox
