// The page's layout at five sizes, two phones (touch) and three desktops:
// at the title and during a stage no part of the page lies over the
// picture, the first click moves nothing, axe-core finds nothing of any
// impact, and on a touch screen every control takes a finger (44 CSS px).
// Screenshots of each go to SHOTS.
//
//   node layout_test.mjs SITE-DIR SHOTS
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
const shots = process.argv[3] || fs.mkdtempSync(path.join(os.tmpdir(), 'vorky-layout-'));
fs.mkdirSync(shots, { recursive: true });

const phone = { deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const SIZES = [
  { name: '390x844', width: 390, height: 844, ...phone },
  { name: '844x390', width: 844, height: 390, ...phone, isLandscape: true },
  { name: '1024x768', width: 1024, height: 768 },
  { name: '1280x720', width: 1280, height: 720 },
  { name: '1920x1080', width: 1920, height: 1080 },
];
const AXE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/?delay-unit=100`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vorky-layout-'));
const browser = await launchChromium(puppeteer, profile, '--autoplay-policy=no-user-gesture-required');
const { check, failures } = checks();
const errors = [];

// Every shown part of the page that lies over the picture's box: each
// element's box as its scrolling panel clips it, the picture's own
// ancestors and the screen reader's hidden words aside.
const overPicture = (page) => page.evaluate(() => {
  const canvas = document.getElementById('screen');
  const c = canvas.getBoundingClientRect();
  const found = [];
  for (const e of document.querySelectorAll('body *')) {
    if (e === canvas || e.contains(canvas) || e.closest('.vorky-reader, script, style, head')) continue;
    const style = getComputedStyle(e);
    if (style.visibility === 'hidden' || style.display === 'none') continue;
    let r = e.getBoundingClientRect();
    let box = { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    for (let up = e.parentElement; up; up = up.parentElement) {
      if (getComputedStyle(up).overflowY === 'visible') continue;
      const u = up.getBoundingClientRect();
      box = { left: Math.max(box.left, u.left), top: Math.max(box.top, u.top),
        right: Math.min(box.right, u.right), bottom: Math.min(box.bottom, u.bottom) };
    }
    const w = Math.min(box.right, c.right) - Math.max(box.left, c.left);
    const h = Math.min(box.bottom, c.bottom) - Math.max(box.top, c.top);
    if (w > 0.5 && h > 0.5) found.push(`${e.tagName.toLowerCase()}${e.id ? '#' + e.id : ''} (${Math.round(w)}x${Math.round(h)})`);
  }
  return found;
});
const pictureBox = (page) => page.evaluate(() => {
  const r = document.getElementById('screen').getBoundingClientRect();
  return [r.x, r.y, r.width, r.height].map(Math.round);
});
// The page's controls on a touch screen smaller than a finger's 44 CSS px.
const tooSmall = (page) => page.evaluate(() => Array.from(
  document.querySelectorAll('#side button, #side a, #side select, #side summary, #side label, #side input:not([type=file])'),
  (e) => [e, e.getBoundingClientRect()]).filter(([e, r]) => r.width > 0 && (e.matches('label') || !e.closest('label')) &&
    (!e.closest('details:not([open])') || e.matches('summary')) && (r.width < 43.5 || r.height < 43.5)).map(([e, r]) =>
  `${e.tagName.toLowerCase()}${e.id ? '#' + e.id : ''} "${e.textContent.trim().slice(0, 20)}" ${Math.round(r.width)}x${Math.round(r.height)}`));
const axeFindings = async (page) => {
  await page.evaluate(AXE);
  const found = await page.evaluate(async () => (await axe.run(document)).violations);
  return found.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
};

try {
  for (const size of SIZES) {
    const page = await browser.newPage();
    page.on('pageerror', (e) => errors.push(`${size.name}: ${e.message}`));
    await page.setViewport(size);
    await page.goto(url);
    await page.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    await settle();

    await check(`${size.name}: at the title nothing of the page lies over the picture, and axe finds nothing`, async () => {
      await page.screenshot({ path: path.join(shots, `layout-${size.name}-title.png`) });
      const box = await pictureBox(page);
      assert.ok(box[2] >= Math.min(size.width, 520) * 0.6, `the picture is only ${box}`);
      assert.deepEqual(await overPicture(page), []);
      assert.deepEqual(await axeFindings(page), []);
      if (size.hasTouch) assert.deepEqual(await tooSmall(page), []);
    });

    await check(`${size.name}: the first click moves nothing; during a stage nothing lies over the picture`, async () => {
      const before = await pictureBox(page);
      const box = await (await page.$('#screen')).boundingBox();
      if (size.hasTouch) await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      else await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      await settle();
      assert.deepEqual(await pictureBox(page), before);
      await page.keyboard.press('u');
      await page.keyboard.press('1');
      await page.waitForFunction(() => VorkyPage.graphics, { timeout: 20000 });
      await settle(300);
      await page.screenshot({ path: path.join(shots, `layout-${size.name}-stage.png`) });
      assert.deepEqual(await pictureBox(page), before);
      assert.deepEqual(await overPicture(page), []);
    });
    await page.close();
  }
  // The page's own controls in the player's colours: the language chosen
  // stands out by its outline where the system forces the colours, and
  // the text is white where more contrast is asked for.
  await check('forced colours and more contrast: the page\'s controls follow them', async () => {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    const look = () => page.evaluate(() => {
      const pressed = getComputedStyle(document.querySelector('#language [aria-pressed=true]'));
      return [pressed.outlineStyle, getComputedStyle(document.getElementById('howto')).color];
    });
    const cdp = await page.createCDPSession();
    const media = (features) => cdp.send('Emulation.setEmulatedMedia', { features });
    await media([{ name: 'forced-colors', value: 'active' }]);
    assert.equal((await look())[0], 'solid');
    await media([{ name: 'forced-colors', value: 'none' }, { name: 'prefers-contrast', value: 'more' }]);
    assert.deepEqual(await look(), ['none', 'rgb(255, 255, 255)']);
    await page.close();
  });

  // What a pasted link shows, made when the page is built, and the guide
  // that begins with how to play in the page.
  await check('a link\'s preview: og: and Twitter-card tags, a picture of the game, the manifest\'s screenshot; the guide', async () => {
    const page = await browser.newPage();
    await page.goto(url);
    const tags = await page.evaluate(() => Object.fromEntries(Array.from(
      document.querySelectorAll('meta[property^="og:"], meta[name^="twitter:"]'),
      (m) => [m.getAttribute('property') || m.name, m.content])));
    assert.equal(tags['og:title'], 'Vorky');
    assert.equal(tags['twitter:card'], 'summary_large_image');
    assert.ok(tags['og:description'] && tags['og:image:alt'], JSON.stringify(tags));
    const png = fs.readFileSync(path.join(site, tags['og:image']));
    assert.equal(png.subarray(1, 4).toString(), 'PNG');
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [Number(tags['og:image:width']), Number(tags['og:image:height'])]);
    const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
    assert.deepEqual(manifest.screenshots.map((s) => [s.src, s.sizes]), [[tags['og:image'], '640x480']]);
    await page.goto(url.replace('?', 'guide.html?'));
    assert.equal(await page.evaluate(() => document.querySelector('h2').textContent), 'Playing in the browser');
    await page.close();
  });
  await check('no errors on the pages', async () => assert.deepEqual(errors, []));
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

console.log(`screenshots in ${shots}`);
report(failures);
