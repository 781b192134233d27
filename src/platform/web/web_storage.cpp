#include "platform/web/web_storage.h"

#if GROCER_WEB
#include <emscripten.h>
#endif

namespace grocer::WebStorage {

namespace {
std::function<void()>& WebSaveNowHook() {
  static std::function<void()> saveNow;
  return saveNow;
}
}  // namespace

void WriteBack([[maybe_unused]] double commitMilliseconds) {
#if GROCER_WEB
  EM_ASM(
      {
        Module['lastCommitMs'] = $0;
        if (Module['grocerWriteBack']) Module['grocerWriteBack']();
      },
      commitMilliseconds);
#endif
}

void SetSaveNow(std::function<void()> saveNow) { WebSaveNowHook() = std::move(saveNow); }

}  // namespace grocer::WebStorage

#if GROCER_WEB
extern "C" EMSCRIPTEN_KEEPALIVE void grocer_save_now() {
  if (grocer::WebStorage::WebSaveNowHook()) grocer::WebStorage::WebSaveNowHook()();
}
#endif
