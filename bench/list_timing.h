#pragma once
// How long the list takes to read and to save, beside the floor of reading
// the same bytes raw and writing them raw (scratch file, flush, rename).

#include <cstdint>
#include <filesystem>
#include <string>

namespace bench {

struct ListTiming {
  int64_t readUs = 0;
  int64_t saveUs = 0;
  int64_t floorReadUs = 0;
  int64_t floorSaveUs = 0;
  std::string outcome;  // how the read ended
};

// The file "vxtr.lst" in dir holds the list: 300 entries, or a hostile file.
std::string ListOf300();
// 300 entries, then records more records past them.
std::string ListWithRecordsPast(size_t records);
// 100 MB (megabytes) of what a damaged or hostile list file may hold.
std::string HostileLines(size_t megabytes);    // 300 entries, then empty lines
std::string HostileOneLine(size_t megabytes);  // no line end at all

// Medians of runs reads and saves of content placed in dir/vxtr.lst.
ListTiming TimeList(const std::string& content, const std::filesystem::path& dir, int runs);

}  // namespace bench
