// The page around the game's program: its loading screen (the bytes received, then a screen
// that waits for its art), one running copy per site (a Web Lock), the page contract of
// docs/driver.md (window.quillomat), the page's visibility as the game's suspend and resume,
// and the program's options from the address (?seed=N&date=YYYY-MM-DD+HH:MM:SS).
//
// Every file comes from window.QUILLO_SITE (the versioned folder the site's files are in,
// set before this script runs; none: beside the page). The program and the start package of
// the image size the screen draws come first, the rest package after the first frame.
"use strict";
(function () {
  var SITE = window.QUILLO_SITE || "";
  // The byte count of every file below, written in by the build (app/web/StampSizes.cmake).
  var SIZES = {} /*@SIZES@*/;
  var canvas = document.getElementById("canvas");
  var loading = document.getElementById("loading");
  var bar = document.getElementById("bar");
  var fill = document.getElementById("fill");
  var message = document.getElementById("message");

  // A sentence on the loading screen in place of its bar: what keeps the game from running
  // here. The screen stays up over the canvas.
  var showProblem = function (text) {
    message.textContent = text;
    loading.classList.add("problem");
    loading.classList.remove("hidden");
  };

  // The bar follows the bytes of the files being downloaded for what is to be shown next.
  var loadingState = { received: 0, expected: 0, shown: true };
  var showBar = function () {
    var share = loadingState.expected > 0 ? Math.min(1, loadingState.received / loadingState.expected) : 0;
    // A sliver at once: the bar is seen to start before the first byte arrives.
    var percent = Math.max(3, Math.round(share * 100));
    fill.style.width = percent + "%";
    bar.setAttribute("aria-valuenow", String(percent));
  };
  var showLoading = function (shown) {
    loadingState.shown = shown;
    loading.classList.toggle("hidden", !shown);
    if (shown) showBar();
  };

  // The file's bytes, counted into the bar as they arrive. Resolves to a Response whose body
  // is the counted stream (where the browser streams bodies) or the whole bytes.
  var fetchCounted = function (name) {
    loadingState.expected += SIZES[name] || 0;
    return fetch(SITE + name).then(function (response) {
      if (!response.ok) throw new Error(name + ": HTTP " + response.status);
      var count = function (n) {
        loadingState.received += n;
        if (loadingState.shown) showBar();
      };
      if (!response.body || !response.body.getReader || typeof ReadableStream !== "function") {
        return response.arrayBuffer().then(function (bytes) {
          count(bytes.byteLength);
          return new Response(bytes);
        });
      }
      var reader = response.body.getReader();
      var counted = new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (part) {
            if (part.done) {
              controller.close();
              return;
            }
            count(part.value.byteLength);
            controller.enqueue(part.value);
          });
        },
        cancel: function (reason) { return reader.cancel(reason); },
      });
      return new Response(counted, { headers: { "Content-Type": response.headers.get("Content-Type") || "" } });
    });
  };

  // A package's data, fetched here so that the bar follows it; its loader script (made by
  // emscripten's file packager) then takes the bytes from getPreloadedPackage and mounts the
  // files. Resolves once the loader has run.
  var packageData = {};
  var loadPackage = function (name) {
    return fetchCounted(name + ".data")
      .then(function (response) { return response.arrayBuffer(); })
      .then(function (bytes) {
        packageData[SITE + name + ".data"] = bytes;
        return new Promise(function (resolve, reject) {
          var script = document.createElement("script");
          script.src = SITE + name + ".js";
          script.onload = resolve;
          script.onerror = function () { reject(new Error(name + ".js did not load")); };
          document.body.appendChild(script);
        });
      });
  };

  var Module = {
    canvas: canvas,
    arguments: [],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    locateFile: function (path) { return SITE + path; },
    getPreloadedPackage: function (name) {
      var bytes = packageData[name];
      delete packageData[name];
      return bytes;
    },
    quillomatReady: function () {
      contract.readyMs = performance.now();
      contract.ready = true;
      showLoading(false);
      loadRest();
    },
  };
  window.Module = Module;

  var search = new URLSearchParams(location.search);
  ["seed", "date"].forEach(function (name) {
    if (search.has(name)) Module.arguments.push("--" + name, search.get(name));
  });

  // The page's own record of its warnings and uncaught errors, for drivers that hear no
  // console (the last 100).
  var lines = [];
  var remember = function (kind, text) {
    lines.push(kind + ": " + text);
    if (lines.length > 100) lines.shift();
  };
  window.addEventListener("error", function (event) { remember("error", event.message); });
  window.addEventListener("unhandledrejection", function (event) { remember("error", String(event.reason)); });
  var warn = console.warn.bind(console);
  console.warn = function () {
    remember("warn", Array.prototype.join.call(arguments, " "));
    warn.apply(null, arguments);
  };

  // The clocks the program reads (performance.now, Date.now), moved on by a test to stand for
  // time away without waiting it out.
  var shifted = 0;
  var shiftClocks = function (ms) {
    if (!shifted && ms) {
      var now = performance.now.bind(performance), date = Date.now;
      performance.now = function () { return now() + shifted; };
      Date.now = function () { return date() + shifted; };
    }
    shifted += ms;
  };

  var contract = {
    ready: false,
    readyMs: null, // ms from the navigation to the first main-screen frame
    blocked: false, // another tab has the game
    dump: function () {
      return Module.calledRun ? JSON.parse(Module.UTF8ToString(Module._quillomat_dump())) : null;
    },
    // Content units to the page's CSS pixels, through the letterbox of the canvas.
    contentToClient: function (x, y) {
      var w = Module._quillomat_content_width(), h = Module._quillomat_content_height();
      var r = canvas.getBoundingClientRect();
      var s = Math.min(r.width / w, r.height / h);
      return { x: r.left + (r.width - w * s) / 2 + x * s, y: r.top + (r.height - h * s) / 2 + y * s };
    },
    // A board line's centre in content units, or null without a match on screen.
    lineCenter: function (id) {
      var c = JSON.parse(Module.UTF8ToString(Module._quillomat_line_center(id)));
      return c && { x: c[0], y: c[1] };
    },
    // The browser loop's [frames, frames drawn, ms of work, screens drawn] so far (the
    // benchmarks; screens: the areas drawn, in whole content areas).
    frameStats: function () { return JSON.parse(Module.UTF8ToString(Module._quillomat_frame_stats())); },
    // The next frame draws the whole canvas, as after lost pixels (the test compares it with
    // the kept ones).
    redrawWhole: function () { Module._quillomat_redraw_whole(); },
    // Where the last touch or click began, in content units ({x: -1, y: -1} before any).
    lastTouch: function () { return { x: Module._quillomat_last_touch(0), y: Module._quillomat_last_touch(1) }; },
    // Why the documents folder does not keep the game's progress, "" when it does.
    storageReason: function () { return Module.UTF8ToString(Module._quillomat_storage_reason()); },
    storage: function () {
      var s = Module.quillomatStorage;
      return s ? { state: s.state, syncing: s.syncing, flushes: s.flushes, failures: s.failures,
                   damaged: s.damaged.slice() } : null;
    },
    lines: function () { return lines.slice(); },
    shiftClocks: shiftClocks,
    // The loading screen: whether it shows, and the bytes received of those expected.
    loading: function () {
      return { shown: loadingState.shown, received: loadingState.received, expected: loadingState.expected,
               problem: loading.classList.contains("problem") ? message.textContent : null };
    },
    restArrived: false, // the rest package is in place
    showProblem: showProblem,
  };
  window.quillomat = contract;

  var visible = function (shown) {
    if (Module.calledRun) Module._quillomat_page_visible(shown ? 1 : 0);
  };
  document.addEventListener("visibilitychange", function () { visible(document.visibilityState === "visible"); });
  window.addEventListener("pagehide", function () { visible(false); });
  window.addEventListener("pageshow", function () { visible(document.visibilityState === "visible"); });
  // A page the browser freezes (a phone's background tab) gets no turn until it resumes.
  document.addEventListener("freeze", function () { visible(false); });
  document.addEventListener("resume", function () { visible(document.visibilityState === "visible"); });

  // Whether the screen draws the "-HD" images, by the program's content-area rule for the
  // viewport in device pixels held upright (engine ContentArea::ForScreen, app/web/main.cpp).
  var drawsHd = function () {
    var ratio = window.devicePixelRatio || 1;
    var a = Math.max(1, Math.round(Math.min(window.innerWidth, window.innerHeight) * ratio));
    var b = Math.max(1, Math.round(Math.max(window.innerWidth, window.innerHeight) * ratio));
    var width = 2 * b > 3 * a ? 800 : Math.ceil(1200 * a / b);
    var height = 2 * b < 3 * a ? 1200 : Math.ceil(800 * b / a);
    return Math.min(a / width, b / height) >= 1.3;
  };
  contract.hd = drawsHd();

  // The rest of the assets, after the first frame: the match's images, the music, the other
  // screens' art. The program asks (Module.quillomatAssets) whether they are still to come,
  // and while a screen waits for them the loading screen shows their bytes; a failed download
  // is tried again a little later.
  var rest = { state: "later", waiting: false, tries: 0 };
  Module.quillomatAssets = {
    pending: function () { return rest.state !== "arrived"; },
    waiting: function (waiting) {
      rest.waiting = waiting;
      if (!waiting) return;
      loadingState.received = rest.received || 0;
      loadingState.expected = rest.expected || 0;
      showLoading(true);
    },
  };
  var loadRest = function () {
    if (rest.state !== "later") return;
    rest.state = "loading";
    loadingState.received = 0;
    loadingState.expected = 0;
    loadPackage(contract.hd ? "quillomat-rest-hd" : "quillomat-rest-plain").then(function () {
      rest.state = "arrived";
      contract.restArrived = true;
      if (rest.waiting) showLoading(false);
      Module._quillomat_assets_arrived();
    }, function (error) {
      console.warn("quillomat: " + error.message);
      rest.state = "later";
      rest.tries++;
      if (rest.waiting && rest.tries >= 3)
        showProblem("The rest of the game could not be downloaded. Check the connection; it is tried again.");
      setTimeout(loadRest, Math.min(30000, 1000 * Math.pow(2, rest.tries)));
    });
  };

  var failed = function (error) {
    console.warn("quillomat: " + (error && error.message || error));
    showProblem("The game could not be downloaded. Check the connection and reload the page.");
  };

  // The program and the start package at once, the bar following both. The program's
  // WebAssembly is compiled while it downloads; it starts once the start package is mounted
  // (the package's loader holds the start until its files are in place).
  var start = function () {
    var wasm = fetchCounted("quillomat.wasm");
    var assets = loadPackage(contract.hd ? "quillomat-start-hd" : "quillomat-start-plain");
    Module.instantiateWasm = function (imports, done) {
      var compiled = wasm.then(function (response) {
        if (WebAssembly.instantiateStreaming) {
          var typed = new Response(response.body, { headers: { "Content-Type": "application/wasm" } });
          return WebAssembly.instantiateStreaming(typed, imports);
        }
        return response.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
      });
      Promise.all([compiled, assets]).then(function (results) {
        done(results[0].instance, results[0].module);
      }, function (error) {
        if (error instanceof WebAssembly.CompileError || error instanceof WebAssembly.LinkError)
          showProblem("This browser's WebAssembly is too old for Quillomat (it lacks WebAssembly exceptions). Update the browser to play.");
        else
          failed(error);
      });
      return {};
    };
    loadingState.expected += SIZES["quillomat.js"] || 0;
    var script = document.createElement("script");
    script.src = SITE + "quillomat.js";
    script.onload = function () {
      loadingState.received += SIZES["quillomat.js"] || 0;
      showBar();
    };
    script.onerror = function () { failed(new Error("quillomat.js did not load")); };
    document.body.appendChild(script);
  };
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    showProblem("This browser cannot run WebAssembly, which Quillomat is made of. Turn WebAssembly on, or open the page in a current browser, to play.");
    return;
  }
  showBar();
  // Two tabs saving the same storage would each write their own progress over the other's:
  // the second one says so and runs nothing, so it writes nothing.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request("quillomat-documents", { ifAvailable: true }, function (lock) {
      if (!lock) {
        contract.blocked = true;
        showProblem("Quillomat is open in another tab. Close that tab, then reload this one to play here.");
        return undefined;
      }
      start();
      return new Promise(function () {}); // held for as long as the page lives
    });
  } else {
    start();
  }
})();
