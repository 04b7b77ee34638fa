// The shift report in the system's Chromium: the desktop program's report of a
// quiet afternoon opens without console errors, with one chart row per track
// section and one bar for each occupation that the program's state dumps
// show; the page's "Report" button opens the report of its session in a tab.
//
// node report_test.mjs URL ZOLMER_BINARY OUT_DIR TOOLS_DIR
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { check, finish, launch, waitForStart } from './common.mjs';

const [url, zolmer, outDir, toolsDir] = process.argv.slice(2);
if (!url || !zolmer || !outDir || !toolsDir) {
  console.error('usage: node report_test.mjs URL ZOLMER_BINARY OUT_DIR TOOLS_DIR');
  process.exit(2);
}
fs.rmSync(outDir, { recursive: true, force: true });
fs.mkdirSync(outDir, { recursive: true });

const SECTIONS = 48;
const SPAN = 180000;
const STEP = 200;

// The occupations per section as the state shows them every STEP ms: a box
// occupied at the start, each time it goes from free to occupied, and each
// time another train's number takes over a box that stays occupied (one train
// clears an approach box in the pass the next one is placed there).
function occupationsFromDumps() {
  let script = 'dump d.json\n';
  for (let t = STEP; t <= SPAN; t += STEP) script += 'wait ' + STEP + '\ndump d' + t + '.json\n';
  fs.writeFileSync(path.join(outDir, 'dumps.script'), script);
  execFileSync(path.resolve(zolmer), ['--headless', '--script', 'dumps.script', '--log', 'dumps.log'], { cwd: outDir });
  const counts = new Array(SECTIONS + 1).fill(0);
  let before = null;
  for (let t = 0; t <= SPAN; t += STEP) {
    const file = path.join(outDir, t === 0 ? 'd.json' : 'd' + t + '.json');
    const state = JSON.parse(fs.readFileSync(file, 'utf8'));
    fs.rmSync(file);
    const now = state.SectionOccupancy.map((n, s) => ({ occupied: n > 0, train: state.SectionTrainNumber[s] }));
    for (let s = 1; s <= SECTIONS; s++) {
      const was = before ? before[s] : { occupied: false, train: 0 };
      const another = was.occupied && was.train !== 0 && now[s].train !== 0 && now[s].train !== was.train;
      if (now[s].occupied && (!was.occupied || another)) counts[s]++;
    }
    before = now;
  }
  return counts;
}

async function chartOf(page) {
  return page.evaluate(() => {
    const rows = Array.from(document.querySelectorAll('svg.chart g.row'));
    return {
      title: document.title,
      rows: rows.length,
      bars: rows.map((g) => [Number(g.dataset.section), g.querySelectorAll('rect.bar').length]),
      scripts: document.scripts.length,
    };
  });
}

function watchErrors(page) {
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('requestfailed', (r) => errors.push('request failed: ' + r.url()));
  return errors;
}

const expected = occupationsFromDumps();
// A recording waits at most two minutes at a time.
fs.writeFileSync(path.join(outDir, 'quiet.rec'), 'wait ' + SPAN / 2 + '\nwait ' + SPAN / 2 + '\n');
execFileSync(path.resolve(zolmer), ['--report', 'quiet.rec'], { cwd: outDir });

const browser = await launch(toolsDir);
try {
  const page = await browser.newPage();
  const errors = watchErrors(page);
  const requests = [];
  page.on('request', (r) => requests.push(r.url()));
  await page.goto(pathToFileURL(path.resolve(outDir, 'quiet.html')).href, { waitUntil: 'load' });
  const chart = await chartOf(page);
  check('the report opens without console errors', errors.length === 0, errors.join('\n     '));
  check('the report loads nothing but itself', requests.length === 1, requests.join(', '));
  check('the report runs no script', chart.scripts === 0);
  check('the chart has one row per track section', chart.rows === SECTIONS, 'rows: ' + chart.rows);
  const wrong = chart.bars.filter(([s, n]) => n !== expected[s]);
  check(
    'each row has one bar per occupation the state dumps show',
    chart.bars.length === SECTIONS && wrong.length === 0 && expected.some((n) => n > 1),
    wrong.map(([s, n]) => `section ${s}: ${n} bars, ${expected[s]} occupations`).join('; '),
  );

  // --- The page's button -------------------------------------------------------
  const game = await browser.newPage();
  const gameErrors = watchErrors(game);
  await game.goto(url + '?seed=7', { waitUntil: 'load' });
  await waitForStart(game);
  const opened = browser.waitForTarget((t) => t.url().startsWith('blob:'), { timeout: 10000 });
  await game.click('#report');
  const tab = await (await opened).page();
  await tab.waitForFunction(() => document.readyState === 'complete', { timeout: 10000 });
  const shown = await chartOf(tab);
  check('"Report" opens the session\'s report in a new tab', shown.title.startsWith('Zolmer shift report'), shown.title);
  check('the page\'s report has the chart of every section', shown.rows === SECTIONS, 'rows: ' + shown.rows);
  check('the page shows no console errors', gameErrors.length === 0, gameErrors.join('\n     '));
} finally {
  await browser.close();
}
finish();
