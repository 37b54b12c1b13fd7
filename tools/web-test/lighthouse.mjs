// Lighthouse's mobile audit of the page, in Debian's Chromium (CHROME_PATH):
// prints the four category scores, and what keeps each below 1. Accessibility
// must reach 0.9, best practices and SEO 0.95 (audits of the page itself, the
// same every run); performance is a figure printed, timed on this machine.
//
// node lighthouse.mjs DIST   (served on loopback as a static host would)
import lighthouse from 'lighthouse';
import puppeteer from 'puppeteer-core';
import { serve } from './static_server.mjs';

if (!process.argv[2]) throw new Error('usage: node lighthouse.mjs DIST');
const host = await serve(process.argv[2]);
const url = `${host.origin}/`;
const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--remote-debugging-port=0'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.CHROME_PATH || '/usr/bin/chromium',
  headless: true, args });
try {
  const port = Number(new URL(browser.wsEndpoint()).port);
  const result = await lighthouse(url, { port, output: 'json', logLevel: 'error',
    onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'] });
  const lhr = result.lhr;
  const scores = {};
  for (const [k, c] of Object.entries(lhr.categories)) scores[k] = c.score;
  // What keeps a score down, for the log.
  for (const [k, c] of Object.entries(lhr.categories))
    for (const ref of c.auditRefs) {
      const a = lhr.audits[ref.id];
      if (ref.weight > 0 && a.score !== null && a.score < 1)
        console.log(`  ${k}: ${a.id} ${a.score}${a.displayValue ? ` (${a.displayValue})` : ''}`);
    }
  console.log(`lighthouse (mobile): ${JSON.stringify(scores)}`);
  const low = Object.entries({ accessibility: 0.9, 'best-practices': 0.95, seo: 0.95 })
    .filter(([k, min]) => !(scores[k] >= min)).map(([k, min]) => `${k} ${scores[k]} < ${min}`);
  if (low.length) {
    console.log(`FAIL lighthouse: ${low.join(', ')}`);
    process.exitCode = 1;
  } else {
    console.log('ok   lighthouse: accessibility, best practices and SEO');
  }
} finally {
  await browser.close();
  host.close();
}
