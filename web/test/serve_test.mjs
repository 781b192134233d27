// The web build's server sends a file as it is now: a file rebuilt while the server runs (often
// to the same length) is sent anew, compressed or not. Prints one "ok"/"FAIL" line.
//   node web/test/serve_test.mjs
import { spawn } from 'node:child_process';
import { get } from 'node:http';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gunzipSync } from 'node:zlib';

const folder = mkdtempSync(join(tmpdir(), 'grocer-serve-'));
const server = spawn(process.execPath, [join(dirname(fileURLToPath(import.meta.url)), '..', 'serve.mjs'), folder, '0']);
const address = await new Promise((resolve) => {
  server.stdout.on('data', (chunk) => { const m = String(chunk).match(/at (http\S+)/); if (m) resolve(m[1]); });
});
const fetchText = (accept) => new Promise((resolve, reject) => {
  get(new URL('grocer.js', address), { headers: { 'Accept-Encoding': accept } }, (res) => {
    const chunks = [];
    res.on('data', (chunk) => chunks.push(chunk));
    res.on('end', () => {
      const body = Buffer.concat(chunks);
      resolve(String(res.headers['content-encoding'] === 'gzip' ? gunzipSync(body) : body));
    });
  }).on('error', reject);
});
const builds = ['first build '.repeat(200), 'second build'.repeat(200)];  // the same length
const sent = [];
try {
  for (const text of builds) {
    writeFileSync(join(folder, 'grocer.js'), text);
    sent.push([await fetchText('gzip'), await fetchText('identity')]);
  }
} finally {
  server.kill();
  rmSync(folder, { recursive: true, force: true });
}
const ok = sent.every(([gzipped, plain], i) => gzipped === builds[i] && plain === builds[i]);
console.log(`${ok ? 'ok  ' : 'FAIL'} the web server sends a rebuilt file of the same length anew`);
process.exit(ok ? 0 : 1);
