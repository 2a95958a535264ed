// What the browser tests share: Chromium's flags, and named checks whose
// failures are counted rather than ending the run.

// Chromium will not start as root with its sandbox; a player's user keeps it.
export const sandbox = process.getuid?.() === 0 ? ['--no-sandbox'] : [];

// Flags of a quiet headless Chromium on a machine with no network.
export const chromiumArgs = (...more) => [
  ...sandbox, '--disable-gpu', '--mute-audio', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-first-run', ...more,
];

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
