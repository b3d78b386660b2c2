// The site's delivery figures, as one JSON line {"delivery": ...} on standard output
// (scripts/bench.sh prints them): the stamped site served by scripts/serve.py (Brotli where the
// browser takes it) to Debian's Chromium as a phone, each first visit in a fresh profile.
//   firstVisit     bytes before the first main-screen frame (on the wire, and unpacked)
//   wholeMatch     everything the phone downloads for a first visit and a whole Easy match
//                  with music (the service worker's offline copy included)
//   network10, network1_6   first frame at 10 Mbit/s with 40 ms, 1.6 Mbit/s with 150 ms
//   secondVisit    bytes the server sends (the most of three starts) and the first frame (their
//                  median), from the offline copy
//   node tests/web/bench-site.mjs SITE_DIR
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { launch, phonePage, playMatch, serveSite, sleep, tapButton, waitReady } from "./browser.mjs";

const [siteDir] = process.argv.slice(2);
const scripts = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "scripts");
const scratch = mkdtempSync(join(tmpdir(), "quillomat-bench-"));
const log = join(scratch, "requests.jsonl");
const ready = join(scratch, "ready");
const { proc: server, port } = await serveSite(scripts, siteDir, log, ready);
const url = `http://127.0.0.1:${port}/?seed=1`;

const requests = () => (existsSync(log) ? readFileSync(log, "utf8").split("\n").filter(Boolean).map(JSON.parse) : []);
// Body bytes the server sent from request number `from` on, and which encodings.
function served(from) {
  const list = requests().slice(from);
  const encodings = {};
  for (const r of list) encodings[r.encoding || "identity"] = (encodings[r.encoding || "identity"] || 0) + r.bytes;
  return { requests: list.length, bytes: list.reduce((s, r) => s + r.bytes, 0), encodings, list };
}

// The bytes of every file loaded up to the first main-screen frame: on the wire (headers
// included) and unpacked, from the page's resource timing.
const beforeFirstFrame = (page) => page.evaluate(() => {
  const ready = window.quillomat.readyMs;
  let wire = 0, unpacked = 0, files = 0;
  for (const e of performance.getEntries())
    if ((e.entryType === "navigation" || e.entryType === "resource") && e.responseEnd <= ready) {
      wire += e.transferSize;
      unpacked += e.decodedBodySize;
      files++;
    }
  return { ms: ready, wire, unpacked, files };
});

async function emulate(page, kbitps, latency) {
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", {
    offline: false, latency, downloadThroughput: kbitps * 1000 / 8, uploadThroughput: kbitps * 1000 / 8,
  });
}

const workerActive = (page) => page.waitForFunction(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  return !!(registration && registration.active && registration.active.state === "activated");
}, { timeout: 120000, polling: 250 });

async function firstFrameOn(browser, kbitps, latency) {
  const context = await browser.createBrowserContext();
  const page = await phonePage(context, []);
  await emulate(page, kbitps, latency);
  await page.goto(url, { timeout: 120000 });
  await waitReady(page, 120000);
  const result = await beforeFirstFrame(page);
  await context.close();
  return result.ms;
}

const browser = await launch();
const result = {};
try {
  // A first visit: the first frame, then a whole match with music, then the offline copy.
  const context = await browser.createBrowserContext();
  let page = await phonePage(context, []);
  const start = requests().length;
  await page.goto(url);
  await waitReady(page, 60000);
  result.firstVisit = await beforeFirstFrame(page);
  await tapButton(page, "settings"); // the first touch: the sound starts, the menu music plays
  await sleep(500);
  await tapButton(page, "settings");
  await playMatch(page);
  await workerActive(page);
  await sleep(1000);
  const whole = served(start);
  result.wholeMatch = { bytes: whole.bytes, requests: whole.requests, encodings: whole.encodings };

  // Second visits, from the offline copy (the median of three starts).
  const visits = [];
  for (let i = 0; i < 3; i++) {
    await page.close();
    const mark = requests().length;
    page = await phonePage(context, []);
    await page.goto(url);
    await waitReady(page, 60000);
    const ms = await page.evaluate(() => window.quillomat.readyMs);
    await sleep(1500);
    const second = served(mark);
    const check = second.list.filter((r) => r.path === "/sw.js").reduce((s, r) => s + r.bytes, 0);
    visits.push({ ms, bytes: second.bytes - check, workerCheckBytes: check, requests: second.requests });
  }
  visits.sort((a, b) => a.ms - b.ms);
  result.secondVisit = { ...visits[1], bytes: Math.max(...visits.map((v) => v.bytes)), allMs: visits.map((v) => v.ms) };
  await context.close();

  result.network10 = await firstFrameOn(browser, 10000, 40);
  result.network1_6 = await firstFrameOn(browser, 1600, 150);
  console.log(JSON.stringify({ delivery: result }));
} finally {
  await browser.close();
  server.kill();
  rmSync(scratch, { recursive: true, force: true });
}
