// The save store opening a prefs.db made of arbitrary bytes (and, after a line "@@@", a -wal file
// beside it). It must read it, or keep it aside and start fresh, or stop with PrefsError; and a
// store it opened must take a write and open again.
#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  grocer::fuzz::FuzzPrefsStore(data, size);
  return 0;
}
