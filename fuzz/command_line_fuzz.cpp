// The command line given arbitrary arguments (the input cut at zero bytes): it is parsed or
// refused with a message, and never reaches a run that cannot end.
#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  grocer::fuzz::FuzzCommandLine(data, size);
  return 0;
}
