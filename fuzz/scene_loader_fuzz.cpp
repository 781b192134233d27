// The scene loader given arbitrary scene files: the input is up to four files, cut at lines
// "@@@", written as scenes/main.json, scenes/a.json, scenes/parts/b.json and templates.json, so
// includes, templates and their mistakes are all reached. Anything but SceneError is a fault.
#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  grocer::fuzz::FuzzSceneLoader(data, size);
  return 0;
}
