// Plays the web build in headless Chromium at a phone's portrait size:
// a scripted round by touch at the right frames, its dump checked against the
// Linux build's for the same seed and input, the save found again after a
// reload, the same round from an input file beside the page, and screenshots
// of the main screen and the round-end screen.
//
// node browser_test.mjs --dist DIR --game LINUX_BINARY --input FILE --out DIR
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const opt = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) opt[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const k of ['dist', 'game', 'input', 'out'])
  if (!opt[k]) throw new Error(`missing --${k}`);
const SEED = 7;
const VIEWPORT = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
fs.mkdirSync(opt.out, { recursive: true });

let failures = 0;
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
};

// The scripted input: frame-stamped pointer events.
const events = [];
for (const line of fs.readFileSync(opt.input, 'utf8').split('\n')) {
  const t = line.replace(/#.*/, '').trim().split(/\s+/);
  if (t.length < 2) continue;
  events.push({ frame: Number(t[0]), verb: t[1], x: Number(t[2]), y: Number(t[3]) });
}
for (const e of events)
  if (!['down', 'up', 'move'].includes(e.verb)) throw new Error(`cannot play "${e.verb}" by touch`);
// The round ends at the last press; the round-end screen is up a while after.
const FRAMES = events[events.length - 1].frame + 180;

// The page, and the input file beside it, on loopback.
const inputName = path.basename(opt.input);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.txt': 'text/plain' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  let file = null;
  if (name === inputName) file = opt.input;
  else if (/^[A-Za-z0-9._-]+$/.test(name) && fs.existsSync(path.join(opt.dist, name))) file = path.join(opt.dist, name);
  if (!file) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/index.html`;

// The Linux build's dump for the same seed, input, platform and display.
const linuxDump = (platform) => {
  const save = fs.mkdtempSync(path.join(os.tmpdir(), 'zl-web-ref-'));
  try {
    const out = execFileSync(opt.game, ['--headless', '--platform', platform, '--display',
      `${VIEWPORT.width}x${VIEWPORT.height}`, '--seed', String(SEED), '--save-dir', save,
      '--input', opt.input, '--frames', String(FRAMES), '--dump-state', '-'], { maxBuffer: 1 << 26 });
    return JSON.parse(out);
  } finally {
    fs.rmSync(save, { recursive: true, force: true });
  }
};

// Cues, opened addresses and the phones' achievement posts are recorded by the
// headless backend only (the page has no phone achievement service, as a
// window has none); the rest must match.
const comparable = (d) => {
  const c = structuredClone(d);
  delete c.sounds;
  delete c.opened;
  delete c.achievements;
  // A request with no reply is negative on both, but the code is the backend's
  // own (libcurl's on Linux, -1 from the browser's fetch).
  for (const r of c.requests || []) if (r.status < 0) r.status = 'no reply';
  return c;
};
// Numbers may differ in their last bits: the browser's libm (musl) and glibc
// round a few functions differently (cosmetic angles, for one).
const close = (a, b) => typeof a === 'number' && typeof b === 'number' &&
  Math.abs(a - b) <= 1e-9 * Math.max(1, Math.abs(a), Math.abs(b));
const firstDifference = (a, b, at = '') => {
  if (typeof a !== typeof b || a === null || b === null || typeof a !== 'object')
    return a === b || close(a, b) ? null : `${at}: ${JSON.stringify(a)} vs ${JSON.stringify(b)}`;
  const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
  for (const k of keys) {
    const d = firstDifference(a[k], b[k], `${at}.${k}`);
    if (d) return d;
  }
  return null;
};

const chromium = ['chromium', 'chromium-browser'].map((n) => {
  try {
    return execFileSync('sh', ['-c', `command -v ${n}`]).toString().trim();
  } catch {
    return '';
  }
}).find((p) => p);
if (!chromium) throw new Error('no chromium on PATH');
const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'zl-web-chromium-'));
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir, args });

const openPage = async (context, query) => {
  const page = await context.newPage();
  page.on('console', (m) => {
    if (m.type() === 'warn' || m.type() === 'error') console.log(`  page: ${m.text()}`);
  });
  page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
  await page.setViewport(VIEWPORT);
  await page.goto(`${base}?${query}`);
  return page;
};
const waitDump = async (page, timeout) => {
  await page.waitForFunction(() => document.getElementById('zindaloo-dump').textContent.length > 0,
    { timeout, polling: 200 });
  return JSON.parse(await page.$eval('#zindaloo-dump', (e) => e.textContent));
};

try {
  const context = browser.defaultBrowserContext();

  // 1. The round by touch, the game held before each event's frame.
  const page = await openPage(context, `seed=${SEED}&frames=${FRAMES}&hold=0`);
  await page.waitForFunction(() => window.zindalooFrame() === 0, { timeout: 60000 });
  const start = JSON.parse(await page.evaluate(() => window.zindalooDumpState()));
  const platform = start.platform.toLowerCase();
  check(platform === 'android', `a touch phone in portrait gets the phone fitting (${start.platform})`);
  check(start.view.w === VIEWPORT.width && start.view.h === VIEWPORT.height,
    `the view is the page: ${start.view.w}x${start.view.h}`);
  // View points to page points: the view letterboxed into the canvas.
  const box = await page.$eval('#canvas', (c) => {
    const r = c.getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  check(box.w === VIEWPORT.width && box.h === VIEWPORT.height, `the canvas fills the page: ${box.w}x${box.h}`);
  const s = Math.min(box.w / start.view.w, box.h / start.view.h);
  const toPage = (x, y) => ({ x: box.x + (box.w - start.view.w * s) / 2 + x * s,
    y: box.y + (box.h - start.view.h * s) / 2 + y * s });
  const cdp = await page.createCDPSession();
  let touch = null;
  for (const e of events) {
    await page.evaluate((f) => window.zindalooHold(f), e.frame);
    await page.waitForFunction((f) => window.zindalooFrame() === f, { timeout: 60000, polling: 'raf' }, e.frame);
    if (e.frame === events[0].frame) await page.screenshot({ path: path.join(opt.out, 'web-main.png') });
    if (e.verb === 'down' || e.verb === 'move') {
      touch = toPage(e.x, e.y);
      await cdp.send('Input.dispatchTouchEvent', {
        type: e.verb === 'down' ? 'touchStart' : 'touchMove', touchPoints: [{ ...touch, id: 1 }] });
    } else {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      touch = null;
    }
  }
  await page.evaluate(() => window.zindalooHold(-1));
  const webDump = await waitDump(page, 120000);
  await page.screenshot({ path: path.join(opt.out, 'web-round-end.png') });
  const ref = linuxDump(platform);
  const diff = firstDifference(comparable(webDump), comparable(ref));
  check(!diff, `touch round: dump at frame ${webDump.frame} equals the Linux build's${diff ? ` (${diff})` : ''}`);
  check(ref.state.hi[0] > 0, `the round scored (${ref.state.hi[0]})`);
  const live = JSON.parse(await page.evaluate(() => window.zindalooDumpState()));
  check(live.frame === webDump.frame && live.state.scr === webDump.state.scr,
    'zindalooDumpState() returns the same dump');

  // 2. Reloaded, the progress is still there.
  await page.goto(`${base}?seed=${SEED}&frames=30`);
  const after = await waitDump(page, 60000);
  check(after.state.hi[0] === ref.state.hi[0] && after.state.playz === ref.state.playz,
    `after a reload the save is kept (best ${after.state.hi[0]}, rounds ${after.state.playz})`);
  await page.close();

  // 3. The same round from the input file beside the page, in a fresh profile;
  // time to first frame measured on this cold load.
  const fresh = await browser.createBrowserContext();
  const p2 = await openPage(fresh, `seed=${SEED}&frames=${FRAMES}&input=${inputName}`);
  await p2.waitForFunction(() => typeof Module.zlFirstFrame === 'number', { timeout: 60000 });
  const firstFrame = await p2.evaluate(() => Module.zlFirstFrame);
  const scripted = await waitDump(p2, 180000);
  const diff2 = firstDifference(comparable(scripted), comparable(ref));
  check(!diff2, `input file: dump equals the Linux build's${diff2 ? ` (${diff2})` : ''}`);
  console.log(`time to first frame: ${Math.round(firstFrame)} ms after navigation`);
  await fresh.close();

  // 4. A query string cannot point the input elsewhere.
  const fresh2 = await browser.createBrowserContext();
  const p3 = await openPage(fresh2, `seed=${SEED}&frames=5&input=..%2Fprivate.txt`);
  const odd = await waitDump(p3, 60000);
  check(odd.frame === 4, 'an input outside the page folder is ignored, the game runs');
  await fresh2.close();
} finally {
  await browser.close();
  server.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
console.log(failures ? `${failures} browser check(s) failed` : 'all browser checks passed');
process.exit(failures ? 1 : 0);
