// The page around the game when the browser lets it down: no WebGL 2 at all, a WebGL 2 context the
// game cannot get, storage refused, and a phone held upright.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import * as t from './support.mjs';

let server, browser;

before(async () => {
  server = await t.startServer();
  browser = await t.launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

async function pageWith(initScript, options = t.kPhone) {
  const context = await browser.newContext(options);
  if (initScript) await context.addInitScript(initScript);
  return { context, page: await t.openPage(context, server.url) };
}

const visible = (page, id) => page.evaluate((i) => {
  const element = document.getElementById(i);
  return !element.hidden && getComputedStyle(element).display !== 'none';
}, id);

test('a browser without WebGL 2 gets the message and no game', async () => {
  const { context, page } = await pageWith(() => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
    };
  });
  await t.until('the message', () => visible(page, 'nowebgl'), t.kLoadMs);
  assert.match(await page.textContent('#nowebgl'), /needs WebGL 2/);
  assert.equal(await visible(page, 'loading'), false);
  assert.equal(await page.evaluate(() => typeof window.Module), 'undefined', 'the game was not loaded');
  await context.close();
});

test('a WebGL 2 context the game cannot get ends in the same message', async () => {
  // The page's own check passes; the game's canvas is refused, as a lost or blocked GPU would be.
  const { context, page } = await pageWith(() => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      if (this.id === 'canvas' && kind === 'webgl2') return null;
      return original.call(this, kind, ...rest);
    };
  });
  await t.until('the message', () => visible(page, 'nowebgl'), t.kLoadMs);
  assert.ok(page.log.some((line) => line.includes('WebGL 2')), 'the game said why:\n' + page.log.join('\n'));
  assert.equal(await page.evaluate(() => window.stomptown.firstFrameMs), null);
  await context.close();
});

test('storage refused: the game runs and says the progress lasts only until the page closes', async () => {
  const { context, page } = await pageWith(() => {
    // As private browsing in some browsers: every open of the database fails.
    const refuse = () => { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };
    Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => ({ open: refuse, deleteDatabase: refuse }) });
  });
  await t.waitForFirstFrame(page);
  assert.equal(await page.evaluate(() => window.stomptown.storage), 'memory');
  assert.ok(await visible(page, 'notice'));
  assert.match(await page.textContent('#notice'), /cannot be saved/);
  // The game goes on, and its writes stay in memory.
  await t.tapThrough(page, 'Splash/PolicyPanel/Continue', t.kLoadMs);
  await t.untilClosingAds(page, 'the main menu', async () => (await t.query(page, 'scene')) === 'MainMenu');
  await context.close();
});

test('a phone held upright is asked to turn', async () => {
  const { context, page } = await pageWith(null, { ...t.kPhone, viewport: { width: 390, height: 844 } });
  await t.waitForFirstFrame(page);
  assert.ok(await visible(page, 'turn'));
  assert.match(await page.textContent('#turn'), /Turn your phone/);
  await page.setViewportSize({ width: 844, height: 390 });
  await t.until('the message gone', async () => !(await visible(page, 'turn')));
  await context.close();
});
