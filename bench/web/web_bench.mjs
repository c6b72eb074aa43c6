// Figures of the browser build beside the WebGL floor page of ../shared/floor (a canvas cleared
// every frame, nothing else): the download (js + wasm + data, Brotli at quality 11), the time
// from navigation to the first frame in headless Chromium, and the mean frame of a run under
// SwiftShader. Run by `tools/web --bench`.
//   node bench/web/web_bench.mjs PAGE_FOLDER [FLOOR_FOLDER]
import {execFileSync} from 'node:child_process';
import {existsSync} from 'node:fs';
import {readFile, readdir, writeFile} from 'node:fs/promises';
import {createRequire} from 'node:module';
import path from 'node:path';
import {brotliCompressSync, constants} from 'node:zlib';

import {servePage} from '../../tools/page_server.mjs';

// playwright-core as the browser test installs it.
const require = createRequire(new URL('../../tests/app/web/package.json', import.meta.url));
const {chromium} = require('playwright-core');
const {chromiumOptions} = await import('../../tests/app/web/browser_test_options.mjs');

const [pageFolder = 'build/web/page', floorFolder = '../shared/floor'] = process.argv.slice(2);
const kNavigations = 5;
const kRunSeconds = 15;
const viewport = {width: 390, height: 844};

const brotli = async (file) =>
  brotliCompressSync(await readFile(file), {params: {[constants.BROTLI_PARAM_QUALITY]: 11}}).length;

async function gameDownload() {
  const sizes = {};
  for (const name of await readdir(pageFolder)) {
    const match = /^starbore\.[0-9a-f]{12}\.(js|wasm|data)$/.exec(name);
    if (match)
      sizes[match[1]] = await brotli(path.join(pageFolder, name));
  }
  return sizes;
}

// Builds the floor with its own script and gives it a page; null without ../shared/floor.
async function floorPage() {
  const script = path.join(floorFolder, 'run-web');
  if (!existsSync(script))
    return null;
  const out = path.join(process.env.TMPDIR || '/tmp', 'starbore-web-floor');
  const printed = execFileSync('bash', [script], {encoding: 'utf8'});
  await writeFile(path.join(out, 'index.html'),
                  '<!doctype html><html><body style="margin:0"><canvas id="canvas" width="390" ' +
                      'height="844"></canvas><script src="floor.js"></script></body></html>\n');
  return {folder: out, bytes: Number(/brotli_bytes=(\d+)/.exec(printed)[1])};
}

// Milliseconds from navigation to the end of the page's first animation frame, in a fresh
// profile (nothing cached), median of kNavigations.
async function firstFrame(browser, folder) {
  const served = await servePage(folder);
  const times = [];
  try {
    for (let i = 0; i < kNavigations; ++i) {
      const context = await browser.newContext({viewport});
      await context.addInitScript(() => {
        const request = window.requestAnimationFrame.bind(window);
        window.requestAnimationFrame = (callback) => request((time) => {
          callback(time);
          if (window.starboreFirstFrame === undefined)
            window.starboreFirstFrame = performance.now();
        });
      });
      const page = await context.newPage();
      await page.goto(served.url);
      await page.waitForFunction(() => window.starboreFirstFrame !== undefined, null,
                                 {timeout: 120000});
      times.push(await page.evaluate(() => window.starboreFirstFrame));
      await context.close();
    }
  } finally {
    served.server.close();
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
}

// A run steered by touch for kRunSeconds; the page's own frame figures.
async function runFrames(browser) {
  const served = await servePage(pageFolder);
  const context = await browser.newContext({viewport, hasTouch: true, isMobile: true});
  try {
    const page = await context.newPage();
    await page.goto(`${served.url}?pref=Tutorial0=1`);
    await page.waitForFunction(() => window.Module && Module._starbore_state &&
                                     starbore.state().scene === 'Menu', null, {timeout: 120000});
    await page.waitForTimeout(1500);
    const claim = await page.evaluate(() => starbore.locate('Claim'));
    if (!claim.error && claim.active) {
      await page.touchscreen.tap(claim.x + claim.width / 2, claim.y + claim.height / 2);
      await page.waitForTimeout(1500);
    }
    const play = await page.evaluate(() => starbore.locate('Play'));
    await page.touchscreen.tap(play.x + play.width / 2, play.y + play.height / 2);
    await page.waitForFunction(() => starbore.probe('Controller', 'speedRun').value > 0, null,
                               {timeout: 120000});
    const touch = await context.newCDPSession(page);
    const start = await page.evaluate(() => starbore.state());
    const until = Date.now() + kRunSeconds * 1000;
    for (let side = 0; Date.now() < until; ++side) {
      const x = viewport.width * (side % 2 ? 0.8 : 0.2);
      await touch.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y: 500}]});
      await page.waitForTimeout(700);
      await touch.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    }
    const end = await page.evaluate(() => starbore.state());
    const frames = end.game_frames - start.game_frames;
    return {
      frame_ms: (1000 * (end.game_seconds - start.game_seconds)) / frames,
      work_ms: (1000 * (end.game_work_seconds - start.game_work_seconds)) / frames,
      frames,
      longest_music_frame_ms: end.longest_music_frame_ms,
      longest_music_frame_without_scene_ms: end.longest_music_frame_without_scene_ms,
      longest_music_slice_ms: end.longest_music_slice_ms,
    };
  } finally {
    await context.close();
    served.server.close();
  }
}

const browser = await chromium.launch(chromiumOptions);
try {
  const game = await gameDownload();
  const total = (game.js || 0) + (game.wasm || 0) + (game.data || 0);
  const floor = await floorPage();
  console.log(`download_brotli_bytes=${total} js=${game.js} wasm=${game.wasm} data=${game.data} ` +
              `goal=${512 * 1024} floor_brotli_bytes=${floor ? floor.bytes : 'none'}`);
  const gameFirst = await firstFrame(browser, pageFolder);
  const floorFirst = floor ? await firstFrame(browser, floor.folder) : null;
  console.log(`first_frame_ms game=${gameFirst.toFixed(0)} floor=${floorFirst === null ? 'none' : floorFirst.toFixed(0)} ` +
              `(from navigation, median of ${kNavigations}, nothing cached)`);
  const run = await runFrames(browser);
  console.log(`run_frame_ms=${run.frame_ms.toFixed(1)} page_work_ms=${run.work_ms.toFixed(1)} ` +
              `frames=${run.frames} size=${viewport.width}x${viewport.height} renderer=SwiftShader ` +
              `longest_music_frame_ms=${run.longest_music_frame_ms.toFixed(1)} ` +
              `without_scene_assembly=${run.longest_music_frame_without_scene_ms.toFixed(1)} ` +
              `longest_music_slice_ms=${run.longest_music_slice_ms.toFixed(1)}`);
} finally {
  await browser.close();
}
