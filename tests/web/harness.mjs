// What the browser tests share: Chromium's flags, and named checks whose
// failures are counted rather than ending the run.

// Chromium will not start as root with its sandbox; a player's user keeps it.
export const sandbox = process.getuid?.() === 0 ? ['--no-sandbox'] : [];

// Flags of a quiet headless Chromium on a machine with no network.
export const chromiumArgs = (...more) => [
  ...sandbox, '--disable-gpu', '--mute-audio', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-first-run', ...more,
];

// A pause for the page to take in what was just done (150 ms unless told).
export const settle = (ms = 150) => new Promise((r) => setTimeout(r, ms));

// check(name, body) runs one check and prints "ok NAME" or "FAILED NAME: why";
// failures lists the names of those that failed.
export function checks() {
  const failures = [];
  const check = async (name, body) => {
    try {
      await body();
      console.log(`ok ${name}`);
    } catch (e) {
      console.log(`FAILED ${name}: ${e.message}`);
      failures.push(name);
    }
  };
  return { check, failures };
}

// A headless Chromium of the system's, with its profile in the folder
// given and these flags besides the quiet ones.
export function launchChromium(puppeteer, profile, ...more) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: chromiumArgs(...more),
  });
}

// The same with a profile of its own (made in the temporary folder, and
// removed by done()).
export async function launchWith(puppeteer, fs, os, path, name) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), name));
  const browser = await launchChromium(puppeteer, profile, '--autoplay-policy=no-user-gesture-required');
  const done = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, done };
}

// The run's last line, and its exit code: 0 when every check passed.
export function report(failures) {
  console.log(`${failures.length === 0 ? 'all passed' : failures.length + ' failed: ' + failures.join(', ')}`);
  process.exit(failures.length === 0 ? 0 : 1);
}
