// Plays the browser build in Debian's headless Chromium (SwiftShader for WebGL), against the page
// served on 127.0.0.1 by this test, on phone-sized touch screens: the page draws and reaches
// "Menu", dates the daily bonus by the browser's calendar, keeps its interface on screen in portrait
// and landscape, follows the device's wish for less motion until the player chooses, keeps a
// purchase across a reload, reloads offline from its service worker, recovers a damaged profile
// and plays on when storage is refused, starts a run on a tap of PLAY with sound, full screen and
// the portrait lock from that first gesture, vibrates, shares (share sheet, then clipboard), opens
// only http and https links, steers by touch, pauses while the tab is hidden, plays the run to its
// end and keeps its score on the page's leaderboard, in the browser's storage at once and across a
// reload.
// Screenshots of Menu and Game, the page's console and the figures (download size, first frame,
// frames while music is made, run frames) go to the output folder.
//   node browser_test.mjs PAGE_FOLDER OUTPUT_FOLDER
import {mkdir, readFile, readdir, writeFile} from 'node:fs/promises';
import path from 'node:path';
import {brotliCompressSync, constants} from 'node:zlib';

import {chromium} from 'playwright-core';

import {servePage} from '../../../tools/page_server.mjs';
import {chromiumOptions} from './browser_test_options.mjs';
import {decodePng, pictureVariety} from './png.mjs';

const [pageFolder = 'build/web/page', output = 'build/web/browser-test'] = process.argv.slice(2);
const phone = {width: 390, height: 844};
// Generous bounds for a busy two-core machine; none of them is a speed goal.
const kLoadBound = 120000;
const kRunBound = 240000;

const results = [];
function check(name, ok, detail = '') {
  results.push(ok);
  console.log(`${ok ? 'ok' : 'not ok'} - ${name}${detail ? ` (${detail})` : ''}`);
  return ok;
}

const state = (page) => page.evaluate(() => window.starbore && window.Module &&
                                              Module._starbore_state ? starbore.state() : {});
const probe = (page, className, field) =>
  page.evaluate(([c, f]) => starbore.probe(c, f).value, [className, field]);
// A page still starting (or navigating) answers false, not an error.
const inScene = (page, scene, timeout = kLoadBound) =>
  page.waitForFunction((name) => {
    try {
      return window.Module && Module._starbore_state && starbore.state().scene === name;
    } catch {
      return false;
    }
  }, scene, {timeout, polling: 100}).then(() => true, () => false);
const pause = (page, ms) => page.waitForTimeout(ms);

// The roll of the ball carrier around the tube, degrees.
const roll = async (page) => (await page.evaluate(() => starbore.pose('Controller'))).euler[2];
const turned = (from, to) => ((to - from + 540) % 360) - 180;

// Holds a finger at `share` of the width, mid-screen, until the steering has followed it, and
// returns the steering then and how far the ball rolled around the tube in the next half second.
async function steer(page, touch, share) {
  const x = phone.width * share, y = phone.height * 0.6;
  await touch.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y}]});
  await page.waitForFunction((s) => Math.abs(starbore.probe('Controller', '_angle').value) > 0.3 &&
                                    Math.sign(starbore.probe('Controller', '_angle').value) === s,
                             share < 0.5 ? -1 : 1, {timeout: 20000, polling: 50}).catch(() => {});
  const from = await roll(page);
  await pause(page, 500);
  const to = await roll(page);
  const steering = await probe(page, 'Controller', '_angle');
  await touch.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await page.waitForFunction(() => Math.abs(starbore.probe('Controller', '_angle').value) < 0.05,
                             null, {timeout: 20000, polling: 50}).catch(() => {});
  return {steering, roll: turned(from, to)};
}

// Hides the page or shows it again the way a browser does when another tab comes in front.
function setHidden(page, hidden) {
  return page.evaluate((hide) => {
    if (hide) {
      window.starboreTestFrames = {request: window.requestAnimationFrame, waiting: []};
      window.requestAnimationFrame = (callback) => window.starboreTestFrames.waiting.push(callback);
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
      document.dispatchEvent(new Event('visibilitychange'));
      return;
    }
    const frames = window.starboreTestFrames;
    delete document.hidden;
    delete document.visibilityState;
    window.requestAnimationFrame = frames.request;
    document.dispatchEvent(new Event('visibilitychange'));
    frames.waiting.forEach((callback) => window.requestAnimationFrame(callback));
  }, hidden);
}

// Holds a finger at (x, y) CSS pixels for `ms`.
async function hold(page, touch, x, y, ms) {
  await touch.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y}]});
  await pause(page, ms);
  await touch.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

// Stands in for a phone browser's outside services, recording what the page asks of them: full
// screen and the orientation lock, the vibrator, the share sheet, the clipboard and new tabs.
function recordOutsideCalls() {
  const calls = {fullscreen: [], lock: [], vibrate: [], share: [], clipboard: [], open: []};
  window.starboreCalls = calls;
  Element.prototype.requestFullscreen = function(options) {
    calls.fullscreen.push(options ?? null);
    return Promise.resolve();
  };
  if (screen.orientation) {
    screen.orientation.lock = (orientation) => {
      calls.lock.push(orientation);
      return Promise.resolve();
    };
  }
  navigator.vibrate = (pattern) => {
    calls.vibrate.push(pattern);
    return true;
  };
  const define = (name, value) =>
    Object.defineProperty(navigator, name, {configurable: true, writable: true, value});
  define('share', (data) => {
    calls.share.push(data);
    return Promise.resolve();
  });
  define('canShare', undefined);
  define('clipboard', {writeText: (text) => {
    calls.clipboard.push(text);
    return Promise.resolve();
  }});
  window.open = (...args) => {
    calls.open.push(args);
    return null;
  };
}

async function tapObject(page, name) {
  const box = await page.evaluate((n) => starbore.locate(n), name);
  if (box.error)
    return false;
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  return true;
}

// Takes the daily bonus when its panel is up, as a player must before the menu below answers.
async function closeDailyBonus(page) {
  const claim = await page.evaluate(() => starbore.locate('Claim'));
  if (claim.error || !claim.active)
    return;
  await tapObject(page, 'Claim');
  await pause(page, 1500);
}

async function brotliSize(folder) {
  let total = 0;
  for (const name of await readdir(folder)) {
    if (/^starbore\.[0-9a-f]{12}\.(js|wasm|data)$/.test(name)) {
      total += brotliCompressSync(await readFile(path.join(folder, name)),
                                  {params: {[constants.BROTLI_PARAM_QUALITY]: 11}}).length;
    }
  }
  return total;
}

// A phone's browser on the page: its own profile (storage and service worker), its own server.
async function openPhone(browser, deviceScaleFactor, lines) {
  const served = await servePage(pageFolder);
  const context = await browser.newContext({viewport: phone, deviceScaleFactor, hasTouch: true,
                                            isMobile: true});
  const page = await context.newPage();
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => lines.push(`page error: ${error.message}`));
  return {served, context, page};
}

function stopServing(served) {
  return new Promise((resolve) => {
    served.server.closeAllConnections();
    served.server.close(resolve);
  });
}

// The profile on a phone at twice the pixels: first visit, layout, a purchase kept across a
// reload, and a reload offline.
async function profileChecks(browser, figures, lines) {
  const {served, context, page} = await openPhone(browser, 2, lines);
  try {
    // First visit, with diamonds to spend, on a device that asks for less motion.
    await page.emulateMedia({reducedMotion: 'reduce'});
    await page.goto(`${served.url}?pref=Money=600`);
    const reached = await inScene(page, 'Menu');
    await pause(page, 1500);
    const menuShot = await page.screenshot({path: path.join(output, 'menu.png')});
    const variety = pictureVariety(decodePng(menuShot));
    check('the canvas is drawn and reaches Menu', reached && variety.colours > 30 && variety.differing > 0.05,
          `${variety.colours} colours, ${(variety.differing * 100).toFixed(0)}% off the corner's`);
    const first = await state(page);
    figures.first_frame_ms = first.first_frame_ms;
    figures.music_frames = first.music_frames;
    figures.longest_music_frame_ms = first.longest_music_frame_ms;
    figures.longest_music_slice_ms = first.longest_music_slice_ms;
    figures.longest_music_frame_without_scene_ms = first.longest_music_frame_without_scene_ms;

    // The day's bonus is dated by the browser's own calendar.
    const dated = await page.evaluate(() => {
      const today = new Date();
      return {stored: ['Year', 'Month', 'Day'].map((part) => starbore.preference(`${part}DailyBonus`).value),
              today: [today.getFullYear(), today.getMonth() + 1, today.getDate()]};
    });
    check('the daily bonus counts the browser\'s local days',
          JSON.stringify(dated.stored) === JSON.stringify(dated.today),
          `stored ${dated.stored.join('-')}, today ${dated.today.join('-')}`);

    // The phone's screen: the drawing buffer at its pixel ratio, and every control inside it.
    const boxes = await page.evaluate(
        () => ['Play', 'Shop', 'Graphics', 'Balance'].map((name) => [name, starbore.locate(name)]));
    const outside = boxes.filter(([, b]) => b.error || b.width <= 0 || b.x < 0 || b.y < 0 ||
                                           b.x + b.width > phone.width || b.y + b.height > phone.height);
    check('a phone-sized viewport lays the interface out inside the screen',
          first.width === 2 * phone.width && first.height === 2 * phone.height && outside.length === 0,
          `buffer ${first.width}x${first.height}` +
              (outside.length ? `, outside: ${outside.map(([n, b]) => `${n} ${JSON.stringify(b)}`).join('; ')}` : ''));

    // The phone turned on its side and back: the buffer follows and the controls stay on screen.
    const turnedTo = async (size) => {
      await page.setViewportSize(size);
      await page.waitForFunction(([w, h]) => starbore.state().width === w && starbore.state().height === h,
                                 [2 * size.width, 2 * size.height], {timeout: 20000, polling: 100})
          .catch(() => {});
      await pause(page, 300);
      const laid = await page.evaluate(
          () => ['Play', 'Shop', 'Graphics', 'Balance'].map((name) => [name, starbore.locate(name)]));
      const off = laid.filter(([, b]) => b.error || b.width <= 0 || b.x < 0 || b.y < 0 ||
                                         b.x + b.width > size.width || b.y + b.height > size.height);
      return {state: await state(page), off};
    };
    const landscape = await turnedTo({width: phone.height, height: phone.width});
    const portrait = await turnedTo(phone);
    check('turning the phone re-lays the interface inside the screen both ways',
          landscape.state.width === 2 * phone.height && landscape.state.height === 2 * phone.width &&
              landscape.off.length === 0 && portrait.state.width === 2 * phone.width &&
              portrait.off.length === 0,
          `landscape buffer ${landscape.state.width}x${landscape.state.height}, portrait ` +
              `${portrait.state.width}x${portrait.state.height}` +
              [...landscape.off, ...portrait.off].map(([n, b]) => `, ${n} off: ${JSON.stringify(b)}`).join(''));

    // The device's wish for less motion, read live, counts while the player has not chosen.
    const wished = first.reduce_motion;
    await page.emulateMedia({reducedMotion: 'no-preference'});
    const unwished = await page.waitForFunction(() => !starbore.state().reduce_motion, null,
                                                {timeout: 20000, polling: 100}).then(() => true, () => false);
    figures.reduce_motion_wished = wished;
    figures.reduce_motion_unwished = unwished;

    // The day's bonus taken, a ball bought in the shop, then the page loaded afresh without the
    // start-up preferences.
    await closeDailyBonus(page);
    const opened = await tapObject(page, 'Shop');
    await pause(page, 1000);
    const buying = await page.evaluate(() => starbore.call('BallShopScroll', 'BuyBall', 1));
    const bought = await page.evaluate(() => [starbore.preference('Money').value,
                                              starbore.preference('BuyBall1').value]);
    await page.goto(served.url);
    const again = await inScene(page, 'Menu');
    const kept = await page.evaluate(() => [starbore.preference('Money').value,
                                            starbore.preference('BuyBall1').value]);
    figures.good_profile = await page.evaluate(() => localStorage.getItem('starbore/preferences'));
    check('a reload keeps "Money" and the bought ball',
          opened && !buying.error && again && bought[1] === 1 && bought[0] < 600 &&
              JSON.stringify(kept) === JSON.stringify(bought),
          `after buying ${JSON.stringify(bought)}, after the reload ${JSON.stringify(kept)}` +
              (buying.error ? `, ${buying.error}` : ''));

    // Offline: the worker in charge, the server gone, the page loaded again.
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    const controlled = await page.evaluate(() => navigator.serviceWorker.controller !== null);
    await stopServing(served);
    await context.setOffline(true);
    const response = await page.reload().catch(() => null);
    check('the page reloads offline from its service worker',
          controlled && response !== null && response.fromServiceWorker() && await inScene(page, 'Menu'),
          controlled ? '' : 'no worker in charge');
  } finally {
    await context.close();
    served.server.close();
  }
}

// The store's bad days, in a desktop-sized window: a damaged entry beside a good last copy, then
// a browser that refuses every write.
async function storageChecks(browser, figures) {
  const lines = [];
  const damaged = await openPhone(browser, 1, lines);
  try {
    await damaged.context.addInitScript((good) => {
      if (sessionStorage.getItem('planted'))
        return;
      sessionStorage.setItem('planted', '1');
      localStorage.setItem('starbore/preferences', 'not a preference file');
      localStorage.setItem('starbore/preferences.last-good', good);
    }, figures.good_profile);
    await damaged.page.goto(damaged.served.url);
    const reached = await inScene(damaged.page, 'Menu');
    const money = await damaged.page.evaluate(() => starbore.preference('Money').value);
    const kept = await damaged.page.evaluate(
        () => Object.keys(localStorage).filter((key) => key.startsWith('starbore/preferences.damaged-')));
    const said = lines.filter((line) => line.startsWith('Preferences: starbore/preferences is damaged') &&
                                        line.includes('using the last good copy'));
    check('a damaged stored profile is set aside and the last good copy plays on',
          reached && money === 500 && kept.length === 1 && said.length === 1,
          `Money ${money}, set aside as ${kept.join(', ') || 'nothing'}, ${said.length} log line(s)`);
  } finally {
    await damaged.context.close();
    damaged.served.server.close();
  }

  lines.length = 0;
  const refused = await openPhone(browser, 1, lines);
  try {
    await refused.context.addInitScript(() => {
      Storage.prototype.setItem = () => {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    });
    await refused.page.emulateMedia({reducedMotion: 'reduce'});
    await refused.page.goto(`${refused.served.url}?pref=Money=77&pref=ReduceMotion=0`);
    const reached = await inScene(refused.page, 'Menu');
    const chosen = (await state(refused.page)).reduce_motion;
    check('the device\'s wish for less motion counts until the player chooses',
          figures.reduce_motion_wished === true && figures.reduce_motion_unwished === true &&
              chosen === false,
          `wished: reduced ${figures.reduce_motion_wished}; the wish withdrawn: ` +
              `${figures.reduce_motion_unwished ? 'not reduced' : 'still reduced'}; ` +
              `wished with the player's "off": reduced ${chosen}`);
    await pause(refused.page, 3000);
    const money = await refused.page.evaluate(() => starbore.preference('Money').value);
    const frames = (await state(refused.page)).frames;
    await pause(refused.page, 1000);
    const playing = (await state(refused.page)).frames > frames;
    const said = lines.filter((line) => line.startsWith('Preferences: could not save'));
    check('storage the browser refuses is one log line and the game plays on',
          reached && playing && money === 77 && said.length === 1,
          `${said.length} log line(s)${said.length ? `: ${said[0]}` : ''}; Money ${money} in memory`);
  } finally {
    await refused.context.close();
    refused.served.server.close();
  }
}

// A run on a phone at one pixel a point (the software renderer's cost follows the pixels): PLAY
// by touch, steering, a hidden tab, and the run to its end.
async function runChecks(browser, figures, lines) {
  const {served, context, page} = await openPhone(browser, 1, lines);
  await context.addInitScript(recordOutsideCalls);
  const calls = () => page.evaluate(() => window.starboreCalls);
  try {
    await page.goto(`${served.url}?pref=Tutorial0=1`);
    await inScene(page, 'Menu');
    await pause(page, 1500);
    const silentBefore = !(await state(page)).audio_running;
    const beforeTap = await calls();
    await closeDailyBonus(page);
    const tapped = await tapObject(page, 'Play');
    const running = tapped && await inScene(page, 'Game');
    check('a tap on PLAY starts a run', running);
    // Loading, Menu and Game opened by now: the frames that opened them and the frames that made
    // their art ahead.
    const opened = await state(page);
    figures.scene_frames = opened.scene_frames;
    figures.longest_scene_frame_ms = opened.longest_scene_frame_ms;
    figures.art_frames = opened.art_frames;
    figures.longest_art_frame_ms = opened.longest_art_frame_ms;
    // The taps were gestures: the sound is on now, fed by the game's mixer.
    const sounding = await page.waitForFunction(() => {
      const audio = Module.starboreAudio;
      if (!starbore.state().audio_running || !audio || audio.queued < 1024)
        return false;
      let energy = 0;
      for (let i = 0; i < 2048; ++i)
        energy += audio.ring[i] * audio.ring[i];
      return Math.sqrt(energy / 2048) > 1e-3;
    }, null, {timeout: 30000, polling: 100}).then(() => true, () => false);
    check('sound starts with the first gesture and plays the mix', silentBefore && sounding,
          `${silentBefore ? 'silent' : 'sounding'} before the first tap, ` +
              `${sounding ? 'sounding' : 'silent'} after`);
    // The first tap asked for full screen and the portrait lock, once; the launch's short buzz
    // went to the phone's vibrator.
    const afterTaps = await calls();
    check('the first tap asks for full screen and the portrait lock, once',
          beforeTap.fullscreen.length === 0 && afterTaps.fullscreen.length === 1 &&
              afterTaps.fullscreen[0]?.navigationUI === 'hide' &&
              JSON.stringify(afterTaps.lock) === '["portrait"]',
          `before the first tap ${beforeTap.fullscreen.length} request(s), after the taps ` +
              `${JSON.stringify(afterTaps.fullscreen)}, locks ${JSON.stringify(afterTaps.lock)}`);
    check('the game\'s vibration reaches navigator.vibrate', afterTaps.vibrate.length > 0 &&
              afterTaps.vibrate.every((ms) => ms > 0),
          `calls: ${JSON.stringify(afterTaps.vibrate)}`);
    await page.waitForFunction(() => starbore.probe('Controller', 'speedRun').value > 0, null,
                               {timeout: kLoadBound, polling: 100}).catch(() => {});
    await page.screenshot({path: path.join(output, 'game.png')});

    // Steering: a finger left of centre turns the ball one way around the tube, right of centre
    // the other. The steering eases toward the finger, so the roll is read once it has.
    const touch = await context.newCDPSession(page);
    const left = await steer(page, touch, 0.15);
    const right = await steer(page, touch, 0.85);
    check('holding a touch left of centre steers the ball the way it points',
          left.steering < -0.2 && left.roll < 0 && right.steering > 0.2 && right.roll > 0,
          `left: steering ${left.steering.toFixed(2)}, roll ${left.roll.toFixed(1)}°; ` +
              `right: steering ${right.steering.toFixed(2)}, roll ${right.roll.toFixed(1)}°`);

    // The run's result shared through the share sheet, then, where the browser has none, copied
    // to the clipboard; each answer reaches the game.
    const closed = () => lines.filter((line) => line.startsWith('Share Sheet was closed. Result code: Done')).length;
    const before = closed();
    const shareClosed = async (count) => {
      for (let tries = 0; tries < 100 && closed() - before < count; ++tries)
        await pause(page, 100);
    };
    const shared = await page.evaluate(() => starbore.call('Share', 'ShareDate'));
    await shareClosed(1);
    await page.evaluate(() => { navigator.share = undefined; });
    await page.evaluate(() => starbore.call('Share', 'ShareDate'));
    await shareClosed(2);
    const sharing = await calls();
    const sheet = sharing.share[0];
    check('sharing uses the Web Share API, and the clipboard where there is none',
          !shared.error && sharing.share.length === 1 && sheet?.text?.length > 0 &&
              /^https?:/.test(sheet?.url) && sharing.clipboard.length === 1 &&
              sharing.clipboard[0] === `${sheet?.text} ${sheet?.url}` && closed() - before === 2,
          `share sheet ${JSON.stringify(sharing.share)}, clipboard ${JSON.stringify(sharing.clipboard)}, ` +
              `${closed() - before} answer(s) "Done"` + (shared.error ? `, ${shared.error}` : ''));

    // Links: http and https open in a new tab that cannot reach back; anything else is refused
    // with a log line.
    const refusedBefore = lines.filter((line) => line.startsWith('Application: refused to open')).length;
    const handed = await page.evaluate(() => ['https://example.org/a b', 'http://example.org/',
                                              'javascript:alert(1)', 'file:///etc/passwd']
                                                 .map((url) => starbore.openUrl(url)));
    const tabs = (await calls()).open;
    await pause(page, 300);  // the page's log lines reach the test a little after
    const refusals = lines.filter((line) => line.startsWith('Application: refused to open')).length - refusedBefore;
    check('links open in a new tab, http and https only, others refused with a log line',
          JSON.stringify(handed) === '[true,true,false,false]' && tabs.length === 2 &&
              tabs[0][0] === 'https://example.org/a%20b' && tabs[0][1] === '_blank' &&
              tabs[0][2] === 'noopener,noreferrer' && tabs[1][0] === 'http://example.org/' &&
              refusals === 2,
          `opened ${JSON.stringify(handed)}, tabs ${JSON.stringify(tabs)}, ${refusals} refusal line(s)`);

    // Headless Chromium never hides a tab, so the test hides this one as the page would see it
    // hidden: the visibility properties and event, and no animation frames meanwhile. The clock
    // is read once hidden: read before, a frame could run between the read and the hiding.
    await setHidden(page, true);
    const clockBefore = await probe(page, 'Controller', 'timer');
    await pause(page, 3000);
    const clockHidden = await probe(page, 'Controller', 'timer');
    await setHidden(page, false);
    await pause(page, 1000);
    const clockAfter = await probe(page, 'Controller', 'timer');
    const afterHide = await state(page);
    check('the tab hidden pauses the run clock, and the frame back is not a long one',
          afterHide.pauses >= 1 && clockHidden === clockBefore && clockAfter - clockHidden < 2 &&
              afterHide.step_after_resume_ms >= 0 && afterHide.step_after_resume_ms < 50,
          `run clock moved ${(clockHidden - clockBefore).toFixed(2)} s while hidden and ` +
              `${(clockAfter - clockBefore).toFixed(2)} s in all; first frame back ` +
              `${afterHide.step_after_resume_ms.toFixed(1)} ms`);

    // The rest of the run, steered by touch until time runs out: resume first if the pause
    // window stayed open.
    const ended = () => probe(page, 'Controller', 'gameOver');
    await tapObject(page, 'Resume');
    const runStarted = Date.now();
    let side = 0;
    while (!(await ended()) && Date.now() - runStarted < kRunBound) {
      await hold(page, touch, phone.width * (side++ % 2 ? 0.8 : 0.2), phone.height * 0.6, 700);
      if ((await state(page)).scene !== 'Game')
        break;
    }
    const runState = await state(page);
    check('the page plays a whole run by touch', await ended(),
          `${runState.game_frames} frames in ${runState.game_seconds.toFixed(1)} s`);
    figures.run_frame_ms = runState.game_frames ? 1000 * runState.game_seconds / runState.game_frames : 0;
    figures.run_work_ms = runState.game_frames ? 1000 * runState.game_work_seconds / runState.game_frames : 0;

    // The run's score on the page's own leaderboard, handed to the browser's storage at once, with
    // no hidden tab or reload to prompt it (a phone may end a page without either), and found
    // there by the next visit.
    const ownBest = () => {
      const file = '/data/leaderboard.json';
      if (!FS.analyzePath(file).exists)
        return null;
      const boards = Object.values(JSON.parse(FS.readFile(file, {encoding: 'utf8'})).boards);
      return boards.flat().find((run) => run.player === 'web:player') ?? null;
    };
    // A run can end on an offer to watch an advert and go on; declined, the run ends for good.
    await page.evaluate(() => starbore.call('Controller', 'CloseContinueGame'));
    await page.waitForFunction(ownBest, null, {timeout: 20000, polling: 200}).catch(() => {});
    const recorded = await page.evaluate(ownBest);
    // What IndexedDB holds of the file, as the page's file system stores it there.
    const stored = () => page.evaluate(() => new Promise((resolve) => {
      const opened = indexedDB.open('/data');
      opened.onerror = () => resolve(null);
      opened.onsuccess = () => {
        const read = opened.result.transaction('FILE_DATA').objectStore('FILE_DATA')
                         .get('/data/leaderboard.json');
        read.onerror = () => resolve(null);
        read.onsuccess = () => {
          const entry = read.result;
          opened.result.close();
          resolve(entry ? new TextDecoder().decode(entry.contents) : null);
        };
      };
    }));
    const storedBest = (text) => text && Object.values(JSON.parse(text).boards).flat()
                                             .find((run) => run.player === 'web:player');
    let inStorage = null;
    for (let tries = 0; tries < 8 && !inStorage; ++tries) {
      inStorage = storedBest(await stored()) ?? null;
      if (!inStorage)
        await pause(page, 250);
    }
    await page.goto(served.url);
    const back = await inScene(page, 'Menu');
    const kept = await page.evaluate(ownBest);
    check('the run\'s score is in the browser\'s storage at once and kept across a reload',
          recorded !== null && inStorage !== null && inStorage.score === recorded.score && back &&
              kept !== null && kept.score === recorded.score,
          `recorded ${JSON.stringify(recorded)}, in IndexedDB ${JSON.stringify(inStorage)}, ` +
              `after the reload ${JSON.stringify(kept)}`);


  } finally {
    await context.close();
    served.server.close();
  }
}

async function main() {
  await mkdir(output, {recursive: true});
  const browser = await chromium.launch(chromiumOptions);
  const lines = [];
  const figures = {};
  try {
    await profileChecks(browser, figures, lines);
    await storageChecks(browser, figures);
    await runChecks(browser, figures, lines);
  } finally {
    await writeFile(path.join(output, 'console.txt'), lines.join('\n') + '\n');
    await browser.close();
  }
  delete figures.good_profile;
  figures.download_brotli_bytes = await brotliSize(pageFolder);
  await writeFile(path.join(output, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log(`figures: download ${(figures.download_brotli_bytes / 1024).toFixed(0)} KiB brotli, ` +
              `first frame ${figures.first_frame_ms?.toFixed(0)} ms after navigation, ` +
              `longest frame while music was made ${figures.longest_music_frame_ms?.toFixed(1)} ms ` +
              `(${figures.music_frames} frames; ${figures.longest_music_frame_without_scene_ms?.toFixed(1)} ms ` +
              `leaving out frames that assembled a scene; longest music slice ${figures.longest_music_slice_ms?.toFixed(1)} ms), ` +
              `run frame ${figures.run_frame_ms?.toFixed(1)} ms (${figures.run_work_ms?.toFixed(1)} ms of it the page's), ` +
              `longest frame opening a scene or drawing it first ${figures.longest_scene_frame_ms?.toFixed(1)} ms ` +
              `(${figures.scene_frames} frames; Loading, Menu, Game), longest frame making art ahead ` +
              `${figures.longest_art_frame_ms?.toFixed(1)} ms (${figures.art_frames} frames)`);
}

try {
  await main();
} catch (error) {
  check('the browser test ran to its end', false, error.message.split('\n')[0]);
}
const failed = results.filter((ok) => !ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
