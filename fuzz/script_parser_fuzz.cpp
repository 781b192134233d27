// The --script parser given arbitrary text: it loads the script or refuses it with a message.
#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  grocer::fuzz::FuzzScriptParser(data, size);
  return 0;
}
