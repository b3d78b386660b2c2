// The site's service worker: it keeps one whole version of the site (the page, the manifest
// and every file of the version's folder, scripts/stamp-site.py lists them below) in a cache
// of that version's own, and answers the page from it, so a start needs no network.
//
// A new version (a changed sw.js, which the browser checks at each start) is fetched whole
// into its own cache in the background while the old one keeps serving; it takes over once
// no page of the old version is open (the next start), and only then is the old version's
// cache deleted. The two never mix: each answers only with its own files. The player's save
// lives in IndexedDB, which this worker never touches.
"use strict";
const VERSION = "@VERSION@";
const FILES = "@FILES@"; // { root: [...], site: [...], choices: { hd: [...], plain: [...] } }
const SITE = "v/" + VERSION + "/";
const PREFIX = "quillomat-site-";
const CACHE = PREFIX + VERSION;
// The page names its image choice in the worker's address (sw.js?images=hd): only that one is
// kept. Without it, both are.
const images = new URL(self.location.href).searchParams.get("images");

function versionFiles() {
  const list = FILES.site.slice();
  for (const name of Object.keys(FILES.choices))
    if (!images || !FILES.choices[images] || name === images) list.push(...FILES.choices[name]);
  return list;
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // The root's files are asked afresh, and the page must be this version's: a host that
    // moved on since this worker was fetched fails the install, to be tried at a later start.
    for (const name of FILES.root) {
      const response = await fetch(new Request(name, { cache: "no-cache" }));
      if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
      if (name === "./" && !(await response.clone().text()).includes(`"${SITE}"`))
        throw new Error("the page on the host is of another version");
      await cache.put(name, response);
    }
    // The version's folder never changes under its name: the browser's own cache may answer.
    await Promise.all(versionFiles().map(async (name) => {
      if (!(await cache.match(name))) await cache.add(name);
    }));
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith(PREFIX) && key !== CACHE) await caches.delete(key);
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const path = url.pathname.slice(scope.pathname.length);
  let key = null;
  if (path === "" || path === "index.html") key = "./";
  else if (path === "manifest.webmanifest" || path.startsWith(SITE)) key = path;
  if (key === null) return; // another version's files, the worker itself: the network's
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(key);
    if (hit) return hit;
    const response = await fetch(request);
    // A file of this version not kept yet (the other image choice) is kept once fetched.
    if (response.ok && key !== "./" && path.startsWith(SITE)) await cache.put(key, response.clone());
    return response;
  })());
});
