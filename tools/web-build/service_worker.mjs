// Writes dist/web/sw.js: a Workbox service worker that precaches every file of
// the page with its revision, so that after the first visit the game starts
// with no network. A new deploy installs beside the old one and takes over at
// the next launch (no skipWaiting), so a page never mixes old and new files.
// Nothing else is cached: Game Jolt's replies always come from the network.
//
// node service_worker.mjs DIST
import { generateSW } from 'workbox-build';

const dist = process.argv[2];
if (!dist) throw new Error('usage: node service_worker.mjs DIST');
const { count, size, warnings } = await generateSW({
  globDirectory: dist,
  // The pre-compressed copies are for hosts that serve them; the browser
  // caches what it was served.
  globPatterns: ['**/*'],
  globIgnores: ['**/*.gz', '**/*.br', 'sw.js', 'workbox-*.js'],
  swDest: `${dist}/sw.js`,
  maximumFileSizeToCacheInBytes: 16 * 1024 * 1024,
  // The query string is the game's launch line: every one gets the same page.
  ignoreURLParametersMatching: [/.*/],
  // Named by their contents: the copy the browser already holds is the one.
  dontCacheBustURLsMatching: /\.[0-9a-f]{12}\.(js|wasm|data)$/,
  directoryIndex: 'index.html',
  navigateFallback: 'index.html',
  navigateFallbackAllowlist: [/\/(index\.html)?$/],
  cleanupOutdatedCaches: true,
  skipWaiting: false,
  clientsClaim: false,
  inlineWorkboxRuntime: true,
  sourcemap: false,
  mode: 'production',
});
for (const w of warnings) console.warn(`service worker: ${w}`);
console.log(`service worker: ${count} files precached, ${size} bytes`);
