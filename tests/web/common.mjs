// What the browser tests share: the checks' tally, the browser, and waiting
// for the page's program.
import path from 'node:path';
import { createRequire } from 'node:module';

export const W = 640;
export const H = 480;

export function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

const tally = { passed: 0, failed: 0 };

export function check(name, ok, detail) {
  if (ok) {
    tally.passed++;
    console.log('ok   ' + name);
  } else {
    tally.failed++;
    console.log('FAIL ' + name + (detail ? '\n     ' + detail : ''));
  }
}

// Prints the tally and exits with the status it gives.
export function finish() {
  console.log(`${tally.passed} passed, ${tally.failed} failed`);
  process.exit(tally.failed === 0 ? 0 : 1);
}

// The system's Chromium through puppeteer-core, installed into toolsDir by run.sh.
export async function launch(toolsDir) {
  const require = createRequire(path.resolve(toolsDir) + '/');
  const puppeteer = require('puppeteer-core');
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--mute-audio', '--no-first-run', '--disable-dev-shm-usage'],
  });
}

// Until the program runs and has logged its start (after a resume's replay too).
export async function waitForStart(page) {
  await page.waitForFunction(() => window.zolmer && window.zolmer.log().includes('Begin programma'), {
    timeout: 30000,
    polling: 100,
  });
}
