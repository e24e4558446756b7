// The web build's figures on this machine, in headless Chromium (software WebGL 2):
//  - the page's size: index.html + windcharge.js + windcharge.wasm, plain and compressed
//  - the time until playable: from opening the page to the game's first drawn frame
//    (a fresh browser context each time, so nothing is cached), median of RUNS
//  - the frame rate of level 1 with a full board at 1280x720 (the developer console pays,
//    the windmill button is tapped until every point holds a windmill), median of RUNS
//    two-second windows of animation frames
// Not a test: run it by hand on a quiet machine, after scripts/web --build:
//   node bench/web/page_bench.mjs [RUNS]        (puppeteer-core from tests/web: npm ci there)
import { readFileSync, statSync } from "node:fs";
import path from "node:path";
import { gzipSync, brotliCompressSync } from "node:zlib";
import { buildWeb, serve, launch, openGame, state, screenPoint, until, frames } from "../../tests/web/WebPage.mjs";

const runs = Number(process.argv[2] ?? 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mb = (bytes) => (bytes / 1e6).toFixed(2) + " MB";

function sizes() {
  let plain = 0, gzip = 0, brotli = 0;
  for (const name of ["index.html", "windcharge.js", "windcharge.wasm"]) {
    const bytes = readFileSync(path.join(buildWeb, name));
    const packed = gzipSync(bytes, { level: 9 }).length;
    plain += bytes.length;
    gzip += packed;
    brotli += brotliCompressSync(bytes).length;
    console.log(`  ${name.padEnd(16)} ${mb(statSync(path.join(buildWeb, name)).size).padStart(9)}  gzip ${mb(packed)}`);
  }
  console.log(`page + js + wasm: ${mb(plain)}, gzip ${mb(gzip)}, brotli ${mb(brotli)}`);
}

async function timeUntilPlayable(browser, url) {
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    times.push(await openGame(page, url));
    await context.close();
  }
  console.log(`time until playable: median ${median(times).toFixed(0)} ms (${times.map((t) => t.toFixed(0)).join(", ")})`);
}

async function fullBoardFrameRate(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 720, hasTouch: true });
  await openGame(page, `${url}?developer`);
  await page.evaluate(() => window.windcharge.console("currency 100000000"));
  for (let misses = 0; misses < 3;) {
    const before = (await state(page)).windmills.length;
    const button = await screenPoint(page, "Windmill");
    await page.touchscreen.tap(button.x, button.y);
    await frames(page, 4);
    misses = (await state(page)).windmills.length > before ? 0 : misses + 1;
  }
  const board = await until(page, (s) => s.windmills.every((w) => w.point !== null), "every windmill on its point");
  await frames(page, 60);
  const rates = [];
  for (let i = 0; i < runs; ++i)
    rates.push(await page.evaluate(() => new Promise((done) => {
      let count = 0;
      const start = performance.now();
      const step = (now) => (now - start >= 2000 ? done((count * 1000) / (now - start)) : (++count, requestAnimationFrame(step)));
      requestAnimationFrame(step);
    })));
  console.log(`level 1, full board (${board.windmills.length} windmills), 1280x720: median ${median(rates).toFixed(1)} fps ` +
              `(${rates.map((r) => r.toFixed(1)).join(", ")})`);
  await context.close();
}

sizes();
const server = await serve();
const { browser, close } = await launch();
try {
  await timeUntilPlayable(browser, server.url);
  await fullBoardFrameRate(browser, server.url);
} finally {
  await close();
  server.stop();
}
