// What the browser tests share: a static server for build/web on 127.0.0.1, Debian's Chromium
// driven by playwright-core (never a browser of Playwright's own), a phone-sized touch page, and
// the game's read-only test questions (stomptown_test_query in app/web_game.cpp).
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const root = fileURLToPath(new URL('../../build/web/', import.meta.url));
export const shots = process.env.STOMPTOWN_WEB_SHOTS || null;  // where screenshots go, when asked

// Loading the page on a loaded machine with a software GPU: generous, never a race.
export const kLoadMs = 180_000;
export const kStepMs = 60_000;

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.data': 'application/octet-stream' };

// Serves build/web; `refuse` names files answered with 404 (for the failure tests).
export async function startServer({ refuse = [] } = {}) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^\/+/, '');
    const file = join(root, path === '' ? 'index.html' : path);
    try {
      if (!file.startsWith(root) || refuse.includes(path)) throw new Error('refused');
      if (!(await stat(file)).isFile()) throw new Error('not a file');
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
                                'Cache-Control': 'no-store' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)) };
}

export async function launch() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=no-user-gesture-required', '--disable-background-timer-throttling'],
  });
}

// A phone held sideways: 844x390 CSS pixels at a device pixel ratio of 3, touch only.
export const kPhone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

export async function openPage(context, url) {
  const page = await context.newPage();
  page.log = [];
  page.on('console', (message) => page.log.push(message.text()));
  page.on('pageerror', (error) => page.log.push('pageerror: ' + error.message));
  await page.goto(url, { timeout: kLoadMs });
  return page;
}

export async function waitForFirstFrame(page) {
  await page.waitForFunction(() => window.stomptown && (window.stomptown.firstFrameMs !== null || window.stomptown.ended),
                             null, { timeout: kLoadMs, polling: 200 });
  const state = await page.evaluate(() => ({ ...window.stomptown, log: undefined }));
  if (state.firstFrameMs === null) throw new Error('the game ended before its first frame:\n' + page.log.join('\n'));
  return state;
}

export async function query(page, question) {
  return page.evaluate((q) => Module.ccall('stomptown_test_query', 'string', ['string'], [q]), question);
}

// Polls `check` (an async function of nothing) until it returns a true value.
export async function until(what, check, timeout = kStepMs) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await new Promise((r) => setTimeout(r, 150));
  }
}

export const untilScene = (page, name, timeout) => until(`scene ${name}`, async () => (await query(page, 'scene')) === name, timeout);

// The centre of the object at `path` in CSS pixels, once it is laid out and shown.
export async function centreOf(page, path, timeout) {
  return until(`${path} on screen`, async () => {
    if ((await query(page, 'active ' + path)) !== '1') return null;
    const rect = await query(page, 'rect ' + path);
    if (!rect) return null;
    const [x, y, w, h] = rect.split(' ').map(Number);
    const scale = await page.evaluate(() => document.getElementById('canvas').clientWidth / document.getElementById('canvas').width);
    return { x: (x + w / 2) * scale, y: (y + h / 2) * scale, w: w * scale, h: h * scale };
  }, timeout);
}

export async function tap(page, path, timeout) {
  const at = await centreOf(page, path, timeout);
  await page.touchscreen.tap(at.x, at.y);
  return at;
}

// Several fingers at once, through the DevTools protocol (Playwright's touchscreen has one).
export class Fingers {
  constructor(session) { this.session = session; this.down = new Map(); }
  static async on(page) { return new Fingers(await page.context().newCDPSession(page)); }
  points() { return [...this.down].map(([id, p]) => ({ id, x: p.x, y: p.y, radiusX: 8, radiusY: 8, force: 1 })); }
  async send(type) { await this.session.send('Input.dispatchTouchEvent', { type, touchPoints: this.points() }); }
  async press(id, x, y) { this.down.set(id, { x, y }); await this.send('touchStart'); }
  async move(id, x, y) { this.down.set(id, { x, y }); await this.send('touchMove'); }
  async release(id) {
    this.down.delete(id);
    await this.session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: this.points() });
  }
}

export async function screenshot(page, name) {
  if (!shots) return;
  await page.screenshot({ path: join(shots, name), scale: 'css' });
}

// Like until, closing each full-screen ad of the local network as a player would (its X, once
// its countdown is over) while it waits.
export async function untilClosingAds(page, what, check, timeout = kStepMs) {
  return until(what, async () => {
    const value = await check();
    if (value) return value;
    await closeAdIfShown(page);
    return null;
  }, timeout);
}

export async function closeAdIfShown(page) {
  const close = 'SdkAdOverlay/FullScreen/Ad/Close';
  if ((await query(page, 'reach ' + close)) !== '1') return false;
  const at = await centreOf(page, close, 5_000).catch(() => null);
  if (!at) return false;
  await page.touchscreen.tap(at.x, at.y);
  return true;
}

// Taps the button at `path` once a tap would reach it, closing ads that come first.
export async function tapThrough(page, path, timeout = kStepMs) {
  await untilClosingAds(page, `${path} within reach`, async () => (await query(page, 'reach ' + path)) === '1', timeout);
  return tap(page, path, timeout);
}

// Plays the running level with the on-screen joystick (finger 1, held down and steered where the
// level bot would go) until `done` returns true; with `attack`, a second finger holds the attack
// button down all the while. Returns how many times the game was seen reading the joystick pushed
// and, with `attack`, Attack held at the same moment.
export async function playWithTouch(page, { attack, done, timeout = 240_000 }) {
  const fingers = await Fingers.on(page);
  const stick = await centreOf(page, 'HUD/Joystick');
  const reach = Math.min(stick.w, stick.h) * 0.4;
  await fingers.press(1, stick.x, stick.y);
  if (attack) {
    const button = await centreOf(page, 'HUD/Attack');
    await fingers.press(2, button.x, button.y);
  }
  let together = 0;
  try {
    await until('the level to end under the fingers', async () => {
      if (await done()) return true;
      const [x, y, held] = (await query(page, 'input')).split(' ').map(Number);
      if (Math.hypot(x, y) > 0.1 && (!attack || held === 1)) together++;
      const [h, v] = (await query(page, 'bot')).split(' ').map(Number);
      const length = Math.hypot(h, v) || 1;
      const scale = Math.min(1, Math.hypot(h, v)) / length;
      await fingers.move(1, stick.x + h * scale * reach, stick.y - v * scale * reach);
      return false;
    }, timeout);
  } finally {
    for (const id of [...fingers.down.keys()]) await fingers.release(id);
  }
  return together;
}
