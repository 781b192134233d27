// A --replay file given arbitrary bytes: it reads as a recording or is refused with a message.
#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  grocer::fuzz::FuzzRecordingFile(data, size);
  return 0;
}
