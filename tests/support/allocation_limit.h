#pragma once
// Memory that runs out, for a test: while an AllocationLimit lives, every
// allocation through operator new of more than its bytes fails with
// std::bad_alloc. (The test binary's operator new is replaced to do this;
// with no limit it is plain malloc.)

#include <cstddef>

namespace vox::test {

class AllocationLimit {
 public:
  explicit AllocationLimit(size_t bytes);
  ~AllocationLimit();
  AllocationLimit(const AllocationLimit&) = delete;
  AllocationLimit& operator=(const AllocationLimit&) = delete;
};

}  // namespace vox::test
