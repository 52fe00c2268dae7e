// The game on a phone-sized touch screen (844x390 at a device pixel ratio of 3) in Debian's
// Chromium: a fresh install to level 2 by taps, a level won with the joystick and the attack
// button held by two fingers, reloads that keep the save, and a page hidden and shown again.
// The steps run in order on one page, as one player's first minutes.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import * as t from './support.mjs';

let server, browser, context, page;

before(async () => {
  server = await t.startServer();
  browser = await t.launch();
  context = await browser.newContext(t.kPhone);
  page = await t.openPage(context, server.url);
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const scene = () => t.query(page, 'scene');
const pref = async (key) => Number(await t.query(page, 'pref ' + key));
const shown = async (path) => (await t.query(page, 'active ' + path)) === '1';
const levelOver = async () => (await shown('HUD/LevelCompleted')) || (await shown('HUD/LevelFailed'));

async function startLevel() {
  await t.untilClosingAds(page, 'the level', async () => (await scene()) === 'GamePlay');
  // The first play's tutorial stops the level until it is answered.
  await t.untilClosingAds(page, 'the level to be playable',
                          async () => (await t.query(page, 'reach HUD/Tutorial/GotIt')) === '1' ||
                                      (await t.query(page, 'reach HUD/Attack')) === '1');
  if ((await t.query(page, 'reach HUD/Tutorial/GotIt')) === '1') await t.tap(page, 'HUD/Tutorial/GotIt');
  await t.until('the joystick within reach', async () => (await t.query(page, 'reach HUD/Attack')) === '1');
}

test('a fresh install reaches level 2 with taps', async () => {
  await t.waitForFirstFrame(page);
  assert.equal(await scene(), 'Splash');
  await page.waitForTimeout(500);
  await t.screenshot(page, 'web-splash.png');
  await t.tapThrough(page, 'Splash/PolicyPanel/Continue', t.kLoadMs);
  await t.untilClosingAds(page, 'the main menu', async () => (await scene()) === 'MainMenu');
  await t.tapThrough(page, 'MainMenu/Tutorial/Body/GotIt');
  await t.until('the main menu within reach', async () => (await t.query(page, 'reach MainMenu/MainMenu/Play')) === '1');
  await t.screenshot(page, 'web-main-menu.png');
  await t.tapThrough(page, 'MainMenu/MainMenu/Play');
  await t.tapThrough(page, 'MainMenu/AnimalSelection/Dino');
  await t.tapThrough(page, 'MainMenu/AnimalPack/DinoPack/Selection/Bar/Select');
  await t.tapThrough(page, 'MainMenu/DinoLevels/City/Level1');
  await startLevel();
  // A new player's coins.
  assert.equal(await pref('Earning'), 500);
  await page.waitForTimeout(500);
  await t.screenshot(page, 'web-level.png');
  // One finger on the joystick eats the level's one man.
  await t.playWithTouch(page, { attack: false, done: levelOver });
  assert.ok(await shown('HUD/LevelCompleted'), 'level 1 is won');
  await t.untilClosingAds(page, 'the result screen', async () => (await t.query(page, 'reach GameOver/CompletePanel/Next')) === '1');
  await t.screenshot(page, 'web-result.png');
  assert.equal(await pref('UnlocLeveld_1'), 2);
  assert.ok((await pref('Earning')) > 500, 'the level paid');
  await t.tapThrough(page, 'GameOver/CompletePanel/Next');
  await startLevel();
  assert.equal(await t.query(page, 'active HUD/Citytextbar/BUSES'), '1');
});

let saved;

test('level 2 is won with the joystick and the attack button held by two fingers', async () => {
  const before = await pref('Earning');
  const together = await t.playWithTouch(page, { attack: true, done: levelOver });
  assert.ok(await shown('HUD/LevelCompleted'), 'level 2 is won');
  // The second finger on the attack button must not take the joystick's place.
  assert.ok(together > 0, 'the game read the joystick pushed and Attack held at once');
  await t.untilClosingAds(page, 'the result screen', async () => (await t.query(page, 'reach GameOver/CompletePanel/Next')) === '1');
  saved = { earning: await pref('Earning'), unlocked: await pref('UnlocLeveld_1') };
  assert.ok(saved.earning > before);
  assert.equal(saved.unlocked, 3);
});

async function reload() {
  await page.reload({ timeout: t.kLoadMs });
  await t.waitForFirstFrame(page);
}

test('a reload keeps the coins and the unlocks', async () => {
  await t.until('the save written back', () => page.evaluate(() => !window.stomptown.syncing && window.stomptown.syncs > 0));
  await reload();
  assert.equal(await pref('Earning'), saved.earning);
  assert.equal(await pref('UnlocLeveld_1'), saved.unlocked);
});

test('a reload in the middle of a write keeps a whole save', async () => {
  // Every tap of the privacy panel's CONTINUE commits; the reload comes while it is written back.
  await t.tapThrough(page, 'Splash/PolicyPanel/Continue', t.kLoadMs);
  await page.evaluate(() => location.reload());
  await page.waitForLoadState('load');
  await t.waitForFirstFrame(page);
  assert.ok(!page.log.some((line) => line.includes('moved aside')), 'the save was not moved aside');
  assert.equal(await pref('Earning'), saved.earning);
  assert.equal(await pref('UnlocLeveld_1'), saved.unlocked);
});

test('a page hidden in a level holds the game, as a phone in the background, until it is shown', async () => {
  await t.tapThrough(page, 'Splash/PolicyPanel/Continue', t.kLoadMs);
  await t.untilClosingAds(page, 'the main menu', async () => (await scene()) === 'MainMenu');
  await t.tapThrough(page, 'MainMenu/MainMenu/Play');
  await t.tapThrough(page, 'MainMenu/AnimalSelection/Dino');
  await t.tapThrough(page, 'MainMenu/AnimalPack/DinoPack/Selection/Bar/Select');
  await t.tapThrough(page, 'MainMenu/DinoLevels/City/Level1');
  await startLevel();
  assert.equal(await t.query(page, 'paused'), '0 0');
  const visibility = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await visibility(true);
  await t.until('the game held', async () => (await t.query(page, 'paused')) === '1 1');
  // The page's frames go on in a headless browser: the game's time must not.
  const heldAt = Number(await t.query(page, 'time'));
  await page.waitForTimeout(1500);
  assert.equal(Number(await t.query(page, 'time')), heldAt);
  assert.ok(await page.evaluate(() => window.stomptown.syncs > 0), 'the save was written back when hidden');
  await visibility(false);
  // Coming back may bring an app-open ad first, as on a phone.
  await t.untilClosingAds(page, 'the game going on', async () => (await t.query(page, 'paused')) === '0 0');
  await t.until('game time running', async () => Number(await t.query(page, 'time')) > heldAt);
});
