// A library for the program's link (--js-library) in place of emscripten's own
// autoResumeAudioContext, which SDL's audio calls with the page's audio context. The
// browser lets a page's sound start only from a user gesture, which it counts at the end of
// one: a finger lifted, a pointer released, a click, a key pressed; a touch that begins (or a
// mouse button pressed) is none, so on a touch-only phone resuming there may leave the sound
// off. The listeners stay for the page's life: a context the browser suspends again (a phone
// call, the page coming back) resumes at the next gesture.
mergeInto(LibraryManager.library, {
  $autoResumeAudioContext: function (ctx) {
    var resume = function () {
      if (ctx.state === "running" || ctx.state === "closed") return;
      var done = ctx.resume();
      if (done && done.catch) done.catch(function () {});
    };
    ["pointerup", "touchend", "click", "keydown"].forEach(function (name) {
      document.addEventListener(name, resume, true);
    });
  },
});
