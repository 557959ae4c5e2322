// Pictures of the page at a phone's size (390 x 844 CSS pixels at device
// pixel ratio 3, a 1170 x 2532 canvas) in headless Chromium, and the page's
// frame time there: the autopilot plays level 1 while the page counts its
// animation frames.
// Usage: node web/phone-shots.mjs <page folder> <folder with node_modules/puppeteer-core> <out folder>
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const [pageFolder, modules, out] = process.argv.slice(2);
const puppeteer = createRequire(path.join(path.resolve(modules), 'package.json'))('puppeteer-core');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((request, response) => {
  const file = path.join(pageFolder, path.basename(new URL(request.url, 'http://x').pathname));
  if (!fs.existsSync(file)) { response.writeHead(404); response.end(); return; }
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(response);
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const base = `http://127.0.0.1:${server.address().port}/index.html`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'cyclone-shots-'));
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: 'new',
  userDataDir: profile, args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'] });
const page = await browser.newPage();
await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
const lines = [];
page.on('console', (m) => lines.push(m.text()));
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
await page.goto(base);
while (!lines.some((l) => /InitLevel/.test(l))) await sleep(100);
await sleep(1500);
await page.screenshot({ path: path.join(out, 'web-home.png') });
await page.goto(base + '?autoplay&levels=1');
while (!lines.some((l) => /GameStatus_Start/.test(l))) await sleep(100);
await sleep(2000);
// Frame times over 8 s of play, from the page's animation frames.
const ms = await page.evaluate(() => new Promise((done) => {
  const times = [];
  const tick = (t) => { times.push(t); if (t - times[0] < 8000) requestAnimationFrame(tick); else done(times); };
  requestAnimationFrame(tick);
}));
const gaps = ms.slice(1).map((t, i) => t - ms[i]).sort((a, b) => a - b);
const mean = gaps.reduce((a, b) => a + b, 0) / gaps.length;
console.log(`page frame time at 1170x2532 (390x844 @3): mean ${mean.toFixed(1)} ms, ` +
            `median ${gaps[gaps.length >> 1].toFixed(1)} ms over ${gaps.length} frames`);
await page.screenshot({ path: path.join(out, 'web-play.png') });
await browser.close();
server.close();
fs.rmSync(profile, { recursive: true, force: true });
