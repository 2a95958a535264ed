// Figures for the browser's page, in Debian's Chromium (headless): the
// page's transfer size, the time from navigation to the title screen (cold
// and warm), the
// CPU the idle title screen takes, and the pace of one stage: every key
// typed ahead (a new game as a 386, Esc for the result, a name, Esc for the
// list, quit), the mouse buttons up, the wall time from the first key to the
// end against the same game's time on the headless host's virtual clock
// (its pauses and tones), and the same for the stage's time in graphics mode
// alone, where the pauses are short; then at a phone's viewport (390x844,
// touch): the time to the title screen, and a stage steered by a finger
// through the on-screen keys and the picture, its time in graphics mode
// against the headless host's for the same mouse reads. Prints figures;
// passes or fails nothing.
//
//   node scripts/measure-web.mjs SITE-DIR VORKY-BINARY [PROCESSOR-KEY]   (default 1)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';

const here = path.dirname(new URL(import.meta.url).pathname);
const require = createRequire(path.join(here, '../tests/web/'));
const puppeteer = require('puppeteer-core');
const { serve } = await import(path.join(here, '../tests/web/serve.mjs'));
const { chromiumArgs } = await import(path.join(here, '../tests/web/harness.mjs'));

const [site, vorky] = process.argv.slice(2, 4).map((p) => p && path.resolve(p));
const processor = process.argv[4] || '1';
if (!site || !vorky || !fs.existsSync(path.join(site, 'vorky.wasm'))) {
  console.error('usage: measure-web.mjs SITE-DIR VORKY-BINARY (make web builds the site)');
  process.exit(2);
}

// The virtual time of the same game on the headless host.
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vorky-measure-'));
fs.writeFileSync(path.join(work, 'input.txt'), `keys u${processor}\\ex\\r\\el\n`);
const transcript = execFileSync(vorky, ['--headless', '--input', 'input.txt'], { cwd: work }).toString();
const virtualMs = Number(/^final screen t=(\d+)/m.exec(transcript)[1]);
// The stage in graphics mode: from the screen shown as it begins to the end
// of the tone that ends it (the last tone of the run).
const lines = transcript.split('\n');
const lastTone = lines.map((l) => /^tone \d+ Hz (\d+) units t=(\d+)/.exec(l)).filter(Boolean).pop();
const graphicsEnd = Number(lastTone[2]) + Number(lastTone[1]);
const graphicsBegin = Math.max(...lines.map((l) => /^screen t=(\d+)/.exec(l)).filter((m) => m && Number(m[1]) < Number(lastTone[2])).map((m) => Number(m[1])));
const virtualDriveMs = graphicsEnd - graphicsBegin;

// What a first visit loads: the page and the program, then the manifest,
// its icons and the service worker (which keeps these, from the browser's
// cache). The guide is loaded only when it is opened.
const sizes = (names) => {
  let raw = 0;
  let gzipped = 0;
  for (const name of names) {
    const bytes = fs.readFileSync(path.join(site, name));
    raw += bytes.length;
    gzipped += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  return { raw, gzipped };
};
const program = sizes(['index.html', 'vorky.js', 'vorky.wasm']);
const around = sizes(['manifest.webmanifest', 'sw.js', 'icon-192.png', 'icon-512.png']);
const guide = sizes(['guide.html']);
const raw = program.raw + around.raw;
const gzipped = program.gzipped + around.gzipped;

// The CPU time (in seconds) of a process and all of its descendants.
function cpuSeconds(root) {
  const stats = [];
  for (const pid of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const text = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
      stats.push({ pid: Number(pid), ppid: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // gone meanwhile
    }
  }
  const family = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const s of stats) if (family.has(s.ppid) && !family.has(s.pid)) { family.add(s.pid); grew = true; }
  }
  return stats.filter((s) => family.has(s.pid)).reduce((sum, s) => sum + s.ticks, 0) / 100;
}

const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: path.join(work, 'profile'),
  args: chromiumArgs(),
});
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');

  // Navigation to the title screen, cold (a browser context of its own each
  // time: nothing cached, no compiled code kept) and warm (the same page
  // again), in turn.
  const firstFrame = async (p) => {
    await p.goto(url);
    await p.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    return p.evaluate(() => window.vorkyFirstFrame);
  };
  await firstFrame(page);
  const cold = [];
  const warm = [];
  for (let i = 0; i < 9; ++i) {
    const context = await browser.createBrowserContext();
    const fresh = await context.newPage();
    await fresh.setViewport({ width: 1024, height: 768 });
    cold.push(await firstFrame(fresh));
    await context.close();
    warm.push(await firstFrame(page));
  }
  const spread = (times) => {
    const t = [...times].sort((a, b) => a - b);
    return `${t[(t.length - 1) / 2].toFixed(0)} ms median of ${t.length} (${t[0].toFixed(0)}-${t[t.length - 1].toFixed(0)})`;
  };

  // The idle title screen: the page's main-thread work over five seconds.
  await new Promise((r) => setTimeout(r, 1000));
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const busy0 = await task();
  const cpu0 = cpuSeconds(browser.process().pid);
  const wall0 = Date.now();
  await new Promise((r) => setTimeout(r, 5000));
  const idleSeconds = (Date.now() - wall0) / 1000;
  const idleCpu = (100 * (await task() - busy0)) / idleSeconds;
  const idleAll = (100 * (cpuSeconds(browser.process().pid) - cpu0)) / idleSeconds;

  // One stage, every key typed ahead; the page counts its frames meanwhile.
  await page.evaluate(() => {
    window.vorkyFrames = [];
    const tick = (t) => { window.vorkyFrames.push(t); if (window.vorkyExitCode === undefined) requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  const stageBusy0 = await task();
  const began = await page.evaluate(() => performance.now());
  await page.keyboard.type('u' + processor);
  await page.keyboard.press('Escape');
  await page.keyboard.type('x');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Escape');
  await page.keyboard.type('l');
  await page.waitForFunction(() => window.vorkyEndedAt, { timeout: virtualMs * 2 + 10000, polling: 500 });
  const { ended, frames, modes } = await page.evaluate(() => ({
    ended: window.vorkyEndedAt, frames: window.vorkyFrames, modes: window.vorkyModeChanges }));
  const into = modes.findIndex(([, graphics]) => graphics);
  const driveMs = modes[into + 1][0] - modes[into][0];
  const wallMs = ended - began;
  const stageCpu = (100 * (await task() - stageBusy0)) / (wallMs / 1000);
  let gap = 0;
  for (let i = 1; i < frames.length; ++i) gap = Math.max(gap, frames[i] - frames[i - 1]);

  // At a phone's viewport: the title, then a stage steered by a finger on
  // the picture's right half, put down after the fifth frame and lifted
  // after the ninth (the headless host reads the same buttons).
  const phone = await browser.newPage();
  await phone.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const touch = await phone.createCDPSession();
  const phoneStarts = [];
  for (let i = 0; i < 5; ++i) {
    await phone.goto(url);
    await phone.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    phoneStarts.push(await phone.evaluate(() => window.vorkyFirstFrame));
  }
  phoneStarts.sort((a, b) => a - b);
  const tap = async (key) => {
    const at = await phone.waitForFunction((k) => {
      const b = Array.from(document.querySelectorAll('#keys button')).find((e) => e.dataset.key === k);
      const r = b && !document.getElementById('keys').hidden && b.getBoundingClientRect();
      return r && r.width > 0 && { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    }, { timeout: 30000, polling: 20 }, key).then((h) => h.jsonValue());
    await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: at.x, y: at.y, id: 9 }] });
    await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ x: at.x, y: at.y, id: 9 }] });
  };
  await tap('U');
  await tap(processor);
  const box = await (await phone.$('#screen')).boundingBox();
  const finger = { x: box.x + box.width * 0.75, y: box.y + box.height / 2, id: 1 };
  await phone.waitForFunction(() => _vorky_mouse_reads() >= 5, { timeout: 60000, polling: 5 });
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [finger] });
  await phone.waitForFunction(() => _vorky_mouse_reads() >= 9, { timeout: 60000, polling: 5 });
  await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [finger] });
  await phone.waitForFunction(() => {
    const m = window.vorkyModeChanges || [];
    const into = m.findIndex(([, g]) => g);
    return into >= 0 && m.slice(into).some(([, g]) => !g);
  }, { timeout: 120000, polling: 200 });
  const touchModes = await phone.evaluate(() => window.vorkyModeChanges.filter(([, g], i, all) => i === 0 || g !== all[i - 1][1]));
  const touchInto = touchModes.findIndex(([, graphics]) => graphics);
  const touchDriveMs = touchModes[touchInto + 1][0] - touchModes[touchInto][0];
  const reads = await phone.evaluate(() => _vorky_mouse_reads());
  fs.writeFileSync(path.join(work, 'touch.txt'), `keys u${processor}\\ex\\r\\el\nmouse 0 0 0 x5\nmouse 2 0 0 x4\n`);
  const touchTranscript = execFileSync(vorky, ['--headless', '--input', 'touch.txt'], { cwd: work }).toString().split('\n');
  const touchTone = touchTranscript.map((l) => /^tone \d+ Hz (\d+) units t=(\d+)/.exec(l)).filter(Boolean).pop();
  const touchEnd = Number(touchTone[2]) + Number(touchTone[1]);
  const touchBegin = Math.max(...touchTranscript.map((l) => /^screen t=(\d+)/.exec(l))
    .filter((m) => m && Number(m[1]) < Number(touchTone[2])).map((m) => Number(m[1])));
  const virtualTouchMs = touchEnd - touchBegin;
  const touchPoints = /\|Pisteesi: (\d+)/.exec(touchTranscript.join('\n'))[1];

  const kb = (n) => (n / 1024).toFixed(1) + ' KiB';
  console.log(`transfer size        ${kb(raw)} (gzip -9: ${kb(gzipped)}) for a first visit: the page and the program`
    + ` ${kb(program.raw)} (${kb(program.gzipped)}), the manifest, its icons and the service worker`
    + ` ${kb(around.raw)} (${kb(around.gzipped)}); the guide ${kb(guide.raw)} (${kb(guide.gzipped)}) when opened`);
  console.log(`navigation to title  cold ${spread(cold)}, warm ${spread(warm)}`);
  console.log(`idle title CPU       ${idleCpu.toFixed(1)} % of a core on the page's main thread, ${idleAll.toFixed(1)} % for all of Chromium`);
  console.log(`stage: virtual clock ${virtualMs} ms`);
  console.log(`stage: wall time     ${wallMs.toFixed(0)} ms`);
  console.log(`stage: difference    ${((100 * (wallMs - virtualMs)) / virtualMs).toFixed(2)} %`);
  console.log(`graphics: virtual    ${virtualDriveMs} ms (the drive and its closing tone)`);
  console.log(`graphics: wall time  ${driveMs.toFixed(0)} ms`);
  console.log(`graphics: difference ${((100 * (driveMs - virtualDriveMs)) / virtualDriveMs).toFixed(2)} %`);
  console.log(`stage: main thread   ${stageCpu.toFixed(0)} % busy from the first key to the end`);
  console.log(`page frames          ${(frames.length / (wallMs / 1000)).toFixed(1)} a second, longest gap ${gap.toFixed(1)} ms`);
  console.log(`phone: to title      ${phoneStarts[2].toFixed(0)} ms median of 5 (${phoneStarts.map((s) => s.toFixed(0)).join(', ')}), 390x844 at 3x, touch`);
  console.log(`phone: touch stage   ${touchDriveMs.toFixed(0)} ms in graphics mode, ${reads} mouse reads; headless ${virtualTouchMs} ms, ${touchPoints} points`);
  console.log(`phone: difference    ${((100 * (touchDriveMs - virtualTouchMs)) / virtualTouchMs).toFixed(2)} %`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
