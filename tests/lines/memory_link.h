#pragma once
// A serial link in memory: what a test puts in is what the line reads, and
// what the line writes is kept.

#include <string>

#include "lines/serial/modem_link.h"

namespace vox::test {

class MemoryLink : public ModemLink {
 public:
  std::string incoming;  // not yet read by the line
  std::string written;   // everything the line wrote

  int WaitFd() const override { return 7; }

 protected:
  void WriteBytes(std::string_view bytes) override { written += bytes; }
  int WaitingBytes() override { return static_cast<int>(incoming.size()); }
  std::string ReadBytes() override {
    std::string all;
    all.swap(incoming);
    return all;
  }
};

}  // namespace vox::test
