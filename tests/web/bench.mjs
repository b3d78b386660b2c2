// The page's benchmark figures, as JSON on standard output (scripts/bench.sh prints them):
// the site's size, navigation to the first main-screen frame (unthrottled and with the CPU
// slowed 4x) and a running match at rest.
//   node tests/web/bench.mjs URL SITE_DIR
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
import { launch, phonePage, tapButton, until, waitReady } from "./browser.mjs";

const [base, site] = process.argv.slice(2);
const url = new URL("?seed=1", base).href;

// The site's size: what the benchmark's phone downloads (3x: the common assets and the "-HD"
// images, never the plain ones) and every file of the site.
function siteSize(dir) {
  let raw = 0, gzip = 0, wasmGzip = 0, phoneRaw = 0, phoneGzip = 0;
  for (const name of readdirSync(dir)) {
    const file = join(dir, name);
    if (!statSync(file).isFile()) continue;
    const bytes = readFileSync(file);
    const packed = gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzip += packed;
    if (name.endsWith(".wasm")) wasmGzip = packed;
    if (!/^quillomat-(start|rest)-plain\./.test(name)) {
      phoneRaw += bytes.length;
      phoneGzip += packed;
    }
  }
  return { raw: phoneRaw, gzip: phoneGzip, wasmGzip, allRaw: raw, allGzip: gzip };
}

const brotli = (bytes) =>
  brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }).length;

// What a 3x phone downloads, Brotli-compressed: before the first main-screen frame (the page,
// the program and the start package of "-HD" images) and for a whole match (also the rest
// package: the match's images, the music, the other screens' art); the program alone; and
// the images' bytes as packed (quantised where no difference shows) beside their lossless
// bytes (the build's report, app/web/quantise-images.sh).
function phoneBytes(dir) {
  const size = (name) => readFileSync(join(dir, name));
  const first = ["index.html", "page.js", "quillomat.js", "quillomat.wasm", "quillomat-start-hd.js", "quillomat-start-hd.data"];
  const rest = ["quillomat-rest-hd.js", "quillomat-rest-hd.data"];
  const sum = (names) => names.reduce((n, name) => n + brotli(size(name)), 0);
  const wasm = size("quillomat.wasm");
  const result = { firstFrameBrotli: sum(first), wholeMatchBrotli: sum(first) + sum(rest),
                   wasmRaw: wasm.length, wasmBrotli: brotli(wasm) };
  const report = join(dir, "..", "web-cmake", "app", "web", "image-psnr.txt");
  try {
    let lossless = 0, packed = 0, minPsnr = Infinity;
    for (const line of readFileSync(report, "utf8").split("\n")) {
      const [path, before, after, psnr] = line.split(" ");
      if (!path || !/^(start|rest)-hd\//.test(path)) continue;
      lossless += Number(before);
      packed += Number(after);
      if (psnr !== "-") minPsnr = Math.min(minPsnr, Number(psnr));
    }
    Object.assign(result, { hdImagesLossless: lossless, hdImagesPacked: packed, minPsnrDb: minPsnr });
  } catch {
    // a site built elsewhere: no report beside it
  }
  return result;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Each load in a fresh profile (no cache, no stored save), as a first visit.
async function firstFrameMs(browser, throttle) {
  const context = await browser.createBrowserContext();
  const page = await phonePage(context, []);
  if (throttle > 1) await page.emulateCPUThrottling(throttle);
  await page.goto(url);
  await waitReady(page, 60000);
  const ms = await page.evaluate(() => window.quillomat.readyMs);
  await context.close();
  return ms;
}

async function loopCounts(page, seconds) {
  const [f0, d0, w0, s0] = await page.evaluate(() => window.quillomat.frameStats());
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const [f1, d1, w1, s1] = await page.evaluate(() => window.quillomat.frameStats());
  // areaPerDrawn: the share of the canvas a drawn frame draws (1: all of it).
  return { frames: f1 - f0, drawn: d1 - d0, seconds, workMsPerFrame: (w1 - w0) / Math.max(1, f1 - f0),
           areaPerDrawn: d1 > d0 ? (s1 - s0) / (d1 - d0) : 0 };
}

// The main screen left alone, then a Hard match on the player's turn left alone (its turn
// indicator pulses all the time).
async function resting(browser) {
  const context = await browser.createBrowserContext();
  const page = await phonePage(context, []);
  await page.goto(url);
  await waitReady(page);
  await new Promise((r) => setTimeout(r, 1500));
  const menu = await loopCounts(page, 3);
  await tapButton(page, "hard");
  await until(page, (d) => d.game && d.game.state === "running" && d.game.turn === "player" && d.game.interactive,
              "a running Hard match");
  await new Promise((r) => setTimeout(r, 1000));
  const match = await loopCounts(page, 3);
  await context.close();
  return { menu, match };
}

const browser = await launch();
try {
  const result = { site: siteSize(site), phone: phoneBytes(site) };
  const plain = [], slow = [];
  for (let i = 0; i < 3; i++) plain.push(await firstFrameMs(browser, 1));
  for (let i = 0; i < 3; i++) slow.push(await firstFrameMs(browser, 4));
  result.firstFrameMs = median(plain);
  result.firstFrameThrottledMs = median(slow);
  Object.assign(result, await resting(browser));
  console.log(JSON.stringify(result));
} finally {
  await browser.close();
}
