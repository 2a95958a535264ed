// The browser's page in Debian's Chromium, played as a player would: the
// title menu, the processor question, the countdown's tone, a stage steered
// with the right mouse button held on the canvas, the result, a name with ä
// and ö, the list, a reload (which saves the list as closing the window
// does), the screenshot and list downloads, full screen, the quit key,
// loading a list from disk, Ctrl+Pause, the autopilot's game recorded and
// replayed by the native program, and a recording downloaded after the end;
// a gamepad (a stub of the Gamepad API) and the steering keys;
// then, at twice the pixel density, the text's VGA look, the square one,
// Pause and a palette; the screen reader's live region in Finnish and, with
// ?lang=en, in English, and an accessibility check of the page by axe-core.
// Checks the canvas's pixels, the sound and the list's bytes in the
// browser's storage.
//
//   node browser_test.mjs SITE-DIR VORKY
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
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
const vorky = process.argv[3];
assert.ok(vorky && fs.existsSync(vorky), `no program at ${vorky}`);

// The title screen's first rows, as the game writes them (ä is one cell).
const TITLE_ROWS = [
  '        *** Vorky v. 4.0a ***',
  '        *********************',
  '',
  '',
  'Pelaa hiirennapeilla. Kun painat oikeaa nappia "auto" menee oikealle ja',
  'päinvastoin. Vauhtia saat lisää painamalla molempia nappeja samaan aikaan',
  '',
  'Valitse toiminto:',
  '',
  '   (U)usi peli',
];
const GREY = [0xaa, 0xaa, 0xaa];
const GREEN = [0x00, 0xaa, 0x00];
const BROWN = [0xaa, 0x55, 0x00];
const BLUE = [0x00, 0x00, 0xaa];
// With the right button held from the start, the car turns all the way and
// reaches the verge in 7 frames; the list's line for it: the name
// right-aligned in 15 columns, the points, CR LF (ä is 0x84, ö 0x94).
const LIST_BYTES = [...Buffer.from('          P'), 0x84, ...Buffer.from('iv'), 0x94, ...Buffer.from('7\r\n')];

// The whole screens the screen reader reads, and what it says of a new one:
// each row with a letter or a digit, trimmed.
const TITLE_FI = [...TITLE_ROWS, '   (T)ilastot', '   (L)opeta peli', '', 'Tehnyt Vorky-tiimi. Vapaa kopioida ja jakaa.',
  'Uusimmat päivitykset Vorkyyn saat internetistä:', '', '        http://vorky.example.org/', '        http://www.example.org/vorky/'];
const PROCESSOR_FI = ['', '', 'Minkä tehoinen prosessorisi on?', '', '1) 386', '2) 486', '3) Pentium', '', 'Valitse 1, 2 tai 3!'];
const TITLE_EN = ['        *** Vorky v. 4.0a ***', '        *********************', '', '',
  'Play with the mouse buttons. Press the right one and the "car" goes right,',
  'and the other way round. Press both at once for a burst of speed', '', 'Your choice:', '',
  '   U  new game', '   T  the top ten', '   L  leave the game', '', 'Made by the Vorky team. Free to copy and share.',
  'Get the latest Vorky updates from the internet:', '', '        http://vorky.example.org/', '        http://www.example.org/vorky/'];
const PROCESSOR_EN = ['', '', 'How powerful is your processor?', '', '1) 386', '2) 486', '3) Pentium', '', 'Choose 1, 2 or 3!'];
const said = (rows) => rows.filter((r) => /[\p{L}\p{N}]/u.test(r)).map((r) => r.trim()).join('\n');
// axe-core, run in the page; its findings of every impact.
const AXE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const accessibilityProblems = async (on) => {
  await on.evaluate(AXE);
  const found = await on.evaluate(async () => (await axe.run(document)).violations);
  return found.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
};
const liveText = (on) => on.evaluate(() => document.getElementById('reader-live').textContent);
// What the live region says from now on, each change in turn.
const listenToLiveRegion = (on) => on.evaluate(() => {
  window.vorkySaid = [];
  const live = document.getElementById('reader-live');
  new MutationObserver(() => window.vorkySaid.push(live.textContent)).observe(live, { childList: true, characterData: true, subtree: true });
});

const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/?delay-unit=250`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vorky-browser-'));
const browser = await launchChromium(puppeteer, profile, '--autoplay-policy=no-user-gesture-required');
const { check, failures } = checks();

try {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error' && !/favicon|404/.test(m.text())) errors.push(m.text()); });
  await page.setViewport({ width: 900, height: 600 });
  const cdp = await page.createCDPSession();

  // The canvas's pixels as [r, g, b] by (x, y); the text screen's cells by
  // whether any of their pixels is lit. VGA text fills the frame, 80 by 25
  // cells (each output row counted that lies wholly in the cell's); square
  // text is 8x16 cells at a whole scale, 40 rows down.
  const canvas = async (on = page, look = 'vga') => {
    const { w, h, data } = await on.evaluate(() => {
      const c = document.getElementById('screen');
      return { w: c.width, h: c.height, data: Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data) };
    });
    const scale = w / 640;
    const cellW = look === 'vga' ? w / 80 : 8 * scale;
    const cellH = look === 'vga' ? h / 25 : 16 * scale;
    const top = look === 'vga' ? 0 : 40 * scale;
    const at = (x, y) => data.slice((y * w + x) * 4, (y * w + x) * 4 + 3);
    return {
      w, h, at, cellW, cellH,
      // Output column `dx` of the cell, on the cell's rows.
      columnLit: (column, row, dx) => {
        for (let y = Math.ceil(top + row * cellH); y <= Math.floor(top + (row + 1) * cellH) - 1; ++y)
          if (data[(y * w + Math.floor(column * cellW) + dx) * 4 + 1] !== 0) return true;
        return false;
      },
      lit: (column, row) => {
        for (let y = Math.ceil(top + row * cellH); y <= Math.floor(top + (row + 1) * cellH) - 1; ++y)
          for (let x = Math.floor(column * cellW); x < Math.floor((column + 1) * cellW); ++x)
            if (data[(y * w + x) * 4 + 1] !== 0) return true;
        return false;
      },
    };
  };
  const rowsLit = (shot, rows) =>
    rows.map((_, r) => Array.from({ length: 80 }, (_, c) => (shot.lit(c, r) ? '#' : '.')).join(''));
  const rowsExpected = (rows) =>
    rows.map((text) => Array.from({ length: 80 }, (_, c) => (c < [...text].length && [...text][c] !== ' ' ? '#' : '.')).join(''));
  const storedList = () => page.evaluate(() => {
    const s = localStorage.getItem('vorky:Lista.lst');
    return s === null ? null : Array.from(s, (ch) => ch.charCodeAt(0));
  });
  // A key as a Finnish keyboard gives it, ä and ö included.
  const type = async (text) => {
    for (const ch of text) {
      if (ch === 'ä' || ch === 'ö') {
        const code = ch === 'ä' ? 'Quote' : 'Semicolon';
        await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: ch, code, text: ch, unmodifiedText: ch });
        await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: ch, code });
      } else {
        await page.keyboard.press(ch === '\r' ? 'Enter' : ch === '\x1b' ? 'Escape' : ch);
      }
    }
  };
  // The page's link saves the recording into a new folder; its path.
  const downloadRecording = async (folder) => {
    fs.mkdirSync(folder);
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
    await page.click('#recording');
    const file = path.join(folder, 'vorky-recording.txt');
    for (let i = 0; i < 50 && !fs.existsSync(file); ++i) await new Promise((r) => setTimeout(r, 100));
    return file;
  };

  await page.goto(url);
  await page.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
  await settle();

  await check('the title screen is drawn as the window draws it', async () => {
    const shot = await canvas();
    assert.deepEqual(rowsLit(shot, TITLE_ROWS), rowsExpected(TITLE_ROWS));
    let grey = 0;
    for (let x = 64; x < 64 + 29 * 8; ++x) for (let y = 0; y < 19; ++y) if (shot.at(x, y).join() === GREY.join()) ++grey;
    assert.ok(grey > 100, `only ${grey} pixels of the title are the text's grey`);
    assert.deepEqual(shot.at(639, 0), [0, 0, 0]);
  });

  await check('the screen reader reads the title screen in Finnish', async () => {
    assert.equal(await liveText(page), said(TITLE_FI));
    assert.equal(await page.evaluate(() => document.getElementById('reader-live').lang), 'fi');
  });

  await check('the processor question follows U', async () => {
    await type('u');
    await settle();
    const shot = await canvas();
    const rows = ['', '', 'Minkä tehoinen prosessorisi on?', '', '1) 386'];
    assert.deepEqual(rowsLit(shot, rows), rowsExpected(rows));
  });

  await check('the screen reader reads the processor question', async () => {
    assert.equal(await liveText(page), said(PROCESSOR_FI));
    await listenToLiveRegion(page);
  });

  await check('the countdown sounds its tone; a stage steered with the right button shows its track and the car', async () => {
    const box = await (await page.$('#screen')).boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down({ button: 'right' });
    await type('1');
    // The countdown's first tone, 262 Hz, through the page's Web Audio.
    const tone = await page.evaluate(async () => {
      const audio = VorkyAudio.context;
      const analyser = audio.createAnalyser();
      analyser.fftSize = 8192;
      VorkyAudio.node.connect(analyser);
      const wave = new Float32Array(analyser.fftSize);
      // The first window of the analyser that is all tone.
      for (let tries = 0; tries < 60; ++tries) {
        await new Promise((r) => setTimeout(r, 50));
        analyser.getFloatTimeDomainData(wave);
        let rms = 0;
        let crossings = 0;
        for (let i = 0; i < wave.length; ++i) {
          rms += wave[i] * wave[i];
          if (i > 0 && wave[i - 1] < 0 && wave[i] >= 0) ++crossings;
        }
        rms = Math.sqrt(rms / wave.length);
        // A window with a still stretch anywhere (the tone's start or end,
        // or a gap a busy machine left in the sound) is not all tone: every
        // 256 samples hold a peak of a tone this low.
        const still = (part) => part.every((v) => Math.abs(v) < 0.01);
        let quiet = false;
        for (let at = 0; at + 256 <= wave.length && !quiet; at += 256) quiet = still(wave.subarray(at, at + 256));
        if (rms > 0.05 && !quiet) return { state: audio.state, rms, hz: (crossings * audio.sampleRate) / wave.length };
      }
      return { state: audio.state, rms: 0, hz: 0 };
    });
    assert.equal(tone.state, 'running');
    assert.ok(tone.rms > 0.05, `the tone's level is ${tone.rms}`);
    assert.ok(Math.abs(tone.hz - 262) < 15, `the tone is ${tone.hz} Hz`);
    const colours = await page.waitForFunction(() => {
      const d = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
      const px = (x, y) => Array.from(d.slice((y * 640 + x) * 4, (y * 640 + x) * 4 + 3));
      let blue = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] === 0 && d[i + 1] === 0 && d[i + 2] === 0xaa) ++blue;
      if (px(300, 225).join() !== '0,170,0' || blue === 0) return false;
      return { inner: px(300, 225), ring: px(300, 225 + 160), outside: px(630, 470), blue };
    }, { polling: 'raf', timeout: 20000 }).then((h) => h.jsonValue());
    assert.deepEqual(colours.inner, GREEN);
    assert.deepEqual(colours.ring, BROWN);
    assert.deepEqual(colours.outside, GREEN);
    assert.ok(colours.blue > 20, `the car has ${colours.blue} blue pixels`);
    // The canvas holds the pointer during the stage, and hides it.
    assert.deepEqual(await page.evaluate(() => {
      const c = document.getElementById('screen');
      return [VorkyPage.capture !== null && c.hasPointerCapture(VorkyPage.capture), getComputedStyle(c).cursor];
    }), [true, 'none']);
    // The stage ends at the verge; the result waits for Esc.
    await page.waitForFunction(() => {
      const d = document.getElementById('screen').getContext('2d').getImageData(0, 200, 640, 1).data;
      return !Array.from(d).some((v, i) => i % 4 === 1 && v === 0xaa && d[i - 1] === 0);
    }, { polling: 200, timeout: 20000 });
    await page.mouse.up({ button: 'right' });
    await settle();
    assert.deepEqual(await page.evaluate(() => {
      const c = document.getElementById('screen');
      return [VorkyPage.capture, getComputedStyle(c).cursor];
    }), [null, 'auto']);
  });

  await check('the screen reader says the stage\'s title, its countdown and its result, and nothing between', async () => {
    const result = ['Pisteesi: 7', '', 'Hyvä! Melkein pohja-aika!', 'Aikasi ei kuitenkaan riitä jatkoon. Paina ESC.'];
    await page.waitForFunction(() => document.getElementById('reader-live').textContent.startsWith('Pisteesi'), { timeout: 5000 });
    assert.equal(await liveText(page), said(result));
    assert.deepEqual(await page.evaluate(() => window.vorkySaid),
      ['Erikoiskoe 1!\n3..', '2..', '1..', 'AJA!!', said(result)]);
  });

  await check('the result, a name with ä and ö, the list', async () => {
    await new Promise((r) => setTimeout(r, 600));
    await type('\x1b');
    await settle();
    await type('Päivö\r');
    await settle();
    const shot = await canvas();
    const rows = ['Kymmenen Parasta Kuskia:', '', '1            Päivö  7', '', '    Paina Esc!'];
    assert.deepEqual(rowsLit(shot, rows), rowsExpected(rows));
    await type('\x1b');
    await settle();
  });

  await check('a reload saves the list, as closing the window does, and the next start reads it', async () => {
    assert.equal(await storedList(), null, 'the list was stored before the game ended');
    await page.reload();
    await page.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    assert.deepEqual(await storedList(), LIST_BYTES);
  });

  await check('F12 and the page\'s link download a screenshot and Lista.lst', async () => {
    const downloads = path.join(profile, 'downloads');
    fs.mkdirSync(downloads);
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await settle();
    await page.keyboard.press('F12');
    await page.click('#download');
    const saved = (name) => path.join(downloads, name);
    for (let i = 0; i < 50 && !(fs.existsSync(saved('vorky-0001.png')) && fs.existsSync(saved('Lista.lst'))); ++i)
      await new Promise((r) => setTimeout(r, 100));
    const png = fs.readFileSync(saved('vorky-0001.png'));
    assert.equal(png.subarray(1, 4).toString(), 'PNG');
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [640, 480]);
    assert.deepEqual([...fs.readFileSync(saved('Lista.lst'))], LIST_BYTES);
  });

  await check('Alt+Enter toggles full screen and back, the picture unharmed', async () => {
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
    await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 3000 });
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
    await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 3000 });
    const shot = await canvas();
    assert.deepEqual(rowsLit(shot, TITLE_ROWS), rowsExpected(TITLE_ROWS));
  });

  await check('L ends the program, saves the list it read and says so on the page', async () => {
    await settle();
    await type('l');
    await page.waitForFunction(() => window.vorkyExitCode !== undefined, { timeout: 5000 });
    assert.equal(await page.evaluate(() => window.vorkyExitCode), 0);
    assert.equal(await page.evaluate(() => document.getElementById('ended').hidden), false);
    assert.deepEqual(await storedList(), LIST_BYTES);
  });

  await check('a list loaded from disk replaces the stored one and the game starts with it', async () => {
    const file = path.join(profile, 'Lista.lst');
    const bytes = [...Buffer.from('          Testi99\r\n')];
    fs.writeFileSync(file, Buffer.from(bytes));
    // A game runs, with the stored list in it: it must not be saved over the new one.
    await page.reload();
    await page.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    const navigation = page.waitForNavigation();
    await (await page.$('#upload-file')).uploadFile(file);
    await navigation;
    await page.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    assert.deepEqual(await storedList(), bytes);
    await settle();
    await type('l');
    await page.waitForFunction(() => window.vorkyExitCode !== undefined, { timeout: 5000 });
    assert.deepEqual(await storedList(), bytes);
  });

  await check('Ctrl+Pause is Ctrl-Break: exit code 255', async () => {
    await page.reload();
    await page.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    await settle();
    await page.keyboard.down('Control');
    await page.keyboard.press('Pause');
    await page.keyboard.up('Control');
    await type('u');
    await page.waitForFunction(() => window.vorkyExitCode !== undefined, { timeout: 5000 });
    assert.equal(await page.evaluate(() => window.vorkyExitCode), 255);
  });

  await check('?autopilot&record: the driver takes stage 1 past 500 points, and the recording replays to the same points', async () => {
    await page.goto(url.replace('?', '?autopilot&record&').replace('delay-unit=250', 'delay-unit=100'));
    await page.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    assert.equal(await page.evaluate(() => document.title), 'Vorky \u2014 autopilot');
    await settle();
    await type('u1');
    // The recorder writes the result screen as a comment when the stage ends.
    const recorded = await page.waitForFunction(() => {
      const text = new TextDecoder().decode(FS.readFile('vorky-recording.txt'));
      return /# screen after the stage:\n# \|Pisteesi: \d+/.test(text) && text;
    }, { polling: 200, timeout: 20000 }).then((h) => h.jsonValue());
    const points = Number(/# \|Pisteesi: (\d+)/.exec(recorded)[1]);
    assert.ok(points > 500, `the driver made ${points} points`);
    const downloads = path.join(profile, 'recording');
    const file = await downloadRecording(downloads);
    assert.equal(fs.readFileSync(file, 'utf8'), recorded);
    const replay = spawnSync(vorky, ['--headless', '--input', file, '--dir', downloads], { encoding: 'utf8' });
    assert.equal(replay.status, 3, replay.stderr);  // the recording stops at the result screen
    assert.match(replay.stdout, new RegExp(`screen t=\\d+ cursor=[\\d,]+\\n\\|Pisteesi: ${points}\\n`));
  });

  await check('?record: the recording still downloads after the program has ended', async () => {
    await page.goto(url.replace('?', '?record&'));
    await page.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    await settle();
    await type('l');
    await page.waitForFunction(() => window.vorkyExitCode !== undefined, { timeout: 5000 });
    const file = await downloadRecording(path.join(profile, 'recording-at-end'));
    const text = fs.readFileSync(file, 'utf8');
    assert.match(text, /^format 2\n# Recorded by vorky /);
    assert.match(text, /\nkeys l\n# final screen:\n/);
  });

  // Two tabs on one list, each with a game of its own: whichever saves last
  // keeps the other's entry.
  for (const order of [['A', 'B'], ['B', 'A']]) {
    await check(`two tabs each place a game; ${order[0]} quits first, then ${order[1]}: both entries are kept`, async () => {
      const tabs = { A: page, B: await browser.newPage() };
      await page.goto(url.replace('delay-unit=250', 'delay-unit=100'));
      await page.evaluate(() => localStorage.setItem('vorky:Lista.lst', '         Vanha33\r\n'));
      for (const tab of Object.values(tabs)) {
        await tab.goto(url.replace('delay-unit=250', 'delay-unit=100'));
        await tab.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
      }
      for (const [name, tab] of Object.entries(tabs)) {
        await tab.bringToFront();
        await settle();
        await tab.keyboard.press('u');
        await tab.keyboard.press('2');
        // The car drives straight on into the verge; the result waits for Esc.
        await tab.waitForFunction(() => window.vorkyModeChanges && window.vorkyModeChanges.some((c) => c[1]) &&
          !window.vorkyModeChanges[window.vorkyModeChanges.length - 1][1], { polling: 100, timeout: 30000 });
        await settle();
        await tab.keyboard.press('Escape');
        await settle();
        for (const ch of `Tab${name}\r`) await tab.keyboard.press(ch === '\r' ? 'Enter' : ch);
        await settle();
        await tab.keyboard.press('Escape');
        await settle();
      }
      for (const name of order) {
        await tabs[name].bringToFront();
        await tabs[name].keyboard.press('l');
        await tabs[name].waitForFunction(() => window.vorkyExitCode !== undefined, { timeout: 5000 });
      }
      const stored = await page.evaluate(() => localStorage.getItem('vorky:Lista.lst'));
      const names = stored.split('\r\n').filter((l) => l).map((l) => l.replace(/-?\d+$/, '').trim()).sort();
      assert.deepEqual(names, ['TabA', 'TabB', 'Vanha'], JSON.stringify(stored));
      await tabs.B.close();
    });
  }

  await check('storage that will not store: the page says so, downloads Lista.lst at once, exit code 73', async () => {
    const tab = await browser.newPage();
    await tab.evaluateOnNewDocument(() => {
      Storage.prototype.setItem = function () { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
    });
    const folder = path.join(profile, 'unstored');
    fs.mkdirSync(folder);
    const tabCdp = await tab.createCDPSession();
    await tabCdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
    await tab.goto(url);
    await tab.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    const stored = await tab.evaluate(() => localStorage.getItem('vorky:Lista.lst'));
    await settle();
    await tab.keyboard.press('l');
    await tab.waitForFunction(() => window.vorkyExitCode !== undefined, { timeout: 5000 });
    assert.equal(await tab.evaluate(() => window.vorkyExitCode), 73);
    assert.match(await tab.evaluate(() => document.getElementById('status').textContent), /would not store Lista\.lst/);
    const file = path.join(folder, 'Lista.lst');
    for (let i = 0; i < 50 && !fs.existsSync(file); ++i) await new Promise((r) => setTimeout(r, 100));
    assert.deepEqual([...fs.readFileSync(file)], Array.from(stored, (ch) => ch.charCodeAt(0)));
    await tab.close();
  });

  // The recording so far, once the stage's result is in it; the mouse
  // reads of the stage and the keys the game read after it.
  const recordedStage = (on = page) => on.waitForFunction(() => {
    const text = new TextDecoder().decode(FS.readFile('vorky-recording.txt'));
    return /# screen after the stage:\n# \|Pisteesi: \d+/.test(text) && text;
  }, { polling: 200, timeout: 20000 }).then((h) => h.jsonValue());
  const stageOf = (recorded) => ({
    points: Number(/# \|Pisteesi: (\d+)/.exec(recorded)[1]),
    buttons: [...recorded.matchAll(/^mouse (\d+) \d+ \d+(?: x(\d+))?$/gm)]
      .flatMap((m) => Array(Number(m[2] || 1)).fill(Number(m[1]))),
  });
  // A page of its own with a stub of navigator.getGamepads (window.vorkyPads,
  // one pad, window.vorkyPad), opened with these options; the pad's buttons
  // given are held from the title, then a stage of class 1 is played.
  const padStage = async (options, held) => {
    const pad = await browser.newPage();
    pad.on('pageerror', (e) => errors.push(e.message));
    await pad.evaluateOnNewDocument(() => {
      const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
      window.vorkyPad = { id: 'stub pad', index: 0, connected: true, mapping: 'standard', buttons, axes: [0, 0, 0, 0] };
      window.vorkyPads = [window.vorkyPad];
      navigator.getGamepads = () => window.vorkyPads;
    });
    await pad.goto(url.replace('?', `?record&${options}`));
    await pad.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    await pad.evaluate((held) => {
      for (const b of held) window.vorkyPad.buttons[b] = { pressed: true, value: 1 };
      window.dispatchEvent(new Event('gamepadconnected'));
    }, held);
    await pad.keyboard.press('u');
    await pad.keyboard.press('1');
    return { pad, stage: stageOf(await recordedStage(pad)) };
  };

  await check('a gamepad (a stub of navigator.getGamepads): its right shoulder held from the countdown steers as the right button does, and one pulled out lets go', async () => {
    const { pad, stage } = await padStage('', [5]);
    // As the right mouse button held from the start: 7 frames, all read as 2.
    assert.equal(stage.points, 7);
    assert.deepEqual(stage.buttons, Array(7).fill(2));
    // Pulled out: its buttons go, and nothing is polled any more.
    await pad.evaluate(() => {
      window.vorkyPads = [null];
      window.dispatchEvent(new Event('gamepaddisconnected'));
    });
    await pad.waitForFunction(() => VorkyPads.held === 0 && !VorkyPads.polling, { timeout: 2000 });
    await pad.close();
  });

  await check('the Steering keys setting (?steer-keys from the next start): the Right arrow held in a stage steers as the right button and does not reach the game\'s keys', async () => {
    await page.goto(url.replace('?', '?record&'));
    await page.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    await page.evaluate(() => { document.getElementById('settings').open = true; });
    await page.click('#setting-steer-keys');
    assert.equal(await page.evaluate(() => document.getElementById('settings-note').hidden), false);
    await page.reload();
    await page.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    await settle();
    await type('u1');
    await page.waitForFunction(() => (window.vorkyModeChanges || []).some(([, graphics]) => graphics),
      { polling: 50, timeout: 20000 });
    await page.keyboard.down('ArrowRight');
    await page.keyboard.down('ArrowRight');  // a repeat, as a held key gives
    const stage = stageOf(await recordedStage());
    await page.keyboard.up('ArrowRight');
    // Straight on the car would drive 25 frames; held right, it turns off
    // the track in fewer, the last reads all 2.
    assert.ok(stage.points < 25, `${stage.points} points`);
    assert.equal(stage.buttons.at(-1), 2);
    // The result screen's Esc is the only key after the stage.
    await type('\x1b');
    await settle();
    const text = await page.evaluate(() => new TextDecoder().decode(FS.readFile('vorky-recording.txt')));
    const after = text.slice(text.indexOf('# screen after the stage:'));
    assert.match(after, /\nkeys \\e\n/, after);
    assert.doesNotMatch(after, /\\0/, after);
    await page.evaluate(() => VorkySettings.set('steer-keys', false));
  });

  await check('?pad-buttons=b,a: a gamepad\'s A held from the countdown steers as the right button, its left shoulder no more', async () => {
    const { pad, stage } = await padStage('pad-buttons=b,a&', [0, 4]);
    // As the right shoulder held from the start without the option.
    assert.equal(stage.points, 7);
    assert.deepEqual(stage.buttons, Array(7).fill(2));
    await pad.close();
  });

  await check('?steer-keys=a,d&sticky-buttons: a tap of D in a stage holds the right button to the end; the arrows are the game\'s keys', async () => {
    await page.goto(url.replace('?', '?record&steer-keys=a,d&sticky-buttons&'));
    await page.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    await settle();
    await type('u1');
    await page.waitForFunction(() => (window.vorkyModeChanges || []).some(([, graphics]) => graphics),
      { polling: 50, timeout: 20000 });
    await page.keyboard.press('d');
    await page.keyboard.press('ArrowRight');
    const stage = stageOf(await recordedStage());
    // Held right from the tap on, the car turns off the track before the
    // 25 frames it would drive straight on.
    assert.ok(stage.points < 25, `${stage.points} points`);
    const first = stage.buttons.indexOf(2);
    assert.ok(first >= 0);
    assert.deepEqual(stage.buttons.slice(first), Array(stage.buttons.length - first).fill(2));
    await type('\x1b');
    await settle();
    const text = await page.evaluate(() => new TextDecoder().decode(FS.readFile('vorky-recording.txt')));
    const after = text.slice(text.indexOf('# screen after the stage:'));
    // The arrow was kept for the screens after the stage (its two bytes), D was not.
    assert.match(after, /\nkeys \\0M\\e\n/, after);
  });

  await check('the Settings box: the look, the steering keys by name, the pad buttons and sticky buttons go to the next start, a name that is no key is refused', async () => {
    await page.goto(url);
    await page.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    await page.evaluate(() => { document.getElementById('settings').open = true; });
    const enter = async (id, text) => {
      await page.click(id, { clickCount: 3 });
      await page.keyboard.type(text);
      await page.keyboard.press('Tab');
    };
    await page.select('#setting-look', 'crt');
    await page.click('#setting-steer-keys');
    await enter('#setting-steer-key-names', 'J, L');
    await enter('#setting-pad-buttons', 'a,a');
    assert.equal(await page.$eval('#setting-pad-buttons', (e) => e.value), '');
    await enter('#setting-pad-buttons', 'x,lt');
    await page.click('#setting-sticky-buttons');
    const query = () => page.evaluate(() => VorkySettings.query(location.search));
    assert.match(await query(), /&look=crt&steer-keys=J%2C%20L&pad-buttons=x%2Clt&sticky-buttons$/);
    // The address wins, and the box shows what the program started with.
    await page.goto(url.replace('?', '?steer-keys=q,w&'));
    await page.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    assert.equal(await page.evaluate(() => VorkyPage.ended), false);
    assert.equal(await page.$eval('#setting-steer-key-names', (e) => e.value), 'q,w');
    assert.equal(await page.$eval('#setting-look', (e) => e.value), 'crt');
    assert.match(await query(), /^steer-keys=q,w&.*look=crt&pad-buttons=x%2Clt&sticky-buttons$/);
  });
  await page.evaluate(() => {
    for (const [name, value] of [['look', 'plain'], ['steer-keys', false], ['steer-key-names', ''], ['pad-buttons', ''],
      ['sticky-buttons', false]]) VorkySettings.set(name, value);
  });

  // A screen of twice the density: the canvas has its pixels.
  const dense = await browser.newPage();
  dense.on('pageerror', (e) => errors.push(e.message));
  await dense.setViewport({ width: 900, height: 600, deviceScaleFactor: 2 });
  const start = async (query) => {
    await dense.goto(url + query);
    await dense.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    await settle();
  };
  const title = () => dense.evaluate(() => document.title);

  await check('VGA text: 80 cells of 9 pixels across and 25 rows down the 4:3 frame, sharp', async () => {
    await start('');
    const shot = await canvas(dense);
    assert.deepEqual([shot.w, shot.h], [1280, 960]);
    assert.deepEqual(rowsLit(shot, TITLE_ROWS), rowsExpected(TITLE_ROWS));
    // 9 picture pixels to 16 of the canvas: a cell's last column is its
    // ninth, blank beside letters; its 14th is the glyph's eighth.
    let eighth = 0;
    for (let r = 0; r < TITLE_ROWS.length; ++r) {
      for (let c = 0; c < 80; ++c) {
        assert.ok(!shot.columnLit(c, r, 15), `the ninth column of cell ${c} in row ${r} is lit`);
        if (shot.columnLit(c, r, 13)) ++eighth;
      }
    }
    assert.ok(eighth > 10, `only ${eighth} cells have their eighth column lit`);
  });

  await check('Pause on the title screen: the next key resumes and is not the game\'s', async () => {
    await dense.keyboard.press('Pause');
    await dense.waitForFunction(() => document.title === 'Vorky \u2014 paused', { timeout: 3000 });
    await dense.keyboard.press('u');
    assert.equal(await title(), 'Vorky');
    await settle();
    assert.deepEqual(rowsLit(await canvas(dense), TITLE_ROWS), rowsExpected(TITLE_ROWS));
  });

  // The messages' yellow in the canvas's top-right corner, where they are.
  const cornerWhite = () => dense.evaluate(() => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(c.width - c.width / 3, 0, c.width / 3, c.height / 8).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] === 255 && d[i + 1] === 255 && d[i + 2] === 85) ++n;
    return n;
  });
  const waitCorner = (lit) => dense.waitForFunction((lit) => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(c.width - c.width / 3, 0, c.width / 3, c.height / 8).data;
    for (let i = 0; i < d.length; i += 4) if (d[i] === 255 && d[i + 1] === 255 && d[i + 2] === 85) return lit;
    return !lit;
  }, { polling: 50, timeout: 3000 }, lit);

  await check('messages over the canvas: "paused" for as long as the pause, a volume note for a while', async () => {
    assert.equal(await cornerWhite(), 0);
    await dense.keyboard.press('Pause');
    await waitCorner(true);
    await new Promise((r) => setTimeout(r, 2200));
    assert.ok((await cornerWhite()) > 0, 'the pause message went before the pause');
    await dense.keyboard.press('x');
    await waitCorner(false);
    assert.equal(await title(), 'Vorky');
    assert.deepEqual(rowsLit(await canvas(dense), TITLE_ROWS), rowsExpected(TITLE_ROWS));
  });

  await check('Ctrl+F6, the sound button and the volume slider set the sound, say so, and never reach the game', async () => {
    const controls = () => dense.evaluate(() => ({
      muted: VorkyVolume.muted, button: document.getElementById('mute').textContent,
      volume: Number(document.getElementById('volume').value),
    }));
    assert.deepEqual(await controls(), { muted: false, button: 'Sound on', volume: 40 });
    await dense.keyboard.down('Control');
    await dense.keyboard.press('F6');
    await dense.keyboard.up('Control');
    assert.deepEqual(await controls(), { muted: true, button: 'Sound off', volume: 40 });
    await waitCorner(true);
    await dense.click('#mute');
    assert.deepEqual(await controls(), { muted: false, button: 'Sound on', volume: 40 });
    await dense.keyboard.down('Control');
    await dense.keyboard.press('F8');
    await dense.keyboard.up('Control');
    assert.equal((await controls()).volume, 50);
    await dense.evaluate(() => {
      const slider = document.getElementById('volume');
      slider.value = '20';
      slider.dispatchEvent(new Event('input'));
    });
    assert.equal((await controls()).volume, 20);
    await dense.evaluate(() => _vorky_set_volume(40));
    // The title screen is as it was: none of the keys reached the game.
    await waitCorner(false);
    assert.deepEqual(rowsLit(await canvas(dense), TITLE_ROWS), rowsExpected(TITLE_ROWS));
  });

  await check('?text=square: 8x16 cells at a whole scale between black bands', async () => {
    await start('&text=square');
    const shot = await canvas(dense, 'square');
    assert.deepEqual(rowsLit(shot, TITLE_ROWS), rowsExpected(TITLE_ROWS));
    for (let x = 0; x < 1280; x += 7) for (let y = 0; y < 80; ++y) assert.deepEqual(shot.at(x, y), [0, 0, 0]);
  });

  await check('?palette=deuteranopia shows the verge lighter; Pause freezes the stage and a key goes on with it', async () => {
    await start('&palette=deuteranopia');
    await dense.keyboard.press('u');
    await dense.keyboard.press('1');
    const verge = await dense.waitForFunction(() => {
      const d = document.getElementById('screen').getContext('2d').getImageData(0, 0, 1280, 960).data;
      let blue = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] === 0 && d[i + 1] === 0 && d[i + 2] === 0xaa) ++blue;
      const at = (450 * 1280 + 600) * 4;
      return blue > 0 && Array.from(d.slice(at, at + 3));
    }, { polling: 'raf', timeout: 20000 }).then((v) => v.jsonValue());
    assert.deepEqual(verge, [0x44, 0xdd, 0x44]);
    const sum = () => dense.evaluate(() => {
      const d = document.getElementById('screen').getContext('2d').getImageData(0, 0, 1280, 960).data;
      let s = 0;
      for (let i = 0; i < d.length; i += 4) s = (s * 31 + d[i] + 7 * d[i + 1] + 13 * d[i + 2]) % 1000000007;
      return s;
    });
    await dense.keyboard.press('Pause');
    await dense.waitForFunction(() => document.title === 'Vorky \u2014 paused', { timeout: 3000 });
    await settle();
    const frozen = await sum();
    await new Promise((r) => setTimeout(r, 600));
    assert.equal(await sum(), frozen, 'the stage went on while paused');
    await dense.keyboard.press('x');
    assert.equal(await title(), 'Vorky');
    for (let i = 0; i < 50 && (await sum()) === frozen; ++i) await new Promise((r) => setTimeout(r, 50));
    assert.notEqual(await sum(), frozen, 'the stage did not go on after the key');
  });
  await check('?look=crt: the verge in scanlines, every second row of the canvas a darker green', async () => {
    await start('&look=crt');
    await dense.keyboard.press('u');
    await dense.keyboard.press('1');
    const rows = await dense.waitForFunction(() => {
      const d = document.getElementById('screen').getContext('2d').getImageData(0, 0, 1280, 960).data;
      const at = (y) => Array.from(d.slice((y * 1280 + 600) * 4, (y * 1280 + 600) * 4 + 3));
      const lit = at(450);
      return lit[1] === 0xaa && [lit, at(451), at(452)];
    }, { polling: 'raf', timeout: 20000 }).then((v) => v.jsonValue());
    assert.deepEqual(rows[0], [0, 0xaa, 0]);
    assert.deepEqual(rows[2], [0, 0xaa, 0]);
    const [r, g, b] = rows[1];
    assert.ok(g > 0x70 && g < 0xaa && r === 0 && b === 0, `${rows[1]}`);
  });
  await dense.close();

  // The ghost: a recording that holds the left button through stage 1 is
  // raced by a player who holds it too, so at every frame the ghost's white
  // outline stands round the car, in every colour set and with the screens
  // in English.
  const racer = await browser.newPage();
  racer.on('pageerror', (e) => errors.push(e.message));
  await racer.setViewport({ width: 900, height: 600 });
  const ghostFile = path.join(profile, 'circles.txt');
  fs.writeFileSync(ghostFile, 'keys u1\nmouse 1 0 0 x5000\n');
  const notGhost = path.join(profile, 'menu.txt');
  fs.writeFileSync(notGhost, 'keys tl\n');
  // The car's pixels (of colour RGB, below the count) and the ghost's white
  // ones, with the centre of each.
  const carAndGhost = (rgb) => racer.evaluate((rgb) => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const scale = c.width / 640;
    const car = { n: 0, x: 0, y: 0 }, ghost = { n: 0, x: 0, y: 0 };
    for (let i = 0; i < d.length; i += 4) {
      const x = ((i / 4) % c.width) / scale, y = Math.floor(i / 4 / c.width) / scale;
      const at = (s) => { s.n++; s.x += x; s.y += y; };
      if (d[i] === rgb[0] && d[i + 1] === rgb[1] && d[i + 2] === rgb[2] && y >= 10) at(car);
      else if (d[i] === 255 && d[i + 1] === 255 && d[i + 2] === 255) at(ghost);
    }
    for (const s of [car, ghost]) if (s.n) { s.x /= s.n; s.y /= s.n; }
    return { car, ghost };
  }, rgb);
  const races = [['standard', BLUE, 'fi'], ['deuteranopia', BLUE, 'fi'], ['protanopia', BLUE, 'fi'],
    ['tritanopia', [0x55, 0x55, 0xff], 'fi'], ['standard', BLUE, 'en']];
  for (const [palette, rgb, lang] of races) {
    const first = palette === 'standard' && lang === 'fi';
    await check(`?ghost&palette=${palette}&lang=${lang}: the ghost of a recording stands where its car stood at this frame`, async () => {
      await racer.goto(url + '&ghost&palette=' + palette + '&lang=' + lang);
      await racer.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
      assert.equal(await racer.evaluate(() => document.getElementById('ghost').checked), true);
      if (first) {
        await (await racer.$('#ghost-file')).uploadFile(notGhost);
        await racer.waitForFunction(() => document.getElementById('ghost-note').textContent.startsWith(
          VorkyWords.w('noGame', 'menu.txt', '').trim()), { timeout: 5000 });
      }
      await (await racer.$('#ghost-file')).uploadFile(ghostFile);
      // In the page's language: the address's lang is the screens' and the page's.
      await racer.waitForFunction(() => document.getElementById('ghost-note').textContent ===
        VorkyWords.w('racing', 'circles.txt'), { timeout: 5000 });
      await settle();
      const box = await (await racer.$('#screen')).boundingBox();
      await racer.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await racer.keyboard.press('u');
      await racer.mouse.down({ button: 'left' });
      await racer.keyboard.press('1');
      // Mid-stage, paused: the picture stands still.
      await racer.waitForFunction((rgb) => {
        const d = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
        let car = 0;
        for (let i = 40 * 640 * 4; i < d.length; i += 4) if (d[i] === rgb[0] && d[i + 1] === rgb[1] && d[i + 2] === rgb[2]) ++car;
        return car > 50;
      }, { polling: 'raf', timeout: 20000 }, rgb);
      await new Promise((r) => setTimeout(r, 700));
      await racer.keyboard.press('Pause');
      await racer.waitForFunction(() => document.title === 'Vorky \u2014 paused', { timeout: 3000 });
      await settle();
      const seen = await carAndGhost(rgb);
      assert.ok(seen.car.n > 50, `the car has ${seen.car.n} pixels`);
      assert.ok(seen.ghost.n >= 20 && seen.ghost.n <= 60, `the ghost has ${seen.ghost.n} white pixels`);
      assert.ok(Math.hypot(seen.car.x - seen.ghost.x, seen.car.y - seen.ghost.y) < 1.5,
        `the ghost at ${seen.ghost.x},${seen.ghost.y}, the car at ${seen.car.x},${seen.car.y}`);
      if (first) {
        // The Ghost box hides it, and the page remembers the choice.
        // (A click with the left button, which is held: as the page's box takes it.)
        await racer.evaluate(() => document.getElementById('ghost').click());
        await racer.keyboard.press('x');
        await new Promise((r) => setTimeout(r, 300));
        assert.equal((await carAndGhost(rgb)).ghost.n, 0, 'the hidden ghost still shows');
        assert.equal(await racer.evaluate(() => VorkySettings.get('ghost')), false);
        // Ctrl+F9 shows it again and ticks the box.
        await racer.keyboard.down('Control');
        await racer.keyboard.press('F9');
        await racer.keyboard.up('Control');
        await new Promise((r) => setTimeout(r, 300));
        assert.equal(await racer.evaluate(() => document.getElementById('ghost').checked), true);
        assert.ok((await carAndGhost(rgb)).ghost.n >= 20, 'Ctrl+F9 did not show the ghost');
      }
      await racer.mouse.up({ button: 'left' });
    });
  }
  await racer.close();

  // ?lang=en, in a browser context of its own: the game there leaves the
  // other pages' list alone.
  const english = await (await browser.createBrowserContext()).newPage();
  english.on('pageerror', (e) => errors.push(e.message));
  await english.setViewport({ width: 900, height: 600 });

  await check('?lang=en: the screen reader reads the title, the question and a result in English', async () => {
    await english.goto(url + '&lang=en');
    await english.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    await settle();
    assert.equal(await liveText(english), said(TITLE_EN));
    assert.equal(await english.evaluate(() => document.getElementById('reader-live').lang), 'en');
    await english.keyboard.press('u');
    await settle();
    assert.equal(await liveText(english), said(PROCESSOR_EN));
    await listenToLiveRegion(english);
    // No button held: the car runs straight on into the verge.
    await english.keyboard.press('1');
    await english.waitForFunction(() => document.getElementById('reader-live').textContent.startsWith('Your points'),
      { polling: 200, timeout: 20000 });
    const live = await liveText(english);
    assert.match(live, /^Your points: \d+\nGood! Almost a qualifying time!\nNot quite enough to go on, though\. Press ESC\.$/);
    assert.deepEqual(await english.evaluate(() => window.vorkySaid), ['Special stage 1!\n3..', '2..', '1..', 'GO!!', live]);
    assert.equal(await english.evaluate(() => document.getElementById('reader-screen').textContent),
      live.split('\n')[0] + '\n\n' + live.split('\n').slice(1).join('\n'));
  });

  await check('the page passes axe-core\'s accessibility check with no finding of any impact', async () => {
    assert.deepEqual(await accessibilityProblems(english), []);
    const named = await english.evaluate(() => ['screen', 'shot', 'full', 'download', 'upload', 'upload-file'].map((id) => {
      const e = document.getElementById(id);
      return [id, (e.getAttribute('aria-label') || e.textContent).trim() !== ''];
    }));
    assert.deepEqual(named.filter(([, ok]) => !ok), []);
  });
  await english.close();

  // The language chosen on the first screen counts at once, is remembered,
  // and Settings shows what the screens speak; the page's own words follow
  // the choice, or the browser's language until one is made.
  const chooser = await (await browser.createBrowserContext()).newPage();
  chooser.on('pageerror', (e) => errors.push(e.message));
  await chooser.setViewport({ width: 900, height: 600 });
  const shown = () => chooser.evaluate(() => ({
    page: document.documentElement.lang,
    setting: document.getElementById('setting-lang').value,
    pressed: Array.from(document.querySelectorAll('#language [aria-pressed=true]'), (b) => b.dataset.lang),
    keys: Array.from(document.querySelectorAll('#keys button'), (b) => b.textContent),
    howto: document.querySelector('#howto .desktop-only').textContent,
  }));
  // An action that reloads the page, and the new page started.
  const reloadedBy = async (action) => {
    await chooser.evaluate(() => { window.vorkyOld = true; });
    await action();
    await chooser.waitForFunction(() => !window.vorkyOld, { timeout: 10000 });
    await started();
  };
  const started = async () => {
    await chooser.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    await chooser.waitForFunction(() => document.querySelectorAll('#keys button').length === 3, { timeout: 5000 });
    await settle();
  };
  await check('the language chosen on the first screen changes the screens at once, and Settings agrees', async () => {
    await chooser.goto(url);
    await started();
    assert.equal(await liveText(chooser), said(TITLE_FI));
    let now = await shown();
    assert.deepEqual([now.page, now.setting, now.pressed], ['en', 'fi', ['fi']]);
    assert.deepEqual(now.keys, ['UUusi peli \u00b7 New game', 'TTilastot \u00b7 The top ten', 'LLopeta peli \u00b7 Leave the game']);
    await reloadedBy(() => chooser.click('#language button[data-lang=en]'));
    assert.equal(await liveText(chooser), said(TITLE_EN));
    now = await shown();
    assert.deepEqual([now.page, now.setting, now.pressed], ['en', 'en', ['en']]);
    assert.deepEqual(now.keys, ['UNew game', 'TThe top ten', 'LLeave the game']);
    // The address names the other: the screens and Settings are Finnish.
    await chooser.goto(url + '&lang=fi');
    await started();
    assert.equal(await liveText(chooser), said(TITLE_FI));
    now = await shown();
    assert.deepEqual([now.page, now.setting, now.pressed], ['fi', 'fi', ['fi']]);
    assert.match(now.howto, /^U aloittaa pelin/);
    assert.deepEqual(now.keys, ['UUusi peli', 'TTilastot', 'LLopeta peli']);
    // Chosen in Settings, it leaves the address and counts at once.
    await reloadedBy(() => chooser.select('#setting-lang', 'en'));
    assert.equal(await liveText(chooser), said(TITLE_EN));
    assert.equal(await chooser.evaluate(() => location.search), url.slice(url.indexOf('?')));
    // From the first stage on the choice is the Settings box's alone.
    await chooser.keyboard.press('u');
    await chooser.keyboard.press('1');
    await chooser.waitForFunction(() => VorkyPage.graphics, { timeout: 20000 });
    assert.equal(await chooser.evaluate(() => getComputedStyle(document.getElementById('first')).display), 'none');
  });
  await chooser.close();

  await check('with a Finnish browser and no choice the page\'s own words are Finnish, the screens too', async () => {
    const finn = await (await browser.createBrowserContext()).newPage();
    finn.on('pageerror', (e) => errors.push(e.message));
    await finn.evaluateOnNewDocument(() => Object.defineProperty(navigator, 'languages', { get: () => ['fi-FI', 'fi'] }));
    await finn.setViewport({ width: 900, height: 600 });
    await finn.goto(url);
    await finn.waitForFunction(() => document.querySelectorAll('#keys button').length === 3, { timeout: 10000 });
    assert.deepEqual(await finn.evaluate(() => [document.documentElement.lang, document.getElementById('shot').textContent,
      document.querySelector('#keys button').textContent]), ['fi', 'Kuvakaappaus', 'UUusi peli']);
    // Every part of the page that a screen reader names is named in Finnish.
    assert.deepEqual(await finn.evaluate(() => {
      const finnish = Object.values(VorkyWords.WORDS).map((pair) => pair[1]);
      return Array.from(document.querySelectorAll('[aria-label]'), (e) => e.getAttribute('aria-label'))
        .filter((label) => !finnish.includes(label));
    }), []);
    assert.equal(await liveText(finn), said(TITLE_FI));
    await finn.close();
  });

  await check('no errors on the page', async () => assert.deepEqual(errors, []));
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

report(failures);
