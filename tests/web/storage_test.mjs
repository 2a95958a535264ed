// The page's storage when it goes wrong, in Debian's Chromium: storage the
// browser refuses, a stored key outside the page's own, two tabs saving at
// once or one after the other, a run the storage has no room for, a link
// that inflates without end, and a stored run that never ends (its verdict,
// and raced as the ghost).
//
//   node storage_test.mjs SITE-DIR
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import { checks, launchChromium, report, settle } from './harness.mjs';
import { serve } from './serve.mjs';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

const site = process.argv[2];
assert.ok(site && fs.existsSync(path.join(site, 'vorky.wasm')), `no page in ${site}`);

const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/?delay-unit=100&mute`;
const profiles = [];
const browsers = [];
const launch = async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vorky-storage-'));
  profiles.push(profile);
  const browser = await launchChromium(puppeteer, profile);
  browsers.push(browser);
  return { browser, profile };
};
const { check, failures } = checks();
const errors = [];

// A tab of the page in a window of its own (a tab behind another is not
// drawn), with `before` run in it ahead of the page's own scripts.
let windows = 0;
const newWindow = async (browser) => {
  const blank = `about:blank#window-${++windows}`;
  const session = await browser.target().createCDPSession();
  await session.send('Target.createTarget', { url: blank, newWindow: true });
  await session.detach();
  return (await browser.waitForTarget((t) => t.url() === blank)).page();
};
const open = async (browser, address = url, before = null) => {
  const page = await newWindow(browser);
  page.on('pageerror', (e) => errors.push(e.message));
  await page.setViewport({ width: 1000, height: 600 });
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(address);
  await page.waitForFunction(() => window.vorkyFirstFrame, { timeout: 20000 });
  await settle();
  return page;
};
// A short game (the car drives straight on to the verge) entered as NAME,
// and back to the title menu.
const game = async (page, name) => {
  const changes = await page.evaluate(() => window.vorkyListChanges || 0);
  await page.keyboard.press('u');
  await settle();
  await page.keyboard.press('1');
  await page.waitForFunction(() => VorkyPage.graphics, { timeout: 20000 });
  await page.waitForFunction(() => !VorkyPage.graphics, { timeout: 20000 });
  await settle(300);
  await page.keyboard.press('Escape');
  await settle();
  for (const key of [...name, 'Enter']) await page.keyboard.press(key);
  await page.waitForFunction((n) => window.vorkyListChanges > n, { timeout: 5000 }, changes);
  await settle();
  await page.keyboard.press('Escape');
  await settle();
};
const quit = async (page) => {
  await page.keyboard.press('l');
  await page.waitForFunction(() => window.vorkyExitCode !== undefined, { timeout: 10000 });
  return page.evaluate(() => window.vorkyExitCode);
};
// The page's keys in the browser's storage, and the names in its stored list.
const stored = (page) => page.evaluate(() => Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])));
const names = (list) => (list || '').split('\r\n').filter((l) => l).map((l) => l.slice(0, 15).trim());
const runKeys = (keys) => Object.keys(keys).filter((k) => k.startsWith('vorky:Lista.runs/')).sort();
const shown = (page) => page.evaluate(() =>
  Array.from(document.querySelectorAll('#runs .run-entry'), (row) => [row.firstChild.textContent.trim(), !row.querySelector('button').disabled]));
const status = (page) => page.evaluate(() => document.getElementById('status').textContent);
// A list's line: the name right-aligned in 15 columns, the points, CR LF.
const line = (name, points) => name.padStart(15) + points + '\r\n';
const hex = (text) => Buffer.from(text, 'latin1').toString('hex');
// Keys stored in the page's browser by a page of the same site that is not
// the game (which would save over them when it closes).
const seed = async (browser, items) => {
  const page = await browser.newPage();
  await page.goto(new URL('/no-game-here', url).href);
  await page.evaluate((items) => { for (const [k, v] of Object.entries(items)) localStorage.setItem(k, v); }, items);
  await page.close();
};

try {
  await check('storage refused: the page plays, says the list cannot be kept, and offers it as a download', async () => {
    const { browser, profile } = await launch();
    const page = await open(browser, url, () => {
      Object.defineProperty(window, 'localStorage', {
        get() { throw new DOMException('The operation is insecure.', 'SecurityError'); },
      });
    });
    assert.match(await status(page), /cannot be kept/);
    await game(page, 'Kiva');
    const downloads = path.join(profile, 'downloads');
    fs.mkdirSync(downloads);
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.click('#download');
    const file = path.join(downloads, 'Lista.lst');
    for (let i = 0; i < 50 && !fs.existsSync(file); ++i) await settle(100);
    assert.deepEqual(names(fs.readFileSync(file, 'latin1')), ['Kiva']);
    await page.close();
  });

  await check('a stored key outside the page\'s own is left alone: the player\'s list stays', async () => {
    const { browser } = await launch();
    await seed(browser, { 'vorky:Lista.lst': line('Oma', 30), 'vorky:Lista.runs/../Lista.lst': 'HIJACKED999\r\n' });
    const page = await open(browser);
    assert.deepEqual(await shown(page), [['1. Oma 30', false]]);
    await game(page, 'Uusi');
    assert.equal(await quit(page), 0);
    const keys = await stored(page);
    assert.deepEqual(names(keys['vorky:Lista.lst']).sort(), ['Oma', 'Uusi']);
    assert.equal(keys['vorky:Lista.runs/../Lista.lst'], 'HIJACKED999\r\n', 'the stranger\'s key is not the page\'s to drop');
    await page.close();
  });

  // Two tabs of one browser, each with a game entered, quit together or one
  // after the other: every entry and every run is kept.
  const twoTabs = async (together) => {
    const { browser } = await launch();
    const a = await open(browser);
    const b = await open(browser);
    await Promise.all([game(a, 'Aaaa'), game(b, 'Bbbb')]);
    if (together) {
      assert.deepEqual(await Promise.all([quit(a), quit(b)]), [0, 0]);
    } else {
      assert.equal(await quit(a), 0);
      await settle(500);
      assert.equal(await quit(b), 0);
    }
    await settle(300);
    const keys = await stored(a);
    assert.deepEqual(names(keys['vorky:Lista.lst']).sort(), ['Aaaa', 'Bbbb']);
    const runs = runKeys(keys);
    assert.equal(runs.length, 2, runs.join(', '));
    assert.ok(runs.some((k) => k.includes('_' + hex('Aaaa') + '_')) && runs.some((k) => k.includes('_' + hex('Bbbb') + '_')), runs.join(', '));
    // A fresh tab shows both, each with its run.
    const c = await open(browser);
    assert.deepEqual((await shown(c)).map((e) => e[1]), [true, true]);
    await browser.close();
  };
  await check('two tabs quitting at the same moment keep both entries and both runs', () => twoTabs(true));
  await check('two tabs quitting one after the other keep both entries and both runs', () => twoTabs(false));

  await check('a run the storage has no room for is said, and its entry is shown without a run', async () => {
    const { browser } = await launch();
    const page = await open(browser, url, () => {
      const set = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key, value) {
        if (String(key).startsWith('vorky:Lista.runs/')) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        return set.call(this, key, value);
      };
    });
    await game(page, 'Kiva');
    assert.equal(await quit(page), 0);
    assert.match(await status(page), /would not store the run of Kiva \(\d+\): the entry is kept without it/);
    assert.deepEqual((await shown(page)).map((e) => e[1]), [false]);
    const keys = await stored(page);
    assert.deepEqual(names(keys['vorky:Lista.lst']), ['Kiva']);
    assert.deepEqual(runKeys(keys), []);
    const again = await open(browser);
    assert.deepEqual((await shown(again)).map((e) => e[1]), [false]);
    await browser.close();
  });

  await check('a link that inflates to 1 GiB is refused at the cap, inflated no further, said in the page\'s language', async () => {
    // A zlib stream of 1 GiB of zeros, in base64url (about 1.4 M characters).
    const deflate = zlib.createDeflate({ level: 9 });
    const parts = [];
    deflate.on('data', (d) => parts.push(d));
    const done = new Promise((r) => deflate.on('end', r));
    const zeros = Buffer.alloc(1 << 20);
    for (let i = 0; i < 1024; ++i) if (!deflate.write(zeros)) await new Promise((r) => deflate.once('drain', r));
    deflate.end();
    await done;
    const bomb = Buffer.concat(parts).toString('base64url');
    const { browser } = await launch();
    const said = [
      ['',         'The link\u2019s run cannot be played: it is larger than 4 MiB, the most a link carries.'],
      ['&lang=fi', 'Linkin ajoa ei voi katsoa: se on yli 4 MiB, enempää linkki ei kanna.'],
    ];
    for (const [lang, words] of said) {
      // Counts what the page takes out of the browser's inflater.
      const page = await open(browser, url + lang + '#run=' + bomb, () => {
        const Inflater = DecompressionStream;
        window.vorkyInflated = 0;
        window.DecompressionStream = function (format) {
          const inner = new Inflater(format);
          const counted = new TransformStream({ transform(chunk, out) { window.vorkyInflated += chunk.length; out.enqueue(chunk); } });
          this.writable = inner.writable;
          this.readable = inner.readable.pipeThrough(counted);
        };
      });
      await page.waitForFunction(() => document.getElementById('status').textContent !== '', { timeout: 20000 });
      assert.equal(await status(page), words);
      assert.notEqual(await page.evaluate(() => document.title), 'Vorky \u2014 replay');
      const inflated = await page.evaluate(() => window.vorkyInflated);
      assert.ok(inflated <= (5 << 20), `${lang}: ${inflated} bytes inflated`);
      await page.close();
    }
    await browser.close();
  });

  await check('a stored run that never ends: the page starts, its verdict says it is too long to check, and as the ghost it holds up no stage', async () => {
    const { browser } = await launch();
    const run = ['format 2', 'delay-unit 1000', 'processor 1', 'list 0', 'keys u1', 'mouse 1 0 0 x4294967295',
      'keys \\e', 'keys Loop\\r', 'result 25 Loop', 'end', ''].join('\n');
    await seed(browser, { 'vorky:Lista.lst': line('Loop', 25), [`vorky:Lista.runs/run_25_${hex('Loop')}_0000000000000000.txt`]: run });
    const page = await newWindow(browser);
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(url);
    await page.waitForFunction(() => window.vorkyFirstFrame, { timeout: 60000 });
    const verdict = await page.$eval('#runs .verdict', (e) => [e.textContent, e.title]);
    assert.equal(verdict[0], '? ');
    assert.match(verdict[1], /^too long to check/);
    // Raced as the ghost, it holds up no stage either.
    const racing = await open(browser, url + '&ghost');
    await racing.keyboard.press('u');
    await settle();
    await racing.keyboard.press('1');
    await racing.waitForFunction(() => VorkyPage.graphics, { timeout: 30000 });
    await browser.close();
  });

  await check('no errors on the page', async () => assert.deepEqual(errors, []));
} finally {
  for (const b of browsers) await b.close().catch(() => {});
  server.close();
  for (const p of profiles) fs.rmSync(p, { recursive: true, force: true });
}

report(failures);
