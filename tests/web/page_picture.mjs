// Makes the manual's picture of the page on a phone: a route set by touch on
// a 390 x 844 screen at pixel ratio 2, with the key row below the screen.
//
// node page_picture.mjs URL TOOLS_DIR OUT.png   (tools/make-page-picture.sh runs it)
import { launch, sleep, waitForStart, W, H } from './common.mjs';

const [url, toolsDir, out] = process.argv.slice(2);
if (!url || !toolsDir || !out) {
  console.error('usage: node page_picture.mjs URL TOOLS_DIR OUT.png');
  process.exit(2);
}
const browser = await launch(toolsDir);
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.goto(url + '?seed=7&mute&palette=original', { waitUntil: 'load' });
  await waitForStart(page);
  const state = JSON.parse(await page.evaluate(() => window.zolmer.dump()));
  const tapScreen = async (x, y) => {
    const r = await page.evaluate(() => {
      const b = document.getElementById('screen').getBoundingClientRect();
      return { left: b.left, top: b.top, width: b.width, height: b.height };
    });
    await page.touchscreen.tap(r.left + ((x + 0.5) * r.width) / W, r.top + ((y + 0.5) * r.height) / H);
    await sleep(200);
  };
  await page.tap('#keys button[data-key="F1"]');
  await tapScreen(state.SectionLabelX[13] + 10, state.SectionLabelY[13] + 2);
  await tapScreen(state.SectionLabelX[28] + 10, state.SectionLabelY[28] + 2);
  await page.waitForFunction(() => window.zolmer.log().includes('kwam uit de stand stop'), { timeout: 20000 });
  // The status line holds the wall clock's seconds only through the clock on
  // the screen; pause so the picture shows one moment.
  await page.tap('#keys button[data-key="Pause"]');
  await sleep(300);
  await page.screenshot({ path: out });
} finally {
  await browser.close();
}
