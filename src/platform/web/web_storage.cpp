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

void WriteBack() {
#if GROCER_WEB
  EM_ASM({ if (Module['grocerWriteBack']) Module['grocerWriteBack'](); });
#endif
}

void SetSaveNow(std::function<void()> saveNow) { WebSaveNowHook() = std::move(saveNow); }

}  // namespace grocer::WebStorage

#if GROCER_WEB
extern "C" EMSCRIPTEN_KEEPALIVE void grocer_save_now() {
  if (grocer::WebStorage::WebSaveNowHook()) grocer::WebStorage::WebSaveNowHook()();
}
#endif

