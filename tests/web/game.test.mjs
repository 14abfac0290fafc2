// The browser build in headless Chromium at three phone sizes, by touch: it loads from
// velmora-server --web and fills the screen, plays, pauses while hidden, keeps what it
// stored over a reload and starts again with the server gone.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import {
  HOME, LEVEL_PLAY, MAP_HOME, PHONES, UNLOCK_OK, UNLOCK_WATCH, checkPrerequisites, designToPage,
  launchBrowser, mapLevel, mapToPage, phonePage, startServer, storageWrites, swapUntilScored, tap,
  tapUntil, tapUntilColour, waitForColour, waitForProbe, waitForStorageWrite, colourAt, isCream, isDark,
} from './harness.mjs';
import { blackBands, colourSpread, decodePng, regionDifference } from './png.mjs';

checkPrerequisites();

// The loading scene runs 3 s and then 120 frames before the home screen.
const START = 30000;

async function screenshot(page, name) {
  const file = `${process.env.VELMORA_WEB_SHOTS || '/tmp'}/velmora-web-${name}.png`;
  const png = await page.screenshot({ path: file });
  return decodePng(Buffer.from(png));
}

// The sound switch's picture on the home screen, in device pixels.
function soundButton(phone) {
  const c = designToPage(phone, HOME.sound.x, HOME.sound.y);
  const r = 18 * Math.min(phone.width / 480, phone.height / 800) * phone.dpr;
  return { x: Math.round(c.x * phone.dpr - r), y: Math.round(c.y * phone.dpr - r), w: Math.round(2 * r), h: Math.round(2 * r) };
}

for (const phone of PHONES) {
  describe(`the web build at ${phone.name}`, () => {
    let server, browser, page, errors;

    before(async () => {
      server = await startServer();
      browser = await launchBrowser();
      ({ page, errors } = await phonePage(browser, phone));
    });
    after(async () => {
      await browser?.close();
      await server?.stop();
    });

    it('loads from velmora-server and shows the home screen over the whole screen', async () => {
      await page.goto(server.url);
      const p = await waitForProbe(page, (q) => q.scene === 'HomeScene' && q.framesDrawn > 0, 'the home screen', START);
      // The canvas is the page's CSS size at the screen's own pixel density, two at most.
      const density = Math.min(phone.dpr, 2);
      assert.equal(p.width, Math.round(phone.width * density));
      assert.equal(p.height, Math.round(phone.height * density));
      const shot = await screenshot(page, `${phone.name}-home`);
      assert.equal(shot.width, Math.round(phone.width * phone.dpr));
      const spread = colourSpread(shot);
      assert.ok(spread.colours > 500 && spread.topShare < 0.5, `a drawn screen, not a blank one: ${JSON.stringify(spread)}`);
      // The backgrounds fill the screen: no black rows or columns at any edge.
      assert.deepEqual(blackBands(shot), { top: 0, bottom: 0, left: 0, right: 0 });
      // The service worker has the bundle once it is active.
      const active = await page.evaluate(async () => (await navigator.serviceWorker.ready).active.state);
      assert.equal(active, 'activated');
      assert.deepEqual(errors, []);
    });

    it('a level started by touch takes a swap made by touch and scores it', async () => {
      const c = HOME.classic;
      await tapUntil(page, [designToPage(phone, c.x, c.y)], (q) => q.scene === 'HomeScene',
        (q) => q.scene === 'PlayScene', 'the classic level');
      // The board is built and the jewels grow in before play starts.
      await waitForProbe(page, (q) => q.state === 'PLAYING', 'play', START);
      const p = await swapUntilScored(page, phone);
      assert.ok(p.score > 0, `score ${p.score}`);
      await screenshot(page, `${phone.name}-play`);
    });

    it('play pauses while the page is hidden and stays paused when it is back', async () => {
      const session = await page.createCDPSession();
      const { windowId } = await session.send('Browser.getWindowForTarget');
      await session.send('Browser.setWindowBounds', { windowId, bounds: { windowState: 'minimized' } });
      try {
        assert.equal(await page.evaluate(() => document.visibilityState), 'hidden');
        await waitForProbe(page, (q) => q.paused, 'the pause while hidden', 5000);
      } finally {
        await session.send('Browser.setWindowBounds', { windowId, bounds: { windowState: 'normal' } });
      }
      assert.equal(await page.evaluate(() => document.visibilityState), 'visible');
      const back = await waitForProbe(page, (q) => q.framesDrawn > 0, 'a frame after the return', 5000);
      assert.equal(back.paused, true, 'the player resumes, not the page');
      await screenshot(page, `${phone.name}-paused`);
    });

    it('a reload keeps the progress and the settings written before it', async () => {
      const home = (q) => q.scene === 'HomeScene' && q.framesDrawn > 0;
      const map = (q) => q.scene === 'MapScene';
      const at = (d) => designToPage(phone, d.x, d.y);
      await page.reload();
      await waitForProbe(page, home, 'the home screen', START);

      // A setting: the sound switch, tapped off.
      const rect = soundButton(phone);
      const on = await screenshot(page, `${phone.name}-sound-on`);
      await tap(page, at(HOME.sound));
      let off;
      const end = Date.now() + 5000;
      do {
        off = await screenshot(page, `${phone.name}-sound-off`);
      } while (regionDifference(on, off, rect) < 0.2 && Date.now() < end);
      assert.ok(regionDifference(on, off, rect) >= 0.2, 'the switch shows sound off');

      // Progress: every level opened by the unlock video (offered once the map has been
      // opened in this run).
      await tapUntil(page, [at(HOME.play)], home, (q) => q.scene === 'MapScene', 'the map');
      await tapUntil(page, [at(MAP_HOME)], map, home, 'home from the map');
      // The panel's blank cream turns to the dark video card, and back to cream with the result.
      const inPanel = at({ x: 100, y: 450 });
      assert.ok(!isCream(await colourAt(page, inPanel)), 'the home screen is not cream where the panel shows');
      await tapUntilColour(page, at(HOME.unlockAll), inPanel, isCream, 'the unlock panel');
      await tapUntilColour(page, at(UNLOCK_WATCH), inPanel, isDark, 'the video');
      const before = (await storageWrites(page)).writes;
      await waitForColour(page, inPanel, isCream, 'the unlock result');
      await tap(page, at(UNLOCK_OK));
      // The unlock is stored at once; the page writes it through to IndexedDB soon after.
      await waitForStorageWrite(page, before);

      await page.reload();
      await waitForProbe(page, home, 'the home screen', START);
      const again = await screenshot(page, `${phone.name}-sound-reloaded`);
      assert.ok(regionDifference(off, again, rect) < 0.05, 'the sound switch is still off');
      assert.ok(regionDifference(on, again, rect) >= 0.2, 'the sound switch is still off');
      // Level 5, locked on a first start, now opens from the map.
      await tapUntil(page, [at(HOME.play)], home, (q) => q.scene === 'MapScene', 'the map');
      const p = await tapUntil(page, [mapToPage(phone, mapLevel(5)), at(LEVEL_PLAY)], map,
        (q) => q.scene === 'PlayScene', 'level 5').catch(async (e) => {
        await screenshot(page, `${phone.name}-level5-not-started`);
        throw e;
      });
      await waitForProbe(page, (q) => q.level === 5, 'level 5 in play', 10000);
      assert.equal(p.scene, 'PlayScene');
      await screenshot(page, `${phone.name}-level5`);
    });

    it('with the server stopped, a reload starts the game from the service worker', async () => {
      await server.stop();
      await page.reload();
      const p = await waitForProbe(page, (q) => q.scene === 'HomeScene' && q.framesDrawn > 0, 'the home screen offline', START);
      assert.ok(p.framesDrawn > 0);
      await screenshot(page, `${phone.name}-offline`);
    });
  });
}
