// A small static server for the web build: serves one folder on 127.0.0.1, gzip-compressed
// where the browser accepts it, with the types the browser needs (application/wasm streams).
//   node web/serve.mjs <folder> [port]     (port 0 picks a free one; the address is printed)
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { gzipSync } from 'node:zlib';
import { createHash } from 'node:crypto';

const root = normalize(process.argv[2] || '.');
const port = Number(process.argv[3] || 8027);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json', '.png': 'image/png',
};
const compressed = new Map();  // path -> { hash, gzip } of the version last sent

const server = createServer(async (req, res) => {
  try {
    let path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error('outside'), { code: 'ENOENT' });
    const body = await readFile(file);
    const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    let out = body;
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && body.length > 1024) {
      // A rebuilt file often keeps its length: the content says whether it is the same.
      const hash = createHash('sha1').update(body).digest('hex');
      if (compressed.get(file)?.hash !== hash) compressed.set(file, { hash, gzip: gzipSync(body, { level: 9 }) });
      out = compressed.get(file).gzip;
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = out.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : out);
  } catch (e) {
    res.writeHead(e.code === 'ENOENT' || e.code === 'EISDIR' ? 404 : 500, { 'Content-Type': 'text/plain' });
    res.end(e.code === 'ENOENT' || e.code === 'EISDIR' ? 'not found\n' : 'error\n');
  }
});
server.listen(port, '127.0.0.1', () => {
  console.log(`serving ${root} at http://127.0.0.1:${server.address().port}/`);
});
