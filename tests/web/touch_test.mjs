// The browser's page on a phone, in Chromium's phone emulation (touch on,
// mobile on): the on-screen keys, a stage steered by fingers on a schedule
// of left, right and both that the headless program also plays with mouse
// lines (the same points), the name typed through the device's keyboard
// with ä and ö, the page that never scrolls or zooms, the sound started by
// the first tap; turned, a bad address option and its way back; then,
// installed by its service worker, the page offline and a new version
// replacing the old. Screenshots of both orientations go to SHOTS.
//
//   node touch_test.mjs SITE-DIR VORKY SHOTS
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { checks, launchChromium, report } from './harness.mjs';
import { serve } from './serve.mjs';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

const site = process.argv[2];
assert.ok(site && fs.existsSync(path.join(site, 'vorky.wasm')), `no page in ${site}`);
const vorky = process.argv[3];
assert.ok(vorky && fs.existsSync(vorky), `no program at ${vorky}`);
const shots = process.argv[4] || fs.mkdtempSync(path.join(os.tmpdir(), 'vorky-shots-'));
fs.mkdirSync(shots, { recursive: true });

const PORTRAIT = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const LANDSCAPE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };

// Stage 1 as a Pentium would drive it (1000 delay units a frame, of 0.4 ms:
// some 400 ms a frame, time enough to lift and put down fingers between
// two reads): the buttons of each frame, and how the fingers make them.
// 1 left, 2 right, 3 both; a finger is down on the picture's left (L) or
// right (R) half, or on the left (l) or right (r) steering pad below it.
// After the schedule the fingers are up and the car drives straight on to
// the verge.
const SCHEDULE = [
  { frames: 5, buttons: 0, fingers: {} },
  { frames: 2, buttons: 1, fingers: { 1: 'l' } },                    // a thumb on the left pad
  { frames: 2, buttons: 3, fingers: { 1: 'l', 2: 'R' } },            // a second thumb on the picture
  { frames: 2, buttons: 2, fingers: { 2: 'R' } },                    // the first lifted
  { frames: 3, buttons: 1, fingers: { 2: 'L' } },                    // the second slides across the middle
  { frames: 1, buttons: 3, fingers: { 2: 'L', 3: 'r' } },            // a third finger, on the right pad
];
const SCHEDULE_FRAMES = SCHEDULE.reduce((n, s) => n + s.frames, 0);
const QUERY = '?delay-unit=400&record';

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vorky-touch-'));
// The offline part serves its own copy of the site, which it changes.
const copy = path.join(profile, 'site');
fs.cpSync(site, copy, { recursive: true });
const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/`;
// No autoplay switch: sound must start from the taps themselves.
const browser = await launchChromium(puppeteer, profile);
const { check, failures } = checks();
const errors = [];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A page at a phone's viewport, its DevTools session for touch points, and
// helpers that tap and steer as fingers do.
const phone = async (viewport) => {
  const page = await browser.newPage();
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error' && !/favicon|404|^vorky: |net::ERR/.test(m.text())) errors.push(m.text());
  });
  await page.setViewport(viewport);
  const cdp = await page.createCDPSession();
  const touch = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  const centre = async (selector) => {
    const box = await (await page.$(selector)).boundingBox();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  };
  // A tap on the on-screen key that types `key`, once it is shown (the
  // fingers on the picture stay down: DevTools lifts only the points named).
  const tapKey = async (key) => {
    const at = await page.waitForFunction((k) => {
      const b = Array.from(document.querySelectorAll('#keys button')).find((e) => e.dataset.key === k);
      const r = b && !document.getElementById('keys').hidden && b.getBoundingClientRect();
      return r && r.width > 0 && { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    }, { timeout: 30000, polling: 20 }, key).then((h) => h.jsonValue());
    await touch('touchStart', [{ x: at.x, y: at.y, id: 90 }]);
    await touch('touchEnd', [{ x: at.x, y: at.y, id: 90 }]);
  };
  // The fingers as given: each on its half of the canvas or the pads (one
  // above the other). Those gone are lifted, new ones put down, the others
  // moved.
  let down = {};
  const fingers = async (wanted) => {
    const picture = await (await page.$('#screen')).boundingBox();
    const pads = [...Object.values(wanted), ...Object.values(down)].some((at) => at === 'l' || at === 'r') &&
      await (await page.$('#pads')).boundingBox();
    const point = (id, at) => {
      const box = at === 'l' || at === 'r' ? pads : picture;
      return {
        id: Number(id),
        x: box.x + box.width * (at.toUpperCase() === 'L' ? 0.25 : 0.75),
        y: box.y + box.height * (0.2 + 0.2 * Number(id)),
      };
    };
    const lifted = Object.keys(down).filter((id) => !(id in wanted)).map((id) => point(id, down[id]));
    if (lifted.length) await touch('touchEnd', lifted);
    const ids = Object.keys(wanted);
    const points = ids.map((id) => point(id, wanted[id]));
    if (ids.some((id) => !(id in down))) await touch('touchStart', points);
    else if (ids.some((id) => down[id] !== wanted[id])) await touch('touchMove', points);
    down = { ...wanted };
  };
  const reads = () => page.evaluate(() => _vorky_mouse_reads());
  const recording = () => page.evaluate(() => new TextDecoder().decode(FS.readFile('vorky-recording.txt')));
  const start = async (address) => {
    await page.goto(address);
    await page.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    await sleep(150);
  };
  return { page, cdp, touch, tapKey, fingers, reads, recording, start, centre };
};
const unmoved = (page) => page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]);
const storedList = (page) => page.evaluate(() => {
  const s = localStorage.getItem('vorky:Lista.lst');
  return s === null ? null : Array.from(s, (ch) => ch.charCodeAt(0));
});
const shot = (page, name) => page.screenshot({ path: path.join(shots, name + '.png') });

// The schedule as the headless program's input: its stage's points.
const headlessPoints = () => {
  const lines = ['keys u3'];
  for (const s of SCHEDULE) lines.push(`mouse ${s.buttons} 100 100 x${s.frames}`);
  const file = path.join(profile, 'schedule.txt');
  fs.writeFileSync(file, lines.join('\n') + '\n');
  const run = spawnSync(vorky, ['--headless', '--input', file, '--dir', profile], { encoding: 'utf8' });
  const m = /\|Pisteesi: (\d+)/.exec(run.stdout);
  assert.ok(m, run.stdout + run.stderr);
  return Number(m[1]);
};

try {
  const upright = await phone(PORTRAIT);
  const { page } = upright;

  await check('upright: the picture fills the width at the top, the title\'s keys below it, no desktop help', async () => {
    await upright.start(url + QUERY);
    const layout = await page.evaluate(() => {
      const c = document.getElementById('screen').getBoundingClientRect();
      const keys = document.getElementById('keys').getBoundingClientRect();
      const desktop = document.querySelector('#controls .desktop-only');
      return {
        canvas: [c.x, c.y, c.width, c.height], keysTop: keys.top,
        keys: Array.from(document.querySelectorAll('#keys button'), (b) => b.dataset.key),
        desktopHelp: getComputedStyle(desktop).display, pixels: document.getElementById('screen').width,
      };
    });
    assert.deepEqual(layout.canvas.map((v) => Math.round(v)), [0, 0, 390, 292]);
    assert.equal(layout.pixels, 1170, 'the canvas has the screen\'s pixels');
    assert.ok(layout.keysTop >= 877 / 3, `the keys at ${layout.keysTop} overlap the picture`);
    assert.deepEqual(layout.keys, ['U', 'T', 'L']);
    assert.equal(layout.desktopHelp, 'none');
    await shot(page, 'portrait-title');
  });

  let pagePoints = null;
  await check('the tapped U and 3, then a stage steered by fingers on the picture and the pads on the schedule; the sound runs after the first tap', async () => {
    await upright.tapKey('U');
    await page.waitForFunction(() => VorkyAudio.context && VorkyAudio.context.state === 'running', { timeout: 3000 });
    await upright.tapKey('3');
    await page.waitForFunction(() => document.getElementById('keys').hidden, { timeout: 3000 });
    // The state for frame k is put in place once read k-1 is done.
    await page.waitForFunction(() => _vorky_mouse_reads() >= 1, { timeout: 30000, polling: 5 });
    let frame = 1;
    for (const s of SCHEDULE) {
      if (frame > 1) await page.waitForFunction((n) => _vorky_mouse_reads() >= n, { timeout: 5000, polling: 5 }, frame - 1);
      await upright.fingers(s.fingers);
      // The pads show what the fingers hold.
      if (frame === 6) assert.deepEqual(await page.evaluate(() => ['pad-left', 'pad-right'].map((id) =>
        document.getElementById(id).classList.contains('held'))), [true, false]);
      if (frame === 8) await shot(page, 'portrait-stage');
      frame += s.frames;
    }
    await page.waitForFunction((n) => _vorky_mouse_reads() >= n, { timeout: 5000, polling: 5 }, frame - 1);
    await upright.fingers({});
    const text = await page.waitForFunction(() => {
      const t = new TextDecoder().decode(FS.readFile('vorky-recording.txt'));
      return /# \|Pisteesi: \d+/.test(t) && t;
    }, { polling: 100, timeout: 30000 }).then((h) => h.jsonValue());
    // What the game read, run by run: the schedule, then the buttons up.
    const runs = [...text.matchAll(/^mouse (\d) \d+ \d+(?: x(\d+))?$/gm)].map((m) => [Number(m[1]), Number(m[2] || 1)]);
    const merged = [];
    for (const [b, n] of runs) {
      if (merged.length && merged[merged.length - 1][0] === b) merged[merged.length - 1][1] += n;
      else merged.push([b, n]);
    }
    const expected = SCHEDULE.map((s) => [s.buttons, s.frames]);
    assert.deepEqual(merged.slice(0, expected.length), expected, 'the game did not read the schedule');
    pagePoints = Number(/# \|Pisteesi: (\d+)/.exec(text)[1]);
    assert.ok(pagePoints > SCHEDULE_FRAMES, `the stage ended at ${pagePoints}, inside the schedule`);
    assert.equal(pagePoints, headlessPoints(), 'the headless program drove the schedule to other points');
    assert.deepEqual(await unmoved(page), [0, 0, 1]);
    // No tap went astray onto what lay under the keys once they had gone.
    assert.equal(await page.evaluate(() => VorkySettings.get('mute')), false);
  });

  await check('Esc on the result; the name typed through the device\'s keyboard gives the bytes of ä and ö in the list', async () => {
    await upright.tapKey('\x1b');
    await page.waitForSelector('#line', { visible: true, timeout: 5000 });
    assert.equal(await page.evaluate(() => document.activeElement.id), 'line');
    await shot(page, 'portrait-name');
    await upright.cdp.send('Input.insertText', { text: 'Päivö' });
    await upright.cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'Backspace', code: 'Backspace', windowsVirtualKeyCode: 8 });
    await upright.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Backspace', code: 'Backspace', windowsVirtualKeyCode: 8 });
    await upright.cdp.send('Input.insertText', { text: 'ö' });
    await page.keyboard.press('Enter');
    await upright.tapKey('\x1b');
    await upright.tapKey('L');
    await page.waitForFunction(() => window.vorkyExitCode !== undefined, { timeout: 5000 });
    const bytes = [...Buffer.from('          P'), 0x84, ...Buffer.from('iv'), 0x94, ...Buffer.from(`${pagePoints}\r\n`)];
    assert.deepEqual(await storedList(page), bytes);
    assert.deepEqual(await unmoved(page), [0, 0, 1]);
  });

  await page.close();

  // In a tab of its own: after the taps above DevTools hands this tab's
  // touches to the page no more.
  const pinched = await phone(PORTRAIT);
  await check('a long press and a pinch on the picture move nothing', async () => {
    await pinched.start(url);
    const c = await pinched.centre('#screen');
    await pinched.touch('touchStart', [{ x: c.x - 40, y: c.y, id: 1 }, { x: c.x + 40, y: c.y, id: 2 }]);
    assert.equal(await pinched.page.evaluate(() => Object.keys(VorkyTouch.fingers).length), 2, 'the fingers are not on the picture');
    for (let i = 1; i <= 10; ++i)
      await pinched.touch('touchMove', [{ x: c.x - 40 - 10 * i, y: c.y - 5 * i, id: 1 }, { x: c.x + 40 + 10 * i, y: c.y + 5 * i, id: 2 }]);
    await sleep(800);
    await pinched.touch('touchEnd', []);
    assert.deepEqual(await unmoved(pinched.page), [0, 0, 1]);
    assert.equal(await pinched.page.evaluate(() => VorkyTouch.buttons), 0);
  });
  await pinched.page.close();

  const turned = await phone(LANDSCAPE);
  await check('turned: the picture at full height, the keys beside it; a stage held on the right ends at the verge', async () => {
    await turned.start(url + '?delay-unit=100&record');
    const layout = await turned.page.evaluate(() => {
      const c = document.getElementById('screen').getBoundingClientRect();
      const keys = document.getElementById('keys').getBoundingClientRect();
      return { canvas: [c.width, c.height], keysLeft: keys.left, right: c.right };
    });
    assert.deepEqual(layout.canvas, [520, 390]);
    assert.ok(layout.keysLeft >= layout.right, 'the keys overlap the picture');
    await shot(turned.page, 'landscape-title');
    await turned.tapKey('U');
    await turned.fingers({ 1: 'R' });
    await turned.tapKey('1');
    await turned.page.waitForFunction(() => _vorky_mouse_reads() >= 3, { timeout: 20000, polling: 10 });
    await shot(turned.page, 'landscape-stage');
    const text = await turned.page.waitForFunction(() => {
      const t = new TextDecoder().decode(FS.readFile('vorky-recording.txt'));
      return /# \|Pisteesi: \d+/.test(t) && t;
    }, { polling: 100, timeout: 20000 }).then((h) => h.jsonValue());
    await turned.fingers({});
    assert.match(text, /# \|Pisteesi: 7\n/);
  });

  await check('a bad address option: the program\'s own line, and Start again without it', async () => {
    // An option the page does not take, and a value not well encoded.
    const bad = [
      ['?mute&volume=50&speed=2', /^vorky: only .* in the page's address$/, '?mute&volume=50'],
      ['?mute&palette=%zz',       /^vorky: bad value '%zz' for --palette/,   '?mute'],
      ['?lang=%&mute',            /^vorky: bad value '%' for --lang/,        '?mute'],
    ];
    for (const [address, line, again] of bad) {
      await turned.page.goto(url + address);
      await turned.page.waitForFunction(() => window.vorkyExitCode !== undefined, { timeout: 10000 });
      const said = await turned.page.evaluate(() => [window.vorkyExitCode, document.getElementById('error').textContent]);
      assert.equal(said[0], 2, address);
      assert.match(said[1], line);
      const navigation = turned.page.waitForNavigation();
      await turned.page.click('#again');
      await navigation;
      assert.equal(await turned.page.evaluate(() => location.search), again);
      await turned.page.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    }
  });
  await turned.page.close();

  // Installed from a server of its own, which then goes away.
  let offline = await serve(copy);
  const port = offline.address().port;
  const home = `http://127.0.0.1:${port}/`;
  const stop = () => new Promise((r) => { offline.closeAllConnections(); offline.close(r); });
  const installed = await phone(LANDSCAPE);
  const cacheNames = () => installed.page.evaluate(() => caches.keys());
  await check('after one visit the page starts and plays a stage with no network', async () => {
    await installed.start(home + '?delay-unit=100&record');
    await installed.page.evaluate(() => navigator.serviceWorker.ready);
    await installed.page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 5000 });
    assert.equal((await cacheNames()).length, 1);
    await stop();
    await installed.start(home + '?delay-unit=100&record');
    await installed.tapKey('U');
    await installed.fingers({ 1: 'R' });
    await installed.tapKey('1');
    const text = await installed.page.waitForFunction(() => {
      const t = new TextDecoder().decode(FS.readFile('vorky-recording.txt'));
      return /# \|Pisteesi: \d+/.test(t) && t;
    }, { polling: 100, timeout: 20000 }).then((h) => h.jsonValue());
    await installed.fingers({});
    assert.match(text, /# \|Pisteesi: 7\n/);
    await installed.tapKey('\x1b');
    await installed.page.waitForSelector('#line', { visible: true, timeout: 5000 });
    await installed.cdp.send('Input.insertText', { text: 'Offline' });
    await installed.page.keyboard.press('Enter');
    await installed.tapKey('\x1b');
    await installed.tapKey('L');
    await installed.page.waitForFunction(() => window.vorkyExitCode === 0, { timeout: 5000 });
  });

  await check('a new version replaces the old files and cache; the list and the settings stay', async () => {
    // Set while the program has ended, so that no game saves over them.
    await installed.page.evaluate(() => {
      localStorage.setItem('vorky:Lista.lst', '          Testi99\r\n');
      VorkySettings.set('palette', 'tritanopia');
      VorkySettings.set('text', 'square');
    });
    const old = await cacheNames();
    // A file changed in place: its precompressed copies beside it go, as
    // they no longer hold it (the server sends the file itself).
    const change = (name, from, to) => {
      const text = fs.readFileSync(path.join(copy, name), 'utf8');
      assert.match(text, from);
      fs.writeFileSync(path.join(copy, name), text.replace(from, to));
      for (const suffix of ['.br', '.gz']) fs.rmSync(path.join(copy, name + suffix), { force: true });
    };
    change('sw.js', /var CACHE ?= ?(['"])[^'"]*\1/, "var CACHE = 'vorky-changed'");
    change('index.html', /<title>/, '<meta name="vorky-test" content="changed"><title>');
    offline = await serve(copy, port);
    await installed.start(home);
    await installed.page.waitForFunction(async () => {
      const keys = await caches.keys();
      return keys.length === 1 && keys[0] === 'vorky-changed';
    }, { timeout: 10000, polling: 100 });
    assert.notDeepEqual(old, ['vorky-changed']);
    await stop();
    await installed.start(home);
    assert.equal(await installed.page.evaluate(() => document.querySelector('meta[name=vorky-test]')?.content), 'changed');
    assert.equal(await installed.page.evaluate(() => localStorage.getItem('vorky:Lista.lst')), '          Testi99\r\n');
    assert.equal(await installed.page.evaluate(() => VorkySettings.get('palette')), 'tritanopia');
    // The remembered text look is the program's: square text leaves a black
    // band above the title, where VGA text has its first row.
    const band = await installed.page.evaluate(() => {
      const c = document.getElementById('screen');
      const d = c.getContext('2d').getImageData(0, 0, c.width, Math.floor(c.height / 13)).data;
      let lit = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i + 1] !== 0) ++lit;
      return lit;
    });
    assert.equal(band, 0, 'the title was not drawn in the square look');
  });
  await installed.page.close();

  await check('no errors on the pages', async () => assert.deepEqual(errors, []));
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

console.log(`screenshots in ${shots}`);
report(failures);
