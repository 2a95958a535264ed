// The kept runs in the browser's page, in Debian's Chromium: a short game
// shows its entry beside the picture with a Watch button and offers its run
// as a link; the link opened in a fresh browser (no storage) plays the same
// points and leaves that browser's list alone; the Watch button plays the
// entry's run; "Download Lista.lst" gives the list as it stands; a damaged
// link says so in one line and changes nothing.
//
//   node runs_test.mjs SITE-DIR
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { checks, launchChromium, report, settle } from './harness.mjs';
import { serve } from './serve.mjs';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

const site = process.argv[2];
assert.ok(site && fs.existsSync(path.join(site, 'vorky.wasm')), `no page in ${site}`);

const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/?delay-unit=100`;
const profiles = [];
const launch = () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vorky-runs-'));
  profiles.push(profile);
  return launchChromium(puppeteer, profile, '--autoplay-policy=no-user-gesture-required');
};
const { check, failures } = checks();

// Which cells of the VGA text screen's rows are lit, and which the text lights.
const rowsLit = (page, count) => page.evaluate((count) => {
  const c = document.getElementById('screen');
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  const cellW = c.width / 80, cellH = c.height / 25;
  const rows = [];
  for (let r = 0; r < count; ++r) {
    let row = '';
    for (let col = 0; col < 80; ++col) {
      let lit = false;
      for (let y = Math.ceil(r * cellH); y <= Math.floor((r + 1) * cellH) - 1 && !lit; ++y)
        for (let x = Math.floor(col * cellW); x < Math.floor((col + 1) * cellW) && !lit; ++x)
          if (d[(y * c.width + x) * 4 + 1] !== 0) lit = true;
      row += lit ? '#' : '.';
    }
    rows.push(row);
  }
  return rows;
}, count);
const rowsExpected = (rows) =>
  rows.map((text) => Array.from({ length: 80 }, (_, c) => (c < text.length && text[c] !== ' ' ? '#' : '.')).join(''));
const storedList = (page) => page.evaluate(() => localStorage.getItem('vorky:Lista.lst'));
const entries = (page) => page.evaluate(() =>
  Array.from(document.querySelectorAll('#runs .run-entry'), (row) => [row.firstChild.textContent.trim(), !row.querySelector('button').disabled]));

const own = await launch();
const fresh = await launch();
try {
  const page = await own.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.setViewport({ width: 900, height: 600 });
  await page.goto(url);
  await page.waitForFunction(() => window.vorkyFirstFrame && window.vorkyListChanges === 1, { timeout: 10000 });

  let points = 0;
  let link = '';
  await check('a game enters the list beside the picture, with its run to watch and to share', async () => {
    assert.deepEqual(await entries(page), [], 'an empty list at first');
    await page.keyboard.press('u');
    await settle();
    await page.keyboard.press('1');
    // The car drives straight on to the verge; Esc on the result, the name.
    await page.waitForFunction(() => VorkyPage.graphics, { timeout: 20000 });
    await page.waitForFunction(() => !VorkyPage.graphics, { timeout: 20000 });
    await settle(300);
    await page.keyboard.press('Escape');
    await settle();
    for (const key of ['T', 'e', 's', 't', 'i', 'Enter']) await page.keyboard.press(key);
    await page.waitForFunction(() => window.vorkyListChanges === 2, { timeout: 5000 });
    const shown = await entries(page);
    assert.equal(shown.length, 1);
    const m = /^1\. Testi (\d+)$/.exec(shown[0][0]);
    assert.ok(m, shown[0][0]);
    points = Number(m[1]);
    assert.ok(shown[0][1], 'its Watch button is live');
    assert.deepEqual(await page.$eval('#runs .verdict', (e) => [e.textContent, e.title]), ['\u2713 ', 'verified']);
    // "Download Lista.lst" gives the list as it stands, before any save.
    assert.equal(await storedList(page), null);
    assert.equal(await page.evaluate(() => VorkyRuns.listNow), `          Testi${points}\r\n`);
    await page.keyboard.press('Escape');
  });

  // Without a share sheet the clipboard takes the link, and the page says
  // so; with one, the sheet has it, with whose run it is.
  await check('Share puts the entry\'s link on the clipboard and says so, or in the device\'s share sheet', async () => {
    await own.defaultBrowserContext().overridePermissions(new URL(url).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    assert.equal(await page.$eval('#share-link', (e) => getComputedStyle(e).display), 'none', 'the empty link shows');
    await page.click('#runs .share');
    await page.waitForFunction(() => document.getElementById('share-note').textContent === 'Link copied.', { timeout: 5000 });
    link = await page.$eval('#share-link', (e) => e.value);
    assert.match(link, /\?delay-unit=100#run=[A-Za-z0-9_-]+$/);
    assert.ok(link.length < 2000, `the link is ${link.length} characters`);
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link);
    // The field stays inside its panel.
    const [field, panel] = await page.evaluate(() => ['share-link', 'runs'].map((id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return [r.left, r.right];
    }));
    assert.ok(field[0] >= panel[0] && field[1] <= panel[1], `the field ${field} sticks out of the panel ${panel}`);
    await page.evaluate(() => {
      navigator.share = (data) => { window.vorkySheet = data; return Promise.resolve(); };
    });
    await page.click('#runs .share');
    const sheet = await page.waitForFunction(() => window.vorkySheet, { timeout: 5000 }).then((v) => v.jsonValue());
    assert.deepEqual(sheet, { title: 'Vorky', text: `Testi\u2019s run in Vorky: ${points} points`, url: link });
  });

  await check('the link opened in a fresh browser plays the same points and leaves its list alone', async () => {
    const other = await fresh.newPage();
    other.on('pageerror', (e) => errors.push(e.message));
    await other.setViewport({ width: 900, height: 600 });
    await other.goto(link);
    await other.waitForFunction(() => document.title === 'Vorky \u2014 replay', { timeout: 10000 });
    await other.waitForFunction(() => window.vorkyExitCode !== undefined, { timeout: 60000 });
    assert.equal(await other.evaluate(() => window.vorkyExitCode), 0);
    const rows = ['Kymmenen Parasta Kuskia:', '', `1            Testi  ${points}`, '', '    Paina Esc!'];
    assert.deepEqual(await rowsLit(other, 5), rowsExpected(rows));
    assert.equal(await storedList(other), null, 'the replay stored a list');
    assert.equal(await other.evaluate(() => document.getElementById('again').textContent), 'Play a game of your own');
    // Whose run it was stays in sight at the end, the end's words beside it.
    const seen = await other.evaluate(() => {
      const box = (id) => document.getElementById(id).getBoundingClientRect();
      const b = box('banner'), e = box('ended');
      return { text: document.getElementById('banner').textContent, shown: b.height > 0,
        apart: b.bottom <= e.top || e.bottom <= b.top || b.right <= e.left || e.right <= b.left };
    });
    assert.deepEqual(seen, { text: `Watching Testi\u2019s run: ${points}`, shown: true, apart: true });
    await other.close();
  });

  await check('a shared link says whose run it is, a name of ä and ö too', async () => {
    const other = await fresh.newPage();
    other.on('pageerror', (e) => errors.push(e.message));
    await other.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
    const renamed = await page.evaluate((l) => VorkyRuns.decode(l.slice(l.indexOf('#run=') + 5)).then((bytes) =>
      VorkyRuns.encode(new TextDecoder().decode(bytes).replace(/^result (\d+) .*$/m, 'result $1 \u00d6hk\u00f6\\s\u00c4mm\u00e4l\u00e4'))), link);
    await other.goto(url + renamed);
    await other.waitForFunction(() => !document.getElementById('banner').hidden, { timeout: 10000 });
    assert.equal(await other.$eval('#banner', (e) => e.textContent), `Watching \u00d6hk\u00f6 \u00c4mm\u00e4l\u00e4\u2019s run: ${points}`);
    await other.close();
  });

  await check('the Watch button plays the entry\'s run, and the list is kept meanwhile', async () => {
    await page.click('#runs .watch');
    await page.waitForFunction(() => document.title === 'Vorky \u2014 replay', { timeout: 10000 });
    assert.equal(await storedList(page), `          Testi${points}\r\n`, 'leaving the game saved the list');
    await page.waitForFunction(() => window.vorkyExitCode !== undefined, { timeout: 60000 });
    assert.equal(await page.evaluate(() => window.vorkyExitCode), 0);
    const shown = await entries(page);
    assert.deepEqual(shown, [[`1. Testi ${points}`, true]], 'the player\'s own list beside the replay');
  });

  await check('a damaged link says so in one line and changes nothing', async () => {
    const before = await storedList(page);
    const runs = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('vorky:Lista.runs/')).length);
    assert.equal(runs, 1);
    // (Another address than the page's, or the browser would only move to the fragment.)
    await page.goto(url.replace('?', '?mute&') + '#run=eNpLzs8tKEotLk5NAQBQ4AeNbroken');
    await page.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    assert.equal(await page.evaluate(() => document.getElementById('status').textContent),
      'The link\u2019s run cannot be played: it is damaged or cut short.');
    assert.notEqual(await page.evaluate(() => document.title), 'Vorky \u2014 replay');
    await page.keyboard.press('l');
    await page.waitForFunction(() => window.vorkyExitCode !== undefined, { timeout: 5000 });
    assert.equal(await storedList(page), before);
    assert.equal(await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('vorky:Lista.runs/')).length), 1);
  });

  await check('a recording dropped onto the page plays', async () => {
    const run = await page.evaluate(() => VorkyRuns.entries[0].run);
    await page.evaluate((run) => {
      const data = new DataTransfer();
      data.items.add(new File([run], 'kept.txt', { type: 'text/plain' }));
      window.dispatchEvent(new DragEvent('drop', { dataTransfer: data, cancelable: true }));
    }, run);
    await page.waitForFunction(() => document.title === 'Vorky \u2014 replay', { timeout: 10000 });
    if (process.env.VORKY_RUNS_SHOT) {
      await page.waitForFunction(() => VorkyPage.graphics, { timeout: 20000 });
      await page.screenshot({ path: process.env.VORKY_RUNS_SHOT });
    }
  });

  await check('?ghost races the kept run: its car, ended on the verge, stands over a game of one\'s own', async () => {
    await page.goto(url + '&ghost');
    await page.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    await settle();
    const box = await (await page.$('#screen')).boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.keyboard.press('u');
    await settle();
    // The left button held: this car circles by the start, while the kept
    // run drove straight on to the verge, where its ghost stays.
    await page.mouse.down({ button: 'left' });
    await page.keyboard.press('1');
    await page.waitForFunction(() => VorkyPage.graphics, { timeout: 20000 });
    await settle(2000);
    const white = await page.evaluate(() => {
      const c = document.getElementById('screen');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let n = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] === 255 && d[i + 1] === 255 && d[i + 2] === 255) ++n;
      return n;
    });
    await page.mouse.up({ button: 'left' });
    assert.ok(white >= 20, `the ghost shows ${white} white pixels`);
  });

  await check('no errors on the page', async () => assert.deepEqual(errors, []));
} finally {
  await own.close();
  await fresh.close();
  server.close();
  for (const p of profiles) fs.rmSync(p, { recursive: true, force: true });
}

report(failures);
