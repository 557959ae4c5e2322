// The page in headless Chromium (software WebGL 2), driven through
// puppeteer-core with touch as a phone's player would:
//   1. a touch on TAP TO PLAY starts level 1;
//   2. a touch drag steers the tornado: the picture changes and buildings
//      fall to it;
//   3. the autopilot (?autoplay&levels=1) completes the level;
//   4. after a reload the game goes on at the next level with the same gold;
// and no WebGL error, no uncaught exception on the console throughout.
// Usage: node web/browser-test.mjs <page folder> <folder with node_modules/puppeteer-core> [chromium]
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const [pageFolder, modules, chromium = '/usr/bin/chromium'] = process.argv.slice(2);
const require = createRequire(path.join(path.resolve(modules), 'package.json'));
const puppeteer = require('puppeteer-core');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };
const server = http.createServer((request, response) => {
  const name = path.basename(new URL(request.url, 'http://x').pathname) || 'index.html';
  const file = path.join(pageFolder, name);
  if (!fs.existsSync(file)) { response.writeHead(404); response.end(); return; }
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'text/plain' });
  fs.createReadStream(file).pipe(response);
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const base = `http://127.0.0.1:${server.address().port}/index.html`;

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'cyclone-browser-'));
const browser = await puppeteer.launch({
  executablePath: chromium, headless: 'new', userDataDir: profile,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         '--autoplay-policy=no-user-gesture-required'],
});
const page = await browser.newPage();
// A phone held upright.
await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true,
                         hasTouch: true });

let lines = [];
const faults = [];
page.on('console', (message) => {
  const text = message.text();
  lines.push(text);
  if (process.env.CYCLONE_BROWSER_VERBOSE) console.log('  page: ' + text);
  if (/WebGL|GL_INVALID|GL ERROR|uncaught|Aborted|RuntimeError/i.test(text)) faults.push(text);
});
page.on('pageerror', (error) => faults.push('uncaught: ' + error.message));

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
async function waitForLine(pattern, seconds, what) {
  for (let waited = 0; waited < seconds * 10; ++waited) {
    const line = lines.find((l) => pattern.test(l));
    if (line) return line;
    if (faults.length) break;
    await sleep(100);
  }
  throw new Error(`${what}: no line matching ${pattern} within ${seconds} s` +
                  (faults.length ? `; faults: ${faults.join(' | ')}` : ''));
}
const lastGold = () => {
  const gold = lines.filter((l) => /ShowCurrency\s+\d+ gold/.test(l)).pop();
  return gold && Number(gold.match(/(\d+) gold/)[1]);
};
let failed = false;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failed = true;
}

try {
  // 1. TAP TO PLAY: the play button's screen point as the desktop's
  // autopilot presses it, a touch in the lower middle of the phone.
  await page.goto(base);
  await waitForLine(/InitLevel/, 60, 'the first level is built');
  await sleep(500);
  await page.touchscreen.tap(195, 590);
  const started = await waitForLine(/GameStatus_Start\s+state playing/, 20, 'a tap starts level 1')
    .then(() => true, () => false);
  check(started && lines.some((l) => /level 1 \(counter/.test(l)), 'a touch on TAP TO PLAY starts level 1');

  // 2. A touch drag from the joystick's place up the screen and around.
  const before = await page.screenshot({ encoding: 'base64' });
  const fallenBefore = lines.filter((l) => /building destroed/.test(l)).length;
  await page.touchscreen.touchStart(195, 640);
  const route = [[195, 560], [195, 480], [150, 480], [240, 480], [195, 430]];
  for (let round = 0; round < 6; ++round) {
    for (const [x, y] of route) {
      await page.touchscreen.touchMove(x, y);
      await sleep(250);
    }
  }
  await page.touchscreen.touchEnd();
  const after = await page.screenshot({ encoding: 'base64' });
  const fallen = lines.filter((l) => /building destroed/.test(l)).length - fallenBefore;
  check(before !== after, 'the picture changes while the tornado is steered');
  check(fallen > 0, `a touch drag steers the tornado into the city (${fallen} buildings fell)`);

  // 3. The autopilot plays the level to its end.
  lines = [];
  await page.goto(base + '?autoplay&levels=1');
  const done = await waitForLine(/autopilot: level \d+ .*: .* pieces collected/, 240, 'the autopilot');
  await waitForLine(/^stopped after \d+ frames/, 30, 'the run stops');
  await waitForLine(/progress saved/, 10, 'the store is synced');
  await sleep(500);
  const level = Number(done.match(/level (\d+)/)[1]);
  const gold = lastGold();
  check(lines.some((l) => /FinishLevel\s+won/.test(l)), `the autopilot completes level ${level} (${gold} gold)`);

  // 4. A reload goes on where the player was.
  lines = [];
  await page.reload();
  await waitForLine(/GameStatus_Init/, 60, 'the reloaded page');
  await sleep(500);
  const init = lines.find((l) => /GameStatus_Init/.test(l));
  check(new RegExp(`level ${level + 1} \\(counter`).test(init),
        `after a reload the game is at level ${level + 1}: ${init.trim()}`);
  check(lastGold() === gold, `after a reload the gold is the same (${lastGold()} = ${gold})`);
} catch (error) {
  check(false, error.message);
} finally {
  check(faults.length === 0, 'no WebGL error and no uncaught exception' +
        (faults.length ? ': ' + faults.join(' | ') : ''));
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
