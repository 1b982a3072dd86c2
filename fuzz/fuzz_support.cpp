/*
 * Shared helpers for the targets: the check that ends the process, one scratch folder, file
 * writing and listing, and the splitting of input into fields. The folder is made at the first
 * FreshFolder call and reused afterwards, so a path from an earlier call stays valid but its
 * contents do not.
 */
#include "fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <system_error>

#include <unistd.h>

namespace vox::fuzz {

namespace fs = std::filesystem;

void Require(bool ok, std::string_view what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz property broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

namespace {

fs::path MakeFolder() {
  std::error_code ec;
  fs::path base =
      fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::random_device random;
  for (;;) {
    fs::path dir =
        base / ("voxtrel-fuzz-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    // False means the name already exists, so another random number is tried; other errors throw.
    if (fs::create_directory(dir)) return dir;
  }
}

struct Folder {
  fs::path path = MakeFolder();
  // Runs at normal exit; the error code keeps a failed removal from throwing out of a destructor.
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace

const fs::path& FreshFolder() {
  static Folder folder;
  for (const auto& entry : fs::directory_iterator(folder.path)) fs::remove_all(entry.path());
  return folder.path;
}

void PutFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Require(static_cast<bool>(out), "the input file could not be written");
  out.close();
  // Set explicitly so that the mode does not depend on the umask.
  fs::permissions(path, fs::perms(0644));
}

std::vector<std::string> NamesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Fields(std::span<const uint8_t> bytes, size_t count) {
  // Starting with one field makes empty input give one empty field, and "a\n" give "a" and "".
  std::vector<std::string> fields(1);
  for (uint8_t byte : bytes) {
    if (byte == '\n') {
      fields.emplace_back();
    } else {
      fields.back() += static_cast<char>(byte);
    }
  }
  if (fields.size() < count) fields.resize(count);
  return fields;
}

}  // namespace vox::fuzz
