// WebStorage: the browser build's save folder lives in IndexedDB (web/pre.js mounts it and reads
// it back before the game starts). The save commits into the in-memory copy of the folder; this
// copies that out to IndexedDB in the background, so no frame ever waits for the browser's
// storage. Outside the browser build every call does nothing.
#pragma once

#include <functional>

namespace grocer::WebStorage {

// Starts copying the save folder out to IndexedDB and returns at once. `commitMilliseconds`,
// how long the commit before it took, goes to the page for its measurements.
void WriteBack(double commitMilliseconds = 0);
// What the page calls when it is hidden or closed (the game may never get another frame):
// commit everything now and write it back.
void SetSaveNow(std::function<void()> saveNow);

}  // namespace grocer::WebStorage
