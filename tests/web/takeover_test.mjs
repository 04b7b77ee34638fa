// Going back and going on from elsewhere in the page: Backspace rewinds to
// the previous checkpoint and keeps what it cut off, a recording opened with
// a time starts live there, each shipped exercise starts at its stated time,
// and how long reaching 23:59 of a 9-hour recording takes.
//
// node takeover_test.mjs URL ZOLMER_BINARY TOOLS_DIR OUT_DIR
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { check, finish, launch, sleep, waitForStart } from './common.mjs';

const [url, zolmer, toolsDir, outDir] = process.argv.slice(2);
if (!url || !zolmer || !toolsDir || !outDir) {
  console.error('usage: node takeover_test.mjs URL ZOLMER_BINARY TOOLS_DIR OUT_DIR');
  process.exit(2);
}
fs.rmSync(outDir, { recursive: true, force: true });
fs.mkdirSync(outDir, { recursive: true });
const exercises = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../exercises');

let runs = 0;
// The state a headless run of the recording ends in. A line before the
// header makes it a script of its own, which may write the dump.
function headlessDump(recording) {
  const base = path.join(outDir, 'run' + ++runs);
  fs.writeFileSync(base + '.script', '# the take-over test\'s replay\n' + recording + 'dump ' + base + '.json\n');
  execFileSync(zolmer, ['--headless', '--script', base + '.script', '--log', base + '.LOG'], { stdio: 'inherit' });
  return fs.readFileSync(base + '.json', 'utf8').trim();
}

const browser = await launch(toolsDir);
const errors = [];

async function open(context, query) {
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(e.message));
  await page.setViewport({ width: 1100, height: 700 });
  await page.goto(url + query, { waitUntil: 'load' });
  await waitForStart(page);
  return page;
}

const dumpOf = async (page) => (await page.evaluate(() => window.zolmer.dump())).trim();
const stateOf = async (page) => JSON.parse(await dumpOf(page));
const recordingOf = (page) => page.evaluate(() => window.zolmer.recording());
const keptOf = (page) => page.evaluate(() => window.zolmer.kept());
const statusOf = (page) => page.$eval('#status', (e) => e.textContent);
const checkpoints = (text) => (text.match(/^checkpoint /gm) || []).length;
const simTime = (state) => state.SimTime * 100 + state.SimSeconds;
const untilTrue = (page, fn, arg, timeout = 30000) => page.waitForFunction(fn, { timeout, polling: 50 }, arg);

// Opens a recording through the file picker with the time typed beside it,
// and waits for the session that takes it over.
async function takeOver(page, file, time) {
  await page.$eval('#from', (e, t) => { e.value = t; }, time);
  const picker = await page.$('#rec-file');
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), picker.uploadFile(file)]);
  await untilTrue(page, () => window.zolmer && (window.zolmer.lastCatchUp() >= 0 || window.zolmer.ended()));
}

try {
  // --- Rewind -----------------------------------------------------------------------
  {
    const context = await browser.createBrowserContext();
    const page = await open(context, '?seed=7&speed=64&mute');
    const start = (await stateOf(page)).Clock;
    await untilTrue(page, (s) => JSON.parse(window.zolmer.dump()).Clock > s + 200000, start);
    // One press at a time, so each is a rewind of its own.
    await page.keyboard.press('Backspace');
    await untilTrue(page, () => window.zolmer.kept().length === 1);
    const kept = (await keptOf(page))[0];
    const once = await recordingOf(page);
    await page.keyboard.press('Backspace');
    await untilTrue(page, () => window.zolmer.kept().length === 2);
    const cut = await recordingOf(page);
    const dump = await dumpOf(page);
    // The passes after the recording's last line make the first press go back to that line.
    const tail = /checkpoint \w+\n$/.test(kept.text) ? 0 : 1;
    check('two rewinds go back two checkpoints, each keeping the recording as it was under a dated name',
      /^ZOLMER-\d{8}-\d{6}(-\d+)?\.REC$/.test(kept.name) && kept.text.startsWith(once) && once.startsWith(cut) &&
        (await keptOf(page))[1].text === once && checkpoints(cut) === checkpoints(kept.text) - 2 + tail &&
        /checkpoint \w+\n$/.test(cut),
      `kept ${kept.name} with ${checkpoints(kept.text)} checkpoints, now ${checkpoints(cut)}:\n${cut.slice(-200)}`);
    check('the rewound state is the headless replay of the recording as cut', dump === headlessDump(cut),
      dump.slice(0, 300));
    await sleep(800);
    check('the clock stands after a rewind until Pause', (await dumpOf(page)) === dump &&
      (await statusOf(page)).includes('PAUZE'), await statusOf(page));
    await page.keyboard.press('F9');
    await untilTrue(page, (n) => (window.zolmer.recording().match(/^checkpoint /gm) || []).length > n + 1,
      checkpoints(cut));
    const goneOn = await recordingOf(page);
    check('the session goes on from the cut, recording after it', goneOn.startsWith(cut) && goneOn.length > cut.length);

    for (let i = 0; i < 40; i++) await page.keyboard.press('Backspace');
    await untilTrue(page, () => !/^checkpoint /m.test(window.zolmer.recording()));
    await sleep(300);
    const atStart = await recordingOf(page);
    check('rewinding past the first checkpoint stops at the start',
      (await dumpOf(page)) === headlessDump(atStart) && atStart === kept.text.slice(0, atStart.length) &&
        !/^(wait|key|checkpoint) /m.test(atStart) && /^start /m.test(atStart),
      atStart);
    check('each rewind that cut something kept it', (await keptOf(page)).length >= 2);
    await context.close();
  }

  // --- Take over a recording at a time ----------------------------------------------------
  const rush = path.join(exercises, 'afternoon-rush.REC');
  {
    const context = await browser.createBrowserContext();
    const page = await open(context, '?seed=3&paused&mute');
    await page.keyboard.press('k');
    await page.$eval('#from', (e) => { e.value = '25:00'; });
    await (await page.$('#rec-file')).uploadFile(rush);
    await sleep(500);
    check('a time that is not HH:MM[:SS] is refused and the session goes on',
      (await statusOf(page)).includes('(25:00) is not HH:MM or HH:MM:SS') && !(await page.evaluate(() => window.zolmer.ended())));

    await takeOver(page, rush, '15:30');
    const state = await stateOf(page);
    const recording = await recordingOf(page);
    check('a recording opened with 15:30 starts at 15:30:00', simTime(state) === 153000, `at ${simTime(state)}`);
    check('its state is the headless replay of the new recording, which begins with the replayed part',
      (await dumpOf(page)) === headlessDump(recording) &&
        fs.readFileSync(rush, 'utf8').startsWith(recording.replace(/wait \d+\n$/, '')),
      recording.slice(-200));
    check('the session it replaced is kept', (await keptOf(page)).some((k) => k.text.includes('seed 3\n')));

    await page.evaluate(() => document.getElementById('status').textContent = '');
    await takeOver(page, rush, '17:00');
    check('a time after the recording\'s end says so',
      (await page.evaluate(() => window.zolmer.ended())) &&
        (await statusOf(page)).includes('it ends before the simulated time 17:00:00'), await statusOf(page));
    await context.close();
  }

  // --- Exercises --------------------------------------------------------------------
  {
    const context = await browser.createBrowserContext();
    for (const [name, at] of [['quiet-start', 150010], ['afternoon-rush', 160000], ['incident', 153030]]) {
      const page = await open(context, `?exercise=${name}&paused&mute`);
      await untilTrue(page, () => window.zolmer.lastCatchUp() >= 0);
      const text = fs.readFileSync(path.join(exercises, name + '.REC'), 'utf8');
      const state = await stateOf(page);
      const title = /^# title: (.*)$/m.exec(text)[1];
      check(`exercise ${name} starts at its time, in the state its file replays to, its title shown`,
        simTime(state) === at && (await dumpOf(page)) === headlessDump(text) && (await statusOf(page)).includes(title),
        `at ${simTime(state)}, status "${await statusOf(page)}"`);
      await page.close();
    }
    {
      const page = await open(context, '?exercise=incident&paused&mute');
      await takeOver(page, rush, '15:30');
      const before = await dumpOf(page);
      await page.reload({ waitUntil: 'load' });
      await waitForStart(page);
      await untilTrue(page, () => window.zolmer.lastCatchUp() >= 0);
      check('a recording taken over in an exercise\'s page is what a reload resumes, not the exercise',
        simTime(await stateOf(page)) === 153000 && (await dumpOf(page)) === before && !page.url().includes('exercise='),
        page.url());
      await page.close();
    }
    const page = await context.newPage();
    await page.goto(url + '?exercise=no-such', { waitUntil: 'load' });
    await untilTrue(page, () => document.getElementById('status').textContent.includes('no-such'));
    check('an exercise the page does not ship is named as missing',
      (await statusOf(page)).includes('There is no exercise "no-such"'));
    await context.close();
  }

  // --- A 9-hour recording, taken over at 23:59 -------------------------------------------
  {
    const base = path.join(outDir, 'nine');
    fs.writeFileSync(base + '.script', 'wait 2000\nkey F1\nsection 18\nsection 30\nuntil 23:59:59\n');
    execFileSync(zolmer, ['--headless', '--script', base + '.script', '--log', base + '.LOG', '--record', base + '.REC']);
    const context = await browser.createBrowserContext();
    const page = await open(context, '?paused&mute');
    await takeOver(page, base + '.REC', '23:59');
    const millis = await page.evaluate(() => window.zolmer.lastCatchUp());
    const shown = await page.evaluate(() => window.zolmer.progressSeen());
    console.log(`reaching 23:59 of a 9-hour recording in the page took ${Math.round(millis)} ms`);
    check('a 9-hour recording is taken over at 23:59, progress shown if it took over half a second',
      simTime(await stateOf(page)) === 235900 && (millis <= 500 || shown), `${millis} ms, progress shown ${shown}`);
    await context.close();
  }
  check('no script errors in the page', errors.length === 0, errors.join('\n'));
} finally {
  await browser.close();
}
finish();
