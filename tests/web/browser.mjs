// What the browser test and the benchmarks share: Debian's Chromium, headless, driven by
// puppeteer-core as a phone, and the page contract of docs/driver.md. Below them, the three
// engines the browser test runs its checks in (Chromium, Firefox ESR, WebKitGTK) behind one
// small interface (openEngine).
import puppeteer from "puppeteer-core";
import { spawn } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { createServer } from "node:net";
import { join } from "node:path";
import { inflateSync } from "node:zlib";

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Named checks for a suite of its own: each prints "ok - NAME (N ms)" or "not ok - NAME" with
// the error's stack, the lines scripts/test.sh counts; Failed() says how many failed.
export function Checks() {
  let failed = 0;
  return {
    async check(name, body) {
      const t0 = Date.now();
      try {
        await body();
        console.log(`ok - ${name} (${Date.now() - t0} ms)`);
      } catch (error) {
        failed++;
        console.log(`not ok - ${name}\n  ${String(error && error.stack || error).split("\n").join("\n  ")}`);
      }
    },
    Failed: () => failed,
  };
}

export function assert(condition, message) {
  if (!condition) throw new Error(message);
}

// The page's own server (scripts/serve.py) on `site`, on a free port unless one is given,
// writing every request to `log`; `ready` is a scratch file name it reports its port in.
export async function serveSite(scripts, site, log, ready, port = 0) {
  const proc = spawn("python3", [join(scripts, "serve.py"), site, "--port", String(port), "--ready", ready,
                                 "--log", log], { stdio: ["ignore", "inherit", "inherit"] });
  for (let i = 0; i < 200 && !existsSync(ready); i++) await sleep(25);
  if (!existsSync(ready)) throw new Error("the site's server did not start");
  return { proc, port: Number(readFileSync(ready, "utf8").split(" ")[1]) };
}

export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export async function launch(extraArgs = []) {
  const args = [
    ...extraArgs,
    "--headless=new",
    // Software WebGL (no GPU here), kept without the warning that it is unsafe.
    "--enable-unsafe-swiftshader",
    "--use-angle=swiftshader",
    "--mute-audio",
  ];
  // Chromium's sandbox refuses to start as root; any other user keeps it.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args,
  });
}

// A tab as a phone (or another screen: `viewport` as puppeteer's); every uncaught page error
// lands in `errors`.
export async function phonePage(browser, errors, viewport = PHONE) {
  const page = await browser.newPage();
  await page.emulate({
    viewport,
    userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36",
  });
  page.on("pageerror", (error) => errors.push(error.message));
  page.on("console", (message) => {
    if (process.env.QUILLO_WEB_VERBOSE) console.log(`  [console ${message.type()}] ${message.text()}`);
  });
  return page;
}

export async function waitReady(page, timeout = 30000) {
  await page.waitForFunction(() => window.quillomat && window.quillomat.ready === true, { timeout, polling: 20 });
}

export const audioState = (page) =>
  page.evaluate(() => (window.Module && Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : null));

export const dump = (page) => page.evaluate(() => window.quillomat.dump());

// Polls the dump until `test` holds; returns that dump.
export async function until(page, test, what, timeout = 15000) {
  const end = Date.now() + timeout;
  let last = null;
  while (Date.now() < end) {
    last = await dump(page);
    if (last && test(last)) return last;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`timed out waiting for ${what}; last dump: ${JSON.stringify(last).slice(0, 600)}`);
}

// A real touch (touchstart/touchend from the browser's input pipeline) at content units.
export async function tapContent(page, x, y) {
  const p = await page.evaluate((x, y) => window.quillomat.contentToClient(x, y), x, y);
  await page.touchscreen.tap(p.x, p.y);
}

export async function tapButton(page, name) {
  const d = await dump(page);
  const b = d.buttons && d.buttons[name];
  if (!b) throw new Error(`no button ${name} on screen: ${JSON.stringify(d.buttons)}`);
  await tapContent(page, b[0] + b[2] / 2, b[1] + b[3] / 2);
}

export async function tapLine(page, id) {
  const c = await page.evaluate((id) => window.quillomat.lineCenter(id), id);
  if (!c) throw new Error(`no line ${id} on screen`);
  await tapContent(page, c.x, c.y);
}

// The decoded pixels of a PNG screenshot (8-bit RGB or RGBA, not interlaced): enough to tell
// a drawn canvas from a blank one.
// Plays an Easy match to its end: on each of the player's turns, the first line not drawn.
export async function playMatch(page) {
  await until(page, (d) => d.scene === "menu" && d.buttons.easy, "the main screen");
  await sleep(300);
  await tapButton(page, "easy");
  for (;;) {
    const d = await until(page, (d) => (d.popups && d.popups.length > 0) ||
      (d.scene === "game" && d.game && d.game.turn === "player" && d.game.interactive), "the player's turn or the end",
    60000);
    if (d.popups.length > 0) return d;
    const id = [...d.game.lines].indexOf(".") + 1;
    await tapLine(page, id);
    await until(page, (d) => (d.popups && d.popups.length > 0) || (d.game && d.game.lines[id - 1] !== "."),
                `line ${id} drawn`);
  }
}

export function decodePng(buffer) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString("latin1", at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error("unsupported PNG");
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error("unsupported PNG colour type");
    } else if (type === "IDAT") data.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = v & 255;
    }
  }
  return { width, height, channels, pixels: out };
}

// How many different colours a coarse grid over the image shows.
export function distinctColours(png, step = 16) {
  const seen = new Set();
  for (let y = 0; y < png.height; y += step)
    for (let x = 0; x < png.width; x += step) {
      const i = (y * png.width + x) * png.channels;
      seen.add((png.pixels[i] << 16) | (png.pixels[i + 1] << 8) | png.pixels[i + 2]);
    }
  return seen.size;
}

// ---- The engines of the browser test ----------------------------------------------------
//
// openEngine(name) gives {name, can, newPage(viewport), close()}; a page gives goto, reload,
// evaluate(fn, ...args), tap(x, y) and press(x, y) / release (CSS pixels; a finger where the
// driver has one), click(x, y), key(name), screenshot() (a PNG buffer), background(ms) and
// close(). `can` names what the engine's driver can do; a check that needs more is skipped
// there, with the reason.

const CHROMIUM_UA =
  "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36";

// A puppeteer page (Chromium over CDP, Firefox over WebDriver BiDi) as an engine page.
function puppeteerPage(page, browser, engineName) {
  return {
    raw: page,
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    tap: (x, y) => page.touchscreen.tap(x, y),
    press: (x, y) => page.touchscreen.touchStart(x, y),
    move: (x, y) => page.touchscreen.touchMove(x, y),
    release: () => page.touchscreen.touchEnd(),
    click: (x, y) => page.mouse.click(x, y),
    key: (name) => page.keyboard.press(name),
    screenshot: async () => Buffer.from(await page.screenshot({ type: "png" })),
    // A second page in front for `ms`: the first becomes a real background tab (no frames).
    background: async (ms, during) => {
      const other = await browser.newPage();
      await other.bringToFront();
      await new Promise((r) => setTimeout(r, ms));
      if (during) await during();
      await page.bringToFront();
      await other.close();
    },
    close: () => page.close(),
    engine: engineName,
  };
}

async function chromiumEngine() {
  const browser = await launch();
  return {
    name: "chromium",
    can: { touch: true, cdp: true, preload: true, background: true, contexts: true, dpr: true },
    browser,
    async newPage(viewport = PHONE, { context } = {}) {
      const page = await (context || browser).newPage();
      await page.emulate({ viewport, userAgent: CHROMIUM_UA });
      return puppeteerPage(page, context || browser, "chromium");
    },
    newContext: () => browser.createBrowserContext(),
    close: () => browser.close(),
  };
}

async function firefoxEngine() {
  const browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: process.env.FIREFOX || "/usr/bin/firefox-esr",
    // Under Xvfb (tests/web/run.sh): headless Firefox has no WebGL.
    headless: !process.env.DISPLAY,
    extraPrefsFirefox: { "media.autoplay.default": 0, "dom.w3c_touch_events.enabled": 1 },
  });
  return {
    name: "firefox",
    can: { touch: true, cdp: false, preload: true, background: true, contexts: true, dpr: true },
    browser,
    async newPage(viewport = PHONE, { context } = {}) {
      const page = await (context || browser).newPage();
      await page.setViewport({ width: viewport.width, height: viewport.height,
                               deviceScaleFactor: viewport.deviceScaleFactor || 1 });
      return puppeteerPage(page, context || browser, "firefox");
    },
    newContext: () => browser.createBrowserContext(),
    close: () => browser.close(),
  };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on("error", reject);
  });
}

// WebKitGTK through WebKitWebDriver: the W3C WebDriver protocol over plain HTTP. Its pointer
// actions of type "touch" arrive in the page as mouse events, and it reports no console (the
// page keeps its own record, window.quillomat.lines).
async function webkitEngine({ args = [] } = {}) {
  const port = await freePort();
  const driver = spawn(process.env.WEBKIT_DRIVER || "WebKitWebDriver", [`--port=${port}`],
                       { stdio: ["ignore", "ignore", "pipe"] });
  let driverLog = "";
  driver.stderr.on("data", (d) => { driverLog = (driverLog + d).slice(-2000); });
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, path, body) => {
    const response = await fetch(base + path, {
      method, headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok || (answer.value && answer.value.error))
      throw new Error(`WebDriver ${method} ${path}: ${JSON.stringify(answer.value).slice(0, 400)}`);
    return answer.value;
  };
  for (let i = 0; ; i++) {
    try {
      await call("GET", "/status");
      break;
    } catch (error) {
      if (i > 100) throw new Error(`WebKitWebDriver did not start: ${driverLog}`);
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  const capabilities = { browserName: "MiniBrowser" };
  // MiniBrowser takes WebKit's settings as options (--enable-webgl=false).
  if (args.length)
    capabilities["webkitgtk:browserOptions"] = {
      binary: process.env.MINIBROWSER || "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser",
      args: ["--automation", ...args],
    };
  const session = await call("POST", "/session", { capabilities: { alwaysMatch: capabilities } });
  const id = session.sessionId;
  const s = (path) => `/session/${id}${path}`;
  const pointer = (type, actions) => call("POST", s("/actions"), {
    actions: [{ type: "pointer", id: type, parameters: { pointerType: type }, actions }],
  });
  const at = (x, y) => ({ type: "pointerMove", duration: 0, origin: "viewport", x: Math.round(x), y: Math.round(y) });
  const page = {
    engine: "webkit",
    goto: (url) => call("POST", s("/url"), { url }),
    reload: () => call("POST", s("/refresh"), {}),
    evaluate: (fn, ...args) => call("POST", s("/execute/sync"), {
      script: `return (${fn.toString()}).apply(null, arguments);`, args,
    }),
    tap: (x, y) => pointer("touch", [at(x, y), { type: "pointerDown", button: 0 }, { type: "pause", duration: 30 },
                                     { type: "pointerUp", button: 0 }]),
    press: async (x, y) => { page.pressed = [at(x, y), { type: "pointerDown", button: 0 }]; },
    move: async (x, y) => { page.pressed.push(at(x, y)); },
    release: () => pointer("touch", [...page.pressed, { type: "pointerUp", button: 0 }]),
    click: (x, y) => pointer("mouse", [at(x, y), { type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 }]),
    key: (name) => {
      const value = { Tab: "\uE004", Enter: "\uE007", Escape: "\uE00C", Shift: "\uE008" }[name] || name;
      return call("POST", s("/actions"), { actions: [{ type: "key", id: "keys", actions: [
        { type: "keyDown", value }, { type: "keyUp", value }] }] });
    },
    screenshot: async () => Buffer.from(await call("GET", s("/screenshot")), "base64"),
    close: async () => {},
  };
  return {
    name: "webkit",
    can: { touch: false, cdp: false, preload: false, background: false, contexts: false, dpr: false },
    async newPage(viewport = PHONE) {
      // The window's outer size; the page's own viewport is read back from it.
      await call("POST", s("/window/rect"), { width: viewport.width, height: viewport.height });
      return page;
    },
    close: async () => {
      try {
        await call("DELETE", s(""));
      } catch (error) {}
      driver.kill();
    },
  };
}

export const ENGINES = { chromium: chromiumEngine, firefox: firefoxEngine, webkit: webkitEngine };

export function openEngine(name, options) {
  const open = ENGINES[name];
  if (!open) throw new Error(`no engine ${name} (${Object.keys(ENGINES).join(", ")})`);
  return open(options);
}

// The same helpers over an engine page (they also take a puppeteer page, through its
// evaluate and touchscreen).
export async function ready(p, timeout = 30000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (await p.evaluate(() => !!(window.quillomat && window.quillomat.ready))) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error("the page did not get ready");
}

export const state = (p) => p.evaluate(() => (window.quillomat && window.quillomat.dump()) || null);

export async function waitFor(p, test, what, timeout = 15000) {
  const end = Date.now() + timeout;
  let last = null;
  while (Date.now() < end) {
    last = await state(p);
    if (last && test(last)) return last;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`timed out waiting for ${what}; last dump: ${JSON.stringify(last).slice(0, 600)}`);
}

export const toClient = (p, x, y) => p.evaluate((x, y) => window.quillomat.contentToClient(x, y), x, y);

export async function touchAt(p, x, y) {
  const c = await toClient(p, x, y);
  await p.tap(c.x, c.y);
}

export async function touchButton(p, name) {
  const d = await state(p);
  const b = d.buttons && d.buttons[name];
  if (!b) throw new Error(`no button ${name} on screen: ${JSON.stringify(d.buttons)}`);
  await touchAt(p, b[0] + b[2] / 2, b[1] + b[3] / 2);
}

export async function touchLine(p, id) {
  const c = await p.evaluate((id) => window.quillomat.lineCenter(id), id);
  if (!c) throw new Error(`no line ${id} on screen`);
  await touchAt(p, c.x, c.y);
}
