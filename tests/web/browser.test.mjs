// The web build played in a real browser: headless Chromium opens the page from a local
// server, real touch and mouse events tap and drag, the game's state comes from its own
// state dump, a reload must bring the saves back from the browser's storage, and the
// screenshots (written to build-web/browser-test/) must be real pictures of the game.
//   cd tests/web && npm ci && node --test        (scripts/test runs it when build-web/ exists)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { buildWeb, serve, launch, openGame, waitForGame, state, screenPoint, until, frames } from "./WebPage.mjs";

const shots = path.join(buildWeb, "browser-test");
let server;
let browser;

before(async () => {
  mkdirSync(shots, { recursive: true });
  server = await serve();
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.stop();
});

async function newPage(viewport = { width: 1280, height: 720, deviceScaleFactor: 1, hasTouch: true }) {
  const page = await browser.browser.newPage();
  await page.setViewport(viewport);
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  page.errors = errors;
  return page;
}

async function tap(page, name) {
  const at = await screenPoint(page, name);
  assert.ok(at, `no '${name}' on the screen`);
  await page.touchscreen.tap(at.x, at.y);
  await frames(page);
}

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// One finger pressed on `from` and held still long enough to pick up what is there (the
// game's hold time), moved over to `to` in steps, and lifted there.
async function drag(page, from, to) {
  const touch = await page.touchscreen.touchStart(from.x, from.y);
  await pause(800);
  await frames(page, 2);
  for (let i = 1; i <= 12; ++i) {
    await touch.move(from.x + ((to.x - from.x) * i) / 12, from.y + ((to.y - from.y) * i) / 12);
    await frames(page, 2);
  }
  await frames(page, 6);
  await touch.end();
  await frames(page, 6);
}

// Resolves once a sync after the first `after` has finished and no change waits.
const synced = (page, after) =>
  page.waitForFunction((after) => {
    const storage = window.windcharge.storage();
    return storage.syncs > after && !storage.pending;
  }, { timeout: 15000, polling: 50 }, after);

// The page as the browser reports a hidden tab.
const hide = (page) =>
  page.evaluate(() => {
    Object.defineProperty(document, "hidden", { value: true, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });

// The picture's distinct colours, and how many pixels of the box are near white (text) or
// the top bar's dark blue. Decoded by the page itself into a 2D canvas.
async function picture(page, png, box) {
  return page.evaluate(async (data, box) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4) colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    let white = 0, dark = 0;
    for (let y = box.y0; y < box.y1; ++y)
      for (let x = box.x0; x < box.x1; ++x) {
        const i = (y * image.width + x) * 4;
        const [r, g, b] = [pixels[i], pixels[i + 1], pixels[i + 2]];
        if (r > 220 && g > 220 && b > 220) ++white;
        if (r < 90 && g < 90 && b < 120) ++dark;
      }
    return { width: image.width, height: image.height, colours: colours.size, white, dark };
  }, png, box);
}

test("a new player's level 1 in the browser: a tap buys, a drag merges, a reload brings the saves back", async () => {
  const page = await newPage();
  await openGame(page, `${server.url}?developer`);
  let now = await state(page);
  assert.equal(now.level, 1);
  assert.deepEqual(now.windmills, [], "a new player's board is empty");

  // Level 1 as a new player sees it: a real picture, the "LEVEL 1" label in the left half
  // of the top bar.
  const bar = await screenPoint(page, "TopBar");
  const shot = await page.screenshot({ encoding: "base64" });
  writeFileSync(path.join(shots, "level1.png"), Buffer.from(shot, "base64"));
  const seen = await picture(page, shot, { x0: 0, x1: Math.round(bar.x), y0: 0, y1: Math.round(bar.y * 2) });
  assert.equal(seen.width, 1280);
  assert.ok(seen.colours > 1000, `a real picture has many colours, not ${seen.colours}`);
  assert.ok(seen.white > 150, `the "LEVEL 1" text shows in the top bar (${seen.white} white pixels)`);
  assert.ok(seen.dark > 2000, `on the bar's dark panel (${seen.dark} dark pixels)`);

  // A tap on the windmill button buys one; the console pays for the second, as the
  // reference screenshots do.
  await tap(page, "Windmill");
  now = await until(page, (s) => s.windmills.length === 1, "the first windmill");
  assert.equal(now.windmills[0].level, 1);
  assert.equal(await page.evaluate(() => window.windcharge.console("currency 100")).then((a) => typeof a), "string");
  await tap(page, "Windmill");
  now = await until(page, (s) => s.windmills.length === 2, "the second windmill");

  // Dragging one windmill onto its twin merges them into one of level 2.
  await frames(page, 30);  // both have landed on their points
  await drag(page, await screenPoint(page, "@Windmill_0"), await screenPoint(page, "@Windmill_1"));
  now = await until(page, (s) => s.windmills.length === 1 && s.windmills[0].level === 2, "the merge");
  const merged = now.windmills[0];
  await frames(page, 20);
  writeFileSync(path.join(shots, "merge.png"), await page.screenshot());

  // The game saves when it pauses, as the page hides (another tab, the phone's home
  // screen); once that save is synced, a reload starts from it.
  const syncs = await page.evaluate(() => window.windcharge.storage().syncs);
  await hide(page);
  await synced(page, syncs);
  const before = await state(page);
  await page.reload({ waitUntil: "load" });
  await waitForGame(page);
  now = await state(page);
  assert.equal(now.level, 1);
  assert.deepEqual(now.windmills.map((w) => [w.point, w.level]), [[merged.point, 2]], "the merged windmill came back");
  assert.ok(Math.abs(now.currency - before.currency) <= before.currency * 0.05 + 20,
            `currency came back: ${before.currency} -> ${now.currency}`);

  // A reload straight after the next save, before its sync can finish, loses at most that
  // save: never the merge stored before it.
  await tap(page, "Windmill");
  await until(page, (s) => s.windmills.length === 2, "a windmill bought after the reload");
  await hide(page);
  await page.reload({ waitUntil: "load" });
  await waitForGame(page);
  now = await state(page);
  const kept = now.windmills.map((w) => w.level).sort();
  assert.ok(JSON.stringify(kept) === "[2]" || JSON.stringify(kept) === "[1,2]", `kept ${JSON.stringify(kept)}`);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("several fingers at once: one rests on the ground while another taps the windmill button", async () => {
  const page = await newPage();
  await openGame(page, server.url);
  const start = await state(page);
  const button = await screenPoint(page, "Windmill");
  const resting = await page.touchscreen.touchStart(640, 420);
  await frames(page, 5);
  const second = await page.touchscreen.touchStart(button.x, button.y);
  await frames(page, 3);
  await second.end();
  await frames(page, 3);
  await resting.end();
  const now = await until(page, (s) => s.windmills.length === start.windmills.length + 1, "a windmill bought by the second finger");
  assert.ok(now.currency < start.currency);

  // A player's page (no ?developer) has no developer console.
  assert.match(await page.evaluate(() => window.windcharge.console("currency 100000")), /developer mode only/);
  assert.ok((await state(page)).currency < 1000);
  await page.close();
});

test("a hidden page pauses the game, which saves, and the save reaches the browser's storage", async () => {
  const page = await newPage();
  await openGame(page, server.url);
  await frames(page, 10);
  const syncs = await page.evaluate(() => window.windcharge.storage().syncs);
  await hide(page);
  await synced(page, syncs);
  // The stored files are the save files: progression.dat is there, as JSON.
  const stored = await page.evaluate(() => new Promise((resolve, reject) => {
    const names = [];
    indexedDB.databases().then((databases) => {
      const open = indexedDB.open(databases.find((d) => d.name.endsWith("windcharge")).name);
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const request = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").openCursor();
        request.onsuccess = () => {
          const cursor = request.result;
          if (!cursor) return resolve(names);
          names.push([cursor.key, cursor.value.contents ? new TextDecoder().decode(cursor.value.contents) : null]);
          cursor.continue();
        };
      };
    });
  }));
  const progression = stored.find(([name]) => name.endsWith("/progression.dat"));
  assert.ok(progression, `stored: ${stored.map(([name]) => name).join(", ")}`);
  assert.equal(typeof JSON.parse(progression[1]).Currency, "number");
  assert.ok(!stored.some(([name]) => name.endsWith(".tmp")), "no temporary file is stored");
  await page.close();
});

test("a phone in portrait (390x844 at 3 device pixels a point), then landscape: the canvas is sharp and the game shows", async () => {
  const page = await newPage({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await openGame(page, server.url);
  await frames(page, 10);
  const canvas = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
  assert.deepEqual(canvas, [1170, 2532], "one GL pixel per device pixel");
  const shot = await page.screenshot({ encoding: "base64" });
  writeFileSync(path.join(shots, "portrait.png"), Buffer.from(shot, "base64"));
  const seen = await picture(page, shot, { x0: 0, x1: 1, y0: 0, y1: 1 });
  assert.ok(seen.colours > 1000, `a real picture, not ${seen.colours} colours`);
  const button = await screenPoint(page, "Windmill");
  assert.ok(button.x > 0 && button.x < 390 && button.y > 0 && button.y < 844, `the windmill button is on the screen: ${JSON.stringify(button)}`);

  // Turned to landscape, the canvas follows the new window size.
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await frames(page, 10);
  const turned = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
  assert.deepEqual(turned, [2532, 1170]);
  writeFileSync(path.join(shots, "landscape.png"), await page.screenshot());
  const moved = await screenPoint(page, "Windmill");
  assert.ok(moved.x > 0 && moved.x < 844 && moved.y > 0 && moved.y < 390, `the windmill button is on the screen: ${JSON.stringify(moved)}`);
  await page.close();
});

test("without WebGL 2 the page says so instead of loading the game", async () => {
  const page = await newPage();
  await page.evaluateOnNewDocument(() => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : original.call(this, kind, ...rest);
    };
  });
  await page.goto(server.url, { waitUntil: "load" });
  await page.waitForFunction(() => document.body.dataset.state === "failed", { timeout: 10000 });
  const message = await page.evaluate(() => document.getElementById("message").textContent);
  assert.match(message, /needs WebGL 2/);
  await page.close();
});
