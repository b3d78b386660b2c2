// What the browser test and the benchmarks share: Debian's Chromium, headless, driven by
// puppeteer-core as a phone, and the page contract of docs/driver.md.
import puppeteer from "puppeteer-core";
import { inflateSync } from "node:zlib";

export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

export async function launch() {
  const args = [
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

// A tab as a phone; every uncaught page error lands in `errors`.
export async function phonePage(browser, errors) {
  const page = await browser.newPage();
  await page.emulate({
    viewport: PHONE,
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
