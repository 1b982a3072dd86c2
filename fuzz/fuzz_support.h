#pragma once
// What the fuzz targets share.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vox::fuzz {

// Aborts with a message when ok is false: a broken property is a crash to
// the fuzzer, and a failing test when a kept input is replayed.
void Require(bool ok, std::string_view what);

// An empty folder of this process's own for the targets that work on files
// (in memory, /dev/shm, where there is one), emptied on every call.
const std::filesystem::path& FreshFolder();

// Writes bytes to path as they are, mode 0644.
void PutFile(const std::filesystem::path& path, std::string_view bytes);

// The names of the entries of dir, sorted.
std::vector<std::string> NamesIn(const std::filesystem::path& dir);

// The input cut at every line feed into fields (the last one after the last
// line feed), at least count of them (missing ones are empty).
std::vector<std::string> Fields(std::span<const uint8_t> bytes, size_t count);

}  // namespace vox::fuzz
