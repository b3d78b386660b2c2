// The browser test: the page in three engines (Debian's Chromium as a phone, 390 x 844 CSS
// pixels at 3x with touch; Firefox ESR; WebKitGTK), played by real touches, clicks and keys
// through the page contract of docs/driver.md. Checks an engine's driver cannot express are
// printed as skipped for it, with the reason.
//   node tests/web/page.test.mjs URL [ENGINE...]     (default: chromium firefox webkit)
// Firefox and WebKitGTK want a display and Firefox a sound server: tests/web/run.sh gives both.
import puppeteer from "puppeteer-core";
import {
  decodePng, distinctColours, launch, openEngine, PHONE, ready, state, toClient, touchAt, touchButton,
  touchLine, waitFor,
} from "./browser.mjs";

const base = process.argv[2];
if (!base) {
  console.error("usage: node tests/web/page.test.mjs URL [chromium|firefox|webkit ...]");
  process.exit(2);
}
const engineNames = process.argv.length > 3 ? process.argv.slice(3) : ["chromium", "firefox", "webkit"];
// A fixed seed: the computer's choices, and so the Easy match below, are the same every run.
const url = new URL("?seed=1", base).href;

let failed = 0, passed = 0, skipped = 0;
async function check(engine, name, body, skip) {
  if (skip) {
    skipped++;
    console.log(`ok - ${engine.name}: ${name} # SKIP ${engine.name}: ${skip}`);
    return;
  }
  const t0 = Date.now();
  try {
    await body();
    passed++;
    console.log(`ok - ${engine.name}: ${name} (${Date.now() - t0} ms)`);
  } catch (error) {
    failed++;
    console.log(`not ok - ${engine.name}: ${name}\n  ${String((error && error.stack) || error).split("\n").join("\n  ")}`);
  }
}

function assert(condition, message) {
  if (!condition) throw new Error(message);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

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

const drawnSet = (d) => {
  const drawn = new Set();
  [...d.game.lines].forEach((c, i) => { if (c !== ".") drawn.add(i + 1); });
  return drawn;
};

async function playEasyMatch(p) {
  let d = await waitFor(p, (d) => d.scene === "game" && d.game && d.game.size, "an Easy board");
  const board = boardSides(...d.game.size);
  for (;;) {
    d = await waitFor(p, (d) => (d.popups && d.popups.length > 0) ||
      (d.game && d.game.turn === "player" && d.game.interactive), "the player's turn or the end", 60000);
    if (d.popups.length > 0) return d;
    const id = chooseLine(board, drawnSet(d));
    await touchLine(p, id);
    await waitFor(p, (d) => (d.popups && d.popups.length > 0) || (d.game && d.game.lines[id - 1] !== "."),
                  `line ${id} drawn`);
  }
}

const playersTurn = (d) => d.scene === "game" && d.game && d.game.interactive && d.game.turn === "player";

// A finger down at a button's centre lands inside it (the engine's own reading of where the
// touch began); it slides off before it lifts, so the button does nothing.
async function landsOn(p, name, bounds) {
  const [l, t, w, h] = bounds;
  const c = await toClient(p, l + w / 2, t + h / 2);
  const away = await toClient(p, l + w / 2, t - 3 * h > 0 ? t - 3 * h : t + 4 * h);
  await p.press(c.x, c.y);
  await p.move(away.x, away.y);
  await p.release();
  await sleep(80);
  const at = await p.evaluate(() => window.quillomat.lastTouch());
  assert(at.x >= l && at.x <= l + w && at.y >= t && at.y <= t + h,
         `a touch on ${name} [${bounds}] began at (${at.x.toFixed(1)}, ${at.y.toFixed(1)})`);
}

// Scripts a page runs before its own, making the browser's storage fail in one way.
const STORAGE_FAULTS = {
  refused: () => {
    const open = () => {
      const request = { result: null, error: new DOMException("The user denied permission", "SecurityError") };
      setTimeout(() => request.onerror && request.onerror({ preventDefault() {}, target: request }), 0);
      return request;
    };
    Object.defineProperty(window, "indexedDB", { configurable: true, value: { open } });
  },
  hung: () => {
    Object.defineProperty(window, "indexedDB", { configurable: true, value: { open: () => ({}) } });
  },
  missing: () => {
    Object.defineProperty(window, "indexedDB", { configurable: true, value: undefined });
  },
};

// The alert in the game's look that tells the player, with the reason, its first button in
// focus but no ring on a touch screen; a touch on "Okay" closes it.
async function answerStorageAlert(p, reason) {
  const d = await waitFor(p, (d) => d.alert, "the storage alert");
  assert(d.alert.title === "Progress Not Saved", `alert ${JSON.stringify(d.alert)}`);
  assert(d.alert.message === reason, `message "${d.alert.message}", reason "${reason}"`);
  assert(JSON.stringify(d.alert.buttons) === '["Okay"]', `buttons ${JSON.stringify(d.alert.buttons)}`);
  assert(d.keyboard.ring === false, "the focus ring shows on a touch screen");
  const [l, t, w, h] = d.keyboard.focus.bounds;
  await touchAt(p, l + w / 2, t + h / 2);
  await waitFor(p, (d) => !d.alert, "the alert closed by touch");
  const after = await state(p);
  assert(!after.alert, "a second storage alert");
}

async function runChecks(engine) {
  const can = engine.can;
  const p = await engine.newPage(PHONE);
  await p.goto(url);

  await check(engine, "the main screen draws", async () => {
    await ready(p);
    const d = await state(p);
    assert(d.scene === "menu", `scene ${d.scene}`);
    if (can.dpr) {
      assert(d.hd === true, "no -HD images at 3x");
      assert(d.content[0] === 800 && d.content[1] === 1732, `content ${d.content}`);
    }
    const png = decodePng(await p.screenshot());
    const colours = distinctColours(png);
    assert(colours > 50, `the canvas looks blank (${colours} colours)`);
  });

  await check(engine, "a touch on Hard starts a 5 x 7 match, and a touch on a line draws it", async () => {
    await touchButton(p, "hard");
    let d = await waitFor(p, playersTurn, "a Hard match on the player's turn");
    assert(JSON.stringify(d.game.size) === "[5,7]", `size ${JSON.stringify(d.game.size)}`);
    assert(/^\.+$/.test(d.game.lines), "lines drawn before the first touch");
    await touchLine(p, 1);
    d = await waitFor(p, (d) => d.game.lines[0] !== ".", "line 1 drawn");
    assert(d.game.lines[0] === "P", `line 1 drawn by ${d.game.lines[0]}`);
    assert([...d.game.lines].filter((c) => c === "P").length === 1, "one touch drew more than one line");
  });

  await check(engine, "the focus ring shows after a key and goes at the next touch", async () => {
    let d = await state(p);
    assert(d.keyboard.ring === false, "the ring is drawn after touches only");
    await p.key("Tab");
    d = await waitFor(p, (d) => d.keyboard.ring === true && d.keyboard.focus, "the ring after Tab");
    await touchAt(p, 5, d.content[1] - 5);
    d = await waitFor(p, (d) => d.keyboard.ring === false, "no ring after a touch");
  });

  // The turn indicator pulses on while the player thinks: each frame draws that much again
  // over the pixels the canvas kept, and what it kept is what a whole frame draws.
  await check(engine, "a match at rest draws only what changes, over pixels that stay right", async () => {
    const preserved = await p.evaluate(() => {
      const canvas = document.getElementById("canvas");
      const gl = Module.ctx || canvas.getContext("webgl2") || canvas.getContext("webgl");
      return gl && gl.getContextAttributes ? gl.getContextAttributes().preserveDrawingBuffer : null;
    });
    assert(preserved === true, `the canvas's drawing buffer is not kept (${preserved})`);
    await waitFor(p, playersTurn, "the player's turn");
    await sleep(1000);
    const stats = () => p.evaluate(() => window.quillomat.frameStats());
    const [, d0, , s0] = await stats();
    await sleep(2000);
    const [, d1, , s1] = await stats();
    assert(d1 > d0, "the pulsing turn indicator drew no frame");
    const perFrame = (s1 - s0) / (d1 - d0);
    assert(perFrame < 0.25, `each frame draws ${(perFrame * 100).toFixed(1)}% of the canvas`);
    const kept = decodePng(await p.screenshot());
    const before = (await stats())[1];
    await p.evaluate(() => window.quillomat.redrawWhole());
    while ((await stats())[1] <= before) await sleep(20);
    const redrawn = decodePng(await p.screenshot());
    let differing = 0;
    const n = kept.channels, a = kept.pixels, b = redrawn.pixels;
    for (let i = 0; i < a.length; i += n) {
      if (Math.abs(a[i] - b[i]) > 8 || Math.abs(a[i + 1] - b[i + 1]) > 8 || Math.abs(a[i + 2] - b[i + 2]) > 8)
        differing++;
    }
    const share = differing / (kept.width * kept.height);
    assert(share <= Math.max(0.02, 2 * perFrame),
           `${(share * 100).toFixed(1)}% of the kept pixels differ from a whole frame`);
  });

  // Time away, longer than a match, stands for itself: the page's clocks move on by 130 s
  // while it is away (window.quillomat.shiftClocks), as they would over a real absence.
  const away = async (how) => {
    let d = await waitFor(p, playersTurn, "the player's turn");
    const timer = d.game.timer, t = d.t;
    const reminders = (d.notifications || []).map((n) => n.in_s);
    await how();
    d = await waitFor(p, (d) => d.game && d.game.state === "paused", "a paused match", 5000);
    assert(d.game.timer === timer, `the match clock read ${timer} and then ${d.game.timer}`);
    assert(d.t - t < 3000, `the engine's clock moved ${d.t - t} ms over 130 s away`);
    assert(d.popups.some((x) => x.kind === "paused"), `popups ${JSON.stringify(d.popups)}`);
    // The calendar took the time away: reminders came 130 s nearer.
    (d.notifications || []).forEach((n, i) => {
      if (reminders[i] !== undefined)
        assert(reminders[i] - n.in_s >= 129, `a reminder due in ${reminders[i]} s is then due in ${n.in_s} s`);
    });
    await touchButton(p, "resume");
    d = await waitFor(p, (d) => d.game.state === "running", "the match running again");
    await sleep(1200);
    d = await state(p);
    assert(d.popups.length === 0 && d.game.state === "running", `after resume: ${JSON.stringify(d.popups)}`);
    const secs = (s) => Number(s.slice(0, 2)) * 60 + Number(s.slice(3));
    assert(secs(timer) - secs(d.game.timer) <= 3, `the clock read ${timer}, then ${d.game.timer} a second after resume`);
  };

  await check(engine, "130 s in a background tab cost the match nothing", async () => {
    await away(() => p.background(1500, () => p.evaluate(() => window.quillomat.shiftClocks(130000))));
  }, !can.background && "a second page opens as a window of its own (the first stays visible)");

  await check(engine, "130 s hidden with frames still coming cost the match nothing", async () => {
    await away(async () => {
      await p.evaluate(() => {
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
        Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
        document.dispatchEvent(new Event("visibilitychange"));
        window.quillomat.shiftClocks(130000);
      });
      await sleep(500);
      await p.evaluate(() => {
        delete document.visibilityState;
        delete document.hidden;
        document.dispatchEvent(new Event("visibilitychange"));
      });
    });
  });

  await check(engine, "a 60 s gap between two frames counts as one long frame", async () => {
    let d = await waitFor(p, playersTurn, "the player's turn");
    const t = d.t;
    await p.evaluate(() => window.quillomat.shiftClocks(60000));
    await sleep(300);
    d = await state(p);
    assert(d.t - t < 2000 && d.game.state === "running", `the clock moved ${d.t - t} ms; ${d.game.state}`);
  });

  await check(engine, "a turned phone, an upright one and a tablet: every button and a sample of lines land", async () => {
    const screens = [
      { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
      { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
      { width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    ];
    for (const screen of screens) {
      // A profile of its own (the first page holds the game's lock), or the one page resized.
      const context = can.contexts ? await engine.newContext() : null;
      const q = context ? await engine.newPage(screen, { context }) : await engine.newPage(screen);
      try {
        await q.goto(url);
        await ready(q);
        let d = await state(q);
        for (const [name, bounds] of Object.entries(d.buttons)) await landsOn(q, `${name} at ${screen.width}x${screen.height}`, bounds);
        // Settings and Info open by touch (the turned phone's dead buttons).
        await touchButton(q, "settings");
        await waitFor(q, (d) => d.menu.bar === "open", `the settings bar at ${screen.width}x${screen.height}`);
        await touchButton(q, "settings");
        await touchButton(q, "hard");
        d = await waitFor(q, playersTurn, "a Hard match");
        const sample = [41, 60, 82, 11, 1];
        for (const id of sample) {
          d = await waitFor(q, playersTurn, "the player's turn");
          if (d.game.lines[id - 1] !== ".") continue;
          await touchLine(q, id);
          d = await waitFor(q, (d) => d.game.lines[id - 1] !== ".", `line ${id} drawn at ${screen.width}x${screen.height}`);
          assert(d.game.lines[id - 1] === "P", `line ${id} drawn by ${d.game.lines[id - 1]}`);
        }
      } finally {
        if (context) await context.close();
      }
    }
    if (!can.contexts) {
      await engine.newPage(PHONE);
      await p.goto(url);
      await ready(p);
    }
  });

  // Headless Chromium starts an audio context running whatever its autoplay policy says, so
  // the test suspends it: a finger that only comes down leaves it so, one lifted resumes it.
  await check(engine, "one touch resumes sound that starts suspended", async () => {
    const q = can.contexts ? await engine.newPage(PHONE, { context: await engine.newContext() }) : p;
    await q.goto(url);
    await ready(q);
    // WebKitGTK starts it suspended already, as a phone's browser does.
    await q.evaluate(() => {
      if (Module.SDL2.audioContext.state === "running") Module.SDL2.audioContext.suspend();
    });
    const audio = () => q.evaluate(() => Module.SDL2.audioContext.state);
    for (let end = Date.now() + 3000; (await audio()) !== "suspended" && Date.now() < end;) await sleep(50);
    assert((await audio()) === "suspended", `the context is ${await audio()}`);
    const c = await toClient(q, 20, 20);
    if (can.touch) {
      await q.press(c.x, c.y);
      await sleep(300);
      const s = await audio();
      assert(s === "suspended", `a finger coming down resumed the sound (${s})`);
      await q.release();
    } else {
      await q.tap(c.x, c.y);
    }
    const end = Date.now() + 5000;
    let s;
    while ((s = await audio()) !== "running" && Date.now() < end) await sleep(50);
    assert(s === "running", `the sound is ${s} after one touch`);
    await waitFor(q, (d) => d.music.playing === "MenuMusic", "the menu music", 5000);
    if (q !== p) await q.close();
  });

  await check(engine, "music switched off by touch is still off after a reload", async () => {
    await p.goto(url);
    await ready(p);
    await touchButton(p, "settings");
    await waitFor(p, (d) => d.buttons.music, "the settings bar's music toggle");
    await sleep(600); // the bar flies in
    await touchButton(p, "music");
    await waitFor(p, (d) => d.menu && d.menu.music === "off", "music off");
    await sleep(300);
    await p.reload();
    await ready(p);
    const d = await state(p);
    assert(d.menu.music === "off", `music ${d.menu.music} after the reload`);
  });

  await check(engine, "a second tab leaves the first tab's save alone", async () => {
    const before = JSON.stringify((await state(p)).save);
    const second = await engine.newPage(PHONE);
    await second.goto(url);
    const end = Date.now() + 10000;
    while (!(await second.evaluate(() => window.quillomat && window.quillomat.blocked === true))) {
      assert(Date.now() < end, "the second tab was not blocked");
      await sleep(50);
    }
    const text = await second.evaluate(() => document.getElementById("message").textContent);
    assert(/open in another tab/.test(text), `message "${text}"`);
    assert(!(await second.evaluate(() => !!(window.Module && window.Module.calledRun))), "the second tab runs the game");
    await sleep(500);
    await second.close();
    const after = JSON.stringify((await state(p)).save);
    assert(before === after, `the save changed: ${before} -> ${after}`);
  }, !can.contexts && "one page per session here");

  await check(engine, "a whole Easy match played by touch is a win in the save after a reload", async () => {
    let won = false;
    for (let attempt = 0; attempt < 3 && !won; attempt++) {
      await waitFor(p, (d) => d.scene === "menu" && d.buttons.easy, "the main screen");
      await sleep(300);
      await touchButton(p, "easy");
      const end = await playEasyMatch(p);
      won = end.popups[0].kind === "won";
      await sleep(1500);
      await p.reload();
      await ready(p);
    }
    assert(won, "no win in three Easy matches");
    const d = await state(p);
    assert(d.save && d.save.Stats.Easy.Wins >= 1, `save ${JSON.stringify(d.save)}`);
  }, engine.name === "firefox" && "played in Chromium and WebKitGTK (the time of a whole match)");

  await check(engine, "damaged stored files: the rest loads and the game plays on", async () => {
    // The save file's record garbled, a record that is no file at all beside it.
    const put = await p.evaluate(() => new Promise((resolve) => {
      const request = indexedDB.open("/documents", 21);
      request.onsuccess = () => {
        const db = request.result;
        const tx = db.transaction(["FILE_DATA"], "readwrite");
        const store = tx.objectStore("FILE_DATA");
        const keys = store.getAllKeys();
        keys.onsuccess = () => {
          const save = keys.result.find((k) => /\.json$/.test(k) && !/notifications/.test(k));
          store.put({ timestamp: new Date(), mode: 33206, contents: new TextEncoder().encode("{ not json") }, save);
          store.put({ timestamp: new Date(), mode: 33206, contents: "text, not bytes" }, "/documents/odd");
          tx.oncomplete = () => { db.close(); resolve(save); };
        };
      };
    }));
    assert(put, "no save record to damage");
    await p.reload();
    await ready(p);
    const storage = await p.evaluate(() => window.quillomat.storage());
    assert(storage.state === "kept", `the store is ${storage.state}`);
    assert(storage.damaged.includes("/documents/odd"), `damaged: ${storage.damaged}`);
    const d = await state(p);
    assert(d.scene === "menu" && d.save, "no game after a damaged save");
    await touchButton(p, "settings");
    await sleep(300);
    const after = await p.evaluate(() => window.quillomat.storage());
    const files = await p.evaluate(() => FS.readdir("/documents"));
    assert(files.some((f) => /\.damaged/.test(f)), `the damaged save was not kept aside: ${files}`);
    assert(after.failures === 0, `flushes failed: ${JSON.stringify(after)}`);
  });

  // Storage that fails: each case in a fresh profile, its fault in place before the page.
  for (const [fault, why] of [["refused", /refuses this page storage/], ["hung", /does not answer/],
                              ["missing", /gives this page no storage/]]) {
    await check(engine, `storage ${fault}: the player is told, the game plays from memory`, async () => {
      const context = await engine.newContext();
      const q = await engine.newPage(PHONE, { context });
      await q.raw.evaluateOnNewDocument(STORAGE_FAULTS[fault]);
      await q.goto(url);
      await ready(q, 30000);
      const reason = await q.evaluate(() => window.quillomat.storageReason());
      assert(why.test(reason), `reason "${reason}"`);
      const lines = await q.evaluate(() => window.quillomat.lines());
      assert(lines.some((l) => /quillomat: the browser's storage/.test(l)), `console: ${lines.join(" | ")}`);
      await answerStorageAlert(q, reason);
      await touchButton(q, "hard");
      await waitFor(q, playersTurn, "a match from memory");
      await context.close();
    }, !can.preload && "no script can run before the page's own");
  }

  await check(engine, "a save the store never answers ends, is told, and the next one goes", async () => {
    const context = await engine.newContext();
    const q = await engine.newPage(PHONE, { context });
    await q.goto(url);
    await ready(q);
    // Every transaction from now on neither completes nor fails.
    await q.evaluate(() => {
      const storage = Module.quillomatStorage;
      storage.realDb = storage.db;
      const silent = { put() {}, delete() {} };
      storage.db = { transaction: () => ({ objectStore: () => silent, abort() {} }) };
      FS.writeFile("/documents/probe", "1");
      storage.flush(false);
    });
    const end = Date.now() + 15000;
    let s;
    while ((s = await q.evaluate(() => window.quillomat.storage())).failures === 0) {
      assert(Date.now() < end, `the hung save never ended: ${JSON.stringify(s)}`);
      await sleep(200);
    }
    assert(!s.syncing, "the store stays syncing");
    assert(/does not answer/.test(await q.evaluate(() => window.quillomat.storageReason())), "not told");
    const flushes = s.flushes;
    await q.evaluate(() => {
      Module.quillomatStorage.db = Module.quillomatStorage.realDb;
      FS.writeFile("/documents/probe", "2");
      Module.quillomatStorage.flush(false);
    });
    await sleep(300);
    s = await q.evaluate(() => window.quillomat.storage());
    assert(s.flushes > flushes && !s.syncing, `the next save did not go: ${JSON.stringify(s)}`);
    await context.close();
  }, engine.name !== "chromium" && "the same page script as in Chromium, which waits out the store's 8 s");

  for (const when of ["before", "after"]) {
    await check(engine, `a tiny quota ${when} the first visit: told, and what was stored stays`, async () => {
      const context = await engine.newContext();
      const q = await engine.newPage(PHONE, { context });
      const cdp = await q.raw.createCDPSession();
      const origin = new URL(url).origin;
      // Before: no room at all. After: room for what the first visit stores, and no more
      // (Chromium takes a quota that changes once the origin holds data only for new data).
      await cdp.send("Storage.overrideQuotaForOrigin", { origin, quotaSize: when === "before" ? 1 : 1 << 20 });
      await q.goto(url);
      await ready(q);
      let before = null;
      if (when === "after") {
        await touchButton(q, "settings");
        await sleep(600);
        await touchButton(q, "music");
        await waitFor(q, (d) => d.menu.music === "off", "music off");
        await sleep(500);
        before = await q.evaluate(() => window.quillomat.storage());
        assert(before.flushes > 0 && before.failures === 0, `the first visit stored nothing: ${JSON.stringify(before)}`);
      }
      // A write fails: the player is told, and later writes still go.
      let s;
      const end = Date.now() + 10000;
      while (!/storage is full/.test(await q.evaluate(() => window.quillomat.storageReason()))) {
        assert(Date.now() < end, `not told: ${JSON.stringify(await q.evaluate(() => window.quillomat.storage()))}`);
        // Writes big enough to be over any quota.
        await q.evaluate(() => {
          FS.writeFile("/documents/ballast", new Uint8Array(4 << 20).fill(1));
          Module.quillomatStorage.flush(false);
        });
        await sleep(200);
      }
      await answerStorageAlert(q, await q.evaluate(() => window.quillomat.storageReason()));
      s = await q.evaluate(() => window.quillomat.storage());
      assert(!s.syncing || s.failures > 0, `the store stays syncing: ${JSON.stringify(s)}`);
      await q.evaluate(() => Module.quillomatStorage.flush(false));
      await sleep(100);
      s = await q.evaluate(() => window.quillomat.storage());
      assert(s.failures >= 2, `a later save waited behind the failed one: ${JSON.stringify(s)}`);
      await touchButton(q, "hard");
      await waitFor(q, playersTurn, "a match after the failure");
      if (when === "after") {
        await q.reload();
        await ready(q);
        const d = await state(q);
        assert(d.menu.music === "off", "what the first visit stored was lost");
      }
      await context.close();
    }, !can.cdp && "the quota is set through Chromium's DevTools protocol");
  }

  await check(engine, "no page error went uncaught", async () => {
    const lines = await p.evaluate(() => window.quillomat.lines());
    const errors = lines.filter((l) => l.startsWith("error:"));
    assert(errors.length === 0, errors.join("\n"));
  });
  await p.close();
}

// No WebGL at all: the page draws in software onto a 2D canvas and plays. Chromium with
// WebGL switched off, Firefox with its pref, WebKitGTK with its setting.
async function noWebgl(name) {
  if (name === "webkit") return noWebglWebkit();
  await check({ name }, "without WebGL the page draws in software and plays", async () => {
    const browser = name === "chromium" ? await launch(["--disable-webgl", "--disable-3d-apis"])
                                        : await puppeteer.launch({
        browser: "firefox", executablePath: process.env.FIREFOX || "/usr/bin/firefox-esr",
        headless: !process.env.DISPLAY, extraPrefsFirefox: { "webgl.disabled": true },
      });
    try {
      const page = await browser.newPage();
      if (name === "chromium") await page.emulate({ viewport: PHONE });
      else await page.setViewport({ width: PHONE.width, height: PHONE.height });
      await page.goto(url);
      const q = { evaluate: (fn, ...a) => page.evaluate(fn, ...a), tap: (x, y) => page.touchscreen.tap(x, y) };
      await ready(q);
      const webgl = await page.evaluate(() => !!document.createElement("canvas").getContext("webgl"));
      assert(!webgl, "WebGL is there");
      const colours = distinctColours(decodePng(Buffer.from(await page.screenshot({ type: "png" }))));
      assert(colours > 30, `the canvas looks blank (${colours} colours)`);
      await touchButton(q, "hard");
      await waitFor(q, playersTurn, "a Hard match");
      await touchLine(q, 1);
      await waitFor(q, (d) => d.game.lines[0] === "P", "line 1 drawn");
    } finally {
      await browser.close();
    }
  });
}

// MiniBrowser started with WebGL switched off (its --enable-webgl=false).
async function noWebglWebkit() {
  await check({ name: "webkit" }, "without WebGL the page draws in software and plays", async () => {
    const engine = await openEngine("webkit", { args: ["--enable-webgl=false"] });
    try {
      const q = await engine.newPage(PHONE);
      await q.goto(url);
      await ready(q);
      assert(!(await q.evaluate(() => !!document.createElement("canvas").getContext("webgl"))), "WebGL is there");
      const colours = distinctColours(decodePng(await q.screenshot()));
      assert(colours > 30, `the canvas looks blank (${colours} colours)`);
      await touchButton(q, "hard");
      await waitFor(q, playersTurn, "a Hard match");
      await touchLine(q, 1);
      await waitFor(q, (d) => d.game.lines[0] === "P", "line 1 drawn");
      const errors = (await q.evaluate(() => window.quillomat.lines())).filter((l) => l.startsWith("error:"));
      assert(errors.length === 0, errors.join("\n"));
    } finally {
      await engine.close();
    }
  });
}

for (const name of engineNames) {
  let engine;
  try {
    engine = await openEngine(name);
  } catch (error) {
    failed++;
    console.log(`not ok - ${name}: the engine starts\n  ${String(error && error.stack || error).split("\n").join("\n  ")}`);
    continue;
  }
  const t0 = Date.now();
  try {
    await runChecks(engine);
    await noWebgl(name);
  } catch (error) {
    failed++;
    console.log(`not ok - ${name}: the checks ran to the end\n  ${String(error && error.stack || error).split("\n").join("\n  ")}`);
  } finally {
    await engine.close();
  }
  console.log(`# ${name}: ${((Date.now() - t0) / 1000).toFixed(1)} s`);
}
console.log(failed === 0 ? `web: all passed (${passed} passed, ${skipped} skipped)` :
            `web: ${failed} failed (${passed} passed, ${skipped} skipped)`);
process.exit(failed === 0 ? 0 : 1);
