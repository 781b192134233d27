// Runs inside the game's script before its main: the save folder (Module.saveDir, which the page
// also passes as --save-dir) lives in the browser's IndexedDB. It is read back before the game
// starts; grocerWriteBack copies it out again without ever waiting (the game calls it a few
// seconds after its save changed and when the page is hidden).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var dir = Module['saveDir'];
  if (!dir || typeof indexedDB === 'undefined') return;
  FS.mkdirTree(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('grocer-save');
  FS.syncfs(true, function (error) {
    if (error) console.warn('grocer: the saved game could not be read from this browser\'s storage: ' + error);
    Module['saveMounted'] = !error;
    removeRunDependency('grocer-save');
  });
});

Module['grocerWriteBack'] = function () {
  if (!Module['saveMounted']) return;
  if (Module['writingBack']) {  // one copy at a time; the next one picks up what changed meanwhile
    Module['writeBackAgain'] = true;
    return;
  }
  Module['writingBack'] = true;
  var started = performance.now();
  Module['writeBackStartedAt'] = started;
  var writtenBack = function (error) {
    Module['writingBack'] = false;
    Module['writeBacks'] = (Module['writeBacks'] || 0) + 1;
    Module['lastWriteBackMs'] = performance.now() - started;
    if (error) console.warn('grocer: the game could not be saved in this browser\'s storage: ' + error);
    if (Module['onWriteBack']) Module['onWriteBack'](error);
    if (Module['writeBackAgain']) {
      Module['writeBackAgain'] = false;
      Module['grocerWriteBack']();
    }
  };
  FS.syncfs(false, writtenBack);
  // How long the frame that asked was held up: the copy itself goes on in IndexedDB's own time.
  Module['writeBackCallMs'] = performance.now() - started;
};

if (typeof document !== 'undefined') {
  var grocerSaveNow = function () {
    if (document.visibilityState === 'hidden' && Module['_grocer_save_now']) Module['_grocer_save_now']();
  };
  document.addEventListener('visibilitychange', grocerSaveNow);
  window.addEventListener('pagehide', function () { if (Module['_grocer_save_now']) Module['_grocer_save_now'](); });
}

// Under node (the headless runs the tests compare with the desktop build), GROCER_HOST_DIR names
// a folder of the machine that the game sees as /host, for its --script files.
if (typeof process === 'object' && process.env && process.env['GROCER_HOST_DIR']) {
  Module['preRun'].push(function () {
    FS.mkdirTree('/host');
    FS.mount(NODEFS, { root: process.env['GROCER_HOST_DIR'] }, '/host');
  });
}
