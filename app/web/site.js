// The site around the page (scripts/stamp-site.py puts this into index.html, after the line
// that names the version's folder): once the game has drawn its first frame, the service
// worker (sw.js) is registered to keep this version for offline starts. A browser without
// service workers (or a page not served over https or from this machine) plays online only.
(function () {
  if (!("serviceWorker" in navigator)) return;
  var register = function () {
    var images = window.quillomat.hd ? "hd" : "plain";
    navigator.serviceWorker.register("sw.js?images=" + images).catch(function (error) {
      console.warn("No offline copy: " + error.message);
    });
  };
  var waitForFirstFrame = function () {
    var page = window.quillomat;
    if (page && page.ready) register();
    else if (!(page && page.blocked)) setTimeout(waitForFirstFrame, 200);
  };
  waitForFirstFrame();
})();
