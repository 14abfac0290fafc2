// What the browser tests and the measurements share: the page server on 127.0.0.1, the
// system Chromium with a phone's touch screen, and the game's probe.
import { spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');

export const WEB_DIR = process.env.VELMORA_WEB_DIR || path.join(root, 'build', 'web');
export const SERVER =
  process.env.VELMORA_SERVER || path.join(root, 'build', 'release', 'tools', 'velmora-server', 'velmora-server');
export const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

// The phone screens the game is held to, in CSS pixels, with a typical pixel ratio for each.
// VELMORA_WEB_PHONES=390x844,... keeps only those.
export const ALL_PHONES = [
  { name: '360x640', width: 360, height: 640, dpr: 2 },
  { name: '390x844', width: 390, height: 844, dpr: 3 },
  { name: '412x915', width: 412, height: 915, dpr: 2.625 },
];
const only = (process.env.VELMORA_WEB_PHONES || '').split(',').filter(Boolean);
export const PHONES = only.length ? ALL_PHONES.filter((p) => only.includes(p.name)) : ALL_PHONES;

export function checkPrerequisites() {
  const missing = [];
  if (!existsSync(path.join(WEB_DIR, 'index.html'))) missing.push(`${WEB_DIR}/index.html (cmake --build --preset web)`);
  if (!existsSync(SERVER)) missing.push(`${SERVER} (cmake --build --preset release)`);
  if (!existsSync(CHROMIUM)) missing.push(`${CHROMIUM} (./scripts/setup)`);
  if (missing.length) throw new Error('the browser tests need ' + missing.join(', '));
}

// velmora-server --web on a port the system picks; resolves once it says where it listens.
export async function startServer(dir = WEB_DIR) {
  const child = spawn(SERVER, ['--web', dir, '--host', '127.0.0.1', '--port', '0'], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let out = '';
  const base = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('velmora-server did not start: ' + out)), 10000);
    const onData = (chunk) => {
      out += chunk;
      const m = /at (http:\/\/127\.0\.0\.1:\d+)\//.exec(out);
      if (m) {
        clearTimeout(timer);
        resolve(m[1]);
      }
    };
    child.stdout.on('data', onData);
    child.stderr.on('data', (chunk) => (out += chunk));
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`velmora-server exited (${code}): ${out}`));
    });
  });
  return {
    base,
    url: base + '/',
    async stop() {
      if (child.exitCode !== null) return;
      const gone = new Promise((resolve) => child.once('exit', resolve));
      child.kill('SIGTERM');
      await gone;
    },
  };
}

export async function launchBrowser() {
  return puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    // Root in a container has no user namespaces for the sandbox.
    args: ['--no-sandbox', '--disable-dev-shm-usage', '--mute-audio', '--autoplay-policy=no-user-gesture-required'],
    protocolTimeout: 60000,
  });
}

// A page of its own browser context (own storage, own service worker) at a phone's size.
export async function phonePage(browser, phone) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({
    width: phone.width,
    height: phone.height,
    deviceScaleFactor: phone.dpr,
    isMobile: true,
    hasTouch: true,
  });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  return { context, page, errors };
}

// The game's own account of itself (velmora_probe), or null before the module is running.
export async function probe(page) {
  return page.evaluate(() => {
    const M = window.Module;
    if (!M || typeof M._velmora_probe !== 'function' || !M.calledRun) return null;
    const text = typeof M.UTF8ToString === 'function'
      ? M.UTF8ToString(M._velmora_probe())
      : M.ccall('velmora_probe', 'string', [], []);
    return JSON.parse(text);
  });
}

// Polls the probe until `test` holds; fails with the last probe seen after `timeout` ms.
export async function waitForProbe(page, test, what, timeout = 30000) {
  const end = Date.now() + timeout;
  let last = null;
  for (;;) {
    try {
      last = await probe(page);
    } catch (e) {
      // A navigation in progress destroys the context; the next poll sees the new page.
      if (!/context|navigat|Target closed/i.test(String(e))) throw e;
      last = null;
    }
    if (last && test(last)) return last;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; last probe: ${JSON.stringify(last)}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// A finger drag in CSS pixels, through the browser's own touch events.
export async function swipe(page, from, to, steps = 6) {
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await page.touchscreen.touchMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
  }
  await page.touchscreen.touchEnd();
}

export async function tap(page, at) {
  await page.touchscreen.touchStart(at.x, at.y);
  await page.touchscreen.touchEnd();
}

// Where a point of the 480 x 800 design canvas (origin top-left, y down) is on the page, in
// CSS pixels: the canvas is the largest rectangle of the design's shape on the screen,
// centred (the game's screen fitting; a headless page has no safe-area insets).
export function designToPage(phone, x, y) {
  const scale = Math.min(phone.width / 480, phone.height / 800);
  return {
    x: (phone.width - 480 * scale) / 2 + x * scale,
    y: (phone.height - 800 * scale) / 2 + y * scale,
  };
}

// Buttons of the user interface, in design units.
export const HOME = {
  play: { x: 240, y: 282 },
  classic: { x: 240, y: 375 },
  unlockAll: { x: 240, y: 557 },
  music: { x: 60, y: 733 },
  sound: { x: 150, y: 733 },
};
export const UNLOCK_WATCH = { x: 150, y: 494 };  // the unlock panel's Watch button
export const UNLOCK_OK = { x: 240, y: 494 };  // its result panel's OK
export const MAP_HOME = { x: 452, y: 48 };
export const LEVEL_PLAY = { x: 240, y: 500 };  // the map's level panel's Play

// The world map's camera: the height of the screen shows twice the half-height that its
// table gives for the screen's shape, and it stands at (0, 0) until a level is chosen.
const MAP_RATIOS = [0.4615, 0.4864, 0.5555, 0.562, 0.5625, 0.5859, 0.6, 0.625, 0.64, 0.6428, 0.6578, 0.6666, 0.7, 0.75];
const MAP_SIZES = [5.088, 4.817, 4.202, 4.202, 4.155, 3.975, 3.909, 3.741, 3.638, 3.638, 3.558, 3.519, 3.35, 3.122];
function mapHalfHeight(r) {
  if (r <= MAP_RATIOS[0]) return MAP_SIZES[0];
  if (r > MAP_RATIOS[13]) return MAP_SIZES[13];
  const a = MAP_RATIOS.findIndex((x) => x >= r);
  return MAP_SIZES[a - 1] + ((r - MAP_RATIOS[a - 1]) * (MAP_SIZES[a] - MAP_SIZES[a - 1])) / (MAP_RATIOS[a] - MAP_RATIOS[a - 1]);
}
// A level button's world position: line N of assets/MapPositions.txt is level N's.
export function mapLevel(level) {
  const line = readFileSync(path.join(root, 'assets', 'MapPositions.txt'), 'utf8').split('\n')[level - 1];
  const [x, y] = line.trim().split(/\s+/).map(Number);
  return { x, y };
}
export function mapToPage(phone, world) {
  const perUnit = phone.height / (2 * mapHalfHeight(phone.width / phone.height));
  return { x: phone.width / 2 + world.x * perUnit, y: phone.height / 2 - world.y * perUnit };
}

// The centre of board cell (column, row) in design units: the play camera shows 6.25 world
// units above and below y = 0.125 over the canvas's 800 units, and cell (0, 0) is at (-3, -4).
export function cellToDesign(column, row) {
  const unit = 800 / 12.5;
  return { x: 240 + (column - 3) * unit, y: 400 - (row - 4 - 0.125) * unit };
}

// Drags jewels onto their neighbours, the whole board over, until the score moves: a swap
// that makes no line is refused and slides back. Returns the probe after the first accepted
// swap.
export async function swapUntilScored(page, phone, timeout = 90000) {
  const start = await probe(page);
  const end = Date.now() + timeout;
  const moves = [];
  for (let row = 0; row < 9; ++row) {
    for (let column = 0; column < 7; ++column) {
      if (column < 6) moves.push([column, row, column + 1, row]);
      if (row < 8) moves.push([column, row, column, row + 1]);
    }
  }
  for (const [c0, r0, c1, r1] of moves) {
    const a = cellToDesign(c0, r0), b = cellToDesign(c1, r1);
    await swipe(page, designToPage(phone, a.x, a.y), designToPage(phone, b.x, b.y));
    try {
      // A refused swap slides there and back in 0.4 s; an accepted one scores within that.
      return await waitForProbe(page, (p) => p.score !== start.score, 'a score', 700);
    } catch (e) {
      if (Date.now() > end) throw new Error(`no swap scored within ${timeout} ms: ${e.message}`);
    }
  }
  throw new Error('no swap on the whole board scored');
}

// Taps until the game shows `test`: a button may not take a tap while its scene is still
// being built. Taps again only while the game is still where the first tap was made
// (`where`), so a tap never lands on the next screen's buttons.
export async function tapUntil(page, points, where, test, what, tries = 6) {
  for (let i = 0; ; ++i) {
    for (const at of points) await tap(page, at);
    try {
      return await waitForProbe(page, test, what, 3000);
    } catch (e) {
      const now = await probe(page);
      if (i + 1 >= tries || !now || !where(now)) throw e;
    }
  }
}

// The colour of the screen at one point, in CSS pixels: { r, g, b }, each 0-255.
export async function colourAt(page, at) {
  const { decodePng } = await import('./png.mjs');
  const png = await page.screenshot({ clip: { x: Math.round(at.x), y: Math.round(at.y), width: 1, height: 1 } });
  const { rgba } = decodePng(Buffer.from(png));
  return { r: rgba[0], g: rgba[1], b: rgba[2] };
}

// A panel's cream (every channel high; the home screen's pinks and purples have little
// green) and the video card's near-black.
export const isCream = (c) => c.r > 225 && c.g > 210 && c.b > 180;
export const isDark = (c) => Math.max(c.r, c.g, c.b) < 100;

export async function waitForColour(page, at, test, what, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    const c = await colourAt(page, at);
    if (test(c)) return c;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what} (colour ${JSON.stringify(c)})`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// The page's writes of the game's files to IndexedDB (Module.velmoraStorage, kept by the
// runtime): how many have been started, and whether one is running.
export async function storageWrites(page) {
  return page.evaluate(() => {
    const s = window.Module && window.Module.velmoraStorage;
    return s ? { writes: s.writes, busy: s.busy, failed: s.failed } : { writes: 0, busy: false, failed: 0 };
  });
}

// Waits until a write started after `before` writes has ended and no other has started for a
// second (several times the page's wait before it writes a change): what the game changed is
// then in IndexedDB, not only in the page's memory.
export async function waitForStorageWrite(page, before, timeout = 15000) {
  const end = Date.now() + timeout;
  let last = null, since = Date.now();
  for (;;) {
    const s = await storageWrites(page);
    if (s.failed) throw new Error(`${s.failed} write(s) to IndexedDB failed`);
    if (!last || s.writes !== last.writes || s.busy) since = Date.now();
    last = s;
    if (s.writes > before && !s.busy && Date.now() - since >= 1000) return s;
    if (Date.now() > end) throw new Error(`IndexedDB writes did not settle within ${timeout} ms: ${JSON.stringify(s)}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Taps `at` until the screen at `look` passes `test` (a panel opened, a video started): a
// button that is still coming into view may not take the first tap. Looks a while before each
// new tap, so a slow answer is not tapped twice.
export async function tapUntilColour(page, at, look, test, what, tries = 5) {
  for (let i = 0; ; ++i) {
    await tap(page, at);
    try {
      return await waitForColour(page, look, test, what, 3000);
    } catch (e) {
      if (i + 1 >= tries) throw e;
    }
  }
}
