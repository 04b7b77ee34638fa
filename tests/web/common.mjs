// What the browser tests share: the checks' tally, the browser, and waiting
// for the page's program.
import path from 'node:path';
import zlib from 'node:zlib';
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

// An 8-bit RGB or RGBA PNG (as Chromium and our own writer make them): its
// size, channels and unfiltered rows.
export function decodePng(data) {
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const idat = [];
  while (at < data.length) {
    const length = data.readUInt32BE(at);
    const type = data.toString('latin1', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = body[9] === 6 ? 4 : body[9] === 2 ? 3 : 0;
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error('not an 8-bit RGB(A) PNG');
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? out[y * stride + i - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? out[(y - 1) * stride + i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + i] = v & 255;
    }
  }
  return { width, height, channels, data: out };
}
