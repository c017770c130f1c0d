// The browser build played in Debian's headless chromium as on a phone held sideways (915 x 412
// CSS pixels, device pixel ratio 2.625, touch): the page loads with no console error and draws
// frames at the phone's pixel density; a tap on the jump button lifts the witch; a drag on the
// left stick runs her to the right; a tap on the pause button pauses and one on the menu's resume
// button plays on; hiding the tab pauses the game, which stays paused until resumed; with
// the network gone the page plays from its offline copy. Prints one JSON line of figures: the
// bytes transferred (gzip), the time to the first frame, the frame times of the sandbox.
//
//   node web/browser_test.mjs BUILD_WEB_DIR
//
// Exits 0 when every check holds, 1 on the first that fails, 77 (skipped) when chromium,
// puppeteer-core (web/node_modules: scripts/web.sh installs it) or the build is missing.
import { existsSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';

const SKIP = 77;
const site = resolve(process.argv[2] || 'build-web');
const chromium = process.env.HEXGUN_CHROMIUM || '/usr/bin/chromium';
const phone = { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true };

function skip(why) {
  console.log(`skipped: ${why}`);
  process.exit(SKIP);
}
if (!existsSync(chromium)) skip(`no chromium at ${chromium}`);
if (!existsSync(join(site, 'hexgun.wasm'))) skip(`no browser build in ${site} (scripts/web.sh makes it)`);
let puppeteer;
try {
  puppeteer = (await import('puppeteer-core')).default;
} catch {
  skip('puppeteer-core is not installed in web/node_modules (scripts/web.sh installs it)');
}

class CheckFailed extends Error {}
function check(condition, what) {
  if (!condition) throw new CheckFailed(what);
  console.log(`ok: ${what}`);
}

// A static server that sends gzip to browsers that take it, as a real host would.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
                '.svg': 'image/svg+xml' };
const zipped = new Map();
const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
  const file = join(site, path.endsWith('/') ? join(path, 'index.html') : path);
  if (!file.startsWith(site) || !existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
  let body = readFileSync(file);
  if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
    if (!zipped.has(file)) zipped.set(file, gzipSync(body, { level: 9 }));
    body = zipped.get(file);
    headers['Content-Encoding'] = 'gzip';
  }
  response.writeHead(200, headers).end(body);
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const origin = `http://127.0.0.1:${server.address().port}`;

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'],
});

const problems = [];
async function phonePage() {
  const page = await browser.newPage();
  await page.emulate({
    viewport: phone,
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36',
  });
  page.on('console', (message) => {
    // Chromium's notice that SDL's touch handler asked to cancel a touch the browser had begun
    // to treat as a gesture (seen on the tap that follows the stick's drag) is not the page's
    // error: the tap still reaches the game, as the checks show.
    const benign = message.text().startsWith('Ignored attempt to cancel a touchstart event with cancelable=false');
    if (message.type() === 'error' && !benign) problems.push(`console error: ${message.text()}`);
    else if (process.env.HEXGUN_WEB_TEST_VERBOSE) console.log(`page: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  return page;
}

const state = (page) => page.evaluate(() => window.hexgun && window.hexgun.state());
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
async function until(page, what, test, ms = 20000) {
  const end = Date.now() + ms;
  for (;;) {
    const s = await state(page);
    if (s && test(s)) return s;
    if (Date.now() > end) throw new CheckFailed(`${what} (last state: ${JSON.stringify(s)})`);
    await sleep(50);
  }
}
// The highest (or rightmost) the witch gets over `ms`.
async function most(page, axis, ms) {
  let best = -Infinity;
  for (const end = Date.now() + ms; Date.now() < end; await sleep(30)) best = Math.max(best, (await state(page)).witch[axis]);
  return best;
}
// A control's centre in CSS pixels (the state gives drawing pixels).
function centreOf(s, name) {
  const r = s.controls[name] || s.buttons[name];
  if (!r) throw new CheckFailed(`the page shows a control or button named ${name}`);
  return { x: (r[0] + r[2] / 2) / phone.deviceScaleFactor, y: (r[1] + r[3] / 2) / phone.deviceScaleFactor, width: r[2] / phone.deviceScaleFactor };
}
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

const figures = {};
let failed = null;
try {
  // The bundled level, loaded as a phone would, counting what comes over the wire.
  const page = await phonePage();
  const network = await page.createCDPSession();
  await network.send('Network.enable');
  let transferred = 0;
  network.on('Network.loadingFinished', (e) => { transferred += e.encodedDataLength; });
  await page.goto(`${origin}/`, { waitUntil: 'load' });
  let s = await until(page, 'the game draws frames with the witch in the level', (x) => x.frames > 10 && x.witch);
  figures.firstFrameMs = Math.round(await page.evaluate(() => window.hexgun.firstFrameMs()));
  figures.transferredBytes = transferred;
  check(Math.abs(s.screen[0] - phone.width * phone.deviceScaleFactor) <= 1 &&
          Math.abs(s.screen[1] - phone.height * phone.deviceScaleFactor) <= 1,
        `the drawing fills the screen at the phone's pixel density (${s.screen[0]} x ${s.screen[1]} pixels)`);
  check(s.controls.JumpButton && s.controls.LeftStick, 'the HUD lays out the jump button and the left stick');
  // Laid out in drawing pixels, the HUD keeps its size on the glass whatever the density.
  const jumpWidth = centreOf(s, 'JumpButton').width;
  check(jumpWidth >= 44, `the jump button is a thumb's size on the phone (${jumpWidth.toFixed(0)} CSS pixels across)`);

  s = await until(page, 'the witch lands', (x) => x.onFloor);
  await sleep(300);
  s = await state(page);
  const start = s.witch;

  const jump = centreOf(s, 'JumpButton');
  await page.touchscreen.touchStart(jump.x, jump.y);
  await sleep(80);
  await page.touchscreen.touchEnd();
  const top = await most(page, 1, 700);
  check(top > start[1] + 0.5, `a tap on the jump button lifts the witch (from y ${start[1].toFixed(2)} to ${top.toFixed(2)})`);
  const afterTouch = await page.evaluate(() => ({
    fullscreen: document.fullscreenElement !== null,
    sound: Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state,
  }));
  check(afterTouch.fullscreen, 'the first touch puts the page in full screen');
  check(afterTouch.sound === 'running', `the first touch starts the sound (audio ${afterTouch.sound})`);
  await until(page, 'the witch lands again', (x) => x.onFloor);

  s = await state(page);
  const stick = centreOf(s, 'LeftStick');
  const before = s.witch[0];
  await page.touchscreen.touchStart(stick.x, stick.y);
  for (let step = 1; step <= 5; ++step) {
    await page.touchscreen.touchMove(stick.x + (stick.width * 0.4 * step) / 5, stick.y);
    await sleep(20);
  }
  const right = await most(page, 0, 900);
  await page.touchscreen.touchEnd();
  check(right > before + 1, `a drag on the left stick runs the witch right (x ${before.toFixed(2)} to ${right.toFixed(2)})`);

  await sleep(500); // the drag's gesture settles: a tap during it arrives as a scroll's touch
  s = await state(page);
  const pause = centreOf(s, 'PauseButton');
  await page.touchscreen.tap(pause.x, pause.y);
  s = await until(page, 'a tap on the pause button pauses the game', (x) => x.paused && x.buttons.ResumeButton, 3000);
  check(true, 'a tap on the pause button pauses the game and shows its menu');
  let resume = centreOf(s, 'ResumeButton');
  await page.touchscreen.tap(resume.x, resume.y);
  const resumedAt = s.frames;
  await until(page, 'a tap on the menu\'s resume button plays on', (x) => !x.paused && x.frames > resumedAt, 3000);
  check(true, 'a tap on the menu\'s resume button plays on');

  await setHidden(page, true);
  s = await until(page, 'hiding the tab pauses the game', (x) => x.paused, 3000);
  await setHidden(page, false);
  await sleep(300);
  const held = (await state(page)).frames;
  await sleep(300);
  s = await state(page);
  check(s.frames === held && s.paused, 'the game stays paused when the tab comes back');
  resume = centreOf(s, 'ResumeButton');
  await page.touchscreen.tap(resume.x, resume.y);
  s = await until(page, 'a tap on resume plays on', (x) => !x.paused && x.frames > held, 3000);
  check(true, 'a tap on the menu\'s resume button resumes the game');

  // The settings folder lives in the browser's storage across visits: a file written there is
  // saved without being asked.
  const settingsFile = '/home/web_user/.config/hexgun/settings.json';
  await page.evaluate((file) => Module.FS.writeFile(file, '{"musicVolume": 0.5}'), settingsFile);
  await sleep(1000);
  const stored = await page.evaluate((file) => new Promise((done) => {
    // IDBFS keeps a folder in a database named after it, a file's record under its path.
    const open = indexedDB.open(file.slice(0, file.lastIndexOf('/')));
    open.onerror = () => done(null);
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(file);
      get.onsuccess = () => done(get.result ? new TextDecoder().decode(get.result.contents) : null);
      get.onerror = () => done(null);
    };
  }), settingsFile);
  check(stored === '{"musicVolume": 0.5}', `a file written into the settings folder reaches the browser's storage (${stored})`);

  // Offline: the service worker's copy serves the whole game.
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
  await page.reload({ waitUntil: 'load' }); // the worker now controls the page and has its copy
  await until(page, 'the game runs again after a reload', (x) => x.frames > 10);
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  await until(page, 'the game plays offline from its copy', (x) => x.frames > 10 && x.witch);
  check(true, 'with the network gone the game plays from its offline copy');
  const kept = await page.evaluate((file) => {
    try { return Module.FS.readFile(file, { encoding: 'utf8' }); } catch { return null; }
  }, settingsFile);
  // The game read it at the start and keeps it in its own layout: the value is what counts.
  let keptVolume = null;
  try { keptVolume = JSON.parse(kept).musicVolume; } catch { keptVolume = null; }
  check(keptVolume === 0.5, `the settings kept in the browser's storage reach the game (read back ${kept})`);
  await page.setOfflineMode(false);
  await page.close();

  // The sandbox: frame times over a few seconds of play, the witch standing at the start.
  const sandbox = await phonePage();
  await sandbox.goto(`${origin}/?scene=sandbox`, { waitUntil: 'load' });
  await until(sandbox, 'the sandbox runs', (x) => x.frames > 10 && x.witch);
  await sleep(5000);
  figures.sandboxFrames = await sandbox.evaluate(() => window.hexgun.frameStats());
  check(figures.sandboxFrames && figures.sandboxFrames.frames > 60, `the sandbox runs frames (${JSON.stringify(figures.sandboxFrames)})`);
  await sandbox.close();

  check(problems.length === 0, `no console or page errors${problems.length ? ': ' + problems.join('; ') : ''}`);
} catch (error) {
  failed = error;
}
await browser.close();
server.close();
console.log(JSON.stringify({ figures }));
if (failed) {
  console.error(`FAILED: ${failed instanceof CheckFailed ? failed.message : failed.stack}`);
  if (problems.length) console.error(problems.join('\n'));
  process.exit(1);
}
