// The page in headless Chromium (software WebGL 2), driven through
// puppeteer-core with touch as a phone's player would:
//   1. a touch on TAP TO PLAY starts level 1;
//   2. a touch drag steers the tornado: the picture changes and buildings
//      fall to it;
//   3. the autopilot (?autoplay&levels=1) completes the level;
//   4. after a reload the game goes on at the next level with the same gold;
//   5. with the vibration switch turned off in the settings, the game's
//      haptics (a button, the autopilot's level) make no vibration;
// and throughout: the first tap asks for full screen once, a run ends as the
// desktop's (its summary and the stored records), the sound starts with the first touch (the browser lets
// an AudioContext run only after one), the game's haptics reach
// navigator.vibrate while the switch is on, the WebGL context holds no error
// and the console shows no WebGL error and no uncaught exception.
// navigator.vibrate and AudioContext are watched through a script the page
// runs before its own (the desktop's Chromium has no vibration motor).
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
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
let lines = [];
const faults = [];
// A page as a phone held upright, its console read into `lines`.
const phone = (deviceScaleFactor) => ({ width: 390, height: 844, deviceScaleFactor, isMobile: true,
                                        hasTouch: true });
async function openPage(context) {
  const opened = await context.newPage();
  await opened.setViewport(phone(2));
  await opened.evaluateOnNewDocument(() => {
    window.cycloneVibrations = [];
    navigator.vibrate = (pattern) => {
      window.cycloneVibrations.push(pattern);
      return true;
    };
    // Full screen is asked for on the first tap; the request is counted
    // (a headless browser has no screen to fill).
    window.cycloneFullscreenRequests = 0;
    Element.prototype.requestFullscreen = function () {
      window.cycloneFullscreenRequests += 1;
      return Promise.resolve();
    };
    window.cycloneAudioContexts = [];
    const Original = window.AudioContext || window.webkitAudioContext;
    if (Original) {
      window.AudioContext = window.webkitAudioContext = class extends Original {
        constructor(...options) {
          super(...options);
          window.cycloneAudioContexts.push(this);
        }
      };
    }
  });
  opened.on('console', (message) => {
    const text = message.text();
    lines.push(text);
    if (process.env.CYCLONE_BROWSER_VERBOSE) console.log('  page: ' + text);
    if (/WebGL|GL_INVALID|GL ERROR|uncaught|Aborted|RuntimeError/i.test(text)) faults.push(text);
  });
  opened.on('pageerror', (error) => faults.push('uncaught: ' + error.message));
  return opened;
}
let page = await openPage(browser);
const vibrations = () => page.evaluate(() => window.cycloneVibrations.splice(0));
const audioStates = () => page.evaluate(() => window.cycloneAudioContexts.map((c) => c.state));
// The WebGL context's error flag: the game never reads it, so an error any
// call made since the last look is still there.
const webglError = () => page.evaluate(() => {
  const gl = document.getElementById('canvas').getContext('webgl2');
  return gl ? gl.getError() : -1;
});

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
  // The game's info lines (a building falls) are on.
  await page.goto(base + '?log-level=info');
  await waitForLine(/InitLevel/, 60, 'the first level is built');
  await sleep(500);
  const silent = await audioStates();
  await page.touchscreen.tap(195, 590);
  const started = await waitForLine(/GameStatus_Start\s+state playing/, 20, 'a tap starts level 1')
    .then(() => true, () => false);
  check(started && lines.some((l) => /level 1 \(counter/.test(l)), 'a touch on TAP TO PLAY starts level 1');
  let sounding = await audioStates();
  for (let waited = 0; waited < 50 && !sounding.includes('running'); ++waited) {
    await sleep(100);
    sounding = await audioStates();
  }
  check(silent.length > 0 && !silent.includes('running') && sounding.includes('running'),
        `the sound starts with the first touch (audio ${silent.join(',') || 'none'} -> ` +
        `${sounding.join(',') || 'none'})`);
  const fullscreen = () => page.evaluate(() => window.cycloneFullscreenRequests);
  check((await fullscreen()) === 1, 'the first tap asks for full screen');
  const tapVibrations = await vibrations();
  check(tapVibrations.length > 0,
        `the button's haptic vibrates with the switch on (${JSON.stringify(tapVibrations)})`);

  // 2. A touch drag from the joystick's place up the screen and around.
  const before = await page.screenshot({ encoding: 'base64' });
  const fallenLines = lines.length;
  const fallenBefore = lines.filter((l) => /building destroed/.test(l)).length;
  await page.touchscreen.touchStart(195, 640);
  const route = [[195, 560], [195, 480], [150, 480], [240, 480], [195, 430]];
  // Until a building falls, or 15 s: a slow machine draws fewer frames.
  for (let round = 0; round < 12 && !lines.slice(fallenLines).some((l) => /building destroed/.test(l));
       ++round) {
    for (const [x, y] of route) {
      await page.touchscreen.touchMove(x, y);
      await sleep(250);
    }
  }
  await page.touchscreen.touchEnd();
  const after = await page.screenshot({ encoding: 'base64' });
  const fallen = lines.filter((l) => /building destroed/.test(l)).length - fallenBefore;
  check((await fullscreen()) === 1, `full screen is asked for once (${await fullscreen()} requests)`);
  check(before !== after, 'the picture changes while the tornado is steered');
  check(fallen > 0, `a touch drag steers the tornado into the city (${fallen} buildings fell)`);
  check((await webglError()) === 0, 'the WebGL context holds no error after level 1\'s play');

  // 3. The autopilot plays the level to its end. It keeps to a target only
  // so long in game time, and software WebGL draws a 780 x 1688 canvas
  // slowly on a busy machine: the autopilot's page draws a quarter of the
  // pixels, for frames nearer the desktop's.
  await page.setViewport(phone(1));
  lines = [];
  await page.goto(base + '?autoplay&levels=1');
  const done = await waitForLine(/autopilot: level \d+ .*: .* pieces collected/, 240, 'the autopilot');
  await waitForLine(/^stopped after \d+ frames/, 30, 'the run stops');
  // The run ends as the desktop's does: the autopilot's summary, then the
  // World's shutdown and the stored records.
  const records = await waitForLine(/__ENTITY\(GameData\)#default = /, 10, 'the stored records')
    .then((line) => line, () => '');
  check(lines.some((l) => /autopilot: summary: 1 levels/.test(l)) && records !== '',
        `the run ends as on the desktop, with the stored records (${records.trim()})`);
  await waitForLine(/progress saved/, 10, 'the store is synced');
  await sleep(500);
  const level = Number(done.match(/level (\d+)/)[1]);
  const gold = lastGold();
  check(lines.some((l) => /FinishLevel\s+won/.test(l)), `the autopilot completes level ${level} (${gold} gold)`);
  const playVibrations = await vibrations();
  check(playVibrations.length > 0,
        `the level's haptics vibrate with the switch on (${playVibrations.length} calls)`);

  // 4. A reload goes on where the player was.
  lines = [];
  await page.reload();
  await waitForLine(/GameStatus_Init/, 60, 'the reloaded page');
  await sleep(500);
  const init = lines.find((l) => /GameStatus_Init/.test(l));
  check(new RegExp(`level ${level + 1} \\(counter`).test(init),
        `after a reload the game is at level ${level + 1}: ${init.trim()}`);
  check(lastGold() === gold, `after a reload the gold is the same (${lastGold()} = ${gold})`);

  // 5. The vibration switch off, in a new player's page (its own storage,
  // level 1's home screen): the settings button at the top left, the third
  // switch, CLOSE.
  await page.close();
  page = await openPage(await browser.createBrowserContext());
  lines = [];
  await page.goto(base);
  await waitForLine(/InitLevel/, 60, 'a new player\'s first level');
  await sleep(1500);
  await page.touchscreen.tap(41, 110);
  await sleep(1000);
  await page.touchscreen.tap(195, 489);
  const off = await waitForLine(/Vibrate:Status:False/, 10, 'the vibration switch')
    .then(() => true, () => false);
  await sleep(500);
  await page.touchscreen.tap(195, 767);
  await sleep(1000);
  await vibrations();
  lines = [];
  await page.touchscreen.tap(195, 590);
  const pressed = await waitForLine(/GameStatus_Start\s+state playing/, 20, 'a tap starts level 1')
    .then(() => true, () => false);
  const offTap = await vibrations();
  check(off && pressed && offTap.length === 0,
        `with the switch off TAP TO PLAY does not vibrate (${JSON.stringify(offTap)})`);
  // The switch is kept: a whole level of the autopilot makes no vibration.
  await page.setViewport(phone(1));
  lines = [];
  await page.goto(base + '?autoplay&levels=1');
  await waitForLine(/autopilot: level \d+ .*: .* pieces collected/, 240, 'the autopilot, switch off');
  await waitForLine(/^stopped after \d+ frames/, 30, 'the second run stops');
  const offPlay = await vibrations();
  check(offPlay.length === 0 && lines.some((l) => /FinishLevel\s+won/.test(l)),
        `with the switch off the autopilot's level does not vibrate (${offPlay.length} calls)`);
  check((await webglError()) === 0, 'the WebGL context holds no error after the autopilot\'s levels');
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
