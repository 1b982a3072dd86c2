/*
 * Runs the program's sort in this process against fake devices, once per run for each sort order,
 * and reports the median time with the number of keyboard polls. MeasureSorts loads a 300-entry
 * list from a work folder and wires PollingKeyboard in among the fakes, so that asking for a key
 * costs a real system call. The folder is removed at the end.
 */
#include "sort_timing.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "list_timing.h"
#include "phonelist/list_sort.h"
#include "pty_launch.h"
#include "support/fake_devices.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

// Asks as the terminal's keyboard does when no key waits: one poll() of an
// input with nothing in it (here an empty pipe), counted.
class PollingKeyboard : public vox::Keyboard {
 public:
  PollingKeyboard() {
    // On failure both ends become -1, which poll skips. Otherwise the write end stays open and
    // unused, so the read end shows neither data nor a hang-up.
    if (pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
  }
  ~PollingKeyboard() override {
    close(fds_[0]);
    close(fds_[1]);
  }
  PollingKeyboard(const PollingKeyboard&) = delete;
  PollingKeyboard& operator=(const PollingKeyboard&) = delete;
  std::optional<vox::KeyEvent> ReadKey() override {
    ++polls;
    pollfd input{fds_[0], POLLIN, 0};
    // A timeout of 0 returns at once: the cost of asking is counted, but no waiting.
    poll(&input, 1, 0);
    return std::nullopt;
  }
  void FlushKeys() override {}
  long polls = 0;

 private:
  int fds_[2];
};

}  // namespace

std::vector<SortFigures> MeasureSorts(const std::string& work, int runs) {
  fs::path dir = fs::path(work) / "sort";
  fs::create_directories(dir);
  std::ofstream(dir / "vxtr.lst", std::ios::binary) << ListOf300();
  vox::PhoneList list;
  vox::ReadPhoneList(list, dir);

  vox::test::FakeMachine machine;
  PollingKeyboard keyboard;
  vox::Devices devices{machine.screen,  keyboard,        machine.clock,   machine.waiter,
                       machine.speaker, machine.pointer, machine.programs};
  vox::ScreenKit kit(devices);
  kit.OpenWindow(
      vox::WindowSlot::Menu,
      {vox::CentredTitle(" Sort telephone list "), vox::WindowPlace{15, 49, 29, 8},
       vox::attr::kWhiteOnGrey, vox::WindowStyle{.border = vox::Border::Double, .shadow = true}});
  std::vector<SortFigures> figures;
  for (size_t order = 0; order < vox::kSortOrderTexts.size(); ++order) {
    std::vector<double> ms;
    long polls = 0;
    for (int run = 0; run < runs; ++run) {
      // Each run gets a new scratch file, made before the clock starts so that its creation is not
      // timed.
      vox::ScratchFile scratch = vox::CreateSortScratch(list, dir);
      // Reset for each run, so the figure reported is the last run's count and not a sum.
      keyboard.polls = 0;
      const int64_t start = NowUs();
      vox::WriteSortedEntries(kit, list, dir, static_cast<vox::SortOrder>(order), scratch);
      ms.push_back((NowUs() - start) / 1000.0);
      polls = keyboard.polls;
    }
    std::sort(ms.begin(), ms.end());
    // Indexing the middle value needs at least one run.
    figures.push_back({std::string(vox::kSortOrderTexts[order]), ms[ms.size() / 2], polls});
  }
  fs::remove_all(dir);
  return figures;
}

}  // namespace bench
