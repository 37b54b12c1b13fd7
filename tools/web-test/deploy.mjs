// Deploys for the update test: a copy of the built page, and a next deploy of
// it in which every file has changed (so every revision the service worker
// holds changes, and the files named by their contents get new names), with a
// service worker of its own, written by the build's own generator.
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const serviceWorkerTool = path.join(here, '..', 'web-build', 'service_worker.mjs');
const hash = (algo, body) => crypto.createHash(algo).update(body).digest('hex');

const walk = (dir, base = dir) => fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
  const p = path.join(dir, e.name);
  return e.isDirectory() ? walk(p, base) : [path.relative(base, p)];
});

// Every file a page of this deploy may get, with the SHA-256 of its bytes.
export const deployFiles = (dir) => Object.fromEntries(walk(dir).filter((f) => f !== 'sw.js').sort()
  .map((f) => [f, hash('sha256', fs.readFileSync(path.join(dir, f)))]));

// The plain files only: the served folder then holds no stale .gz copy.
export function copyDeploy(from, to) {
  fs.rmSync(to, { recursive: true, force: true });
  fs.cpSync(from, to, { recursive: true, filter: (src) => !/\.(gz|br)$/.test(src) });
}

// The same file, changed in a way it still works: a custom section closes a
// WebAssembly module, a PNG and the packed data ignore bytes after their end.
const changed = (name, body) => {
  if (name.endsWith('.wasm')) return Buffer.concat([body, Buffer.from([0, 6, 5, ...Buffer.from('zl-v2')])]);
  if (name.endsWith('.webmanifest')) {
    const m = JSON.parse(body);
    m.description += ' ';
    return Buffer.from(JSON.stringify(m, null, 2));
  }
  if (/\.(png|data)$/.test(name)) return Buffer.concat([body, Buffer.alloc(8)]);
  return Buffer.concat([body, Buffer.from('\n')]);
};

export function nextDeploy(from, to) {
  copyDeploy(from, to);
  const index = path.join(to, 'index.html');
  let html = fs.readFileSync(index, 'utf8');
  for (const f of walk(to)) {
    if (f === 'index.html' || f === 'sw.js') continue;
    const p = path.join(to, f);
    const body = changed(f, fs.readFileSync(p));
    const named = /^zindaloo\.[0-9a-f]{12}\.(js|wasm|data)$/.exec(f);
    if (!named) {
      fs.writeFileSync(p, body);
      continue;
    }
    const n = `zindaloo.${hash('sha1', body).slice(0, 12)}.${named[1]}`;
    fs.rmSync(p);
    fs.writeFileSync(path.join(to, n), body);
    if (!html.includes(f)) throw new Error(`index.html does not name ${f}`);
    html = html.replaceAll(f, n);
    if (named[1] !== 'js') html = html.replace(new RegExp(`${named[1]}Bytes: \\d+`), `${named[1]}Bytes: ${body.length}`);
  }
  fs.writeFileSync(index, html.replace('</body>', '<!-- the next deploy -->\n</body>'));
  execFileSync(process.execPath, [serviceWorkerTool, to], { stdio: 'ignore' });
}

// Puts a deploy in the served folder, as a host's upload replaces its files.
export function publish(deploy, served) {
  for (const f of fs.readdirSync(served)) fs.rmSync(path.join(served, f), { recursive: true, force: true });
  fs.cpSync(deploy, served, { recursive: true });
}
