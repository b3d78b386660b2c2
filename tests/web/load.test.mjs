// The browser test of the page's loading: its loading screen on a slow network, the
// sentences of a browser without JavaScript or WebAssembly, and a match started before the
// rest of the assets arrived (it waits with the loading bar, then shows every image).
//   node tests/web/load.test.mjs http://127.0.0.1:PORT/
import { Checks, assert, decodePng, distinctColours, dump, launch, phonePage, tapButton, until, waitReady } from "./browser.mjs";

const base = process.argv[2];
if (!base) {
  console.error("usage: node tests/web/load.test.mjs URL");
  process.exit(2);
}
const url = new URL("?seed=1", base).href;

const { check, Failed } = Checks();

// A fresh profile (no cache, no save) as a phone; every console line is kept.
async function freshPage(browser, errors, lines) {
  const context = await browser.createBrowserContext();
  const page = await phonePage(context, errors);
  page.on("console", (message) => lines.push(message.text()));
  return { context, page };
}

const browser = await launch();
try {
  await check("on a slow network the loading bar shows and moves before the program starts", async () => {
    const errors = [], lines = [];
    const { context, page } = await freshPage(browser, errors, lines);
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8,
    });
    await page.goto(url, { waitUntil: "domcontentloaded" });
    const samples = [];
    for (;;) {
      const s = await page.evaluate(() => ({
        ready: window.quillomat.ready,
        loading: window.quillomat.loading(),
        visible: getComputedStyle(document.getElementById("loading")).opacity === "1",
        width: document.getElementById("fill").getBoundingClientRect().width,
      }));
      samples.push(s);
      if (s.ready) break;
      await new Promise((r) => setTimeout(r, 250));
    }
    const before = samples.filter((s) => !s.ready);
    assert(before.length >= 3, `the program started after ${before.length} samples`);
    assert(before.every((s) => s.visible && s.loading.shown && s.width > 0), "the loading screen was not up all along");
    const widths = before.map((s) => s.width);
    assert(new Set(widths).size >= 3, `the bar did not move: ${widths.join(" ")}`);
    assert(widths.every((w, i) => i === 0 || w >= widths[i - 1]), `the bar went back: ${widths.join(" ")}`);
    const last = before[before.length - 1].loading;
    assert(last.expected > 1e6 && last.received <= last.expected, `bytes ${last.received} of ${last.expected}`);
    await page.waitForFunction(() => getComputedStyle(document.getElementById("loading")).opacity === "0");
    assert(errors.length === 0, `page errors: ${errors.join("; ")}`);
    await context.close();
  });

  await check("without WebAssembly the page says so, with no uncaught error", async () => {
    const errors = [], lines = [];
    const { context, page } = await freshPage(browser, errors, lines);
    await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
    await page.goto(url);
    const problem = await page.waitForFunction(() => window.quillomat && window.quillomat.loading().problem,
                                               { timeout: 10000 });
    const text = await problem.jsonValue();
    assert(/WebAssembly/.test(text), `sentence "${text}"`);
    const shown = await page.evaluate(() => getComputedStyle(document.getElementById("message")).visibility);
    assert(shown === "visible", `the sentence is ${shown}`);
    assert(errors.length === 0, `page errors: ${errors.join("; ")}`);
    await context.close();
  });

  await check("without JavaScript the page says so", async () => {
    const errors = [], lines = [];
    const { context, page } = await freshPage(browser, errors, lines);
    await page.setJavaScriptEnabled(false);
    await page.goto(url);
    const text = await page.evaluate(() => document.getElementById("message").innerText);
    assert(/needs JavaScript/.test(text), `the page shows "${text}"`);
    await context.close();
  });

  await check("a match started before the rest of the assets waits with the bar, then shows every image", async () => {
    const errors = [], lines = [];
    const { context, page } = await freshPage(browser, errors, lines);
    // The rest package's data is held back until the match has been asked for.
    let release;
    const held = new Promise((r) => { release = r; });
    await page.setRequestInterception(true);
    page.on("request", async (request) => {
      if (/quillomat-rest-(hd|plain)\.data/.test(request.url())) await held;
      request.continue();
    });
    await page.goto(url);
    await waitReady(page);
    assert(await page.evaluate(() => !window.quillomat.restArrived), "the rest arrived before it was held back");
    await tapButton(page, "easy");
    await page.waitForFunction(() => window.quillomat.loading().shown, { timeout: 5000 });
    await new Promise((r) => setTimeout(r, 500));
    let d = await dump(page);
    assert(d.scene === "menu", `the match did not wait: scene ${d.scene}`);
    assert(await page.evaluate(() => window.quillomat.loading().shown), "the loading bar went away while waiting");
    release();
    d = await until(page, (d) => d.scene === "game" && d.game && d.game.state === "running", "the match", 30000);
    await page.waitForFunction(() => !window.quillomat.loading().shown, { timeout: 5000 });
    await new Promise((r) => setTimeout(r, 700));
    const missing = lines.filter((l) => /cannot load (image|sound)/.test(l));
    assert(missing.length === 0, `missing art: ${missing.join("; ")}`);
    const shot = decodePng(await page.screenshot({ type: "png" }));
    assert(distinctColours(shot) > 20, "the match screen looks blank");
    assert(errors.length === 0, `page errors: ${errors.join("; ")}`);
    await context.close();
  });

  await check("once the rest has arrived, the how-to-play popup opens at once with its art", async () => {
    const errors = [], lines = [];
    const { context, page } = await freshPage(browser, errors, lines);
    await page.goto(url);
    await waitReady(page);
    await page.waitForFunction(() => window.quillomat.restArrived, { timeout: 30000 });
    await tapButton(page, "info");
    await until(page, (d) => d.popups && d.popups.length > 0, "the how-to-play popup");
    await new Promise((r) => setTimeout(r, 700));
    assert(!(await page.evaluate(() => window.quillomat.loading().shown)), "the loading bar showed after the arrival");
    const missing = lines.filter((l) => /cannot load (image|sound)/.test(l));
    assert(missing.length === 0, `missing art: ${missing.join("; ")}`);
    await context.close();
  });
} finally {
  await browser.close();
}
console.log(Failed() ? `web load: ${Failed()} failed` : "web load: all passed");
process.exit(Failed() ? 1 : 0);
