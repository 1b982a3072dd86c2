/*
 * While an AllocationLimit lives, the replaced global operator new throws std::bad_alloc for a
 * single request above its bytes; sizes are not added up.
 */
#include "support/allocation_limit.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace vox::test {
namespace {
std::atomic<size_t> largestAllowed{0};  // 0: no limit
}  // namespace

AllocationLimit::AllocationLimit(size_t bytes) { largestAllowed = bytes; }
AllocationLimit::~AllocationLimit() { largestAllowed = 0; }

}  // namespace vox::test

void* operator new(size_t size) {
  const size_t limit = vox::test::largestAllowed;
  if (limit != 0 && size > limit) throw std::bad_alloc();
  // malloc(0) may return null, which would pass for exhausted memory.
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
