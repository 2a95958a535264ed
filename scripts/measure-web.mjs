// Figures for the browser's page, in Debian's Chromium (headless), pinned
// to the given cores (all of its processes; the script itself is pinned by
// measure-web.sh): the first visit's bytes (the page, the program, the
// manifest, the service worker and the small icon) raw, gzipped and with
// brotli as the site's precompressed files hold them; the time from
// navigation to the title screen, cold, in turns with the floor (a bare
// Emscripten page that paints one frame of the same canvas, tools/page_floor,
// served the same way), and warm; the CPU the idle title screen takes; and
// the pace of one stage: every key typed ahead (a new game as a 386, Esc for
// the result, a name, Esc for the list, quit), the mouse buttons up, the
// wall time from the first key to the end against the same game's time on
// the headless host's virtual clock (its pauses and tones), and the same for
// the stage's time in graphics mode alone, where the pauses are short; then
// at a phone's viewport (390x844, touch): the time to the title screen, and
// a stage steered by a finger through the on-screen keys and the picture, its
// time in graphics mode against the headless host's for the same mouse
// reads. Prints figures; passes or fails nothing.
//
//   node scripts/measure-web.mjs SITE-DIR FLOOR-DIR VORKY-BINARY [PROCESSOR-KEY [CORES]]
//   (defaults: 1, and Chromium on cores 2,3)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const here = path.dirname(new URL(import.meta.url).pathname);
const require = createRequire(path.join(here, '../tests/web/'));
const puppeteer = require('puppeteer-core');
const { serve } = await import(path.join(here, '../tests/web/serve.mjs'));
const { chromiumArgs } = await import(path.join(here, '../tests/web/harness.mjs'));

const [site, floor, vorky] = process.argv.slice(2, 5).map((p) => p && path.resolve(p));
const processor = process.argv[5] || '1';
const cores = process.argv[6] || '2,3';
if (!site || !floor || !vorky || !fs.existsSync(path.join(site, 'vorky.wasm')) || !fs.existsSync(path.join(floor, 'floor.wasm'))) {
  console.error('usage: measure-web.mjs SITE-DIR FLOOR-DIR VORKY-BINARY [PROCESSOR-KEY [CORES]] (measure-web.sh builds both)');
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
// the small icon and the service worker (which keeps these, from the
// browser's cache); each as it is and as its precompressed copies hold it.
// The guide is loaded only when it is opened.
const FIRST_VISIT = ['index.html', 'vorky.js', 'vorky.wasm', 'manifest.webmanifest', 'sw.js', 'icon-192.png'];
const sizes = (names) => {
  const size = (name) => fs.statSync(path.join(site, name)).size;
  const sum = (suffix) => names.reduce((total, name) => total + size(name + suffix), 0);
  return { raw: sum(''), gzipped: sum('.gz'), brotli: sum('.br'), each: names.map((n) => [n, size(n), size(n + '.gz'), size(n + '.br')]) };
};
const first = sizes(FIRST_VISIT);
const guide = sizes(['guide.html']);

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
const floorServer = await serve(floor);
const floorUrl = `http://127.0.0.1:${floorServer.address().port}/`;
// Chromium and every process it starts on the given cores.
const pinned = path.join(work, 'chromium');
fs.writeFileSync(pinned, `#!/bin/sh\nexec taskset -c ${cores} ${process.env.CHROMIUM || '/usr/bin/chromium'} "$@"\n`, { mode: 0o755 });
const browser = await puppeteer.launch({
  executablePath: pinned,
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
  // time: nothing cached, no compiled code kept) in turns with the floor's
  // (which goes first every other round, as the machine's speed drifts),
  // and warm (the same page again). A cold page also counts the bytes the
  // browser was sent and how they were encoded.
  const firstFrame = async (p, address) => {
    await p.goto(address);
    await p.waitForFunction(() => window.vorkyFirstFrame, { timeout: 10000 });
    return p.evaluate(() => window.vorkyFirstFrame);
  };
  const coldFrame = async (address) => {
    const context = await browser.createBrowserContext();
    const fresh = await context.newPage();
    await fresh.setViewport({ width: 1024, height: 768 });
    const network = await fresh.createCDPSession();
    await network.send('Network.enable');
    const sent = { bytes: 0, encodings: new Set() };
    network.on('Network.responseReceived', (e) => sent.encodings.add(e.response.headers['Content-Encoding'] || e.response.headers['content-encoding'] || 'none'));
    network.on('Network.loadingFinished', (e) => { sent.bytes += e.encodedDataLength; });
    const at = await firstFrame(fresh, address);
    await context.close();
    return { at, sent };
  };
  await firstFrame(page, url);
  await coldFrame(floorUrl);
  const cold = [];
  const coldFloor = [];
  const ratios = [];
  const warm = [];
  let sent;
  for (let i = 0; i < 15; ++i) {
    let game;
    let bare;
    if (i % 2 === 0) {
      bare = await coldFrame(floorUrl);
      game = await coldFrame(url);
    } else {
      game = await coldFrame(url);
      bare = await coldFrame(floorUrl);
    }
    cold.push(game.at);
    coldFloor.push(bare.at);
    ratios.push(game.at / bare.at);
    sent = game.sent;
    warm.push(await firstFrame(page, url));
  }
  const spread = (times, unit = ' ms', digits = 0) => {
    const t = [...times].sort((a, b) => a - b);
    return `${t[(t.length - 1) / 2].toFixed(digits)}${unit} median of ${t.length} (${t[0].toFixed(digits)}-${t[t.length - 1].toFixed(digits)})`;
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

  const bytes = (n) => n.toLocaleString('en') + ' B';
  console.log(`first visit          ${bytes(first.raw)} raw, ${bytes(first.gzipped)} gzip -9, ${bytes(first.brotli)} brotli`
    + ` (the guide, when opened: ${bytes(guide.raw)}, ${bytes(guide.gzipped)}, ${bytes(guide.brotli)})`);
  for (const [name, raw, gz, br] of first.each) console.log(`  ${name.padEnd(21)}${bytes(raw).padStart(12)}${bytes(gz).padStart(12)}${bytes(br).padStart(12)}`);
  console.log(`  as sent cold        ${bytes(sent.bytes)} up to the title, encodings: ${[...sent.encodings].join(', ')}`);
  console.log(`navigation to title  cold ${spread(cold)}, Chromium on cores ${cores}`);
  console.log(`  the floor, cold     ${spread(coldFloor)}`);
  console.log(`  cold / floor        ${spread(ratios, 'x', 2)}, round by round`);
  console.log(`  warm                ${spread(warm)}`);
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
  floorServer.close();
  fs.rmSync(work, { recursive: true, force: true });
}
