// Plays the web build in Debian's chromium, headless, through the DevTools protocol
// (puppeteer-core, pointed at the system's browser): the store shows, a touch drag steers the
// shopkeeper onto the Vegetables sign and the shelf is bought, the purchase outlives a reload and
// a new browser process on the same profile, and the page logs no errors. Prints one line per
// check, the measurements, and "N passed, N failed".
//   node web/test/browser_test.mjs <puppeteer-core folder> <site address> <profile folder>
import { join } from 'node:path';
import { get } from 'node:http';

const [modules, address, profile] = process.argv.slice(2);
const { default: puppeteer } = await import(join(modules, 'puppeteer-core/lib/esm/puppeteer/puppeteer-core.js'));

const kShelfBought = 'ShelveZone_VegetableStage0Shelves';
// A phone held upright.
const kPhone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
let passed = 0, failed = 0;
const errors = [];
function check(name, ok, detail = '') {
  ok ? ++passed : ++failed;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}
const measured = [];
const measure = (what, value) => { measured.push(what); console.log(`measured: ${what} ${value}`); };

async function launch(userDataDir) {
  const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args, userDataDir });
}

async function open(browser, query = '') {
  const page = await browser.newPage();
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('requestfailed', (r) => errors.push(`request failed: ${r.url()}`));
  await page.setViewport(kPhone);
  await page.goto(address + query, { waitUntil: 'load' });
  await page.waitForFunction(() => window.grocerFirstFrameMs, { timeout: 60000 });
  return page;
}

const framesNow = (page) => page.evaluate(() => Module._grocer_frame_count());
const savedInt = (page, key) => page.evaluate((k) => Module.ccall('grocer_saved_int', 'number', ['string'], [k]), key);

// Frames per second the game ran over `ms` of real time.
async function fps(page, ms = 3000) {
  const f0 = await framesNow(page), t0 = Date.now();
  await sleep(ms);
  return ((await framesNow(page)) - f0) / ((Date.now() - t0) / 1000);
}

// How unlike a blank screen the page looks: its distinct colours and its commonest colour's share.
async function screenVariety(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const ctx = c.getContext('2d');
    ctx.drawImage(img, 0, 0);
    const px = ctx.getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    for (let i = 0; i < px.length; i += 4) {
      const key = (px[i] << 16) | (px[i + 1] << 8) | px[i + 2];
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    return { colours: counts.size, commonest: Math.max(...counts.values()) / (px.length / 4) };
  }, png);
}

// A finger put down mid-screen and slid up and to the left, the way from where the shopkeeper
// starts to the Vegetables sign, held until the shopkeeper stands on the sign, then lifted.
const position = (page, path) => page.evaluate((p) => [0, 2].map((axis) =>
  Module.ccall('grocer_object_position', 'number', ['string', 'number'], [p, axis])), path);
async function dragToVegetables(page) {
  const sign = await position(page, 'Store/Stage0/ShelveZone_Vegetable/BuyMark');
  const x = kPhone.width / 2, y = kPhone.height * 0.6, reach = 90;
  await page.touchscreen.touchStart(x, y);
  for (let i = 1; i <= 6; ++i) {
    await page.touchscreen.touchMove(x - 0.72 * reach * i / 6, y - 0.69 * reach * i / 6);
    await sleep(16);
  }
  let distance = Infinity;
  for (const until = Date.now() + 6000; Date.now() < until && distance > 0.5; await sleep(10)) {
    const [px, pz] = await position(page, 'Player');
    distance = Math.hypot(px - sign[0], pz - sign[1]);
  }
  await page.touchscreen.touchEnd();
  return distance;
}

// The size of a file as the server sends it to a browser that accepts gzip.
function sentSize(url) {
  return new Promise((resolve, reject) => {
    get(url, { headers: { 'Accept-Encoding': 'gzip' } }, (res) => {
      let n = 0;
      res.on('data', (chunk) => { n += chunk.length; });
      res.on('end', () => resolve(n));
    }).on('error', reject);
  });
}

// 1. A fresh profile: the store, the drag, the purchase written back.
let browser = await launch(profile);
let page = await open(browser);
measure('first frame after navigation (ms)', (await page.evaluate(() => window.grocerFirstFrameMs)).toFixed(0));
const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
check('the canvas fills the phone screen at its pixel ratio', canvas[0] === kPhone.width * 2 && canvas[1] === kPhone.height * 2,
      canvas.join('x'));
// The interface is drawn at the canvas's resolution; the world at a capped number of pixels,
// stretched to the canvas (a CPU-drawn browser cannot light every pixel of a phone's screen).
const world = await page.evaluate(() => [0, 1].map((axis) => Module._grocer_world_size(axis)));
measure('the world drawn at (pixels)', world.join('x'));
check('the world is drawn at fewer pixels than the canvas, in its shape', world[0] * world[1] < canvas[0] * canvas[1] &&
      Math.abs(world[0] / world[1] - canvas[0] / canvas[1]) < 0.01, `${world.join('x')} of ${canvas.join('x')}`);
// The loading scene hands over to the store within a few seconds.
let variety;
for (const until = Date.now() + 15000; Date.now() < until; await sleep(500)) {
  variety = await screenVariety(page);
  if (variety.colours > 200 && variety.commonest < 0.6) break;
}
check('the page shows the store', variety.colours > 200 && variety.commonest < 0.6,
      `${variety.colours} colours, commonest ${(100 * variety.commonest).toFixed(0)}% of the screen`);
check('the loading screen is gone', await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display === 'none'));
measure('frames per second in the first store', (await fps(page)).toFixed(1));
check('the shelf is not bought before the drag', (await savedInt(page, kShelfBought)) !== 1);

await page.evaluate(() => {  // frame times from here on, to see whether a write-back holds one up
  window.grocerFrames = [];
  const tick = (t) => { window.grocerFrames.push(t); requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
  Module.onWriteBack = () => { (window.grocerWriteBacks = window.grocerWriteBacks || []).push(performance.now()); };
});
const reached = await dragToVegetables(page);
let bought = false;
for (let i = 0; i < 40 && !bought; ++i, await sleep(250)) bought = (await savedInt(page, kShelfBought)) === 1;
check('a touch drag steers the shopkeeper onto the Vegetables sign and the shelf is bought', bought,
      `finger lifted ${reached.toFixed(2)} m from the sign`);
// The purchase goes into the file within three seconds and the next write-back takes it to
// IndexedDB: one that ends after it began (not one already under way at the purchase).
const writeBacksAtPurchase = await page.evaluate(() => Module.writeBacks || 0);
let written = false;
for (let i = 0; i < 60 && !written; ++i, await sleep(250))
  written = (await page.evaluate(() => Module.writeBacks || 0)) >= writeBacksAtPurchase + 2;
check('the save is written back to the browser\'s storage a few seconds later', written);
// The frame that committed the save and started its write-back, against all the others.
const writeBack = await page.evaluate(() => {
  const f = window.grocerFrames, gaps = [];
  for (let i = 1; i < f.length; ++i) gaps.push(f[i] - f[i - 1]);
  const sorted = [...gaps].sort((a, b) => a - b);
  const at = Module.writeBackStartedAt, i = f.findIndex((t) => t > at);
  return { commit: Module.lastCommitMs, call: Module.writeBackCallMs, took: Module.lastWriteBackMs,
           median: sorted[sorted.length >> 1], p95: sorted[Math.floor(sorted.length * 0.95)],
           frame: i > 0 ? f[i] - f[i - 1] : NaN };
});
measure('write-back: SQLite commit in the frame (ms)', writeBack.commit.toFixed(2));
measure('write-back: starting the copy in the frame (ms)', writeBack.call.toFixed(2));
measure('write-back: IndexedDB copy in the background (ms)', writeBack.took.toFixed(1));
measure('write-back: its frame / median / 95th percentile frame (ms)',
        `${writeBack.frame.toFixed(1)} / ${writeBack.median.toFixed(1)} / ${writeBack.p95.toFixed(1)}`);
// How long the write-back holds its frame is a measurement, not a check: on a machine busy with
// other work a frame's length says more about the machine than about the save.
measure('write-back: held its frame (ms of the frame, frame length ms)',
        `${(writeBack.commit + writeBack.call).toFixed(2)} of ${writeBack.frame.toFixed(1)}`);

// A page sent to the background (the player switches apps) writes back at once, not seconds later.
const hiddenWriteBack = await page.evaluate(async () => {
  const before = Module.writeBacks || 0, asked = performance.now();
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
  document.dispatchEvent(new Event('visibilitychange'));
  while ((Module.writeBacks || 0) === before && performance.now() - asked < 2000) await new Promise((r) => setTimeout(r, 5));
  delete document.visibilityState;
  return (Module.writeBacks || 0) > before ? performance.now() - asked : -1;
});
check('a hidden page writes the save back at once', hiddenWriteBack >= 0 && hiddenWriteBack < 2000,
      hiddenWriteBack >= 0 ? `in ${hiddenWriteBack.toFixed(0)} ms` : 'not within 2 s');

// 2. The same page reloaded.
await page.reload({ waitUntil: 'load' });
await page.waitForFunction(() => window.grocerFirstFrameMs, { timeout: 60000 });
await sleep(1000);
check('after a reload the shelf is still bought', (await savedInt(page, kShelfBought)) === 1);
await browser.close();

// 3. A new browser process on the same profile.
browser = await launch(profile);
page = await open(browser);
await sleep(1000);
check('after a new browser process the shelf is still bought', (await savedInt(page, kShelfBought)) === 1);
check('the offline copy is installed', await page.evaluate(async () => {
  const reg = await navigator.serviceWorker.ready;
  return Boolean(reg.active) && (await caches.keys()).some((k) => k.startsWith('grocer-'));
}));
await page.close();

// 4. The last stage, on a profile of its own.
await browser.close();
browser = await launch(profile + '-last-stage');
page = await open(browser, '?args=' + encodeURIComponent('--set-int NavmeshLevel=3 --set-int QuestLevel=1000'));
await sleep(5000);
measure('frames per second at the last stage', (await fps(page)).toFixed(1));
await browser.close();

check('the page logs no errors', errors.length === 0, errors.slice(0, 5).join(' | '));

let total = 0;
for (const file of ['index.html', 'grocer.js', 'grocer.wasm', 'grocer.data', 'manifest.webmanifest', 'icon.svg', 'service-worker.js'])
  total += await sentSize(new URL(file, address).href);
measure('files sent, compressed (MB)', (total / 1e6).toFixed(2));
check('the files sent come to at most 3 MB compressed', total <= 3e6, `${(total / 1e6).toFixed(2)} MB`);

console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
