#include "carddav/transfer_progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vox {
namespace {

using namespace std::chrono_literals;

// Quiet for an answer that comes within 3 seconds; then what has come, at
// most every 5 seconds, however often curl asks.
TEST(TransferProgress, ToldAfterAQuietStartAndThenEveryFewSeconds) {
  const TransferProgress::Clock::time_point start{};
  std::ostringstream out;
  TransferProgress progress(out, "https://dav.example.org/b/", start);
  const struct {
    std::chrono::milliseconds at;
    int64_t received;
  } updates[] = {{0ms, 0},       {2999ms, 1024},  {3000ms, 4096},   {3500ms, 5000},
                 {7999ms, 8000}, {8000ms, 10240}, {12000ms, 20000}, {13000ms, 2 << 20}};
  for (const auto& update : updates) progress.Update(update.received, start + update.at);
  EXPECT_EQ(out.str(),
            "voxtrel-import: https://dav.example.org/b/: 4 KiB received in 3 s\n"
            "voxtrel-import: https://dav.example.org/b/: 10 KiB received in 8 s\n"
            "voxtrel-import: https://dav.example.org/b/: 2048 KiB received in 13 s\n");
}

}  // namespace
}  // namespace vox
