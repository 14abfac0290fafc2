// The service worker against a copy of the built page: a second start is served from its
// cache, and a new build (a new digest in sw.js) replaces that cache instead of adding to it.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, it } from 'node:test';

import { PHONES, WEB_DIR, checkPrerequisites, launchBrowser, phonePage, startServer, waitForProbe } from './harness.mjs';

checkPrerequisites();
const shell = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'src', 'platform', 'web', 'shell');

// What the build's stamping step does, on the copy: the same list, a new digest.
function restamp(dir) {
  const files = /const FILES = \[(.*)\];/.exec(readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1]
    .split(',').map((s) => s.trim().replace(/^'|'$/g, '')).filter((f) => f !== './');
  execFileSync('cmake', [`-DDIR=${dir}`, `-DTEMPLATE=${path.join(shell, 'sw.js.in')}`,
    `-DFILES=${files.join(',')}`, '-P', path.join(shell, 'StampWorker.cmake')]);
  return /const VERSION = '([0-9a-f]+)'/.exec(readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1];
}

const cacheNames = (page) => page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('velmora-')));
const workerReady = (page) => page.evaluate(async () => {
  const r = await navigator.serviceWorker.ready;
  return r.active.scriptURL;
});

describe('the service worker', () => {
  let dir, server, browser, page;
  before(async () => {
    dir = mkdtempSync(path.join(os.tmpdir(), 'velmora-page-'));
    cpSync(WEB_DIR, dir, { recursive: true });
    server = await startServer(dir);
    browser = await launchBrowser();
    ({ page } = await phonePage(browser, PHONES[0]));
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
    if (dir) rmSync(dir, { recursive: true, force: true });
  });

  it('keeps the whole bundle under the build digest', async () => {
    await page.goto(server.url);
    await workerReady(page);
    const version = /const VERSION = '([0-9a-f]+)'/.exec(readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1];
    assert.deepEqual(await cacheNames(page), [`velmora-${version}`]);
    const kept = await page.evaluate(async (name) => {
      const cache = await caches.open(name);
      return (await cache.keys()).map((r) => new URL(r.url).pathname).sort();
    }, `velmora-${version}`);
    for (const file of ['/', '/index.html', '/manifest.webmanifest', '/velmora.js', '/velmora.wasm', '/velmora.data', '/icons/velmora-192.png'])
      assert.ok(kept.includes(file), `${file} is kept: ${kept}`);
  });

  it('takes a new build in place of the old one', async () => {
    const old = await cacheNames(page);
    // A rebuilt page: one byte more in the loader.
    appendFileSync(path.join(dir, 'velmora.js'), '\n');
    const version = restamp(dir);
    assert.notEqual(`velmora-${version}`, old[0]);
    await page.reload();
    await page.waitForFunction(async (name) => {
      const keys = (await caches.keys()).filter((k) => k.startsWith('velmora-'));
      return keys.length === 1 && keys[0] === name;
    }, { polling: 200, timeout: 30000 }, `velmora-${version}`);
    // The start after that runs from the new cache, the network gone.
    await server.stop();
    await page.reload();
    await waitForProbe(page, (q) => q.framesDrawn > 0, 'a frame from the new cache', 30000);
    const served = await page.evaluate(async () => (await fetch('velmora.js')).text());
    assert.equal(served, readFileSync(path.join(dir, 'velmora.js'), 'utf8'));
  });
});
