#pragma once
// The modem simulator (voxtrel-modem-sim) on a pseudo-terminal of its own,
// for as long as this object lives.

#include <sys/types.h>

#include <string>
#include <vector>

namespace bench {

class Simulator {
 public:
  // Starts path with options; device() is empty when it did not start.
  Simulator(const std::string& path, const std::vector<std::string>& options);
  ~Simulator();  // ends it (its standard input closes, then SIGTERM)
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;
  // The pseudo-terminal the program opens as its serial port.
  const std::string& device() const { return device_; }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  std::string device_;
};

}  // namespace bench
