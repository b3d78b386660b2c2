// The page's half of BrowserStorage (engine/platform/web): the documents folder is a memory
// folder whose files are kept in the site's IndexedDB, loaded before main runs and written
// back whenever the program asks. Included in the program's script with --pre-js.
//
// The database keeps the layout emscripten's IDBFS gave it (database "/documents", store
// FILE_DATA, one record per path: {timestamp, mode, contents}), so what earlier pages stored
// loads. Unlike IDBFS, every way the store can fail is caught:
// - no IndexedDB at all, an open that is refused, fails or never answers, a store that cannot
//   be read: the game runs from memory and never writes over what the store holds;
// - a flush is one transaction (all of it is kept, or none, so nothing stored before is
//   overwritten by a failed one); one that fails (a full store) or hangs ends the flush, a
//   later save flushes at once and a failed flush is tried again after a pause, so no write
//   waits behind another;
// - a record that is not a file or a folder is left as it is and the rest loads.
// Each failure is told to the program once (StorageHealth, with a sentence for the player)
// and on the console.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  var DIR = "/documents";
  var DB_NAME = DIR, DB_VERSION = 21, STORE = "FILE_DATA";
  // How long an open or a read may take before the game starts without the store (a
  // database that is blocked by another page's upgrade never answers), and a flush before it
  // counts as hung.
  var OPEN_TIMEOUT_MS = 4000, FLUSH_TIMEOUT_MS = 8000;
  // Pauses before a failed flush is tried again, growing to the last.
  var RETRY_MS = [1000, 4000, 15000, 30000];
  // Why the store does not keep the game's progress; the program has the sentences
  // (BrowserStorage.cpp).
  var MISSING = 1, REFUSED = 2, FULL = 3, HUNG = 4, UNREADABLE = 5;

  var storage = {
    state: "loading", // "loading", "kept" (loaded: flushes write), "memory" (never written)
    syncing: false,
    again: false,
    scheduled: false,
    flushes: 0, // flushes that completed
    failures: 0, // flushes that failed or hung
    unkept: 0, // the first reason the program was told, 0 none
    damaged: [], // paths of records that could not be loaded
    db: null,
    stored: {}, // path -> {dir, mode, bytes} as the store holds it
    retry: null,
    retries: 0,
    lines: {},
  };
  Module["quillomatStorage"] = storage;

  var describe = function (error) {
    return (error && (error.name || error.message)) || String(error);
  };
  // One console line for each kind of trouble, whatever keeps failing after it.
  var warn = function (what, error) {
    if (storage.lines[what]) return;
    storage.lines[what] = true;
    console.warn("quillomat: the browser's storage " + what + (error ? " (" + describe(error) + ")" : "") +
                 "; the game goes on, but what it saves may not last");
  };
  var tell = function (why) {
    if (storage.unkept) return;
    storage.unkept = why;
    // Before main runs the program asks (BrowserStorage::Install); after, it hears at once.
    if (Module["calledRun"] && Module["_quillomat_storage_unkept"]) Module["_quillomat_storage_unkept"](why);
  };
  var whyOf = function (error) {
    var name = error && error.name;
    if (name === "QuotaExceededError") return FULL;
    if (name === "SecurityError" || name === "InvalidStateError" || name === "NotAllowedError") return REFUSED;
    return UNREADABLE;
  };

  try {
    FS.mkdir(DIR);
  } catch (error) {}

  var idb = null;
  try {
    idb = typeof indexedDB !== "undefined" ? indexedDB : null;
  } catch (error) {
    // Some browsers throw on the very name when storage is blocked.
    warn("is refused", error);
    storage.state = "memory";
    tell(REFUSED);
    return;
  }
  if (!idb) {
    warn("is missing (no IndexedDB)");
    storage.state = "memory";
    tell(MISSING);
    return;
  }

  addRunDependency("quillomat-documents");
  var started = false;
  var start = function () {
    if (started) return;
    started = true;
    clearTimeout(timer);
    removeRunDependency("quillomat-documents");
  };
  // The game starts from memory and the store is never written: what it holds stays.
  var unread = function (why, what, error) {
    if (started) return;
    storage.state = "memory";
    warn(what, error);
    tell(why);
    start();
  };
  var timer = setTimeout(function () { unread(HUNG, "did not answer"); }, OPEN_TIMEOUT_MS);

  var bytesOf = function (contents) {
    if (contents instanceof Uint8Array) return contents;
    if (contents instanceof ArrayBuffer) return new Uint8Array(contents);
    if (ArrayBuffer.isView(contents)) return new Uint8Array(contents.buffer, contents.byteOffset, contents.byteLength);
    // Pages of old kept a plain array of bytes.
    if (Array.isArray(contents) && contents.every(function (b) { return (b & 255) === b; }))
      return new Uint8Array(contents);
    return null;
  };
  var inFolder = function (path) {
    return typeof path === "string" && path.indexOf(DIR + "/") === 0 && path.indexOf("/../") < 0 &&
           !/\/\.\.?$/.test(path);
  };
  var timeOf = function (entry) {
    var t = entry.timestamp instanceof Date ? entry.timestamp.getTime() : Number(entry.timestamp);
    return isFinite(t) ? t : Date.now();
  };

  // Every record into the memory folder, folders before what they hold.
  var load = function (records) {
    var paths = Object.keys(records).sort();
    paths.forEach(function (path) {
      var entry = records[path];
      var ok = false;
      try {
        if (inFolder(path) && entry && typeof entry === "object" && typeof entry.mode === "number") {
          if (FS.isDir(entry.mode)) {
            FS.mkdirTree(path);
            storage.stored[path] = { dir: true, mode: entry.mode };
            ok = true;
          } else if (FS.isFile(entry.mode)) {
            var bytes = bytesOf(entry.contents);
            if (bytes) {
              FS.mkdirTree(path.substring(0, path.lastIndexOf("/")));
              FS.writeFile(path, bytes);
              var time = timeOf(entry);
              FS.utime(path, time, time);
              storage.stored[path] = { dir: false, mode: entry.mode, bytes: new Uint8Array(bytes) };
              ok = true;
            }
          }
        }
      } catch (error) {}
      if (!ok) storage.damaged.push(path);
    });
    if (storage.damaged.length)
      console.warn("quillomat: " + storage.damaged.length + " record(s) in the browser's storage could not be " +
                   "read and were left as they are: " + storage.damaged.join(", "));
  };

  var open = function (onOpen, onFail) {
    var request;
    try {
      request = idb.open(DB_NAME, DB_VERSION);
    } catch (error) {
      return onFail(error);
    }
    request.onupgradeneeded = function () {
      var db = request.result;
      var store = db.objectStoreNames.contains(STORE) ? request.transaction.objectStore(STORE)
                                                      : db.createObjectStore(STORE);
      if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", { unique: false });
    };
    request.onsuccess = function () {
      var db = request.result;
      // The browser may close the connection (storage cleared): the next flush opens again.
      db.onclose = function () { if (storage.db === db) storage.db = null; };
      db.onversionchange = function () { db.close(); if (storage.db === db) storage.db = null; };
      onOpen(db);
    };
    request.onerror = function (event) {
      event.preventDefault();
      onFail(request.error);
    };
  };

  open(function (db) {
    if (started) {
      db.close();
      return;
    }
    var records = {};
    try {
      var tx = db.transaction([STORE], "readonly");
      var cursor = tx.objectStore(STORE).openCursor();
      cursor.onsuccess = function () {
        var c = cursor.result;
        if (!c) return;
        records[c.key] = c.value;
        c.continue();
      };
      tx.oncomplete = function () {
        if (started) return;
        storage.db = db;
        load(records);
        storage.state = "kept";
        start();
      };
      tx.onabort = function () { unread(UNREADABLE, "cannot be read", tx.error); };
    } catch (error) {
      unread(UNREADABLE, "cannot be read", error);
    }
  }, function (error) {
    var why = whyOf(error);
    unread(why === UNREADABLE ? REFUSED : why, why === FULL ? "is full" : "refused to open", error);
  });

  // What the memory folder holds now: path -> {dir, mode, bytes (a copy)}.
  var snapshot = function () {
    var files = {};
    var walk = function (path) {
      FS.readdir(path).forEach(function (name) {
        if (name === "." || name === "..") return;
        var child = path + "/" + name;
        var stat = FS.stat(child);
        if (FS.isDir(stat.mode)) {
          files[child] = { dir: true, mode: stat.mode, time: stat.mtime };
          walk(child);
        } else if (FS.isFile(stat.mode)) {
          var node = FS.lookupPath(child).node;
          files[child] = { dir: false, mode: stat.mode, time: stat.mtime,
                           bytes: new Uint8Array(MEMFS.getFileDataAsTypedArray(node)) };
        }
      });
    };
    walk(DIR);
    return files;
  };
  var same = function (a, b) {
    if (!a || !b || a.dir !== b.dir || a.mode !== b.mode) return false;
    if (a.dir) return true;
    if (a.bytes.length !== b.bytes.length) return false;
    for (var i = 0; i < a.bytes.length; i++)
      if (a.bytes[i] !== b.bytes[i]) return false;
    return true;
  };

  var failed = function (why, what, error) {
    storage.failures++;
    warn(what, error);
    tell(why);
    clearTimeout(storage.retry);
    var pause = RETRY_MS[Math.min(storage.retries, RETRY_MS.length - 1)];
    storage.retries++;
    storage.retry = setTimeout(function () { storage.retry = null; storage.flush(false); }, pause);
  };
  var finished = function () {
    storage.syncing = false;
    if (storage.again) {
      storage.again = false;
      storage.flush(false);
    }
  };

  // Copies what changed since the store last took a flush, in one transaction.
  var write = function (db) {
    var files = snapshot();
    var puts = [], removes = [];
    Object.keys(files).sort().forEach(function (path) {
      if (!same(files[path], storage.stored[path])) puts.push(path);
    });
    Object.keys(storage.stored).forEach(function (path) {
      if (!files[path]) removes.push(path);
    });
    if (!puts.length && !removes.length) return finished();
    var done = false;
    var tx;
    var end = function (ok, why, what, error) {
      if (done) return;
      done = true;
      clearTimeout(hang);
      if (ok) {
        storage.flushes++;
        storage.retries = 0;
        puts.forEach(function (path) { storage.stored[path] = files[path]; });
        removes.forEach(function (path) { delete storage.stored[path]; });
      } else {
        failed(why, what, error);
      }
      finished();
    };
    var hang = setTimeout(function () {
      try {
        tx.abort();
      } catch (error) {}
      end(false, HUNG, "did not answer a save");
    }, FLUSH_TIMEOUT_MS);
    try {
      tx = db.transaction([STORE], "readwrite");
      var store = tx.objectStore(STORE);
      puts.forEach(function (path) {
        var f = files[path];
        var entry = { timestamp: new Date(f.time), mode: f.mode };
        if (!f.dir) entry.contents = f.bytes;
        store.put(entry, path);
      });
      removes.forEach(function (path) { store.delete(path); });
      tx.oncomplete = function () { end(true); };
      // A failed request aborts the whole transaction; its error is the transaction's.
      tx.onerror = function (event) { event.preventDefault(); };
      tx.onabort = function () {
        var why = whyOf(tx.error);
        end(false, why === UNREADABLE ? REFUSED : why, why === FULL ? "is full" : "refused the save", tx.error);
      };
    } catch (error) {
      // A connection the browser closed: the next try opens again.
      storage.db = null;
      end(false, whyOf(error) === FULL ? FULL : REFUSED, "refused the save", error);
    }
  };

  storage.flush = function (soon) {
    if (storage.state !== "kept") return;
    if (soon) {
      if (storage.scheduled) return;
      storage.scheduled = true;
      setTimeout(function () { storage.scheduled = false; storage.flush(false); }, 0);
      return;
    }
    if (storage.syncing) {
      storage.again = true;
      return;
    }
    storage.syncing = true;
    if (storage.db) return write(storage.db);
    var opened = false;
    var hang = setTimeout(function () {
      if (opened) return;
      opened = true;
      failed(HUNG, "did not answer a save");
      finished();
    }, OPEN_TIMEOUT_MS);
    open(function (db) {
      if (opened) return db.close();
      opened = true;
      clearTimeout(hang);
      storage.db = db;
      write(db);
    }, function (error) {
      if (opened) return;
      opened = true;
      clearTimeout(hang);
      failed(whyOf(error) === FULL ? FULL : REFUSED, "refused to open", error);
      finished();
    });
  };
});
