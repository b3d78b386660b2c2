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
    // The browser loop's [frames, frames drawn, ms of work] so far (the benchmarks).
    frameStats: function () { return JSON.parse(Module.UTF8ToString(Module._quillomat_frame_stats())); },
  };
  window.quillomat = contract;

  var visible = function (shown) {
    if (Module.calledRun) Module._quillomat_page_visible(shown ? 1 : 0);
  };
  document.addEventListener("visibilitychange", function () { visible(document.visibilityState === "visible"); });
  window.addEventListener("pagehide", function () { visible(false); });
  window.addEventListener("pageshow", function () { visible(document.visibilityState === "visible"); });

  var start = function () {
    var script = document.createElement("script");
    script.src = "quillomat.js";
    document.body.appendChild(script);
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
