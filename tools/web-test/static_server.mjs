// The page on loopback, as a common static host serves it: the .gz copy where
// the browser takes gzip, everything cached for ten minutes. extra maps names
// to bodies served beside the page; under /missing/ the program (.wasm) is not
// there. sent() tells the bytes sent since the last reset().
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.txt': 'text/plain',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.json': 'application/json' };

export async function serve(dist, extra = {}) {
  let bytes = 0;
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    let missing = false;
    if (name.startsWith('missing/')) {
      missing = true;
      name = name.slice('missing/'.length);
    }
    if (name === '' || name.endsWith('/')) name += 'index.html';
    let file = null;
    let body = extra[name] ? Buffer.from(extra[name]) : null;
    if (!body && /^[A-Za-z0-9][A-Za-z0-9._-]*(\/[A-Za-z0-9][A-Za-z0-9._-]*)*$/.test(name) && !name.includes('..')) {
      const p = path.join(dist, name);
      if (fs.existsSync(p) && fs.statSync(p).isFile()) file = p;
    }
    if (missing && name.endsWith('.wasm')) file = null;
    if (!file && !body) {
      res.writeHead(404).end();
      return;
    }
    const headers = { 'Content-Type': types[path.extname(name)] || 'application/octet-stream',
      'Cache-Control': 'max-age=600' };
    if (file && /\bgzip\b/.test(req.headers['accept-encoding'] || '') && fs.existsSync(`${file}.gz`)) {
      file = `${file}.gz`;
      headers['Content-Encoding'] = 'gzip';
    }
    body = body || fs.readFileSync(file);
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    bytes += body.length;
    res.end(body);
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  return {
    server,
    origin: `http://127.0.0.1:${server.address().port}`,
    sent: () => bytes,
    reset: () => { bytes = 0; },
    close: () => server.close(),
  };
}
