// Plays the web build in headless Chromium as phone players get it:
// - a scripted round by touch at the right frames, its dump checked against
//   the Linux build's for the same seed and input, the save found again after
//   a reload, the same round from an input file beside the page;
// - installable, offline after the first visit, and nothing fetched again;
// - a new deploy taken at the next launch, never mixed with the old one;
// - the loading bar moving on a throttled line, its bytes counted; a missing
//   file and numbers out of range giving a message;
// - a round put away and brought back stays paused;
// - the save: one writer across tabs, a failed or missing IndexedDB never
//   costing the stored save, an old "/save" moved over;
// - phones, a tablet and a phone held sideways: the picture not too small,
//   drags moving the shop 1:1 with the finger, screenshots of the ready
//   screen, a round and the shop.
//
// node browser_test.mjs --dist DIR --game LINUX_BINARY --input FILE --out DIR [--skip drag]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { copyDeploy, deployFiles, nextDeploy, publish } from './deploy.mjs';
import { serve } from './static_server.mjs';

const opt = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) opt[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const k of ['dist', 'game', 'input', 'out'])
  if (!opt[k]) throw new Error(`missing --${k}`);
const skip = new Set((opt.skip || '').split(',').filter(Boolean));
const SEED = 7;
const VIEWPORT = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
fs.mkdirSync(opt.out, { recursive: true });

let failures = 0;
const failed = {};
const check = (ok, what, group = 'page') => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failed[group] = (failed[group] || 0) + 1;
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

// Served beside the page as well: a round started and lost at once, then the
// shop held open from its corner (ready by frame 440); and a round started
// and left running (the rope is far from the jumper for a while).
const scripts = {
  'shop_open.txt': '300 down 320 700\n306 up\n400 down 100 100\n440 up\n',
  'round_start.txt': '300 down 320 700\n306 up\n',
};
const SHOP_READY = 470, DRAG_AT = 480;

// The page, the input file and the scripts beside it, on loopback.
const inputName = path.basename(opt.input);
const host = await serve(opt.dist, { ...scripts, [inputName]: fs.readFileSync(opt.input) });
const server = host.server;
const origin = host.origin;
const base = `${origin}/index.html`;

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

const openPage = async (context, query, viewport = VIEWPORT, setup = null, at = base) => {
  const page = await context.newPage();
  page.on('console', (m) => {
    if (m.type() === 'warn' || m.type() === 'error') console.log(`  page: ${m.text()}`);
  });
  page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
  await page.setViewport(viewport);
  if (setup) await setup(page);
  await page.goto(`${at}?${query}`);
  return page;
};
const waitDump = async (page, timeout) => {
  await page.waitForFunction(() => document.getElementById('zindaloo-dump').textContent.length > 0,
    { timeout, polling: 200 });
  return JSON.parse(await page.$eval('#zindaloo-dump', (e) => e.textContent));
};
const liveDump = async (page) => JSON.parse(await page.evaluate(() => window.zindalooDumpState()));
// Runs the held game up to (just before) frame f.
const runTo = async (page, f) => {
  await page.evaluate((n) => window.zindalooHold(n), f);
  await page.waitForFunction((n) => window.zindalooFrame() === n, { timeout: 60000, polling: 'raf' }, f);
};
const visible = (page, id) => page.$eval(`#${id}`, (e) => !e.hidden && e.getBoundingClientRect().height > 0);
const text = (page, id) => page.$eval(`#${id}`, (e) => e.textContent);
// View points to page points: the view letterboxed into the canvas.
const mapping = async (page, view) => {
  const box = await page.$eval('#canvas', (c) => {
    const r = c.getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  const s = Math.min(box.w / view.w, box.h / view.h);
  return { box, s, toPage: (x, y) => ({ x: box.x + (box.w - view.w * s) / 2 + x * s,
    y: box.y + (box.h - view.h * s) / 2 + y * s }) };
};
const savedState = async (context, query = `seed=${SEED}&frames=30`) => {
  const p = await openPage(context, query);
  const d = await waitDump(p, 60000);
  await p.close();
  return d.state;
};

try {
  const context = browser.defaultBrowserContext();

  // 1. The round by touch, the game held before each event's frame.
  const page = await openPage(context, `seed=${SEED}&frames=${FRAMES}&hold=0`);
  await page.waitForFunction(() => window.zindalooFrame() === 0, { timeout: 60000 });
  const start = await liveDump(page);
  const platform = start.platform.toLowerCase();
  check(platform === 'android', `a touch phone in portrait gets the phone fitting (${start.platform})`);
  check(start.view.w === VIEWPORT.width && start.view.h === VIEWPORT.height,
    `at pixel ratio 1 the view is the page: ${start.view.w}x${start.view.h}`);
  const { box, toPage } = await mapping(page, start.view);
  check(box.w === VIEWPORT.width && box.h === VIEWPORT.height, `the canvas fills the page: ${box.w}x${box.h}`);
  check(await page.evaluate(() => Module.zlSaving()), 'the only tab saves');
  const cdp = await page.createCDPSession();
  for (const e of events) {
    await runTo(page, e.frame);
    if (e.frame === events[0].frame) await page.screenshot({ path: path.join(opt.out, 'web-main.png') });
    if (e.verb === 'down' || e.verb === 'move') {
      await cdp.send('Input.dispatchTouchEvent', {
        type: e.verb === 'down' ? 'touchStart' : 'touchMove', touchPoints: [{ ...toPage(e.x, e.y), id: 1 }] });
    } else {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    }
  }
  await page.evaluate(() => window.zindalooHold(-1));
  const webDump = await waitDump(page, 120000);
  await page.screenshot({ path: path.join(opt.out, 'web-round-end.png') });
  const ref = linuxDump(platform);
  const diff = firstDifference(comparable(webDump), comparable(ref));
  check(!diff, `touch round: dump at frame ${webDump.frame} equals the Linux build's${diff ? ` (${diff})` : ''}`);
  check(ref.state.hi[0] > 0, `the round scored (${ref.state.hi[0]})`);
  const live = await liveDump(page);
  check(live.frame === webDump.frame && live.state.scr === webDump.state.scr,
    'zindalooDumpState() returns the same dump');
  check(!webDump.requests || webDump.requests.length === 0, 'no Game Jolt request without a game id');

  // 2. Reloaded, the progress is still there.
  await page.goto(`${base}?seed=${SEED}&frames=30`);
  const after = await waitDump(page, 60000);
  check(after.state.hi[0] === ref.state.hi[0] && after.state.playz === ref.state.playz,
    `after a reload the save is kept (best ${after.state.hi[0]}, rounds ${after.state.playz})`);

  // 3. An app: installable, and offline once visited.
  await page.evaluate(() => navigator.serviceWorker.ready.then((r) => new Promise((ok) => {
    const w = r.active;
    if (w.state === 'activated') ok();
    else w.addEventListener('statechange', () => w.state === 'activated' && ok());
  })));
  const installable = await (await page.createCDPSession()).send('Page.getInstallabilityErrors');
  const errs = installable.installabilityErrors.map((e) => e.errorId);
  check(errs.length === 0, `Chromium finds the page installable${errs.length ? ` (${errs.join(', ')})` : ''}`);
  await page.setOfflineMode(true);
  await page.goto(`${base}?seed=${SEED}&frames=60`);
  const offline = await waitDump(page, 60000);
  check(offline.frame === 59 && offline.state.playz === ref.state.playz,
    `with the network gone a reload plays (frame ${offline.frame})`);
  await page.setOfflineMode(false);
  await page.close();

  // 4. Put away mid-round and brought back: paused, and stays paused.
  {
    const p = await openPage(context, `seed=${SEED}&input=round_start.txt&hold=330`);
    await runTo(p, 330);
    const before = await liveDump(p);
    const awake = await p.evaluate(() => Module.zlWakeLock());
    check(before.state.start === 1 && before.state.pause === 0, 'a round is under way');
    console.log(`  screen wake lock held during the round: ${awake}`);
    const other = await context.newPage();
    await other.bringToFront();
    let how = 'another tab in front';
    if (await p.evaluate(() => document.visibilityState) !== 'hidden') {
      // This headless Chromium keeps every tab visible: hide it the page's way.
      how = 'visibilitychange';
      await p.evaluate(() => {
        Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      });
    }
    const ctx = await p.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    check(ctx !== 'running', `no sound while hidden (audio ${ctx || 'not open'})`);
    await p.evaluate(() => window.zindalooHold(-1));
    await other.close();
    await p.bringToFront();
    await p.evaluate(() => {
      delete document.visibilityState;
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await p.waitForFunction(() => window.zindalooFrame() >= 450, { timeout: 60000 });
    const back = await liveDump(p);
    check(back.state.pause === 1 && !back.objects.oLose,
      `hidden (${how}) at frame 330, the round is paused at frame ${back.frame}`);
    const rope = (d) => JSON.stringify(d.objects.oRope);
    const later = await liveDump(p);
    check(rope(later) === rope(back), 'the rope stands still while paused');
    await p.close();
  }

  // 5. The save: one writer across tabs; the second plays on, says so and
  // never writes.
  {
    const kept = await savedState(context);
    const a = await openPage(context, `seed=${SEED}&hold=0`);
    await a.waitForFunction(() => window.zindalooFrame() === 0, { timeout: 60000 });
    const b = await openPage(context, `seed=${SEED}&input=round_start.txt&frames=520`);
    await waitDump(b, 60000);
    const saysSo = (await b.evaluate(() => Module.zlNotices())).join(' ');
    check(await a.evaluate(() => Module.zlSaving()) && !(await b.evaluate(() => Module.zlSaving())),
      'a second tab does not save');
    check(/another tab/.test(saysSo), `the second tab says so ("${saysSo}")`);
    await b.close();
    await a.close();
    const now = await savedState(context);
    check(now.playz === kept.playz && now.hi[0] === kept.hi[0],
      `the second tab's round did not touch the save (rounds ${kept.playz} -> ${now.playz})`);
  }

  // 6. IndexedDB failing to open (a real VersionError, asked for an older
  // version than the stored one): once, the retry reads the save and the
  // visit saves; always, this visit plays without saving, says so, and the
  // stored save is kept.
  for (const times of [1, Infinity]) {
    const kept = await savedState(context);
    const failOpen = (page) => page.evaluateOnNewDocument((n) => {
      const real = IDBFactory.prototype.open;
      let left = n === null ? Infinity : n;
      IDBFactory.prototype.open = function (name, version) {
        return real.call(this, name, left-- > 0 && name === '/zindaloo-save' ? 1 : version);
      };
    }, times === Infinity ? null : times);
    const p = await openPage(context, `seed=${SEED}&input=round_start.txt&frames=520`, VIEWPORT, failOpen);
    const d = await waitDump(p, 60000);
    const says = (await p.evaluate(() => Module.zlNotices())).join(' ');
    await p.close();
    const now = await savedState(context);
    if (times === 1) {
      check(d.state.playz === kept.playz + 1 && now.playz === kept.playz + 1 && !says,
        `one failed open is retried and the visit saves (rounds ${kept.playz} -> ${now.playz})`);
    } else {
      check(d.state.playz === 1 && /not saved/.test(says),
        `a read that keeps failing plays on without saving and says so ("${says}")`);
      check(now.playz === kept.playz && now.hi[0] === kept.hi[0],
        `the stored save is not replaced (rounds ${kept.playz} -> ${now.playz})`);
    }
  }

  // 7. Without IndexedDB at all (blocked, some private modes) the game still
  // plays, and says it will not save.
  {
    const fresh = await browser.createBrowserContext();
    const noIdb = (page) => page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('blocked', 'SecurityError'); } });
    });
    const p = await openPage(fresh, `seed=${SEED}&frames=30`, VIEWPORT, noIdb);
    const d = await waitDump(p, 60000);
    const says = (await p.evaluate(() => Module.zlNotices())).join(' ');
    check(d.frame === 29 && await visible(p, 'notice') && /not saved/.test(says),
      `without IndexedDB the game plays and says so ("${says}")`);
    await fresh.close();
  }

  // 8. A save the page once kept in the generic "/save" is moved over once.
  {
    const fresh = await browser.createBrowserContext();
    const p = await fresh.newPage();
    await p.goto(`${origin}/licences/index.html`);
    await p.evaluate(() => new Promise((ok, fail) => {
      const req = indexedDB.open('/save', 21);
      req.onupgradeneeded = () => req.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
      req.onerror = () => fail(req.error);
      req.onsuccess = () => {
        const t = req.result.transaction(['FILE_DATA'], 'readwrite');
        const s = t.objectStore('FILE_DATA');
        s.put({ timestamp: new Date(), mode: 16877 }, '/save');
        s.put({ timestamp: new Date(), mode: 33188,
          contents: new TextEncoder().encode('[Save]\nPlays = 41\nCoins = 1234\n') }, '/save/zindaloo.ini');
        t.oncomplete = () => ok();
      };
    }));
    await p.close();
    const first = await savedState(fresh);
    check(first.playz === 41 && first.coins === 1234, `an old "/save" is moved over (rounds ${first.playz})`);
    const again = await savedState(fresh);
    check(again.playz === 41, 'and found again in the game\'s own database');
    await fresh.close();
  }

  // 9. The same round from the input file beside the page, in a fresh profile;
  // time to first frame measured on this cold load.
  {
    const fresh = await browser.createBrowserContext();
    const p2 = await openPage(fresh, `seed=${SEED}&frames=${FRAMES}&input=${inputName}`);
    await p2.waitForFunction(() => typeof Module.zlFirstFrame === 'number', { timeout: 60000 });
    const firstFrame = await p2.evaluate(() => Module.zlFirstFrame);
    const scripted = await waitDump(p2, 180000);
    const diff2 = firstDifference(comparable(scripted), comparable(ref));
    check(!diff2, `input file: dump equals the Linux build's${diff2 ? ` (${diff2})` : ''}`);
    console.log(`time to first frame: ${Math.round(firstFrame)} ms after navigation`);
    await fresh.close();
  }

  // 10. What the query string cannot do: point the input elsewhere, or ask
  // for counts the game cannot take (said on the page, not only in the console).
  {
    const fresh = await browser.createBrowserContext();
    const p3 = await openPage(fresh, `seed=${SEED}&frames=5&input=..%2Fprivate.txt`);
    const odd = await waitDump(p3, 60000);
    check(odd.frame === 4, 'an input outside the page folder is ignored, the game runs');
    for (const q of ['frames=2147483648', 'seed=99999999999']) {
      await p3.goto(`${base}?${q}`);
      await p3.waitForFunction(() => !document.getElementById('problem').hidden, { timeout: 30000 });
      const says = await text(p3, 'problem-text');
      check(/below 2147483648/.test(says), `${q} is refused on the page ("${says}")`);
    }
    await fresh.close();
  }

  // 11. A missing program gives a message that names no path.
  {
    const fresh = await browser.createBrowserContext();
    const p = await openPage(fresh, `seed=${SEED}`, VIEWPORT, null, `${origin}/missing/index.html`);
    await p.waitForFunction(() => !document.getElementById('problem').hidden, { timeout: 30000 });
    const says = await text(p, 'problem-text');
    check(/could not be loaded/.test(says) && !/[/\\]|\.wasm|http/.test(says), `a missing .wasm says so ("${says}")`);
    await fresh.close();
  }

  // 12. The first visit on a throttled line (4 Mbit/s): the bar moves, and
  // the bytes it takes, service worker's copies included, are counted; a
  // second visit takes none.
  {
    const fresh = await browser.createBrowserContext();
    const p = await fresh.newPage();
    await p.setViewport(VIEWPORT);
    const c = await p.createCDPSession();
    await c.send('Network.enable');
    await c.send('Network.emulateNetworkConditions',
      { offline: false, latency: 40, downloadThroughput: 4e6 / 8, uploadThroughput: 1e6 / 8 });
    host.reset();
    const t0 = Date.now();
    await p.goto(`${base}?seed=${SEED}&frames=30`, { waitUntil: 'domcontentloaded' });
    const seen = [];
    while (!(await p.evaluate(() => document.getElementById('loading').hidden)) && Date.now() - t0 < 120000) {
      seen.push(Number(await p.$eval('#bar', (e) => e.getAttribute('aria-valuenow'))));
      await new Promise((r) => setTimeout(r, 100));
    }
    const loadS = (Date.now() - t0) / 1000;
    const rising = seen.every((v, i) => i === 0 || v >= seen[i - 1]);
    const distinct = new Set(seen).size;
    check(rising && distinct >= 5 && Math.max(...seen) >= 90,
      `the loading bar moves: ${distinct} values up to ${Math.max(...seen)}% in ${loadS.toFixed(1)} s`);
    await waitDump(p, 60000);
    await p.evaluate(() => navigator.serviceWorker.ready.then((r) => new Promise((ok) => {
      const w = r.active;
      if (w.state === 'activated') ok();
      else w.addEventListener('statechange', () => w.state === 'activated' && ok());
    })));
    const first = host.sent();
    console.log(`first visit: ${first} bytes sent (gzip where taken), service worker's copies included`);
    check(first <= 2.5e6, `a first visit takes at most 2.5 MB (${(first / 1e6).toFixed(2)} MB)`);
    await c.send('Network.emulateNetworkConditions',
      { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    host.reset();
    const requests = [];
    const watch = (req) => requests.push(req.url);
    server.on('request', watch);
    await p.goto(`${base}?seed=${SEED}&frames=30`);
    await waitDump(p, 60000);
    server.off('request', watch);
    // The browser checks the service worker's own script for a new deploy.
    const others = requests.filter((u) => !/\/sw\.js$/.test(u));
    console.log(`repeat visit: ${host.sent()} bytes sent (${requests.length} requests: ${requests.join(' ') || 'none'})`);
    check(others.length === 0, `a repeat visit fetches nothing but the deploy check (${others.join(' ') || 'none'})`);
    await fresh.close();
  }

  // 13. Phones, a tablet, a phone held sideways: the picture is not tiny, the
  // shop scrolls 1:1 with the finger, and screenshots to look at.
  const IPHONE_UA = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 ' +
    '(KHTML, like Gecko) Version/17.0 Mobile/15E148 Safari/604.1';
  const devices = [
    { name: 'iphone-390x844@3', w: 390, h: 844, dpr: 3, ua: IPHONE_UA, kind: 'ios', drag: true },
    { name: 'android-360x800@3', w: 360, h: 800, dpr: 3, kind: 'android' },
    { name: 'android-390x844@2.625', w: 390, h: 844, dpr: 2.625, kind: 'android', drag: true },
    { name: 'android-390x844@1', w: 390, h: 844, dpr: 1, kind: 'android', drag: true },
    { name: 'tablet-820x1180@2', w: 820, h: 1180, dpr: 2, kind: 'android' },
    { name: 'landscape-844x390@3', w: 844, h: 390, dpr: 3, kind: 'android', sideways: true },
    { name: 'desktop-1280x800-mouse', w: 1280, h: 800, dpr: 1, kind: 'desktop', drag: true, mouse: true },
  ];
  for (const dev of devices) {
    const fresh = await browser.createBrowserContext();
    const vp = { width: dev.w, height: dev.h, deviceScaleFactor: dev.dpr, isMobile: !dev.mouse, hasTouch: !dev.mouse };
    const ua = dev.ua ? (p) => p.setUserAgent(dev.ua) : null;
    const p = await openPage(fresh, `seed=${SEED}&input=shop_open.txt&hold=250`, vp, ua);
    await runTo(p, 250);
    const d = await liveDump(p);
    const m = await mapping(p, d.view);
    const shot = (what) => p.screenshot({ path: path.join(opt.out, `${dev.name}-${what}.png`) });
    const r = Math.min(dev.dpr, 2);
    check(d.platform.toLowerCase() === dev.kind && d.view.h > d.view.w,
      `${dev.name}: ${d.platform}, view ${d.view.w}x${d.view.h} upright`);
    // The game is laid out for a view about 640 wide: at a ratio of at most
    // 2 no phone shows it at less than half size.
    if (!dev.sideways)
      check(m.s >= 0.45, `${dev.name}: one view pixel is ${m.s.toFixed(3)} CSS px (display at ratio ${r})`);
    await shot('ready');
    if (dev.sideways) {
      check(await visible(p, 'turn'), `${dev.name}: "turn your phone upright" is shown`);
      await runTo(p, 340);
      await shot('round');
      const s = (await liveDump(p)).state;
      check(s.start === 1 && s.pause === 1, `${dev.name}: the round waits, paused, while sideways`);
      // Turned upright after the load: the overlay goes, the game fills the
      // page as if opened upright, and the round stays paused for a press.
      await p.setViewport({ ...vp, width: dev.h, height: dev.w });
      await runTo(p, 360);
      const up = await liveDump(p);
      const m2 = await mapping(p, up.view);
      check(!(await visible(p, 'turn')) && up.state.pause === 1 && m2.s * up.view.w >= dev.h - 1,
        `${dev.name}: turned upright, no overlay, the view spans the page's width, still paused`);
      await shot('turned-upright');
      await fresh.close();
      continue;
    }
    check(!(await visible(p, 'turn')), `${dev.name}: no sideways overlay upright`);
    await runTo(p, 320);
    await shot('round');
    await runTo(p, SHOP_READY);
    check((await liveDump(p)).state.shop_ready === 1, `${dev.name}: the shop is open`);
    await shot('shop');
    if (dev.drag && !skip.has('drag')) {
      // A finger drag up the list, a move in two frames of three (frames with
      // no new event in between): the content follows it 1:1.
      const c = await p.createCDPSession();
      const x = dev.w / 2;
      let y = dev.h * 0.75;
      // A finger, or a mouse with its button held.
      const send = (type) => (dev.mouse
        ? c.send('Input.dispatchMouseEvent', { type: { touchStart: 'mousePressed', touchMove: 'mouseMoved',
          touchEnd: 'mouseReleased' }[type], x, y, button: 'left', buttons: type === 'touchEnd' ? 0 : 1, clickCount: 1 })
        : c.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] }));
      await runTo(p, DRAG_AT);
      await send('touchStart');
      let top0 = null, moved = 0;
      for (let i = 1; i <= 30; i++) {
        await runTo(p, DRAG_AT + i);
        if (i === 2) top0 = (await liveDump(p)).view.top;
        if (i % 3 === 0) continue;
        y -= 8;
        if (i >= 2) moved += 8;
        await send('touchMove');
      }
      await runTo(p, DRAG_AT + 31);
      const top1 = (await liveDump(p)).view.top;
      await send('touchEnd');
      const want = moved / m.s;
      check(Math.abs(top1 - top0 - want) <= 1.5,
        `${dev.name}: a ${moved} CSS px ${dev.mouse ? 'mouse' : 'finger'} drag moves the shop ${(top1 - top0).toFixed(1)} view px (finger: ${want.toFixed(1)})`,
        'drag');
    }
    await fresh.close();
  }
  // 14. Without WebGL (blocked, or no GPU) SDL draws through its software
  // renderer: the game still plays.
  {
    const noGl = await puppeteer.launch({ executablePath: chromium, headless: true,
      args: [...args, '--disable-3d-apis', '--disable-webgl'] });
    try {
      const p = await openPage(noGl.defaultBrowserContext(), `seed=${SEED}&frames=60`);
      const gl = await p.evaluate(() => !!document.createElement('canvas').getContext('webgl'));
      const d = await waitDump(p, 60000);
      check(!gl && d.frame === 59, 'without WebGL the game plays');
    } finally {
      await noGl.close();
    }
  }

  // 15. A new deploy: a page open when it lands, reloaded, runs the old files
  // alone; launched again once no page of the old deploy is left, the new ones
  // alone. Every file changed in the new deploy.
  {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zl-web-deploy-'));
    const [first, second, served] = ['first', 'second', 'served'].map((d) => path.join(work, d));
    copyDeploy(opt.dist, first);
    nextDeploy(first, second);
    fs.mkdirSync(served);
    publish(first, served);
    const files = { first: deployFiles(first), second: deployFiles(second) };
    const same = Object.keys(files.first).filter((f) => files.first[f] === files.second[f]);
    check(same.length === 0, `the next deploy changes every file (${same.join(' ') || 'none the same'})`, 'deploy');
    const site = await serve(served);
    const fresh = await browser.createBrowserContext();
    // The worker versions as DevTools sees them, from a page outside the site.
    const watcher = await fresh.newPage();
    const sw = await watcher.createCDPSession();
    const versions = new Map();
    let changedVersion = () => {};
    sw.on('ServiceWorker.workerVersionUpdated', ({ versions: vs }) => {
      for (const v of vs) versions.set(v.versionId, v.status);
      changedVersion();
    });
    await sw.send('ServiceWorker.enable');
    // The first version (other than `but`) in `status`; null if none gets there.
    const version = (status, but = null) => new Promise((ok) => {
      const t = setTimeout(() => ok(null), 60000);
      changedVersion = () => {
        const v = [...versions].find(([id, st]) => st === status && id !== but);
        if (v) {
          clearTimeout(t);
          ok(v[0]);
        }
      };
      changedVersion();
    });
    // What a page runs: the files it loaded (by name: the big ones are named by
    // their contents), and the bytes its worker gives for every file.
    const ran = (p, deploy) => p.evaluate(async (names) => {
      const hex = (b) => [...new Uint8Array(b)].map((x) => x.toString(16).padStart(2, '0')).join('');
      const loaded = performance.getEntriesByType('resource').map((e) => new URL(e.name))
        .filter((u) => u.origin === location.origin).map((u) => u.pathname.slice(1));
      const bytes = {};
      for (const n of names) {
        const r = await fetch(n, { cache: 'no-store' });
        bytes[n] = r.ok ? hex(await crypto.subtle.digest('SHA-256', await r.arrayBuffer())) : `HTTP ${r.status}`;
      }
      return { controlled: !!navigator.serviceWorker.controller, loaded, bytes };
    }, Object.keys(files[deploy]));
    const runsOnly = (what, got, deploy) => {
      const want = files[deploy];
      const wrong = Object.keys(want).filter((n) => got.bytes[n] !== want[n]);
      const foreign = got.loaded.filter((n) => !(n in want));
      const program = Object.keys(want).filter((n) => /^zindaloo\./.test(n));
      const missed = program.filter((n) => !got.loaded.includes(n));
      check(got.controlled && !wrong.length && !foreign.length && !missed.length,
        `${what}: runs the ${deploy} deploy's files alone (${got.loaded.length} loaded${
          wrong.length ? `; other bytes for ${wrong.join(' ')}` : ''}${foreign.length ? `; not its own: ${foreign.join(' ')}` : ''}${
          missed.length ? `; not loaded: ${missed.join(' ')}` : ''})`, 'deploy');
    };
    const at = `${site.origin}/index.html`;
    const p = await openPage(fresh, `seed=${SEED}&frames=30`, VIEWPORT, null, at);
    await waitDump(p, 60000);
    await p.evaluate(() => navigator.serviceWorker.ready.then((r) => new Promise((ok) => {
      const w = r.active;
      if (w.state === 'activated') ok();
      else w.addEventListener('statechange', () => w.state === 'activated' && ok());
    })));
    await p.reload();
    await waitDump(p, 60000);
    runsOnly('the first deploy, reloaded', await ran(p, 'first'), 'first');
    const old = await version('activated');

    // The next deploy lands while the page is open: it installs beside the old one.
    publish(second, served);
    const state = await p.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      await r.update();
      const w = r.installing || r.waiting;
      if (!w) return 'no new worker';
      return w.state === 'installing' ? new Promise((ok) => w.addEventListener('statechange', () => ok(w.state)))
        : w.state;
    });
    check(state === 'installed', `the next deploy's worker installs and waits (${state})`, 'deploy');
    await p.reload();
    await waitDump(p, 60000);
    runsOnly('the open page, reloaded after the next deploy', await ran(p, 'first'), 'first');
    check(await p.evaluate(async () => !!(await navigator.serviceWorker.getRegistration()).waiting),
      'the next deploy still waits while a page of the first is open', 'deploy');

    // Closed and launched again: the next deploy takes over once no page of
    // the old one is left.
    await p.close();
    const next = await version('activated', old);
    check(next !== null && versions.get(old) === 'redundant',
      `the next deploy's worker takes over once the page is closed, the old one is gone (${versions.get(old)})`, 'deploy');
    const p2 = await openPage(fresh, `seed=${SEED}&frames=30`, VIEWPORT, null, at);
    const d2 = await waitDump(p2, 60000);
    check(d2.frame === 29, `launched again, the game runs (frame ${d2.frame})`, 'deploy');
    runsOnly('launched again', await ran(p2, 'second'), 'second');
    await fresh.close();
    site.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
if (failed.drag) console.log(`${failed.drag} drag check(s) failed (--skip drag leaves them out)`);
console.log(failures ? `${failures} browser check(s) failed` : 'all browser checks passed');
process.exit(failures ? 1 : 0);
