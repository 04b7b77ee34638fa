// The page against the native program, in the system's Chromium: the cost of
// a pass (the afternoon without an operator, as BM_Afternoon), and the main
// thread's time a frame at 1000x takes, from the animation frame's start to
// the program's next wait for a frame.
//
//   node bench/web/pass_cost.mjs URL TOOLS_DIR [SECONDS]
import { launch, sleep } from '../../tests/web/common.mjs';

const [url, tools, seconds = '5'] = process.argv.slice(2);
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
await browser.close();
