// Profiling aid: a Chromium trace of a first visit at Lighthouse's phone size
// (no GPU: WebGL on SwiftShader, as Lighthouse runs here), the GPU process's
// events included, for Chromium's Performance panel. Prints the page's
// main-thread tasks of 10 ms or more with what took most of each (times real,
// not Lighthouse's simulated four times slower CPU).
// node trace.mjs DIST OUT.json [seconds, 4]
import fs from 'node:fs';
import puppeteer from 'puppeteer-core';
import { serve } from './static_server.mjs';

const [dist, out, secs = '4'] = process.argv.slice(2);
if (!out) throw new Error('usage: node trace.mjs DIST OUT.json [seconds]');
const host = await serve(dist);
const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.CHROME_PATH || '/usr/bin/chromium',
  headless: true, args });
try {
  const page = await browser.newPage();
  await page.emulate({ viewport: { width: 412, height: 823, deviceScaleFactor: 1.75, isMobile: true, hasTouch: true },
    userAgent: 'Mozilla/5.0 (Linux; Android 11; moto g power (2022)) AppleWebKit/537.36 (KHTML, like Gecko) ' +
      'Chrome/127.0.0.0 Mobile Safari/537.36' });
  await page.tracing.start({ path: out, categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline',
    'toplevel', 'v8.execute', 'blink', 'cc', 'gpu', 'gpu.angle', 'disabled-by-default-gpu.service'] });
  await page.goto(`${host.origin}/`);
  await new Promise((r) => setTimeout(r, Number(secs) * 1000));
  const shown = await page.evaluate(() => Module.zlFirstFrame);
  await page.tracing.stop();
  console.log(`first frame shown at ${Math.round(shown)} ms`);
} finally {
  await browser.close();
  host.close();
}

// The page's main thread: the renderer thread that ran the animation frames.
const events = JSON.parse(fs.readFileSync(out, 'utf8')).traceEvents;
const names = new Map(events.filter((e) => e.ph === 'M' && e.name === 'thread_name')
  .map((e) => [`${e.pid}/${e.tid}`, e.args.name]));
const framePid = events.find((e) => e.name === 'FireAnimationFrame').pid;
const main = [...names].find(([k, v]) => v === 'CrRendererMain' && k.startsWith(`${framePid}/`))[0];
const mine = events.filter((e) => e.ph === 'X' && `${e.pid}/${e.tid}` === main).sort((a, b) => a.ts - b.ts);
const start = events.find((e) => e.name === 'navigationStart' || e.name === 'TracingStartedInBrowser')?.ts ?? mine[0].ts;
// What each task spent on: the page's script, the canvas handed to the
// compositor (without a GPU, read back: the wait for SwiftShader), layout.
const kinds = { script: /^(FunctionCall|EvaluateScript|v8\.compile|RunMicrotasks)$/, canvas: /^Commit$/,
  layout: /^Layout$/ };
let end = -1;
for (const t of mine) {
  if (!(t.name === 'RunTask' || t.name === 'ThreadControllerImpl::RunTask') || t.ts < end) continue;
  end = t.ts + t.dur;
  if (t.dur < 10000) continue;
  const parts = Object.entries(kinds).map(([kind, re]) => {
    let ms = 0, until = -1;
    for (const e of mine)
      if (e.ts >= t.ts && e.ts + e.dur <= end && re.test(e.name) && e.ts >= until) {
        ms += e.dur / 1000;
        until = e.ts + e.dur;
      }
    return ms >= 0.5 ? `${kind} ${ms.toFixed(1)}` : '';
  }).filter(Boolean);
  console.log(`  ${Math.round((t.ts - start) / 1000)} ms +${(t.dur / 1000).toFixed(1)}: ${parts.join(', ')}`);
}
