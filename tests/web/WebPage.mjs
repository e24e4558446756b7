// The web build (build-web/) served on this machine and opened in headless Chromium,
// for the browser test and the page benchmark. Debian's chromium draws WebGL 2 on its
// software renderer; puppeteer-core drives it and downloads no browser of its own.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const buildWeb = path.resolve(process.env.WC_BUILD_WEB ?? path.join(here, "../../build-web"));
export const chromium = process.env.WC_CHROMIUM ?? "/usr/bin/chromium";

// python3 -m http.server on a free port of 127.0.0.1; resolves to { url, stop }.
export function serve(folder = buildWeb) {
  if (!existsSync(path.join(folder, "index.html"))) throw new Error(`${folder}: no web build (scripts/web --build)`);
  const server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", folder], {
    stdio: ["ignore", "pipe", "pipe"],
  });
  return new Promise((resolve, reject) => {
    let output = "";
    const timer = setTimeout(() => reject(new Error(`http.server did not start: ${output}`)), 15000);
    server.stdout.on("data", (chunk) => {
      output += chunk;
      const port = /port (\d+)/.exec(output);
      if (!port) return;
      clearTimeout(timer);
      resolve({ url: `http://127.0.0.1:${port[1]}/`, stop: () => server.kill() });
    });
    server.stderr.on("data", () => {});  // one line per request
    server.on("exit", (code) => reject(new Error(`http.server ended (${code}): ${output}`)));
  });
}

// A fresh browser profile (so IndexedDB starts empty), removed on close.
export async function launch() {
  const profile = mkdtempSync(path.join(tmpdir(), "windcharge-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ["--no-sandbox", "--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
           "--disable-background-timer-throttling", "--disable-renderer-backgrounding"],
  });
  const close = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// Opens the page and waits until the game has drawn its first frame; the page's own
// errors fail the wait with their message.
export async function openGame(page, url, { timeout = 60000 } = {}) {
  await page.goto(url, { waitUntil: "load" });
  return waitForGame(page, timeout);
}

export async function waitForGame(page, timeout = 60000) {
  await page.waitForFunction(() => document.body.dataset.state === "ready" || document.body.dataset.state === "failed",
                             { timeout, polling: 50 });
  const failed = await page.evaluate(() => document.body.dataset.state === "failed" &&
                                           document.getElementById("message").textContent);
  if (failed) throw new Error(`the page says: ${failed}`);
  return page.evaluate(() => window.windcharge.readyMs);
}

export const state = (page) => page.evaluate(() => window.windcharge.state());
export const screenPoint = (page, name) => page.evaluate((n) => window.windcharge.screenPoint(n), name);

// Resolves once `predicate(state)` holds, polling the game's state.
export async function until(page, predicate, what, timeout = 30000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await state(page);
    if (predicate(last)) return last;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last)}`);
}

// A few animation frames, so input reaches the game and the game answers it.
export const frames = (page, count = 3) =>
  page.evaluate((n) => new Promise((done) => {
    const step = () => (n-- <= 0 ? done() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), count);
