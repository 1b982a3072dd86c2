/*
 * Builds list files of several shapes and times the program's own list code on them, next to plain
 * system calls moving the same bytes. TimeList places the content in dir, measures the raw read
 * and raw write first, then ReadPhoneList and, if that succeeded, WritePhoneList. Each run starts
 * from a freshly written file, and the medians over the runs go into ListTiming.
 */
#include "list_timing.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "phonelist/phone_list.h"
#include "pty_launch.h"

namespace bench {

namespace {

// With no values the result is 0, which is what saveUs becomes when no run's read succeeded.
int64_t Median(std::vector<int64_t> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Writes beside the target and renames over it, so path holds either the old file or the new one,
// not a half-written mix.
void WriteRaw(const std::filesystem::path& path, const std::string& bytes) {
  std::string scratch = path.string() + ".bench";
  int fd = open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  // write may take fewer bytes than asked, so the loop goes on from where the last call stopped.
  for (size_t done = 0; done < bytes.size();) {
    ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put <= 0) break;
    done += static_cast<size_t>(put);
  }
  // The flush comes before the rename and is part of the floor: without it the time would cover
  // little more than a copy into the page cache.
  fsync(fd);
  close(fd);
  std::rename(scratch.c_str(), path.c_str());
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadRaw(const std::string& path) {
  std::string bytes;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char chunk[65536];
  for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;)
    bytes.append(chunk, static_cast<size_t>(got));
  close(fd);
  return bytes;
}

// There is no default case, so a compiler can warn when ListRead gains a value that has no text
// here.
const char* OutcomeText(vox::ListRead outcome) {
  switch (outcome) {
    case vox::ListRead::Read: return "read";
    case vox::ListRead::NotOpened: return "not opened";
    case vox::ListRead::FailedInFirstRecord: return "refused (first record)";
    case vox::ListRead::FailedLater: return "refused (later record)";
    case vox::ListRead::Unreadable: return "unreadable";
    case vox::ListRead::OutOfMemory: return "refused (out of memory)";
  }
  return "?";
}

}  // namespace

std::string ListOf300() {
  std::string bytes;
  for (int i = 0; i < vox::kEntryLimit; ++i) {
    vox::PhoneEntry entry;
    entry.name = "Entry " + std::to_string(1000 + i) + " Lastname";
    entry.note = "Note for entry " + std::to_string(i);
    entry.number = "555-" + std::to_string(1000 + i);
    entry.calls = static_cast<int16_t>(i % 17);
    bytes += vox::EntryRecord(entry);
  }
  return bytes;
}

// The number wraps at 10000 and is not padded: record 12345 gets 555-2345, record 5 gets 555-5.
std::string ListWithRecordsPast(size_t records) {
  std::string bytes = ListOf300();
  vox::PhoneEntry entry;
  entry.note = "A record past the 300 the list shows";
  for (size_t i = 0; i < records; ++i) {
    entry.name = "Kept " + std::to_string(i);
    entry.number = "555-" + std::to_string(i % 10000);
    bytes += vox::EntryRecord(entry);
  }
  return bytes;
}

// The size counts the entries too: 2 megabytes means 2,000,000 bytes in all, line ends filling
// what the entries leave.
std::string HostileLines(size_t megabytes) {
  std::string bytes = ListOf300();
  bytes.resize(megabytes * 1000 * 1000, '\n');
  return bytes;
}

std::string HostileOneLine(size_t megabytes) { return std::string(megabytes * 1000 * 1000, 'x'); }

ListTiming TimeList(const std::string& content, const std::filesystem::path& dir, int runs) {
  namespace fs = std::filesystem;
  ListTiming timing;
  const std::string path = (dir / "vxtr.lst").string();
  std::vector<int64_t> reads, saves, floorReads, floorSaves;
  for (int run = 0; run < runs; ++run) {
    WriteRaw(path, content);
    int64_t start = NowUs();
    std::string raw = ReadRaw(path);
    floorReads.push_back(NowUs() - start);
    start = NowUs();
    WriteRaw(path, raw);
    floorSaves.push_back(NowUs() - start);
    // Frees the raw copy, which may be 100 MB, before the program's own read is timed.
    raw = std::string();

    vox::PhoneList list;
    start = NowUs();
    vox::ListRead outcome = vox::ReadPhoneList(list, dir);
    reads.push_back(NowUs() - start);
    timing.outcome = OutcomeText(outcome);
    // A refused list is not saved, so its timing has an outcome and a read time but no save time.
    if (outcome == vox::ListRead::Read) {
      start = NowUs();
      vox::WritePhoneList(list, dir);
      saves.push_back(NowUs() - start);
    }
  }
  timing.readUs = Median(reads);
  timing.saveUs = Median(saves);
  timing.floorReadUs = Median(floorReads);
  timing.floorSaveUs = Median(floorSaves);
  fs::remove(path);
  return timing;
}

}  // namespace bench
