// The page against the native program, in the system's Chromium: the cost of
// a pass (the afternoon without an operator, as BM_Afternoon), and the main
// thread's time a frame at 1000x takes, from the animation frame's start to
// the program's next wait for a frame.
//
// With a recording, also the time the page takes to resume it as a stored
// session, from loading the page to the clock at its end.
//
//   node bench/web/pass_cost.mjs URL TOOLS_DIR [SECONDS [RECORDING]]
import fs from 'node:fs';
import { launch, sleep } from '../../tests/web/common.mjs';

const [url, tools, seconds = '5', recordingPath] = process.argv.slice(2);
const browser = await launch(tools);
const page = await browser.newPage();
await page.evaluateOnNewDocument(() => {
  window.frameWork = [];
  // Wrapped as soon as page.js has made Module; the program looks it up on every call.
  const wrap = () => {
    if (!window.Module || !window.Module.page) return setTimeout(wrap, 0);
    let started = 0;
    window.Module.page.nextFrame = function() {
      if (started) window.frameWork.push(performance.now() - started);
      return new Promise(function(resolve) {
        requestAnimationFrame(function(t) {
          started = performance.now();
          resolve(t);
        });
      });
    };
  };
  wrap();
});
await page.goto(url + '?seed=1&speed=1000');
await page.waitForFunction(() => window.zolmer && window.zolmer.log().includes('Begin programma'), {
  timeout: 30000, polling: 100,
});
await page.evaluate(() => { window.frameWork = []; });
await sleep(Number(seconds) * 1000);
const frames = await page.evaluate(() => window.frameWork.slice());
const sorted = frames.slice().sort((a, b) => a - b);
const mean = frames.reduce((a, b) => a + b, 0) / Math.max(1, frames.length);
const median = sorted[Math.floor(sorted.length / 2)] || 0;
const p90 = sorted[Math.floor(sorted.length * 0.9)] || 0;
const clock = await page.evaluate(() => JSON.parse(window.zolmer.dump()).SimTime);
console.log(`frame at 1000x: ${frames.length} frames, main thread per frame mean ${mean.toFixed(2)} ms, ` +
            `median ${median.toFixed(2)} ms, 90th percentile ${p90.toFixed(2)} ms (simulated time now ${clock})`);
// The afternoon, three times; the least is the figure (the others had a busier machine).
let best = Infinity;
for (let i = 0; i < 3; ++i) best = Math.min(best, await page.evaluate(() => Module._zolmer_measure_pass_ns(1650)));
console.log(`page pass: ${best.toFixed(1)} ns (afternoon 15:00-16:50, no operator)`);

if (recordingPath) {
  const text = fs.readFileSync(recordingPath, 'utf8');
  const seed = Number(/^seed (\d+)$/m.exec(text)[1]);
  const [h, m, sec] = /^start (\d+):(\d+):([\d.]+)$/m.exec(text).slice(1).map(Number);
  const startClock = Math.round(((h * 60 + m) * 60 + sec) * 1000);
  let endClock = startClock;
  for (const [, op, a, b] of text.matchAll(/^(wait|answer) (\d+)(?: (\d+))?$/gm)) {
    endClock += op === 'wait' ? Number(a) : Number(b || 0);
  }
  // A browser context of its own, whose storage holds the session before the
  // page's script first looks.
  const context = await browser.createBrowserContext();
  const resumer = await context.newPage();
  await resumer.evaluateOnNewDocument((session) => {
    if (!sessionStorage.getItem('stored')) {
      localStorage.setItem('zolmer.session', session);
      sessionStorage.setItem('stored', '1');
    }
  }, JSON.stringify({ seed, startClock, text, endClock, lastClock: endClock, finished: false, speed: 1 }));
  const begun = Date.now();
  await resumer.goto(url);
  await resumer.waitForFunction((end) => {
    try {
      return JSON.parse(window.zolmer.dump()).Clock >= end;
    } catch (e) {
      return false;
    }
  }, { timeout: 600000, polling: 50 }, endClock);
  const status = await resumer.evaluate(() => document.getElementById('status').textContent);
  console.log(`page resume of ${recordingPath}: ${((Date.now() - begun) / 1000).toFixed(2)} s from loading the page ` +
              `(${((endClock - startClock) / 3600000).toFixed(2)} h of clock; status '${status}')`);
  await context.close();
}
await browser.close();
