// The page's half of BrowserStorage (engine/platform/web): mounts the documents folder on
// IndexedDB and loads it before main runs, then copies it back whenever the program asks.
// Included in the program's script with --pre-js; needs -lidbfs.js.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  var DIR = "/documents";
  // How long the first load may take before the game starts without it (a database that is
  // blocked by another page's upgrade never answers).
  var LOAD_TIMEOUT_MS = 4000;
  var storage = {
    mounted: false,
    syncing: false,
    again: false,
    scheduled: false,
    failed: false,
    // One console line for the whole run, whatever keeps failing after it.
    fail: function (what, error) {
      if (storage.failed) return;
      storage.failed = true;
      console.warn("quillomat: the browser's storage " + what + " (" + (error && (error.message || error.name) || error) +
                   "); the game goes on, but what it saves may not last");
    },
    flush: function (soon) {
      if (!storage.mounted) return;
      if (soon) {
        if (storage.scheduled) return;
        storage.scheduled = true;
        setTimeout(function () { storage.scheduled = false; storage.flush(false); }, 0);
        return;
      }
      if (storage.syncing) { storage.again = true; return; }
      storage.syncing = true;
      try {
        FS.syncfs(false, function (error) {
          storage.syncing = false;
          if (error) storage.fail("refused the save", error);
          if (storage.again) { storage.again = false; storage.flush(false); }
        });
      } catch (error) {
        storage.syncing = false;
        storage.fail("refused the save", error);
      }
    },
  };
  Module["quillomatStorage"] = storage;
  try {
    FS.mkdir(DIR);
  } catch (error) {}
  try {
    FS.mount(IDBFS, {}, DIR);
    storage.mounted = true;
  } catch (error) {
    storage.fail("cannot be opened", error);
    return;
  }
  addRunDependency("quillomat-documents");
  var done = false;
  var finish = function () {
    if (done) return;
    done = true;
    removeRunDependency("quillomat-documents");
  };
  // A save that could not be read is never written over: without a first load the folder
  // is not copied back at all.
  var unread = function (what, error) {
    storage.mounted = false;
    storage.fail(what, error);
    finish();
  };
  var timer = setTimeout(function () { unread("did not answer", "timeout"); }, LOAD_TIMEOUT_MS);
  try {
    FS.syncfs(true, function (error) {
      clearTimeout(timer);
      if (done) return;
      if (error) unread("cannot be read", error);
      else finish();
    });
  } catch (error) {
    clearTimeout(timer);
    unread("cannot be read", error);
  }
});
