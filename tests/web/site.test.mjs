// The site's delivery, in Debian's Chromium as a phone: the compressed copies and headers of
// scripts/serve.py, the manifest and its icons, the service worker's offline copy (a second
// visit from it alone, an offline start that plays) and an update to a new version. It works
// on a copy of the stamped site in a scratch folder, served by a server of its own that it
// stops (offline) and restarts on the same port (the same origin) with a new version.
//   node tests/web/site.test.mjs SITE_DIR BUILD_DIR ICONS_DIR
import { execFileSync } from "node:child_process";
import { appendFileSync, cpSync, existsSync, mkdtempSync, readFileSync, rmSync, readdirSync } from "node:fs";
import http from "node:http";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliDecompressSync, gunzipSync } from "node:zlib";
import { Checks, assert, dump, launch, phonePage, playMatch, serveSite, sleep, waitReady } from "./browser.mjs";

const [siteDir, buildDir, iconsDir] = process.argv.slice(2);
if (!iconsDir) {
  console.error("usage: node tests/web/site.test.mjs SITE_DIR BUILD_DIR ICONS_DIR");
  process.exit(2);
}
const scripts = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "scripts");

const errors = [];
const { check, Failed } = Checks();

// The scratch copy of the site, and its server.
const scratch = mkdtempSync(join(tmpdir(), "quillomat-site-"));
const site = join(scratch, "site");
cpSync(siteDir, site, { recursive: true });
const requestLog = join(scratch, "requests.jsonl");
const versionOf = (dir) => /window\.QUILLO_SITE = "(v\/[0-9a-f]+\/)"/.exec(readFileSync(join(dir, "index.html"), "utf8"))[1];

let server = null;
async function startServer(port = 0) {
  server = await serveSite(scripts, site, requestLog, join(scratch, `ready-${Date.now()}`), port);
  return server;
}
async function stopServer() {
  const exited = new Promise((r) => server.proc.once("exit", r));
  server.proc.kill();
  await exited;
}
// The server's requests from the nth line of its log on.
const requestsSince = (n) => readFileSync(requestLog, "utf8").split("\n").filter(Boolean).slice(n).map(JSON.parse);
const requestCount = () => (existsSync(requestLog) ? requestsSince(0).length : 0);

// A raw request, the body as sent (not decoded).
function get(path, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get({ host: "127.0.0.1", port: server.port, path, headers }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on("error", reject);
  });
}

// Every file a page fetched (after its start), with where it came from.
function recordResponses(page) {
  const seen = [];
  page.on("response", (r) => {
    seen.push({ url: r.url(), fromServiceWorker: r.fromServiceWorker(), status: r.status() });
    if (process.env.QUILLO_WEB_VERBOSE) console.log(`  [response] ${r.status()} ${r.fromServiceWorker() ? "worker" : "network"} ${r.url()}`);
  });
  return seen;
}

// The service worker has kept the whole version: its install is done once it is active.
const workerActive = (page) => page.waitForFunction(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  return !!(registration && registration.active && registration.active.state === "activated");
}, { timeout: 60000, polling: 250 });

await startServer();
const base = `http://127.0.0.1:${server.port}/`;
const url = `${base}?seed=1`;
const first = versionOf(site);
const browser = await launch();
try {
  await check("each file comes as its smallest accepted copy, with its type, Vary and cache headers", async () => {
    const names = readdirSync(join(site, first)).filter((n) => !/\.(br|gz)$/.test(n) && !n.startsWith("."));
    const types = { html: "text/html", js: "text/javascript", wasm: "application/wasm", data: "application/octet-stream",
                    png: "image/png", webmanifest: "application/manifest+json" };
    const paths = ["/", "/sw.js", "/manifest.webmanifest", ...names.map((n) => `/${first}${n}`)];
    for (const path of paths) {
      const file = join(site, path === "/" ? "index.html" : path.slice(1));
      const raw = readFileSync(file);
      const ext = path === "/" ? "html" : path.split(".").pop();
      const copies = { br: readFileSync(file + ".br"), gzip: readFileSync(file + ".gz") };
      for (const accept of ["br, gzip", "gzip, deflate", "", "br;q=0, gzip"]) {
        const r = await get(path, accept ? { "Accept-Encoding": accept } : {});
        assert(r.status === 200, `${path}: HTTP ${r.status}`);
        const offered = accept.split(",").map((s) => s.trim()).filter((s) => s && !s.endsWith("q=0"));
        const best = ["br", "gzip"].filter((e) => offered.includes(e) && copies[e].length < raw.length)
          .sort((a, b) => copies[a].length - copies[b].length)[0];
        assert((r.headers["content-encoding"] || undefined) === best,
               `${path} for "${accept}": ${r.headers["content-encoding"]}, not ${best}`);
        const body = best === "br" ? brotliDecompressSync(r.body) : best === "gzip" ? gunzipSync(r.body) : r.body;
        assert(body.equals(raw), `${path} for "${accept}": the body is not the file`);
        assert(Number(r.headers["content-length"]) === r.body.length, `${path}: Content-Length`);
        assert(r.headers.vary === "Accept-Encoding", `${path}: Vary ${r.headers.vary}`);
        assert(types[ext] && r.headers["content-type"].startsWith(types[ext]),
               `${path}: Content-Type ${r.headers["content-type"]}`);
        const cache = path.startsWith("/v/") ? "public, max-age=31536000, immutable" : "no-cache";
        assert(r.headers["cache-control"] === cache, `${path}: Cache-Control ${r.headers["cache-control"]}`);
      }
    }
    // The big files are much smaller on the wire.
    const wasm = names.find((n) => n.endsWith(".wasm"));
    const br = await get(`/${first}${wasm}`, { "Accept-Encoding": "br" });
    assert(br.body.length < 0.6 * readFileSync(join(site, first, wasm)).length, "the program is not compressed");
    // Asked again with its ETag: nothing but the headers.
    const page = await get("/", { "Accept-Encoding": "br" });
    const revalidated = await get("/", { "Accept-Encoding": "br", "If-None-Match": page.headers.etag });
    assert(revalidated.status === 304 && revalidated.body.length === 0, `revalidation: HTTP ${revalidated.status}`);
    for (const bad of ["/../index.html", "/%2e%2e/%2e%2e/etc/passwd", `/${first}.complete`, "/missing.js",
                       "/v/", "/index.html%00.js"]) {
      const r = await get(bad);
      assert(r.status === 404, `${bad}: HTTP ${r.status}`);
    }
  });

  // A first visit in a fresh profile, which the following checks go on with.
  const context = await browser.createBrowserContext();
  let page = await phonePage(context, errors);

  await check("the manifest, its icons, the apple-touch-icon and the favicon load", async () => {
    await page.goto(url);
    await waitReady(page);
    const found = await page.evaluate(async () => {
      const href = (rel) => document.querySelector(`link[rel="${rel}"]`)?.href;
      const size = (src) => new Promise((resolve) => {
        const image = new Image();
        image.onload = () => resolve(`${image.naturalWidth}x${image.naturalHeight}`);
        image.onerror = () => resolve(`failed: ${src}`);
        image.src = src;
      });
      const manifestUrl = href("manifest");
      const manifest = await (await fetch(manifestUrl)).json();
      const icons = [];
      for (const icon of manifest.icons)
        icons.push({ ...icon, loaded: await size(new URL(icon.src, manifestUrl).href) });
      return { manifest, icons, apple: await size(href("apple-touch-icon")),
               favicon: await size(document.querySelector('link[rel="icon"][sizes="32x32"]').href) };
    });
    const m = found.manifest;
    assert(m.name === "Quillomat" && m.short_name, `names ${m.name}, ${m.short_name}`);
    assert(["standalone", "fullscreen"].includes(m.display), `display ${m.display}`);
    assert(m.orientation === "portrait", `orientation ${m.orientation}`);
    assert(m.start_url && m.scope && /^#[0-9a-f]{6}$/.test(m.background_color) && /^#[0-9a-f]{6}$/.test(m.theme_color),
           `start, scope, colours: ${JSON.stringify(m)}`);
    for (const icon of found.icons) assert(icon.loaded === icon.sizes, `${icon.src}: ${icon.loaded}, not ${icon.sizes}`);
    const sizes = found.icons.map((i) => `${i.sizes} ${i.purpose}`);
    for (const want of ["192x192 any", "512x512 any", "512x512 maskable"])
      assert(sizes.includes(want), `no ${want} icon: ${sizes}`);
    assert(found.apple === "180x180", `apple-touch-icon ${found.apple}`);
    assert(found.favicon === "32x32", `favicon ${found.favicon}`);
  });

  await check("a second visit downloads nothing from the network", async () => {
    await workerActive(page);
    await page.close();
    const mark = requestCount();
    page = await phonePage(context, errors);
    const responses = recordResponses(page);
    await page.goto(url);
    await waitReady(page);
    await sleep(1500); // whatever the page fetches after its first frame
    const fromNetwork = responses.filter((r) => !r.fromServiceWorker && !r.url.startsWith("data:"));
    assert(fromNetwork.length === 0, `from the network: ${fromNetwork.map((r) => r.url).join(", ")}`);
    assert(responses.length >= 5, `only ${responses.length} files fetched`);
    // The server saw nothing but the browser's check for a new service worker.
    const asked = requestsSince(mark).filter((r) => r.path !== "/sw.js");
    assert(asked.length === 0, `the server was asked for ${asked.map((r) => r.path).join(", ")}`);
  });

  let statsBefore = null;
  await check("offline, the page starts again and plays a match", async () => {
    await stopServer();
    await page.setOfflineMode(true);
    await page.reload();
    await waitReady(page);
    const end = await playMatch(page);
    assert(["won", "lost"].includes(end.popups[0].kind), `the match ended with ${end.popups[0].kind}`);
    await sleep(1500); // the save reaches IndexedDB
    statsBefore = JSON.stringify((await dump(page)).save.Stats);
    await page.setOfflineMode(false);
  });

  await check("a new version is fetched in the background and runs whole at the next start, the save kept", async () => {
    // The same build with one file changed, stamped beside the first version.
    const build = join(scratch, "build");
    cpSync(buildDir, build, { recursive: true });
    appendFileSync(join(build, "page.js"), "\n// the next version\n");
    const second = execFileSync("python3", [join(scripts, "stamp-site.py"), build, site, "--icons", iconsDir])
      .toString().trim();
    assert(second !== first && second === versionOf(site), `restamped as ${second}`);
    await startServer(server.port);
    // The page still runs the first version, and its next start checks for a new one.
    await page.reload();
    await waitReady(page);
    assert(await page.evaluate(() => window.QUILLO_SITE) === first, "the old version's page did not come from its copy");
    await page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return !!(registration && registration.waiting);
    }, { timeout: 60000, polling: 250 });
    assert(await page.evaluate(() => window.QUILLO_SITE) === first, "the new version ran before the next start");
    // The next start: the old version's page closed, a new one opened.
    await page.close();
    page = await phonePage(context, errors);
    const responses = recordResponses(page);
    await page.goto(url);
    await waitReady(page);
    await sleep(1000);
    assert(await page.evaluate(() => window.QUILLO_SITE) === second, "the next start still runs the old version");
    const versions = new Set(responses.map((r) => (/\/(v\/[0-9a-f]+\/)/.exec(r.url) || [])[1]).filter(Boolean));
    assert(versions.size === 1 && versions.has(second), `files of ${[...versions].join(", ")}`);
    assert(responses.every((r) => r.status === 200 || r.status === 304), "a file failed");
    const caches = await page.evaluate(() => caches.keys());
    assert(caches.length === 1 && caches[0].endsWith(second.slice(2, -1)), `caches ${caches}`);
    const stats = JSON.stringify((await dump(page)).save.Stats);
    assert(stats === statsBefore, `the save changed: ${statsBefore} -> ${stats}`);
  });

  await check("no page error went uncaught", async () => {
    assert(errors.length === 0, errors.join("\n"));
  });
  await context.close();
} finally {
  await browser.close();
  if (server) await stopServer().catch(() => {});
  rmSync(scratch, { recursive: true, force: true });
}
console.log(Failed() === 0 ? "site: all passed" : `site: ${Failed()} failed`);
process.exit(Failed() === 0 ? 0 : 1);
