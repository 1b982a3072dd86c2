// The libFuzzer entry of one target, chosen when it is built
// (VOXTREL_FUZZ_ENTRY names the target's function).
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return vox::fuzz::VOXTREL_FUZZ_ENTRY(data, size);
}
