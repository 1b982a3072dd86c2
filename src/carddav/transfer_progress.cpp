/*
 * Writes a progress line once a transfer has lasted three seconds, then at least five seconds
 * apart: with a call every second, at 3, 8 and 13.
 */
#include "carddav/transfer_progress.h"

namespace vox {

void TransferProgress::Update(int64_t received, Clock::time_point now) {
  if (now - start_ < kQuietFor) return;
  if (told_ && now - lastTold_ < kEvery) return;
  told_ = true;
  lastTold_ = now;
  const auto waited = std::chrono::duration_cast<std::chrono::seconds>(now - start_);
  out_ << "voxtrel-import: " << url_ << ": " << received / 1024 << " KiB received in "
       << waited.count() << " s\n"
       << std::flush;
}

}  // namespace vox
