// The browser test: the page in Debian's Chromium as a phone (390 x 844 CSS pixels at 3x,
// touch), played by real touches through the page contract of docs/driver.md.
//   node tests/web/page.test.mjs http://127.0.0.1:PORT/
import {
  audioState, dump, decodePng, distinctColours, launch, phonePage, tapButton, tapLine, until, waitReady,
} from "./browser.mjs";

const base = process.argv[2];
if (!base) {
  console.error("usage: node tests/web/page.test.mjs URL");
  process.exit(2);
}
// A fixed seed: the computer's choices, and so the Easy match below, are the same every run.
const url = new URL("?seed=1", base).href;

const errors = [];
let failed = 0;
async function check(name, body) {
  const t0 = Date.now();
  try {
    await body();
    console.log(`ok - ${name} (${Date.now() - t0} ms)`);
  } catch (error) {
    failed++;
    console.log(`not ok - ${name}\n  ${String(error && error.stack || error).split("\n").join("\n  ")}`);
  }
}

function assert(condition, message) {
  if (!condition) throw new Error(message);
}

// The board's line numbering (corner column by corner column, each corner's vertical line
// down, then its horizontal line right) and each box's four sides.
function boardSides(across, down) {
  const columns = across + 1, rows = down + 1;
  const vertical = {}, horizontal = {};
  let counter = 0;
  for (let x = 1; x <= columns; x++)
    for (let y = 1; y <= rows; y++) {
      if (y < rows) vertical[`${x},${y}`] = ++counter;
      if (x < columns) horizontal[`${x},${y}`] = ++counter;
    }
  const boxes = [];
  for (let x = 1; x <= across; x++)
    for (let y = 1; y <= down; y++)
      boxes.push([horizontal[`${x},${y}`], horizontal[`${x},${y + 1}`], vertical[`${x},${y}`], vertical[`${x + 1},${y}`]]);
  return { lines: counter, boxes };
}

// Takes a box when it can, else a line that hands the computer nothing, else the line that
// hands it the fewest sides of three.
function chooseLine(board, drawn) {
  const sidesOf = (box) => box.filter((id) => drawn.has(id)).length;
  const open = [];
  for (let id = 1; id <= board.lines; id++) if (!drawn.has(id)) open.push(id);
  const beside = (id) => board.boxes.filter((box) => box.includes(id));
  const capture = open.find((id) => beside(id).some((box) => sidesOf(box) === 3));
  if (capture) return capture;
  const cost = (id) => beside(id).filter((box) => sidesOf(box) === 2).length;
  open.sort((a, b) => cost(a) - cost(b));
  return open[0];
}

async function playEasyMatch(page) {
  let d = await until(page, (d) => d.scene === "game" && d.game && d.game.size, "an Easy board");
  const [across, down] = d.game.size;
  const board = boardSides(across, down);
  for (;;) {
    d = await until(page, (d) => (d.popups && d.popups.length > 0) ||
      (d.game && d.game.turn === "player" && d.game.interactive), "the player's turn or the end", 60000);
    if (d.popups.length > 0) return d;
    const drawn = new Set();
    [...d.game.lines].forEach((c, i) => { if (c !== ".") drawn.add(i + 1); });
    const id = chooseLine(board, drawn);
    await tapLine(page, id);
    await until(page, (d) => (d.popups && d.popups.length > 0) || (d.game && d.game.lines[id - 1] !== "."),
                `line ${id} drawn`);
  }
}

const browser = await launch();
try {
  const page = await phonePage(browser, errors);
  await page.goto(url);

  await check("the main screen draws, with the -HD images", async () => {
    await waitReady(page);
    const d = await dump(page);
    assert(d.scene === "menu", `scene ${d.scene}`);
    assert(d.hd === true, "no -HD images at 3x");
    assert(d.content[0] === 800 && d.content[1] === 1732, `content ${d.content}`);
    const png = decodePng(await page.screenshot({ type: "png" }));
    assert(png.width === 1170 && png.height === 2532, `screenshot ${png.width}x${png.height}`);
    const colours = distinctColours(png);
    assert(colours > 50, `the canvas looks blank (${colours} colours)`);
    // The game's background reaches the far corner: the canvas is drawn at the device's
    // pixels, not at a third of them in one corner.
    const corner = decodePng(await page.screenshot({ type: "png", clip: { x: 300, y: 700, width: 80, height: 130 } }));
    assert(distinctColours(corner, 8) > 3, "the bottom right of the canvas is not drawn");
  });

  await check("a touch on Hard starts a 5 x 7 match, and a touch on a line draws it", async () => {
    await tapButton(page, "hard");
    let d = await until(page, (d) => d.scene === "game" && d.game && d.game.interactive && d.game.turn === "player",
                        "a Hard match on the player's turn");
    assert(JSON.stringify(d.game.size) === "[5,7]", `size ${JSON.stringify(d.game.size)}`);
    assert(/^\.+$/.test(d.game.lines), "lines drawn before the first touch");
    await tapLine(page, 1);
    d = await until(page, (d) => d.game.lines[0] !== ".", "line 1 drawn");
    assert(d.game.lines[0] === "P", `line 1 drawn by ${d.game.lines[0]}`);
    assert([...d.game.lines].filter((c) => c === "P").length === 1, "one touch drew more than one line");
  });

  // The turn indicator pulses on while the player thinks: each frame draws that much again
  // over the pixels the canvas kept, and what it kept is what a whole frame draws.
  await check("a match at rest draws only what changes, over pixels that stay right", async () => {
    // A browser may clear a drawing buffer after each composited frame unless it is asked
    // to keep it (headless Chromium happens not to), so the ask itself is checked.
    const preserved = await page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      const gl = Module.ctx || canvas.getContext("webgl2") || canvas.getContext("webgl");
      return gl ? gl.getContextAttributes().preserveDrawingBuffer : null;
    });
    assert(preserved === true, `the canvas's drawing buffer is not kept (${preserved})`);
    await until(page, (d) => d.game && d.game.turn === "player" && d.game.interactive, "the player's turn");
    await new Promise((r) => setTimeout(r, 1000));
    const stats = () => page.evaluate(() => window.quillomat.frameStats());
    const [, d0, , s0] = await stats();
    await new Promise((r) => setTimeout(r, 2000));
    const [, d1, , s1] = await stats();
    assert(d1 > d0, "the pulsing turn indicator drew no frame");
    const perFrame = (s1 - s0) / (d1 - d0);
    assert(perFrame < 0.25, `each frame draws ${(perFrame * 100).toFixed(1)}% of the canvas`);
    const kept = decodePng(await page.screenshot({ type: "png" }));
    await page.evaluate(() => window.quillomat.redrawWhole());
    await page.waitForFunction((d) => window.quillomat.frameStats()[1] > d, {}, (await stats())[1]);
    const redrawn = decodePng(await page.screenshot({ type: "png" }));
    let differing = 0;
    const n = kept.channels, a = kept.pixels, b = redrawn.pixels;
    for (let i = 0; i < a.length; i += n) {
      if (Math.abs(a[i] - b[i]) > 8 || Math.abs(a[i + 1] - b[i + 1]) > 8 || Math.abs(a[i + 2] - b[i + 2]) > 8)
        differing++;
    }
    // Only the pulse may differ between the two pictures.
    const share = differing / (kept.width * kept.height);
    assert(share <= Math.max(0.02, 2 * perFrame),
           `${(share * 100).toFixed(1)}% of the kept pixels differ from a whole frame`);
  });

  await check("the page going hidden pauses the match", async () => {
    await page.evaluate(() => {
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
      Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    const d = await until(page, (d) => d.game && d.game.state === "paused", "a paused match", 5000);
    assert(d.popups.some((p) => p.kind === "paused"), `popups ${JSON.stringify(d.popups)}`);
    await page.evaluate(() => {
      delete document.visibilityState;
      delete document.hidden;
      document.dispatchEvent(new Event("visibilitychange"));
    });
  });

  // Headless Chromium lets a page's sound run before any touch whatever its autoplay policy
  // says, so only the end of the path shows here: after the first touch the sound runs and
  // the menu music plays.
  await check("after the first touch the sound runs, and the menu music plays", async () => {
    const context = await browser.createBrowserContext();
    const fresh = await phonePage(context, errors);
    await fresh.goto(url);
    await waitReady(fresh);
    assert(["suspended", "running"].includes(await audioState(fresh)), "no audio context");
    await tapButton(fresh, "settings");
    await fresh.waitForFunction(() => Module.SDL2.audioContext.state === "running", { timeout: 5000 });
    await until(fresh, (d) => d.music.playing === "MenuMusic", "the menu music", 5000);
    await context.close();
  });

  await check("music switched off by touch is still off after a reload", async () => {
    await page.reload();
    await waitReady(page);
    await tapButton(page, "settings");
    await until(page, (d) => d.buttons.music, "the settings bar's music toggle");
    await new Promise((r) => setTimeout(r, 600)); // the bar flies in
    await tapButton(page, "music");
    await until(page, (d) => d.menu && d.menu.music === "off", "music off");
    await page.reload();
    await waitReady(page);
    const d = await dump(page);
    assert(d.menu.music === "off", `music ${d.menu.music} after the reload`);
  });

  await check("a second tab leaves the first tab's save alone", async () => {
    const before = JSON.stringify((await dump(page)).save);
    const second = await phonePage(browser, errors);
    await second.goto(url);
    await second.waitForFunction(() => window.quillomat && window.quillomat.blocked === true, { timeout: 10000 });
    const text = await second.evaluate(() => document.getElementById("message").textContent);
    assert(/open in another tab/.test(text), `message "${text}"`);
    assert(!(await second.evaluate(() => !!(window.Module && window.Module.calledRun))), "the second tab runs the game");
    await new Promise((r) => setTimeout(r, 500));
    await second.close();
    const after = JSON.stringify((await dump(page)).save);
    assert(before === after, `the save changed: ${before} -> ${after}`);
  });

  await check("a whole Easy match played by touch is a win in the save after a reload", async () => {
    let won = false;
    for (let attempt = 0; attempt < 3 && !won; attempt++) {
      await until(page, (d) => d.scene === "menu" && d.buttons.easy, "the main screen");
      await new Promise((r) => setTimeout(r, 300));
      await tapButton(page, "easy");
      const end = await playEasyMatch(page);
      won = end.popups[0].kind === "won";
      await new Promise((r) => setTimeout(r, 1500));
      await page.reload();
      await waitReady(page);
    }
    assert(won, "no win in three Easy matches");
    const d = await dump(page);
    assert(d.save && d.save.Stats.Easy.Wins >= 1, `save ${JSON.stringify(d.save)}`);
  });

  await check("no page error went uncaught", async () => {
    assert(errors.length === 0, errors.join("\n"));
  });
} finally {
  await browser.close();
}
console.log(failed === 0 ? "web: all passed" : `web: ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
