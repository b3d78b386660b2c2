// The site around the page (scripts/stamp-site.py puts this into index.html, after the line
// that names the version's folder): once the game has drawn its first frame and the rest of
// its assets are in (so that the copy takes them from the browser's cache, not the network
// a second time), the service worker (sw.js) is registered to keep this version for offline
// starts. A browser without service workers (or a page not served over https or from this
// machine) plays online only.
(function () {
  if (!("serviceWorker" in navigator)) return;
  var register = function () {
    var images = window.quillomat.hd ? "hd" : "plain";
    navigator.serviceWorker.register("sw.js?images=" + images).catch(function (error) {
      console.warn("No offline copy: " + error.message);
    });
  };
  var since = null;
  var wait = function () {
    var page = window.quillomat;
    if (page && page.blocked) return;
    if (page && page.ready) {
      since = since || Date.now();
      // The rest arrives, or a slow network has had its time.
      if (page.restArrived || Date.now() - since > 20000) {
        register();
        return;
      }
    }
    setTimeout(wait, 200);
  };
  wait();
})();
