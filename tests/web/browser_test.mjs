// Drives the web build in the system's Chromium: the start-up screen against
// the headless back end's shot, a route set with F1 and two clicks, the quit
// question in the canvas, the downloads, and the recording replayed headless
// and after a reload.
//
// node browser_test.mjs URL ZOLMER_BINARY OUT_DIR
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { H, W, check, decodePng, finish, launch, sleep } from './common.mjs';

// A recording may write no files; the test makes it a script of its own,
// with a line before the recording's header, that dumps the state at its end.
const asOwnScript = (recording, dump) => '# the browser test\'s replay\n' + recording + 'dump ' + dump + '\n';

const [url, zolmer, outDir] = process.argv.slice(2);
if (!url || !zolmer || !outDir) {
  console.error('usage: node browser_test.mjs URL ZOLMER_BINARY OUT_DIR');
  process.exit(2);
}
// Where the simulated time stands on the screen: text row 2 from column 2, nine signs.
const CLOCK_DIGITS = { x0: 8, y0: 8, x1: 8 + 9 * 8 - 1, y1: 15 };

fs.rmSync(outDir, { recursive: true, force: true });
fs.mkdirSync(outDir, { recursive: true });

// An 8-bit RGB PNG as the headless shot writes it, as RGB bytes.
function readPng(file) {
  const png = decodePng(fs.readFileSync(file));
  if (png.channels !== 3) throw new Error(file + ': not 8-bit RGB');
  return { width: png.width, height: png.height, rgb: png.data };
}

function headless(script, seed, log) {
  const file = path.join(outDir, 'run-' + Math.random().toString(36).slice(2) + '.script');
  fs.writeFileSync(file, script);
  execFileSync(zolmer, ['--headless', '--script', file, '--seed', String(seed), '--log', log], { stdio: 'inherit' });
}

// The log's lines without the computer-dated first line.
function eventLines(text) {
  return text.split('\r\n').slice(1);
}

async function canvasRgba(page) {
  return Buffer.from(
    await page.evaluate(() => {
      const c = document.getElementById('screen');
      return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
    }),
  );
}

// Clicks the screen pixel (x, y) through the scaled canvas.
async function clickScreen(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  const cx = r.left + ((x + 0.5) * r.width) / W;
  const cy = r.top + ((y + 0.5) * r.height) / H;
  await page.mouse.move(cx, cy);
  await page.mouse.down();
  await sleep(40);
  await page.mouse.up();
  await sleep(40);
}

async function waitForLog(page, needle, timeout) {
  await page.waitForFunction((n) => window.zolmer.log().includes(n), { timeout, polling: 100 }, needle);
}

async function waitForFile(file, timeout) {
  for (let waited = 0; waited < timeout; waited += 100) {
    if (fs.existsSync(file) && fs.statSync(file).size > 0) return fs.readFileSync(file);
    await sleep(100);
  }
  throw new Error('no download ' + file);
}

const browser = await launch(path.resolve(outDir, '..', 'test-tools'));

try {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  await page.setViewport({ width: 1400, height: 1100 });
  const downloads = path.join(outDir, 'downloads');
  fs.mkdirSync(downloads);
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: path.resolve(downloads) });

  // --- Start-up screen --------------------------------------------------------
  // Started paused, the canvas holds the start-up screen until F9.
  await page.goto(url + '?seed=7&paused', { waitUntil: 'load' });
  await page.waitForFunction(() => window.zolmer && window.zolmer.log().includes('Begin programma'), {
    timeout: 30000,
  });
  await sleep(500);
  const startup = await canvasRgba(page);
  await page.screenshot({ path: path.join(outDir, 'startup-page.png') });
  const shotFile = path.join(outDir, 'startup.png');
  headless('shot ' + shotFile + '\n', 7, path.join(outDir, 'startup.log'));
  const shot = readPng(shotFile);
  let outside = 0;
  let first = '';
  const box = { x0: W, y0: H, x1: -1, y1: -1 };
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < W; x++) {
      const i = y * W + x;
      const same =
        startup[4 * i] === shot.rgb[3 * i] &&
        startup[4 * i + 1] === shot.rgb[3 * i + 1] &&
        startup[4 * i + 2] === shot.rgb[3 * i + 2];
      if (same) continue;
      const inClock = x >= CLOCK_DIGITS.x0 && x <= CLOCK_DIGITS.x1 && y >= CLOCK_DIGITS.y0 && y <= CLOCK_DIGITS.y1;
      if (!inClock) {
        if (!first) first = `(${x}, ${y}) canvas ${startup.subarray(4 * i, 4 * i + 3).join(',')}`;
        box.x0 = Math.min(box.x0, x);
        box.y0 = Math.min(box.y0, y);
        box.x1 = Math.max(box.x1, x);
        box.y1 = Math.max(box.y1, y);
        outside++;
      }
    }
  }
  check('the start-up canvas is the headless shot apart from the clock digits', outside === 0 && shot.width === W,
    `${outside} pixels differ outside the clock digits, first at ${first}, all within ` +
      `(${box.x0}, ${box.y0})-(${box.x1}, ${box.y1})`);
  await page.keyboard.press('F9');
  await sleep(1500);
  const running = await canvasRgba(page);
  let moved = 0;
  for (let y = CLOCK_DIGITS.y0; y <= CLOCK_DIGITS.y1; y++) {
    for (let x = CLOCK_DIGITS.x0; x <= CLOCK_DIGITS.x1; x++) {
      if (running[4 * (y * W + x)] !== startup[4 * (y * W + x)]) moved++;
    }
  }
  check('after F9 the clock runs and its digits change on the canvas', moved > 0, 'the clock digits stand still');

  // --- A route from box 13 to box 28 ----------------------------------------------
  const state = JSON.parse(await page.evaluate(() => window.zolmer.dump()));
  const at = (s) => [state.SectionLabelX[s] + 10, state.SectionLabelY[s] + 2];
  await page.keyboard.press('F1');
  await clickScreen(page, ...at(13));
  await clickScreen(page, ...at(28));
  const routeLines = [
    'RIJWEG : gevraagd van 30 naar 9',
    'RIJWEG : ingesteld van 30 naar 9',
    'SEIN   : nummer: 84 kwam uit de stand stop.',
  ];
  let routeOk = true;
  try {
    await waitForLog(page, routeLines[2], 20000);
  } catch (e) {
    routeOk = false;
  }
  const routeLog = await page.evaluate(() => window.zolmer.log());
  const positions = routeLines.map((l) => routeLog.indexOf(l));
  check('F1 and two clicks set the route from 13 to 28, logged in order',
    routeOk && positions.every((p, i) => p >= 0 && (i === 0 || p > positions[i - 1])), routeLog);

  // --- The quit question, drawn in the canvas, answered "Nee" ------------------------
  await page.keyboard.press('End');
  await sleep(500);
  const boxShot = await canvasRgba(page);
  await page.screenshot({ path: path.join(outDir, 'quit-question.png') });
  // The box face is light grey, a colour the station's palette does not have.
  const centre = (H / 2) * W + W / 2 - 60;
  const face = [boxShot[4 * centre], boxShot[4 * centre + 1], boxShot[4 * centre + 2]].join(',');
  await sleep(300);
  await page.keyboard.press('Escape');
  await sleep(500);
  const afterBox = await canvasRgba(page);
  const faceAfter = [afterBox[4 * centre], afterBox[4 * centre + 1], afterBox[4 * centre + 2]].join(',');
  check('END shows the quit question in the canvas; Escape answers "Nee"',
    face === '192,192,192' && faceAfter !== face && !(await page.evaluate(() => window.zolmer.ended())),
    `box centre ${face}, after ${faceAfter}`);

  // --- A hidden tab stops the clock, which is not caught up after ----------------------
  const clockNow = async () => JSON.parse(await page.evaluate(() => window.zolmer.dump())).Clock;
  const beforeHiding = await clockNow();
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(3000);
  const whileHidden = await clockNow();
  await page.bringToFront();
  await sleep(500);
  const afterReturn = await clockNow();
  const said = await page.evaluate(() => document.getElementById('status').textContent);
  await other.close();
  check('a hidden page pauses the simulation and says so on return',
    whileHidden - beforeHiding < 1000 && afterReturn - whileHidden < 1500 && said.includes('hidden'),
    `clock moved ${whileHidden - beforeHiding} ms while hidden for 3000 ms, ` +
      `${afterReturn - whileHidden} ms in the 500 ms after; status "${said}"`);

  // --- Downloads and the headless replay ---------------------------------------------
  await page.keyboard.press('k');
  await sleep(200);
  await page.keyboard.press('k');
  await sleep(200);
  // A few simulated minutes at 64x, so the recording holds checkpoints.
  for (let i = 0; i < 6; i++) await page.keyboard.press('F8');
  await sleep(3000);
  await page.keyboard.press('F9');  // pause, so log, state and recording stand at the same clock
  await sleep(300);
  const pausedLog = await page.evaluate(() => window.zolmer.log());
  const pausedDump = await page.evaluate(() => window.zolmer.dump());
  await page.click('#get-log');
  await page.click('#get-rec');
  const logFile = await waitForFile(path.join(downloads, 'ZOLMER.LOG'), 10000);
  const recFile = await waitForFile(path.join(downloads, 'ZOLMER.REC'), 10000);
  check('the downloaded ZOLMER.LOG is the log byte for byte, lines ending in CR LF',
    logFile.equals(Buffer.from(pausedLog, 'utf8')) && pausedLog.endsWith('\r\n') && !/[^\r]\n/.test(pausedLog),
    'download and window.zolmer.log() differ');
  const recording = recFile.toString('utf8');
  const header = /^# zolmer .*\nseed (\d+)\nstart (\d\d):(\d\d):(\d\d)\.(\d\d\d)\n/.exec(recording);
  const checkpoints = recording.match(/^checkpoint [0-9a-f]{16}$/gm) || [];
  check('the recording begins with its version, seed and start, and holds the inputs and checkpoints',
    header && header[1] === '7' && /^key F1$/m.test(recording) && /^key End$/m.test(recording) &&
      /^answer 2 \d+$/m.test(recording) && checkpoints.length >= 2,
    recording);
  // Replayed as it is, from the header's seed and start; the checkpoints are
  // checked on the way (a replay that differs stops with status 2).
  const replayLog = path.join(outDir, 'replay.log');
  const replayDump = path.join(outDir, 'replay.json');
  const replayScript = path.join(outDir, 'replay.script');
  fs.writeFileSync(replayScript, asOwnScript(recording, replayDump));
  let replayed = '';
  let dumped = '';
  try {
    execFileSync(zolmer, ['--headless', '--script', replayScript, '--log', replayLog], { stdio: 'inherit' });
    replayed = fs.readFileSync(replayLog, 'utf8');
    dumped = fs.readFileSync(replayDump, 'utf8');
  } catch (e) {
    replayed = 'replay failed: ' + e.message;
  }
  check('the downloaded recording replays headless to the same log',
    eventLines(replayed).join('\n') === eventLines(pausedLog).join('\n') && eventLines(pausedLog).length >= 6,
    `browser:\n${pausedLog}\nheadless:\n${replayed}`);
  check('the headless replay ends in the same state, clock included', dumped.trim() === pausedDump.trim(),
    `browser:\n${pausedDump.slice(0, 400)}\nheadless:\n${dumped.slice(0, 400)}`);
  // A checkpoint changed by one digit must stop the replay at its line.
  const lines = recording.split('\n');
  const cp = lines.findIndex((l) => l.startsWith('checkpoint '));
  lines[cp] = lines[cp].slice(0, -1) + (lines[cp].endsWith('0') ? '1' : '0');
  const brokenScript = path.join(outDir, 'broken.script');
  fs.writeFileSync(brokenScript, lines.join('\n'));
  let stopped = '';
  try {
    execFileSync(zolmer, ['--headless', '--script', brokenScript, '--log', path.join(outDir, 'broken.log')],
      { stdio: 'pipe' });
  } catch (e) {
    stopped = `status ${e.status}: ${e.stderr}`;
  }
  check('a checkpoint that disagrees stops the headless replay there',
    stopped.startsWith('status 2') && stopped.includes(`broken.script:${cp + 1}: the state differs`), stopped);

  // --- A reload resumes the stored session ---------------------------------------------
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(
    (n) => window.zolmer && window.zolmer.log().split('\r\n').length >= n, { timeout: 30000, polling: 100 },
    pausedLog.split('\r\n').length);
  const resumedLog = await page.evaluate(() => window.zolmer.log());
  const resumedRec = await page.evaluate(() => window.zolmer.recording());
  const before = eventLines(pausedLog).filter((l) => l);
  const after = eventLines(resumedLog).slice(0, before.length);
  check('a reload replays the stored session and goes on from where it stood',
    after.join('\n') === before.join('\n') && resumedRec.startsWith(recording.replace(/wait \d+\n$/, '')) &&
      (resumedRec.match(/^seed /gm) || []).length === 1,
    `before:\n${before.join('\n')}\nafter the reload:\n${resumedLog}`);
  // What is recorded after the reload goes on from the stored part: the whole
  // replays headless to the resumed session's log and state.
  await sleep(1000);
  await page.keyboard.press('F9');
  for (const key of ['k', 'F1', 'k']) {
    await page.keyboard.press(key);
    await sleep(300);
  }
  await page.keyboard.press('F9');
  await sleep(300);
  const goneOnLog = await page.evaluate(() => window.zolmer.log());
  const goneOnDump = await page.evaluate(() => window.zolmer.dump());
  const goneOnRec = await page.evaluate(() => window.zolmer.recording());
  fs.writeFileSync(replayScript, asOwnScript(goneOnRec, replayDump));
  try {
    execFileSync(zolmer, ['--headless', '--script', replayScript, '--log', replayLog], { stdio: 'inherit' });
    replayed = fs.readFileSync(replayLog, 'utf8');
    dumped = fs.readFileSync(replayDump, 'utf8');
  } catch (e) {
    replayed = 'replay failed: ' + e.message;
  }
  check('the recording resumed after the reload replays headless to the same log and state',
    goneOnRec.length > resumedRec.length && eventLines(replayed).join('\n') === eventLines(goneOnLog).join('\n') &&
      dumped.trim() === goneOnDump.trim(),
    `browser:\n${goneOnLog}\nheadless:\n${replayed}`);

  // --- A reload just after END and "Nee" -------------------------------------------
  // The stored session then ends in the answer, with no pass after it: the
  // reload answers the question from it and asks nothing.
  for (let i = 0; i < 6; i++) await page.keyboard.press('F7');  // no checkpoint comes in between
  await page.keyboard.press('F9');
  let storedNee = '';
  for (let attempt = 0; attempt < 3 && !/\nanswer 2 \d+\n$/.test(storedNee); attempt++) {
    await page.keyboard.press('End');
    await sleep(300);
    await page.keyboard.press('Escape');
    await sleep(1500);  // stored at least once since
    // Without the wait up to now that the page adds to what it gives out.
    storedNee = (await page.evaluate(() => window.zolmer.recording())).replace(/wait \d+\n$/, '');
  }
  const neeLog = await page.evaluate(() => window.zolmer.log());
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(
    (n) => window.zolmer && window.zolmer.log().split('\r\n').length >= n, { timeout: 30000, polling: 100 },
    neeLog.split('\r\n').length);
  await sleep(1000);
  const afterNee = await canvasRgba(page);
  const faceAfterNee = [afterNee[4 * centre], afterNee[4 * centre + 1], afterNee[4 * centre + 2]].join(',');
  await page.keyboard.press('k');
  await sleep(500);
  await page.keyboard.press('F9');
  await sleep(300);
  const neeGoneOnLog = await page.evaluate(() => window.zolmer.log());
  const neeGoneOnRec = await page.evaluate(() => window.zolmer.recording());
  const answers = (text) => (text.match(/^answer /gm) || []).length;
  fs.writeFileSync(replayScript, neeGoneOnRec);
  try {
    execFileSync(zolmer, ['--headless', '--script', replayScript, '--log', replayLog], { stdio: 'inherit' });
    replayed = fs.readFileSync(replayLog, 'utf8');
  } catch (e) {
    replayed = 'replay failed: ' + e.message;
  }
  check('a reload just after END and "Nee" asks nothing again and replays headless to the same log',
    /\nanswer 2 \d+\n$/.test(storedNee) && faceAfterNee !== face && answers(neeGoneOnRec) === answers(storedNee) &&
      neeGoneOnRec.startsWith(storedNee) && eventLines(replayed).join('\n') === eventLines(neeGoneOnLog).join('\n'),
    `box centre after the reload ${faceAfterNee}; recording after the reload:\n${neeGoneOnRec.slice(-300)}\n` +
      `browser:\n${neeGoneOnLog}\nheadless:\n${replayed}`);

  check('the page reported no errors', errors.length === 0, errors.join('\n'));
} finally {
  await browser.close();
}

finish();
