// The page as players meet it: by touch on a phone, on screens of every size,
// with no network, with its help panel, on a machine that cannot keep up, and
// while a long stored session is caught up with.
//
// node play_test.mjs URL TOOLS_DIR PAGE_DIR
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

import { H, W, check, decodePng, finish, launch, sleep, waitForStart } from './common.mjs';

const [url, toolsDir, pageDir] = process.argv.slice(2);
if (!url || !toolsDir || !pageDir) {
  console.error('usage: node play_test.mjs URL TOOLS_DIR PAGE_DIR');
  process.exit(2);
}

const canvasRect = (page) =>
  page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });

// The window point of the screen pixel (x, y).
async function pointOf(page, x, y) {
  const r = await canvasRect(page);
  return [r.left + ((x + 0.5) * r.width) / W, r.top + ((y + 0.5) * r.height) / H];
}

const log = (page) => page.evaluate(() => window.zolmer.log());
const status = (page) => page.evaluate(() => document.getElementById('status').textContent);

async function waitForLog(page, needle, timeout) {
  try {
    await page.waitForFunction((n) => window.zolmer.log().includes(n), { timeout, polling: 100 }, needle);
    return true;
  } catch (e) {
    return false;
  }
}

// A page of its own, in a browser context of its own (its own storage).
async function freshPage(browser, viewport, errors) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  await page.setViewport(viewport);
  return { context, page };
}

// The picture as presented, 640 x 480 RGBA (run in the page).
function pictureRgba() {
  if (window.zolmer.pixels) return window.zolmer.pixels();
  const c = document.getElementById('screen');
  return Array.from(c.getContext('2d').getImageData(0, 0, 640, 480).data);
}

// A section that stops with an error counts as failed; the others still run.
async function section(name, body) {
  try {
    await body();
  } catch (e) {
    check(name, false, e.stack);
  }
}

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const errors = [];
const browser = await launch(toolsDir);

try {
  // --- Touch: the key row, taps and a long press ----------------------------------------
  await section('touch', async () => {
    const { context, page } = await freshPage(browser, PHONE, errors);
    // Every key the page takes, as the page's own handler sees it.
    await page.evaluateOnNewDocument(() => {
      window.keysSeen = [];
      window.addEventListener('keydown', (e) => window.keysSeen.push(e.key), true);
    });
    await page.goto(url + '?seed=7&mute', { waitUntil: 'load' });
    await waitForStart(page);
    const state = JSON.parse(await page.evaluate(() => window.zolmer.dump()));
    const box = (s) => [state.SectionLabelX[s] + 10, state.SectionLabelY[s] + 2];
    await page.tap('#keys button[data-key="F1"]');
    await page.touchscreen.tap(...(await pointOf(page, ...box(13))));
    await sleep(150);
    await page.touchscreen.tap(...(await pointOf(page, ...box(28))));
    const routed = await waitForLog(page, 'RIJWEG : ingesteld van 30 naar 9', 20000);
    check('by touch, F1 on the key row and two taps set the route from 13 to 28', routed, await log(page));

    // Ten seconds on (".") and the plan tab, where its lines' trains are due. Line 11
    // made the active line by two taps, then carried out by a tap of two fingers:
    // its train is elsewhere, and the simulation says so.
    await page.tap('#keys button[data-key="."]');
    await sleep(150);
    await page.touchscreen.tap(...(await pointOf(page, 40, 253)));
    await sleep(150);
    const line11 = await pointOf(page, 100, 402);
    for (let i = 0; i < 2; i++) {
      await page.touchscreen.tap(...line11);
      await sleep(150);
    }
    const cdp = await page.createCDPSession();
    const finger = (x, y, id) => ({ x, y, id, radiusX: 2, radiusY: 2, force: 1 });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [finger(...line11, 1)] });
    await sleep(30);
    await cdp.send('Input.dispatchTouchEvent', {
      type: 'touchStart', touchPoints: [finger(...line11, 1), finger(line11[0] + 40, line11[1], 2)],
    });
    await sleep(80);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const twoFingers = await waitForLog(page, 'Trein 7749 staat niet op spoor 8!', 10000);
    check('a tap of two fingers is a right click: plan line 11 is carried out', twoFingers, (await log(page)).slice(-600));

    // Line 10 made the active line by two taps, then a long press.
    const line10 = await pointOf(page, 100, 394);
    for (let i = 0; i < 2; i++) {
      await page.touchscreen.tap(...line10);
      await sleep(150);
    }
    await page.touchscreen.touchStart(...line10);
    await sleep(250);
    const ringHalfway = await page.evaluate(() => document.getElementById('ring').classList.contains('on'));
    await sleep(450);
    await page.touchscreen.touchEnd();
    const executed = await waitForLog(page, 'PROCPLN: trein 6255 van 4 naar B', 10000);
    check('a long press on plan line 10 carries it out, with the ring shown while it runs', executed && ringHalfway,
      `ring shown: ${ringHalfway}\n${await log(page)}`);

    const noScroll = await page.evaluate(() => {
      const s = document.scrollingElement;
      return s.scrollWidth <= s.clientWidth && s.scrollHeight <= s.clientHeight &&
        getComputedStyle(document.getElementById('screen')).touchAction === 'none';
    });
    check('the phone page neither scrolls nor takes touch for zooming', noScroll);

    // Each shown key, tapped, reaches the page as that key; the simulation's
    // own are then in the recording, End last, as it opens the quit question.
    const shown = await page.$$eval('#keys button:not([hidden])', (bs) =>
      bs.map((b) => ({ key: b.dataset.key, page: b.classList.contains('page') })));
    const digitsHidden = await page.$$eval('#keys button.digit', (bs) => bs.length === 10 && bs.every((b) => b.hidden));
    // Rewind cuts the recording back, so it comes after the recording is read.
    const order = shown.filter((k) => k.key !== 'End' && k.key !== 'Backspace')
      .concat(shown.filter((k) => k.key === 'End'));
    await page.evaluate(() => {
      window.keysSeen = [];
    });
    const recordedBefore = ((await page.evaluate(() => window.zolmer.recording())).match(/^key /gm) || []).length;
    const wanted = [];
    for (const k of order) {
      await page.tap(`#keys button[data-key="${k.key}"]`);
      wanted.push(k.key);
      await sleep(120);
      // Pause stops the clock, so nothing after it would be taken: restart it.
      if (k.key === 'Pause') {
        await page.tap('#keys button[data-key="Pause"]');
        wanted.push(k.key);
        await sleep(120);
      }
    }
    await sleep(600);
    const seenBeforeEnd = await page.evaluate(() => window.keysSeen.length);
    // The quit question's face is light grey, a colour the station's palette does not have.
    const face = await page.evaluate((at) => window.zolmer.pixels().slice(at, at + 3).join(','), 4 * ((H / 2) * W + W / 2 - 60));
    // End's pass waits for the answer; its line is written once the box is answered.
    await page.keyboard.press('Escape');
    await sleep(600);
    const keyLines = (await page.evaluate(() => window.zolmer.recording())).match(/^key .*$/gm) || [];
    const recorded = keyLines.length;
    await page.tap('#keys button[data-key="Backspace"]');
    wanted.push('Backspace');
    await sleep(300);
    const seen = await page.evaluate((n) => window.keysSeen.slice(0, n).concat(window.keysSeen.slice(-1)), seenBeforeEnd);
    const simulationKeys = order.filter((k) => !k.page).length;
    check('the key row sends every key it shows, the simulation\'s into the recording; digits wait for a number',
      JSON.stringify(seen) === JSON.stringify(wanted) && recorded - recordedBefore === simulationKeys &&
        shown.length >= 24 && digitsHidden && face === '192,192,192',
      `shown ${JSON.stringify(shown.map((k) => k.key))}\nseen ${JSON.stringify(seen)}\n` +
        `recorded ${recorded - recordedBefore} of ${simulationKeys} (${keyLines.slice(recordedBefore).join(', ')}); digits hidden ${digitsHidden}; box face ${face}`);
    await context.close();
  });

  // --- Digits on the key row while a number is typed ---------------------------------------------
  await section('digits', async () => {
    const { context, page } = await freshPage(browser, PHONE, errors);
    await page.goto(url + '?seed=7&mute', { waitUntil: 'load' });
    await waitForStart(page);
    const digitsShown = () => page.$$eval('#keys button.digit', (bs) => bs.filter((b) => !b.hidden).length);
    const tapAt = async (x, y, ms) => {
      await page.touchscreen.tap(...(await pointOf(page, x, y)));
      await sleep(ms);
    };
    // The plan tab, line 1 made the active one, "WIJZIG REGEL", then "WIJZIG Treinnr".
    await tapAt(40, 253, 1200);
    await tapAt(100, 322, 150);
    await tapAt(100, 322, 300);
    await tapAt(550, 272, 300);
    const before = await digitsShown();
    await tapAt(550, 332, 400);
    const asked = await digitsShown();
    for (const d of '123456') {
      await page.tap(`#keys button[data-key="${d}"]`);
      await sleep(100);
    }
    await sleep(500);
    const after = await digitsShown();
    const number = JSON.parse(await page.evaluate(() => window.zolmer.dump())).PlanTrainNumber[1];
    check('the key row shows the digits while a train number is typed, and they type it',
      before === 0 && asked === 10 && after === 0 && number === 123456,
      `digits shown before ${before}, while asked ${asked}, after ${after}; line 1's number ${number}`);
    await context.close();
  });

  // --- Any screen -------------------------------------------------------------------------------
  const viewports = [
    PHONE,
    { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    { width: 1536, height: 754, deviceScaleFactor: 1.25 },
    { width: 600, height: 400, deviceScaleFactor: 1 },
    { width: 2560, height: 1440, deviceScaleFactor: 2 },
  ];
  for (const viewport of viewports) {
    const name = `${viewport.width} x ${viewport.height} @${viewport.deviceScaleFactor}`;
    await section(name, async () => {
    const { context, page } = await freshPage(browser, viewport, errors);
    await page.goto(url + '?seed=7&paused&mute', { waitUntil: 'load' });
    await waitForStart(page);
    await sleep(300);
    const m = await page.evaluate(() => {
      const s = document.scrollingElement;
      const c = document.getElementById('screen').getBoundingClientRect();
      const stage = document.getElementById('stage').getBoundingClientRect();
      const row = document.getElementById('keys');
      const keys = row ? row.getBoundingClientRect() : { top: Infinity, left: Infinity, height: 0 };
      return {
        scroll: s.scrollWidth > s.clientWidth || s.scrollHeight > s.clientHeight,
        c: { left: c.left, top: c.top, right: c.right, bottom: c.bottom, width: c.width, height: c.height },
        stage: { width: stage.width, height: stage.height },
        keys: { top: keys.top, left: keys.left, height: keys.height },
        inner: [window.innerWidth, window.innerHeight],
        ratio: window.devicePixelRatio,
      };
    });
    const ratio = m.ratio;
    const inside = m.c.left >= 0 && m.c.top >= 0 && m.c.right <= m.inner[0] + 1e-6 && m.c.bottom <= m.inner[1] + 1e-6;
    const fit = Math.min(m.stage.width / W, m.stage.height / H);
    // Layout keeps sizes in 64ths of a CSS pixel, which a third of one is not.
    const factor = (m.c.width * ratio) / W;
    const whole = Math.abs(factor - Math.round(factor)) < 0.01;
    // As large as the stage allows: a whole factor only where it fills 80 % of what fits.
    const large = m.c.width >= (whole ? 0.8 : 0.99) * fit * W - 1;
    let even = 'not a whole factor';
    if (whole) {
      const k = Math.round(factor);
      const aligned = [m.c.left, m.c.top].every((v) => Math.abs(v * ratio - Math.round(v * ratio)) < 0.05);
      // The whole window in device pixels; the screen's are where its edges round to.
      const full = decodePng(Buffer.from(await page.screenshot({ encoding: 'binary' })));
      const x0 = Math.round(m.c.left * ratio);
      const y0 = Math.round(m.c.top * ratio);
      const shot = { width: W * k, height: H * k, channels: full.channels, data: Buffer.alloc(W * k * H * k * full.channels) };
      for (let y = 0; y < shot.height && y0 + y < full.height; y++) {
        full.data.copy(shot.data, y * shot.width * full.channels, ((y0 + y) * full.width + x0) * full.channels,
          ((y0 + y) * full.width + x0 + shot.width) * full.channels);
      }
      const rgba = Buffer.from(await page.evaluate(`(${pictureRgba})()`));
      let wrong = 0;
      let first = '';
      if (shot.width !== W * k || shot.height !== H * k) {
        wrong = -1;
      } else {
        for (let y = 0; y < H * k && wrong < 50; y++) {
          for (let x = 0; x < W * k; x++) {
            const s = (y * shot.width + x) * shot.channels;
            const c = (Math.floor(y / k) * W + Math.floor(x / k)) * 4;
            if (shot.data[s] !== rgba[c] || shot.data[s + 1] !== rgba[c + 1] || shot.data[s + 2] !== rgba[c + 2]) {
              if (!first) first = `device pixel (${x}, ${y})`;
              wrong++;
            }
          }
        }
      }
      even = aligned && wrong === 0 ? '' :
        `aligned ${aligned}, ${wrong} device pixels off (first ${first}), shot ${shot.width} x ${shot.height}, k ${k}`;
    }
    const keysBelow = !viewport.hasTouch || viewport.width > viewport.height ||
      m.keys.top >= m.c.bottom - 1e-6;
    const keysBeside = !viewport.hasTouch || viewport.width < viewport.height || m.keys.left >= m.c.right - 1e-6;
    check(`${name}: the whole screen is visible and as large as fits, no scroll bars` +
      (whole ? ', every screen pixel on whole device pixels' : ''),
    !m.scroll && inside && large && (!whole || even === '') && keysBelow && keysBeside,
    JSON.stringify({ ...m, factor, fit, even, keysBelow, keysBeside }));
    await context.close();
    });
  }

  // A pixel ratio that changes alone (the browser's zoom, another display) lays the page out again.
  await section('a new pixel ratio', async () => {
    const { context, page } = await freshPage(browser, { width: 1300, height: 1000, deviceScaleFactor: 1 }, errors);
    await page.goto(url + '?seed=7&paused&mute', { waitUntil: 'load' });
    await waitForStart(page);
    const before = (await canvasRect(page)).width;
    await page.setViewport({ width: 1300, height: 1000, deviceScaleFactor: 1.5 });
    await sleep(500);
    const after = await canvasRect(page);
    check('a new pixel ratio alone lays the screen out again on whole device pixels',
      before === 1280 && Math.abs(after.width * 1.5 - 1920) < 1e-6, `${before} then ${JSON.stringify(after)}`);
    await context.close();
  });

  // --- Help ---------------------------------------------------------------------------------------
  await section('help', async () => {
    const { context, page } = await freshPage(browser, { width: 1280, height: 900, deviceScaleFactor: 1 }, errors);
    await page.goto(url + '?seed=7&paused&mute', { waitUntil: 'load' });
    await waitForStart(page);
    const open = () => page.evaluate(() => !document.getElementById('help').hidden);
    await page.keyboard.type('?');
    await sleep(200);
    const byKey = await open();
    // A key while it is open is the panel's: k does not reach the simulation.
    await page.keyboard.press('k');
    await page.keyboard.press('Escape');
    await sleep(200);
    const closedByEscape = !(await open());
    await page.click('#help-open');
    await sleep(500);
    const byButton = await open();
    const text = await page.$eval('#help', (e) => e.textContent);
    const names = ['F1', 'F2', 'F3', 'F5', 'F6', 'F7', 'F8', 'F9', 'F11', 'Pause', 'Backspace', 'End', 'Space', 'Home',
      'Page Up', 'Page Down', 'Up', 'Down', '0 to 9', '/', 'k', '.', ']', 'a, s, d, f', 'Enter', 'Esc', 'Tab', '?',
      'long press', 'two fingers', 'Right click', 'ZOLMER.REC', 'ZOLMER.LOG', 'stores'];
    const missing = names.filter((n) => !text.includes(n));
    await page.waitForFunction(() => document.querySelectorAll('#help-chapters a[href*="#"]').length >= 10,
      { timeout: 5000 }).catch(() => {});
    const links = await page.$$eval('#help-chapters a[href*="#"]', (as) => as.map((a) => a.getAttribute('href')));
    const manual = await page.evaluate(() => fetch('manual.html').then((r) => r.text()));
    const broken = links.filter((l) => !manual.includes(`id="${l.split('#')[1]}"`));
    const recording = await page.evaluate(() => window.zolmer.recording());
    check('the help panel opens by "?" and by its button, names every key and links the manual\'s chapters',
      byKey && closedByEscape && byButton && missing.length === 0 && links.length >= 10 && broken.length === 0 &&
        !/^key k$/m.test(recording),
      `by key ${byKey}, Escape closed ${closedByEscape}, by button ${byButton}, missing ${JSON.stringify(missing)}, ` +
        `links ${links.length}, broken ${JSON.stringify(broken)}`);

    // Reading the help stops a running clock; closing it lets it go on. One
    // paused by the player stays paused.
    const clock = () => page.evaluate(() => JSON.parse(window.zolmer.dump()).Clock);
    await page.keyboard.press('Escape');
    await page.keyboard.press('F9');
    await sleep(300);
    const running = [await clock()];
    await sleep(500);
    running.push(await clock());
    await page.keyboard.type('?');
    await sleep(300);
    const held = [await clock(), await status(page)];
    await sleep(800);
    held.push(await clock());
    await page.keyboard.press('Escape');
    await sleep(800);
    const goesOn = [await clock(), await status(page)];
    await page.keyboard.press('F9');
    await page.click('#help-open');
    await page.click('#help-close');
    await sleep(300);
    const pausedBefore = await status(page);
    check('the clock stands while the help panel is open and goes on after, unless paused before',
      running[1] > running[0] && held[2] === held[0] && held[1].includes('PAUZE') && goesOn[0] > held[2] &&
        !goesOn[1].includes('PAUZE') && pausedBefore.includes('PAUZE'),
      `running ${running}, held ${held}, after ${goesOn}, paused before: "${pausedBefore}"`);
    await context.close();
  });

  // --- Palette ------------------------------------------------------------------------------------
  await section('palette', async () => {
    const { context, page } = await freshPage(browser, { width: 1280, height: 900, deviceScaleFactor: 1 }, errors);
    await page.goto(url + '?seed=7&mute', { waitUntil: 'load' });
    await waitForStart(page);
    await sleep(500);
    // The signals' red, (63, 0, 0) widened, and the same red in the deuteranopia palette.
    // Red blinks, so the counts are taken in a lit phase: the first in 3 s with either red shown.
    const counts = async () => {
      for (let i = 0; i < 30; i++) {
        const n = await page.evaluate(`(${pictureRgba})()`).then((px) => {
          const c = [0, 0];
          for (let j = 0; j < px.length; j += 4) {
            const rgb = px[j] + ',' + px[j + 1] + ',' + px[j + 2];
            if (rgb === '255,0,0') c[0]++;
            else if (rgb === '231,24,20') c[1]++;
          }
          return c;
        });
        if (n[0] + n[1] > 0) return n;
        await sleep(100);
      }
      return [0, 0];
    };
    const before = await counts();
    await page.select('#palette', 'deuteranopia');
    await sleep(300);
    const chosen = await counts();
    await page.reload({ waitUntil: 'load' });
    await waitForStart(page);
    await sleep(300);
    const reloaded = [...(await counts()), await page.$eval('#palette', (e) => e.value)];
    check('the colours chosen in the bar change red as the deuteranopia palette has it, and are remembered',
      before[0] > 0 && before[1] === 0 && chosen[0] === 0 && chosen[1] === before[0] && reloaded[0] === 0 &&
        reloaded[1] > 0 && reloaded[2] === 'deuteranopia',
      `red and its deuteranopia shade: before ${before}, chosen ${chosen}, after a reload ${reloaded}`);
    await context.close();
  });

  // --- Honest speed -------------------------------------------------------------------------------
  await section('speed and catch-up', async () => {
    const { context, page } = await freshPage(browser, { width: 1280, height: 900, deviceScaleFactor: 1 }, errors);
    await page.goto(url + '?seed=7&mute', { waitUntil: 'load' });
    await waitForStart(page);
    await sleep(3000);
    const atOne = await status(page);
    for (let i = 0; i < 10; i++) await page.keyboard.press('F8');
    await sleep(1000);
    // A machine too slow for the chosen speed, whatever this one is: a frame
    // only every 1.4 s owes more than the pacer catches up, so the clock lags.
    await page.evaluate(() => {
      const frame = Module.page.nextFrame;
      Module.page.stalledFrame = frame;
      Module.page.nextFrame = () => new Promise((resolve) => setTimeout(resolve, 1400)).then(frame);
    });
    await sleep(7000);
    const slowed = await status(page);
    await page.evaluate(() => { Module.page.nextFrame = Module.page.stalledFrame; });
    const reached = /speed 1024x \(reached: ([\d.]+)x\)/.exec(slowed);
    check('the status shows the speed reached when the clock lags the chosen one, and not when it keeps up',
      !atOne.includes('reached') && reached && Number(reached[1]) < 0.9 * 1024, `at 1x "${atOne}", slowed "${slowed}"`);

    // --- Progress of a long catch-up ---------------------------------------------------------------
    // The stored session is moved eight simulated hours on: the reload catches up with them.
    // Changed from another page of the site, as the page stores its session when it goes.
    // However fast this machine, the catch-up is made to outlast half a second: the
    // page's processor is slowed and each frame it draws between slices comes late.
    await page.keyboard.press('F9');
    await sleep(500);
    await page.goto(new URL('manual.html', url).href, { waitUntil: 'load' });
    await page.evaluate(() => {
      const key = 'zolmer.session';
      const s = JSON.parse(localStorage.getItem(key));
      s.endClock += 8 * 3600 * 1000;
      localStorage.setItem(key, JSON.stringify(s));
    });
    await page.evaluateOnNewDocument(() => {
      let module;
      Object.defineProperty(window, 'Module', {
        configurable: true,
        get: () => module,
        set: (m) => {
          if (m && m.page && !m.page.lateFrames) {
            const frame = m.page.nextFrame;
            m.page.nextFrame = () => new Promise((resolve) => setTimeout(resolve, 200)).then(frame);
            m.page.lateFrames = true;
          }
          module = m;
        },
      });
    });
    await page.emulateCPUThrottling(4);
    await page.goto(url + '?mute', { waitUntil: 'load' });
    let progress = '';
    for (let i = 0; i < 200 && !progress; i++) {
      const s = await status(page).catch(() => '');
      if (/Catching up: \d+ %/.test(s)) progress = s;
      await sleep(50);
    }
    await page.emulateCPUThrottling(null);
    await waitForStart(page);
    check('a catch-up longer than half a second shows how far it has come', progress !== '', 'no progress shown');
    await context.close();
  });

  // --- Offline ------------------------------------------------------------------------------------
  await section('offline', async () => {
    // A copy of the page on a server of its own, to be stopped (the page must
    // then come from its offline copy) and started again with a new version.
    const site = fs.mkdtempSync(path.join(os.tmpdir(), 'zolmer-site-'));
    for (const name of fs.readdirSync(pageDir)) {
      if (/\.(html|js|css|wasm|webmanifest|png)$/.test(name) || /pictures$|^exercises$/.test(name)) {
        fs.cpSync(path.join(pageDir, name), path.join(site, name), { recursive: true });
      }
    }
    const port = await new Promise((resolve) => {
      const s = net.createServer();
      s.listen(0, '127.0.0.1', () => {
        const p = s.address().port;
        s.close(() => resolve(p));
      });
    });
    const own = `http://127.0.0.1:${port}/index.html`;
    let server = null;
    const serve = async () => {
      server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', site],
        { stdio: 'ignore' });
      for (let i = 0; i < 50; i++) {
        if (await fetch(own).then(() => true, () => false)) return;
        await sleep(100);
      }
    };
    // The cache names, and whether the newest holds the whole page and help.css with the given text.
    const caching = (page, text) => page.evaluate(async (text) => {
      const names = (await caches.keys()).filter((n) => n.startsWith('zolmer-page-'));
      const c = await caches.open(names[names.length - 1] || 'none');
      const css = await c.match('help.css');
      const whole = Boolean(await c.match('zolmer.wasm')) && Boolean(await c.match('manual.html')) &&
        Boolean(css) && (await css.text()).includes(text);
      return { names, whole };
    }, text);
    try {
      await serve();
      const { context, page } = await freshPage(browser, PHONE, errors);
      await page.goto(own + '?seed=7&mute', { waitUntil: 'load' });
      await waitForStart(page);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForFunction(() => caches.keys().then(async (names) => {
        for (const n of names) {
          const c = await caches.open(n);
          if (await c.match('zolmer.wasm') && await c.match('manual.html')) return true;
        }
        return false;
      }), { timeout: 20000, polling: 200 });
      const first = await caching(page, 'help panel');
      const manifest = await page.evaluate(() =>
        fetch(document.querySelector('link[rel=manifest]').href).then((r) => r.json()));
      server.kill();
      await sleep(300);
      const gone = await fetch(own).then(() => false, () => true);
      await page.reload({ waitUntil: 'load' });
      await waitForStart(page);
      const clock0 = JSON.parse(await page.evaluate(() => window.zolmer.dump())).Clock;
      await sleep(1500);
      const clock1 = JSON.parse(await page.evaluate(() => window.zolmer.dump())).Clock;
      await page.tap('#keys button[data-key="k"]');
      await sleep(500);
      const played = await page.evaluate(() => window.zolmer.recording());
      const installable = manifest.start_url && manifest.display && manifest.icons.some((i) => i.sizes === '256x256');
      check('with the server gone, the page loads from its offline copy and plays; it has a manifest to install it',
        gone && first.whole && first.names.length === 1 && clock1 > clock0 && /^key k$/m.test(played) && installable,
        `server gone ${gone}, cache ${JSON.stringify(first)}, clock ${clock0} then ${clock1}, ` +
          `manifest ${JSON.stringify(manifest)}`);

      // A new version on the server: another help.css, and the worker's version as a build gives it.
      fs.appendFileSync(path.join(site, 'help.css'), '/* version two */\n');
      const sw = path.join(site, 'sw.js');
      fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/const VERSION = '[^']*'/, "const VERSION = 'two'"));
      await serve();
      await page.reload({ waitUntil: 'load' });
      await waitForStart(page);
      let second = null;
      for (let i = 0; i < 100; i++) {
        second = await caching(page, 'version two');
        if (second.whole && second.names.length === 1 && second.names[0] === 'zolmer-page-two') break;
        await sleep(200);
      }
      check('loaded online again, a new version replaces the offline copy',
        second.whole && second.names.length === 1 && second.names[0] === 'zolmer-page-two', JSON.stringify(second));
      await context.close();
    } finally {
      if (server) server.kill();
      fs.rmSync(site, { recursive: true, force: true });
    }
  });

  check('the pages reported no errors', errors.length === 0, errors.join('\n'));
} finally {
  await browser.close();
}

finish();
