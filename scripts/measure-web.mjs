// Figures for the browser's page, in Debian's Chromium (headless): the
// page's transfer size, the time from navigation to the title screen (cold
// and warm), the
// CPU the idle title screen takes, and the pace of one stage: every key
// typed ahead (a new game as a 386, Esc for the result, a name, Esc for the
// list, quit), the mouse buttons up, the wall time from the first key to the
// end against the same game's time on the headless host's virtual clock
// (its pauses and tones), and the same for the stage's time in graphics mode
// alone, where the pauses are short. Prints figures; passes or fails nothing.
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

let raw = 0;
let gzipped = 0;
for (const name of ['index.html', 'vorky.js', 'vorky.wasm']) {
  const bytes = fs.readFileSync(path.join(site, name));
  raw += bytes.length;
  gzipped += zlib.gzipSync(bytes, { level: 9 }).length;
}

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
  args: ['--no-sandbox', '--mute-audio'],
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

  const kb = (n) => (n / 1024).toFixed(1) + ' KiB';
  console.log(`transfer size        ${kb(raw)} (gzip -9: ${kb(gzipped)})`);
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
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
