// The page around the game's program: one running copy per site (a Web Lock), the page
// contract of docs/driver.md (window.quillomat), the page's visibility as the game's suspend
// and resume, and the program's options from the address (?seed=N&date=YYYY-MM-DD+HH:MM:SS).
"use strict";
(function () {
  var canvas = document.getElementById("canvas");
  var message = document.getElementById("message");
  var Module = {
    canvas: canvas,
    arguments: [],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    quillomatReady: function () {
      contract.readyMs = performance.now();
      contract.ready = true;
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

  // The assets shared by every screen, the plain or the "-HD" images (one of them: the engine
  // draws whichever copy is there), then the program. Each package's loader holds the
  // program's start until its data is in place.
  var start = function () {
    ["quillomat-common.js", contract.hd ? "quillomat-hd.js" : "quillomat-plain.js", "quillomat.js"]
      .forEach(function (src) {
        var script = document.createElement("script");
        script.src = src;
        script.async = false; // in this order
        document.body.appendChild(script);
      });
  };
  // Two tabs saving the same storage would each write their own progress over the other's:
  // the second one says so and runs nothing, so it writes nothing.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request("quillomat-documents", { ifAvailable: true }, function (lock) {
      if (!lock) {
        contract.blocked = true;
        message.textContent = "Quillomat is open in another tab. Close that tab, then reload this one to play here.";
        message.style.display = "flex";
        return undefined;
      }
      start();
      return new Promise(function () {}); // held for as long as the page lives
    });
  } else {
    start();
  }
})();
