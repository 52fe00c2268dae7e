// The web build in headless Chromium at 1280x720, by requestAnimationFrame (a benchmark, not a
// test: tools/bench-web runs it and prints the figures). Medians of RUNS (3) fresh page loads:
// - menus: the main menu's frames a second;
// - City 9 at Low and at Medium (the busiest level), frames a second in play;
// - the first frame: milliseconds from the start of the page's load to the game's first frame;
// - the download: stomptown.wasm, .js, .data and index.html, raw and gzipped (the goal is < 8 MB).
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import * as t from '../../tests/web/support.mjs';

const runs = Number(process.env.RUNS || 3);
const seconds = Number(process.env.SECONDS_PER_FIGURE || 6);
// Taps, as the tests make them; the page is the desktop's size.
const desktop = { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1, hasTouch: true };

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Frames the page's requestAnimationFrame saw in `seconds`.
const fps = (page) => page.evaluate((s) => new Promise((resolve) => {
  let frames = 0;
  const start = performance.now();
  const tick = (now) => {
    if (now - start >= s * 1000) return resolve((frames * 1000) / (now - start));
    frames++;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}), seconds);

async function menus(browser, server) {
  const context = await browser.newContext(desktop);
  const page = await t.openPage(context, server.url);
  const first = await t.waitForFirstFrame(page);
  await t.tapThrough(page, 'Splash/PolicyPanel/Continue', t.kLoadMs);
  await t.untilClosingAds(page, 'the main menu', async () => (await t.query(page, 'reach MainMenu/Tutorial/Body/GotIt')) === '1');
  await t.tap(page, 'MainMenu/Tutorial/Body/GotIt');
  await t.until('the main menu', async () => (await t.query(page, 'reach MainMenu/MainMenu/Play')) === '1');
  await page.waitForTimeout(1000);
  const result = { firstFrameMs: first.firstFrameMs, menuFps: await fps(page) };
  await context.close();
  return result;
}

async function city9(browser, server, quality) {
  const args = ['--scene', 'GamePlay', '--kind', 'tiger', '--map', 'city', '--level', '9', '--quality', quality];
  const context = await browser.newContext(desktop);
  const page = await t.openPage(context, server.url + '?' + args.map((a) => 'arg=' + encodeURIComponent(a)).join('&'));
  await t.waitForFirstFrame(page);
  await t.untilClosingAds(page, 'the level', async () => (await t.query(page, 'reach HUD/Tutorial/GotIt')) === '1' ||
                                                       (await t.query(page, 'reach HUD/Attack')) === '1');
  if ((await t.query(page, 'reach HUD/Tutorial/GotIt')) === '1') await t.tap(page, 'HUD/Tutorial/GotIt');
  await page.waitForTimeout(2000);
  const result = await fps(page);
  await context.close();
  return result;
}

function sizes() {
  const out = {};
  for (const name of readdirSync(t.root)) {
    const bytes = readFileSync(join(t.root, name));
    out[name] = { raw: bytes.length, gzipped: gzipSync(bytes, { level: 9 }).length };
  }
  return out;
}

const server = await t.startServer();
const browser = await t.launch();
const figures = { menuFps: [], firstFrameMs: [], lowFps: [], mediumFps: [] };
try {
  for (let run = 0; run < runs; run++) {
    const m = await menus(browser, server);
    figures.menuFps.push(m.menuFps);
    figures.firstFrameMs.push(m.firstFrameMs);
    figures.lowFps.push(await city9(browser, server, 'low'));
    figures.mediumFps.push(await city9(browser, server, 'medium'));
    console.log(`run ${run + 1}:`, JSON.stringify(Object.fromEntries(Object.entries(figures).map(([k, v]) => [k, v.at(-1).toFixed(1)]))));
  }
} finally {
  await browser.close();
  await server.close();
}
const files = sizes();
const total = Object.values(files).reduce((sum, f) => ({ raw: sum.raw + f.raw, gzipped: sum.gzipped + f.gzipped }), { raw: 0, gzipped: 0 });
console.log(`medians of ${runs} at 1280x720, ${seconds} s each:`);
console.log(`  menus ${median(figures.menuFps).toFixed(1)} fps; City 9 Low ${median(figures.lowFps).toFixed(1)} fps, Medium ${median(figures.mediumFps).toFixed(1)} fps`);
console.log(`  first frame ${median(figures.firstFrameMs).toFixed(0)} ms after the page started loading`);
for (const [name, f] of Object.entries(files))
  console.log(`  ${name}: ${(f.raw / 1e6).toFixed(2)} MB, ${(f.gzipped / 1e6).toFixed(2)} MB gzipped`);
console.log(`  download: ${(total.raw / 1e6).toFixed(2)} MB, ${(total.gzipped / 1e6).toFixed(2)} MB gzipped`);
