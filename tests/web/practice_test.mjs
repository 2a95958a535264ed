// Watching, practice and the splits in the browser's page, in Debian's
// Chromium: a kept run watched with the page's replay buttons pressed (each
// says what it did over the picture) ends on the same list; ?practice=1
// drives stage 1 alone, its splits beside the picture, and leaves the list
// and its runs in the browser's storage as they were while its best drive is
// kept; "Watch the best" plays that drive.
//
//   node practice_test.mjs SITE-DIR
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { checks, launchWith, report, settle } from './harness.mjs';
import { serve } from './serve.mjs';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

const site = process.argv[2];
assert.ok(site && fs.existsSync(path.join(site, 'vorky.wasm')), `no page in ${site}`);

const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}/`;
const { browser, done } = await launchWith(puppeteer, fs, os, path, 'vorky-practice-');
const { check, failures } = checks();

// The canvas's pixels of one colour (R, G, B) in its top-right quarter,
// where the messages stand.
const corner = (page, rgb) => page.evaluate((rgb) => {
  const c = document.getElementById('screen');
  const d = c.getContext('2d').getImageData(c.width / 2, 0, c.width / 2, c.height / 4).data;
  let n = 0;
  for (let i = 0; i < d.length; i += 4) if (d[i] === rgb[0] && d[i + 1] === rgb[1] && d[i + 2] === rgb[2]) ++n;
  return n;
}, rgb);
const YELLOW = [255, 255, 85];
const canvasBytes = (page) => page.evaluate(() => {
  const c = document.getElementById('screen');
  return c.toDataURL();
});
const stored = (page) => page.evaluate(() => {
  const kept = {};
  for (const key of Object.keys(localStorage).sort())
    if (key.startsWith('vorky:Lista')) kept[key] = localStorage.getItem(key);
  return kept;
});
const ended = (page, timeout = 60000) => page.waitForFunction(() => window.vorkyExitCode !== undefined, { timeout });
const listRows = (page) => page.evaluate(() => VorkyReader.mirror ? VorkyReader.mirror.textContent : '');

try {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.setViewport({ width: 1000, height: 700 });
  await page.goto(base + '?delay-unit=100');
  await page.waitForFunction(() => window.vorkyFirstFrame && window.vorkyListChanges === 1, { timeout: 10000 });

  let words = '';
  await check('a game of one\'s own keeps its run, with no replay buttons and its splits beside the picture', async () => {
    assert.equal(await page.$eval('#replay-controls', (e) => e.hidden), true);
    await page.keyboard.press('u');
    await settle();
    await page.keyboard.press('1');
    await page.waitForFunction(() => VorkyPage.graphics, { timeout: 20000 });
    await page.waitForFunction(() => !VorkyPage.graphics, { timeout: 20000 });
    await page.waitForFunction(() => !document.getElementById('splits').hidden, { timeout: 5000 });
    const splits = await page.$eval('#splits', (e) => e.textContent);
    assert.match(splits, /^Erikoiskoe 1 +\d+ +paras +-\nYhteensä +\d+ +paras +-$/, splits);
    await settle(300);
    await page.keyboard.press('Escape');
    await settle();
    for (const key of ['P', 'e', 'l', 'i', 'Enter']) await page.keyboard.press(key);
    await page.waitForFunction(() => window.vorkyListChanges === 2, { timeout: 5000 });
    assert.equal(await page.$eval('#splits', (e) => e.hidden), true, 'the splits outlived their screen');
    words = await listRows(page);
    await page.keyboard.press('Escape');
  });

  await check('the kept run watched with every replay button pressed ends on the same list', async () => {
    await page.click('#runs .watch');
    await page.waitForFunction(() => document.title === 'Vorky \u2014 replay', { timeout: 10000 });
    await page.waitForFunction(() => !document.getElementById('replay-controls').hidden, { timeout: 10000 });
    const press = async (id) => { await page.click('#' + id); await settle(250); };
    await press('replay-faster');
    assert.ok(await corner(page, YELLOW) > 20, 'no message over the picture');
    await press('replay-next-stage');
    await page.waitForFunction(() => VorkyPage.graphics, { timeout: 20000 });
    await press('replay-pause');
    assert.equal(await page.$eval('#replay-pause', (e) => e.textContent), 'Go on');
    const still = await canvasBytes(page);
    await settle(500);
    assert.equal(await canvasBytes(page), still, 'paused, the picture moved');
    await press('replay-frame');
    await press('replay-frame');
    await press('replay-pause');
    assert.equal(await page.$eval('#replay-pause', (e) => e.textContent), 'Pause');
    await press('replay-slower');
    await press('replay-stage-start');
    await press('replay-from-start');
    for (let i = 0; i < 6; ++i) await press('replay-faster');
    await ended(page);
    assert.equal(await page.evaluate(() => window.vorkyExitCode), 0);
    assert.equal(await listRows(page), words, 'another list at the end');
  });

  let before = {};
  let kept = {};
  await check('practice drives stage 1 alone, leaves the list and its runs, and keeps its best', async () => {
    before = await stored(page);
    assert.ok(Object.keys(before).some((k) => k.startsWith('vorky:Lista.runs/')), 'no run kept to leave alone');
    await page.goto(base);
    await page.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    await page.select('#practice-stage', '1');
    await page.click('#practice');
    await page.waitForFunction(() => document.title === 'Vorky \u2014 practice', { timeout: 10000 });
    assert.match(await page.evaluate(() => location.search), /practice=1/);
    // (The address can carry the class and the delay unit too.)
    await page.goto(base + '?practice=1&processor=1&delay-unit=100');
    await page.waitForFunction(() => VorkyPage.graphics, { timeout: 20000 });
    await page.waitForFunction(() => !VorkyPage.graphics, { timeout: 20000 });
    await page.waitForFunction(() => !document.getElementById('splits').hidden, { timeout: 5000 });
    assert.match(await page.$eval('#splits', (e) => e.textContent), /^Erikoiskoe 1 +\d+ +paras +\d+ +(\+|-|±)\d+$/);
    await settle(300);
    await page.keyboard.press('Escape');
    await settle(300);
    await page.keyboard.press('l');
    await ended(page, 10000);
    assert.equal(await page.evaluate(() => window.vorkyExitCode), 0);
    const after = await stored(page);
    kept = { ...after };
    const best = after['vorky:Lista.practice/stage-1.txt'];
    assert.ok(best && best.includes('\nprocessor 1\n'), 'no best kept');
    delete after['vorky:Lista.practice/stage-1.txt'];
    assert.deepEqual(after, before);
  });

  await check('"Watch the best" plays the best drive', async () => {
    await page.goto(base + '?practice=1&delay-unit=100');
    await page.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    assert.equal(await page.$eval('#practice-best', (e) => e.hidden), false);
    await page.click('#practice-best');
    await page.waitForFunction(() => document.title === 'Vorky \u2014 replay', { timeout: 10000 });
    await page.waitForFunction(() => VorkyPage.graphics, { timeout: 20000 });
    await ended(page);
    assert.equal(await page.evaluate(() => window.vorkyExitCode), 0);
    assert.deepEqual(await stored(page), kept, 'watching changed what the browser keeps');
  });

  await check('no errors on the page', async () => assert.deepEqual(errors, []));
} finally {
  await done();
  server.close();
}

report(failures);
