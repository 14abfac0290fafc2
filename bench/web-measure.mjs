// Measures the browser build in headless Chromium (not a test: it prints figures).
//
//   node bench/web-measure.mjs [WIDTHxHEIGHT]      (default 390x844; build the web and release presets first)
//
// Prints the page's transferred size (what crossed the wire, compressed, on a first visit),
// the time from navigation to the first drawn frame and to the first drawn home frame, the
// draw time of busy play frames, the frames drawn per second while the board moves and while
// it is still, and the wasm and JS heaps in play.
import {
  ALL_PHONES, HOME, checkPrerequisites, designToPage, launchBrowser, phonePage, probe,
  startServer, swapUntilScored, tap, waitForProbe,
} from '../tests/web/harness.mjs';

checkPrerequisites();
const wanted = process.argv[2] || '390x844';
const phone = ALL_PHONES.find((p) => p.name === wanted);
if (!phone) {
  console.error(`unknown size ${wanted}; one of ${ALL_PHONES.map((p) => p.name).join(', ')}`);
  process.exit(2);
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? (s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2) : NaN;
};
const pct = (xs, q) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))] : NaN;
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// In the page: every animation frame for `ms`, the probe's frame count and draw time.
async function sampleFrames(page, ms) {
  return page.evaluate((ms) => new Promise((resolve) => {
    const M = window.Module;
    const read = () => JSON.parse(M.UTF8ToString ? M.UTF8ToString(M._velmora_probe()) : M.ccall('velmora_probe', 'string', [], []));
    const first = read();
    const draws = [];
    let ticks = 0, last = first.framesDrawn;
    const t0 = performance.now();
    const step = () => {
      const p = read();
      ++ticks;
      if (p.framesDrawn !== last) {
        draws.push(p.lastDrawMs);
        last = p.framesDrawn;
      }
      if (performance.now() - t0 < ms) requestAnimationFrame(step);
      else resolve({ seconds: (performance.now() - t0) / 1000, ticks, drawn: p.framesDrawn - first.framesDrawn, draws });
    };
    requestAnimationFrame(step);
  }), ms);
}

const server = await startServer();
const browser = await launchBrowser();
try {
  const { page } = await phonePage(browser, phone);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  let transferred = 0;
  const byType = {};
  const urls = new Map();
  cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, e.response.url));
  cdp.on('Network.loadingFinished', (e) => {
    transferred += e.encodedDataLength;
    const name = (urls.get(e.requestId) || '').replace(server.base, '') || '?';
    byType[name] = (byType[name] || 0) + e.encodedDataLength;
  });

  await page.goto(server.url);
  // Timed in the page against its navigation start, polled once a frame.
  const firstFrameMs = await (await page.waitForFunction(() => {
    const M = window.Module;
    if (!M || !M.calledRun || !M._velmora_probe) return false;
    const p = JSON.parse(M.UTF8ToString ? M.UTF8ToString(M._velmora_probe()) : M.ccall('velmora_probe', 'string', [], []));
    return p.framesDrawn > 0 && performance.now();
  }, { polling: 'raf', timeout: 60000 })).jsonValue();
  const homeMs = await (await page.waitForFunction(() => {
    const M = window.Module;
    const p = JSON.parse(M.UTF8ToString ? M.UTF8ToString(M._velmora_probe()) : M.ccall('velmora_probe', 'string', [], []));
    return p.scene === 'HomeScene' && p.framesDrawn > 0 && performance.now();
  }, { polling: 'raf', timeout: 60000 })).jsonValue();
  // The service worker fetches the bundle again into its cache; that is not the page's load.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const pageBytes = transferred;

  await tap(page, designToPage(phone, HOME.classic.x, HOME.classic.y));
  await waitForProbe(page, (q) => q.scene === 'PlayScene' && q.state === 'PLAYING', 'play', 30000);
  const draws = [];
  let movingTicks = 0, movingDrawn = 0, movingSeconds = 0;
  for (let i = 0; i < 5; ++i) {
    await swapUntilScored(page, phone);
    const s = await sampleFrames(page, 1500);  // the cascade after the swap
    draws.push(...s.draws);
    movingTicks += s.ticks;
    movingDrawn += s.drawn;
    movingSeconds += s.seconds;
  }
  // Still: the board settled and no finger on it (a hint appears after 5 s of quiet).
  await sleep(3000);
  const still = await sampleFrames(page, 4000);
  const heap = await cdp.send('Runtime.getHeapUsage');
  const wasmBytes = await page.evaluate(() => (window.Module.HEAPU8 || window.Module.HEAP8).buffer.byteLength);
  const last = await probe(page);

  const mb = (n) => (n / 1048576).toFixed(2) + ' MB';
  console.log(`velmora web build, headless Chromium, ${phone.name} CSS px at ${phone.dpr}x (${last.width}x${last.height} canvas)`);
  console.log(`transferred, first visit (compressed): ${mb(pageBytes)}`);
  for (const [name, n] of Object.entries(byType).sort((a, b) => b[1] - a[1]).slice(0, 6)) console.log(`  ${name}: ${mb(n)}`);
  console.log(`navigation to first drawn frame: ${firstFrameMs.toFixed(0)} ms`);
  console.log(`navigation to first drawn home frame: ${homeMs.toFixed(0)} ms`);
  console.log(`busy play frame draw: median ${median(draws).toFixed(2)} ms, p95 ${pct(draws, 0.95).toFixed(2)} ms, max ${Math.max(...draws).toFixed(2)} ms (${draws.length} frames)`);
  console.log(`while playing: ${(movingTicks / movingSeconds).toFixed(1)} animation frames/s, ${(movingDrawn / movingSeconds).toFixed(1)} frames drawn/s`);
  console.log(`board still for ${still.seconds.toFixed(1)} s: ${still.drawn} frames drawn of ${still.ticks} animation frames`);
  console.log(`memory in play: wasm ${mb(wasmBytes)} + JS heap used ${mb(heap.usedSize)} = ${mb(wasmBytes + heap.usedSize)}`);
} finally {
  await browser.close();
  await server.stop();
}
