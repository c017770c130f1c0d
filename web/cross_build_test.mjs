// The browser build's code against the desktop's: the same headless runs (scene, seed, bot,
// length) through the node build of the game (build-web/cmake/node/hexgun_node.js, the same
// sources compiled to WebAssembly with libc++) and the desktop binary must end in the same
// summary, to the last digit of the witch's position, and a desktop recording must replay in
// the node build to the same state hashes: physics, random numbers and every behaviour work out
// the same in both. Only the frame timings may differ.
//
//   node web/cross_build_test.mjs DESKTOP_HEXGUN BUILD_WEB_DIR ASSETS_DIR
//
// Exits 0 when every run matches, 1 when one differs or a replay parts, 77 (skipped) without the node build.
import { execFileSync } from 'node:child_process';
import { existsSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const [desktop, site, assets] = process.argv.slice(2).map((p) => resolve(p));
const nodeBuild = join(site, 'cmake', 'node', 'hexgun_node.js');
if (!existsSync(nodeBuild)) {
  console.log(`skipped: no node build at ${nodeBuild} (scripts/web.sh makes it)`);
  process.exit(77);
}
const source = resolve(new URL('..', import.meta.url).pathname);

const runs = [
  ['scene/scene0.json', '3', 'play', '20'],
  ['scene/sandbox.json', '5', 'play', '60'],
  ['scene/sandbox.json', '11', 'random', '30'],
];
// Timings and allocation counts are the machine's and the library's, not the game's.
const timings = new Set(['frameMicrosMedian', 'frameMicrosP99', 'allocationsPerFrame', 'record', 'replay']);
function summary(command, args) {
  const out = execFileSync(command, args, { cwd: source, env: { ...process.env, HEXGUN_ASSETS: assets }, encoding: 'utf8' });
  const fields = JSON.parse(out.trim().split('\n').pop());
  return JSON.stringify(Object.fromEntries(Object.entries(fields).filter(([k]) => !timings.has(k))));
}

let differ = 0;
for (const [scene, seed, bot, seconds] of runs) {
  const args = ['headless', '--scene', scene, '--seed', seed, '--bot', bot, '--seconds', seconds];
  const native = summary(desktop, args);
  const wasm = summary(process.execPath, [nodeBuild, ...args]);
  const what = `${scene} seed ${seed} bot ${bot} for ${seconds} s`;
  if (native === wasm) console.log(`ok: ${what} ends the same in both builds`);
  else {
    ++differ;
    console.error(`DIFFERS: ${what}\n  desktop: ${native}\n  browser: ${wasm}`);
  }
}
// A recording made by the desktop build replays in the browser build's code to the same state
// hashes (every 5 frames, so that a parting is placed within a twelfth of a second): one game,
// bit for bit, on both. The scene is named by its whole path, as the replay names it, since the
// hash covers the file names the scene's fields hold.
//
// Box2D still turns its bodies through the C library's sinf and cosf, which glibc and the
// browser's libc round apart for about one angle in forty. That reaches a body's place only when
// its centre of mass lies off its origin: the witch's bullet once had it so, weighed with its
// digging probe 0.04 ahead, and the sandbox's random bot, seed 20, parted on it.
const recordings = [
  ['scene/sandbox.json', '7', 'play', '60'],
  ['scene/scene0.json', '3', 'play', '60'],
  ['scene/sandbox.json', '11', 'random', '30'],
  ['scene/sandbox.json', '20', 'random', '60'],
];
const hashes = (out) => out.trim().split('\n').filter((line) => line.startsWith('{"frame"'));
for (const [scene, seed, bot, seconds] of recordings) {
  const record = join(tmpdir(), `hexgun-cross-${process.pid}.rec`);
  const what = `a desktop recording of ${scene} seed ${seed} bot ${bot} for ${seconds} s`;
  const recordArgs = ['headless', '--scene', join(source, scene), '--seed', seed, '--bot', bot, '--seconds', seconds,
    '--record', record, '--hash-every', '5'];
  try {
    const recorded = hashes(execFileSync(desktop, recordArgs, { cwd: source, env: { ...process.env, HEXGUN_ASSETS: assets }, encoding: 'utf8' }));
    let replayed;
    try {
      replayed = hashes(execFileSync(process.execPath, [nodeBuild, 'headless', '--replay', record], { cwd: source, env: { ...process.env, HEXGUN_ASSETS: assets }, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] }));
    } catch (error) {
      // The replay stops where it parts and names the frame.
      throw new Error(`does not replay in the browser build: ${(error.stderr || error.message).trim()}`);
    }
    const parted = recorded.findIndex((line, i) => line !== replayed[i]);
    if (recorded.length === 0 || replayed.length !== recorded.length || parted >= 0)
      throw new Error(`replays in the browser build to other state hashes, from ${recorded[parted] ?? 'its length'}`);
    console.log(`ok: ${what} replays in the browser build to the same ${recorded.length} state hashes`);
  } catch (error) {
    ++differ;
    console.error(`DIFFERS: ${what} ${error.message}`);
  } finally {
    rmSync(record, { force: true });
  }
}

process.exit(differ ? 1 : 0);
