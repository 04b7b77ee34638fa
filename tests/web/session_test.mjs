// Drives the page's kept session in the system's Chromium: two windows of one
// browser, a storage that fills up or is blocked, the quit box while the page
// is hidden, signs typed with AltGr or Option, what a reload keeps, and a
// stored recording that is cut off or does not replay.
//
// node session_test.mjs URL TOOLS_DIR
import { check, finish, launch, sleep, waitForStart } from './common.mjs';

const [url, toolsDir] = process.argv.slice(2);
if (!url || !toolsDir) {
  console.error('usage: node session_test.mjs URL TOOLS_DIR');
  process.exit(2);
}
const origin = new URL(url).origin;
const FIRST = 'zolmer.session';
const SECOND = 'zolmer.session.2';

const browser = await launch(toolsDir);
const errors = [];

// A page of the context at url + query, setup run in it before any of its scripts.
async function open(context, query, setup) {
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(e.message));
  await page.setViewport({ width: 900, height: 700 });
  if (setup) await page.evaluateOnNewDocument(setup);
  await page.goto(url + query, { waitUntil: 'load' });
  await waitForStart(page);
  return page;
}

const statusOf = (page) => page.$eval('#status', (e) => e.textContent);
const storedIn = (page, key) => page.evaluate((k) => JSON.parse(localStorage.getItem(k)), key);
const clockOf = async (page) => JSON.parse(await page.evaluate(() => window.zolmer.dump())).Clock;
const recordingOf = (page) => page.evaluate(() => window.zolmer.recording());
const seedOf = (text) => ((text && /^seed (\d+)$/m.exec(text)) || [])[1];
const count = (text, line) => (text.match(new RegExp('^' + line + '$', 'gm')) || []).length;

async function press(page, key) {
  await page.keyboard.press(key);
  await sleep(250);
}

async function reload(page) {
  await page.reload({ waitUntil: 'load' });
  await waitForStart(page);
  await sleep(300);
}

function clockText(ms) {
  const s = Math.floor(ms / 1000) % 86400;
  return [Math.floor(s / 3600), Math.floor(s / 60) % 60, s % 60].map((n) => String(n).padStart(2, '0')).join(':');
}

try {
  // --- Two windows keep a session each ---------------------------------------------
  {
    const context = await browser.createBrowserContext();
    const first = await open(context, '?seed=7');
    await press(first, 'k');
    const second = await open(context, '?seed=8');
    const secondSaid = await statusOf(second);
    check('a second window runs a session of its own and says the first is open elsewhere',
      seedOf(await recordingOf(second)) === '8' && secondSaid.includes('another window') &&
        (await second.title()) === 'Zolmer (2)',
      `second window's seed ${seedOf(await recordingOf(second))}, status "${secondSaid}"`);
    await first.bringToFront();
    await press(first, 'k');
    await second.bringToFront();
    await sleep(1500);
    const kept = [await storedIn(second, FIRST), await storedIn(second, SECOND)];
    check('each window stores its session under its own key, the other left alone',
      kept[0] && kept[1] && seedOf(kept[0].text) === '7' && count(kept[0].text, 'key k') === 2 &&
        seedOf(kept[1].text) === '8' && count(kept[1].text, 'key k') === 0,
      JSON.stringify(kept.map((s) => s && s.text)));
    await first.close();
    await reload(second);
    const secondAgain = await recordingOf(second);
    const third = await open(context, '?seed=9');
    const thirdRec = await recordingOf(third);
    check('with the first window closed, a reload of the second resumes its own; a new window the first one',
      seedOf(secondAgain) === '8' && seedOf(thirdRec) === '7' && count(thirdRec, 'key k') === 2,
      `second after its reload: seed ${seedOf(secondAgain)}; new window: ${thirdRec}`);
    await context.close();
  }

  // --- Storage full: the resumed copy says it is incomplete, and from when ------------------
  {
    const context = await browser.createBrowserContext();
    // Refuses a stored session longer than window.quota, once a test sets it.
    const quota = () => {
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key, value) {
        if (this === window.localStorage && key === 'zolmer.session' && value.length > (window.quota ?? Infinity)) {
          throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        }
        return setItem.call(this, key, value);
      };
    };
    const page = await open(context, '?seed=9', quota);
    await press(page, 'k');
    await press(page, 'F9');
    const good = await storedIn(page, FIRST);
    await page.evaluate(() => {
      window.quota = localStorage.getItem('zolmer.session').length + 5;
    });
    await press(page, 'F9');
    for (const key of ['k', 'k', 'k']) await press(page, key);
    await sleep(1000);
    const saidFull = await statusOf(page);
    await reload(page);
    const said = await statusOf(page);
    const resumed = await recordingOf(page);
    check('after storage ran full, the resumed session is said to be incomplete and from when',
      saidFull.includes('can no longer be stored') && said.includes('incomplete') &&
        said.includes(clockText(good.endClock)) && count(resumed, 'key k') === 1,
      `when full: "${saidFull}"; after the reload: "${said}" (last good store at ${clockText(good.endClock)})`);
    await press(page, 'F9');
    await press(page, 'F9');
    const note = await page.evaluate(() => localStorage.getItem('zolmer.session.incomplete'));
    check('once stored again, the session is no longer said to be incomplete', note === null, note);
    await context.close();
  }

  // --- The quit box while the page is hidden, and F9 while it is open ---------------------
  {
    const context = await browser.createBrowserContext();
    const page = await open(context, '?seed=11&speed=10');
    await press(page, 'End');
    const other = await context.newPage();
    await other.bringToFront();
    await sleep(3000);
    await page.bringToFront();
    await sleep(300);
    await press(page, 'F9');
    const saidInBox = await statusOf(page);
    await press(page, 'Escape');
    const answer = /^answer 2 (\d+)$/m.exec(await recordingOf(page));
    const open_ = answer ? Number(answer[1]) : -1;
    const before = await clockOf(page);
    await sleep(500);
    const after = await clockOf(page);
    // In view about a second at 10x; the 3 s hidden would add 30 s.
    check('the quit box counts only the time it was in view, and F9 does not pause under it',
      open_ >= 0 && open_ < 20000 && !saidInBox.includes('PAUZE') && after > before,
      `box open ${open_} ms at 10x, status under the box "${saidInBox}", clock ${before} -> ${after}`);
    await context.close();
  }

  // --- Signs typed with AltGr or Option ---------------------------------------------------
  {
    const context = await browser.createBrowserContext();
    const page = await open(context, '?seed=12');
    const cdp = await page.createCDPSession();
    // Modifiers: 1 Alt, 2 Ctrl. AltGr is Ctrl+Alt on Windows, Option is Alt on a Mac.
    const typed = [
      { modifiers: 3, key: ']', code: 'Digit9', vk: 57 },
      { modifiers: 1, key: ']', code: 'Digit6', vk: 54 },
      { modifiers: 2, key: 'k', code: 'KeyK', vk: 75 },
      { modifiers: 1, key: 'd', code: 'KeyD', vk: 68 },
    ];
    for (const t of typed) {
      const event = { modifiers: t.modifiers, key: t.key, code: t.code, windowsVirtualKeyCode: t.vk };
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', text: t.key, ...event });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
      await sleep(250);
    }
    const rec = await recordingOf(page);
    check('"]" with AltGr or Option reaches the simulation, Ctrl+k and Alt+d do not',
      count(rec, 'key \\]') === 2 && count(rec, 'key k') === 0 && count(rec, 'key d') === 0, rec);
    await context.close();
  }

  // --- Storage blocked --------------------------------------------------------------------
  {
    const context = await browser.createBrowserContext();
    const blocked = () =>
      Object.defineProperty(window, 'localStorage', {
        get() {
          throw new DOMException('Access is denied for this document.', 'SecurityError');
        },
      });
    const page = await open(context, '?seed=13', blocked);
    const before = errors.length;
    const said = await statusOf(page);
    const [reloaded] = await Promise.all([
      page.waitForNavigation({ timeout: 5000 }).catch(() => null),
      page.click('#restart'),
    ]);
    check('with storage blocked the page says so, and New session starts one',
      said.includes('blocks') && reloaded !== null && errors.length === before,
      `status "${said}", ${reloaded ? 'reloaded' : 'not reloaded'}, errors: ${errors.slice(before).join('; ')}`);
    await context.close();
  }

  // --- Stored on pause and hide; pause, speed and mute kept over a reload -----------------
  {
    const context = await browser.createBrowserContext();
    const page = await open(context, '?seed=5');
    await sleep(2000);
    await press(page, 'F8');
    await press(page, 'F8');
    await page.click('#sound');
    await sleep(1200);
    await press(page, 'F9');
    const onPause = [(await storedIn(page, FIRST)).endClock, await clockOf(page)];
    await reload(page);
    const said = await statusOf(page);
    const sound = await page.$eval('#sound', (e) => e.textContent);
    check('a reload keeps the pause, the speed and the mute', said.includes('PAUZE') && said.includes('speed 4x') &&
      sound === 'Unmute', `status "${said}", sound button "${sound}"`);
    await press(page, 'F9');
    await sleep(1300);
    const other = await context.newPage();
    await other.bringToFront();
    await sleep(300);
    const onHide = [(await storedIn(page, FIRST)).endClock, await clockOf(page)];
    check('the session is stored as it stands when paused and when hidden',
      onPause[0] === onPause[1] && onHide[0] === onHide[1],
      `stored at ${onPause[0]} and ${onHide[0]}, clock at ${onPause[1]} and ${onHide[1]}`);
    await context.close();
  }

  // --- The speed keys come back to 1x from either end ---------------------------------------
  {
    const context = await browser.createBrowserContext();
    const page = await open(context, '?seed=4&speed=1000');
    const seen = [];
    for (let i = 0; i < 10; i++) {
      await press(page, 'F7');
      seen.push((await statusOf(page)).match(/speed ([0-9.]+)x/)?.[1]);
    }
    await press(page, 'F8');
    await press(page, 'F8');
    const up = (await statusOf(page)).match(/speed ([0-9.]+)x/)?.[1];
    check('F7 from 1000x steps along the powers of two down to 1x, and F8 up again',
      seen.join(' ') === '512 256 128 64 32 16 8 4 2 1' && up === '4', `F7: ${seen.join(' ')}; then F8 twice: ${up}`);
    await context.close();
  }

  // --- A stored recording cut mid-line, or one that does not replay ------------------------
  {
    const context = await browser.createBrowserContext();
    const page = await open(context, '?seed=6&speed=64');
    await sleep(2500);  // past two simulated minutes, so the recording holds checkpoints
    await press(page, 'k');
    await press(page, 'F9');
    // Away from the page, which stores the session as it goes; then changed behind its back.
    const change = async (how) => {
      await page.goto(origin + '/page.js');
      const text = await page.evaluate((how) => {
        const s = JSON.parse(localStorage.getItem('zolmer.session'));
        const whole = s.text;
        s.text = new Function('text', how)(s.text);
        localStorage.setItem('zolmer.session', JSON.stringify(s));
        return whole;
      }, how);
      await page.goto(url, { waitUntil: 'load' });
      return text;
    };
    const whole = await change("return text + 'key F';");
    await waitForStart(page);
    await sleep(300);
    const said = await statusOf(page);
    const lines = whole.split('\n').length - 1;
    const resumed = await recordingOf(page);
    check('a stored recording cut mid-line is resumed up to its last whole line, and says how many',
      said.includes(`ends in the middle of a line; its ${lines} whole lines are replayed`) &&
        resumed.startsWith(whole) && !resumed.includes('key F\n'),
      `status "${said}"`);
    await change("return text.replace(/^(checkpoint [0-9a-f]{15})(.)$/m, (m, a, b) => a + (b === '0' ? '1' : '0'));");
    await page
      .waitForFunction(() => document.getElementById('status').textContent.includes('cannot be resumed'), {
        timeout: 30000,
        polling: 100,
      })
      .catch(() => {});
    const failed = await statusOf(page);
    check('a stored session that does not replay says why on the page',
      failed.includes('the state differs') && !failed.includes('console'), `status "${failed}"`);
    await context.close();
  }

  check('the pages reported no errors', errors.length === 0, errors.join('\n'));
} finally {
  await browser.close();
}
finish();
