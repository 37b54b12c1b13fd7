// Lighthouse's mobile audit of the page, in Debian's Chromium (CHROME_PATH):
// prints the four category scores, and what keeps each below 1. Accessibility
// must reach 0.9, best practices and SEO 0.95 (audits of the page itself, the
// same every run); performance is a figure printed, timed on this machine,
// with its metrics and the long tasks that make up the blocking time.
//
// node lighthouse.mjs DIST [--runs N] [--json FILE]
//   (served on loopback as a static host would; with --runs, every run's
//   figures and the spread; --json keeps the last run's report)
import fs from 'node:fs';
import lighthouse from 'lighthouse';
import puppeteer from 'puppeteer-core';
import { serve } from './static_server.mjs';

const dist = process.argv[2];
if (!dist) throw new Error('usage: node lighthouse.mjs DIST [--runs N] [--json FILE]');
const opt = {};
for (let i = 3; i + 1 < process.argv.length; i += 2) opt[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const runs = Math.max(1, Number(opt.runs || 1));
const host = await serve(dist);
const url = `${host.origin}/`;
const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--remote-debugging-port=0'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');

const METRICS = { 'first-contentful-paint': 'FCP', 'largest-contentful-paint': 'LCP', 'speed-index': 'SI',
  'total-blocking-time': 'TBT', 'cumulative-layout-shift': 'CLS', interactive: 'TTI' };

// One audit in a fresh browser, as a first visit.
const audit = async () => {
  const browser = await puppeteer.launch({ executablePath: process.env.CHROME_PATH || '/usr/bin/chromium',
    headless: true, args });
  try {
    const port = Number(new URL(browser.wsEndpoint()).port);
    const result = await lighthouse(url, { port, output: 'json', logLevel: 'error',
      onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'] });
    return result.lhr;
  } finally {
    await browser.close();
  }
};

const all = [];
let lhr = null;
try {
  for (let run = 1; run <= runs; ++run) {
    lhr = await audit();
    const scores = {};
    for (const [k, c] of Object.entries(lhr.categories)) scores[k] = c.score;
    const metrics = Object.entries(METRICS).map(([id, name]) => {
      const a = lhr.audits[id];
      return `${name} ${a ? a.displayValue : '?'}`;
    });
    all.push({ scores, tbt: lhr.audits['total-blocking-time'].numericValue });
    console.log(`lighthouse run ${run}/${runs}: ${JSON.stringify(scores)}; ${metrics.join(', ')}`);
    // The main thread's long tasks (simulated times: Lighthouse slows the CPU).
    const tasks = (lhr.audits['long-tasks'].details || {}).items || [];
    if (tasks.length)
      console.log(`  long tasks (start+duration ms): ${tasks.map((t) =>
        `${Math.round(t.startTime)}+${Math.round(t.duration)}`).join(' ')}`);
  }
  if (opt.json) fs.writeFileSync(opt.json, JSON.stringify(lhr, null, 1));
} finally {
  host.close();
}

// What keeps a score down, for the log (the last run's).
for (const [k, c] of Object.entries(lhr.categories))
  for (const ref of c.auditRefs) {
    const a = lhr.audits[ref.id];
    if (ref.weight > 0 && a.score !== null && a.score < 1)
      console.log(`  ${k}: ${a.id} ${a.score}${a.displayValue ? ` (${a.displayValue})` : ''}`);
  }
if (runs > 1) {
  const perf = all.map((r) => r.scores.performance), tbt = all.map((r) => r.tbt);
  console.log(`lighthouse performance over ${runs} runs: ${Math.min(...perf)}-${Math.max(...perf)}; ` +
    `TBT ${Math.round(Math.min(...tbt))}-${Math.round(Math.max(...tbt))} ms`);
}
const scores = all[all.length - 1].scores;
console.log(`lighthouse (mobile): ${JSON.stringify(scores)}`);
// Every run must reach the goals.
const low = [];
for (const r of all)
  for (const [k, min] of Object.entries({ accessibility: 0.9, 'best-practices': 0.95, seo: 0.95 }))
    if (!(r.scores[k] >= min)) low.push(`${k} ${r.scores[k]} < ${min}`);
if (low.length) {
  console.log(`FAIL lighthouse: ${[...new Set(low)].join(', ')}`);
  process.exitCode = 1;
} else {
  console.log('ok   lighthouse: accessibility, best practices and SEO');
}
