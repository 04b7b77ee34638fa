// The page around the simulation: canvas, input, sound, pacing state, and the
// session kept in the browser. The compiled program reaches it as Module.page.
'use strict';

(function() {
const W = 640;
const H = 480;
const MIN_SPEED = 0.1;
const MAX_SPEED = 1000;

const params = new URLSearchParams(location.search);
const canvas = document.getElementById('screen');
const stage = document.getElementById('stage');
const statusText = document.getElementById('status');
const soundButton = document.getElementById('sound');
const context = canvas.getContext('2d', {alpha: false});

function wallMillisSinceMidnight() {
  const d = new Date();
  return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1000 + d.getMilliseconds();
}

function randomSeed() {
  const words = new Uint32Array(2);
  crypto.getRandomValues(words);
  // 53 bits, so the number survives the trip through a double.
  return (words[0] & 0x1fffff) * 4294967296 + words[1];
}

function clampSpeed(speed) { return Math.min(MAX_SPEED, Math.max(MIN_SPEED, speed)); }

// F7 and F8 keep to the powers of two from 1/8 to 1024, as the window's do, so
// 1x is always reached again; a speed between two goes to the next one its way
// and an end never moves the other way.
const SLOWEST_KEY_SPEED = 1 / 8;
const FASTEST_KEY_SPEED = 1024;
function stepSpeed(speed, faster) {
  const atOrBelow = 2 ** Math.floor(Math.log2(speed));
  if (faster) return Math.max(speed, Math.min(atOrBelow * 2, FASTEST_KEY_SPEED));
  const below = atOrBelow < speed ? atOrBelow : atOrBelow / 2;
  return Math.min(speed, Math.max(below, SLOWEST_KEY_SPEED));
}

// --- The stored session ---------------------------------------------------

// Session n of this browser is kept under SESSION_KEY (n = 1) or SESSION_KEY.n.
// Each open window holds the lock of its own, so two windows never write over
// each other; the tab remembers its number, so a reload resumes its own.
const SESSION_KEY = 'zolmer.session';
const TAB_SLOT = 'zolmer.slot';
const MAX_SLOTS = 32;
// How long a reloaded tab waits for its old page to let go of its session.
const CLAIM_WAIT_MS = 1500;

function storageOf(kind) {
  try {
    return window[kind] || null;
  } catch (e) {
    return null;  // blocked by the browser's settings
  }
}
const local = storageOf('localStorage');
const tab = storageOf('sessionStorage');

function read(store, key) {
  try {
    return store ? JSON.parse(store.getItem(key)) : null;
  } catch (e) {
    return null;
  }
}

function keyOf(slot) { return slot === 1 ? SESSION_KEY : SESSION_KEY + '.' + slot; }

// Resolves true once the page holds the slot, which it then does while it
// lives; wait is how long to wait for it, 0 not at all.
function lockSlot(slot, wait) {
  return new Promise(function(resolve) {
    let options = {ifAvailable: true};
    let timer = 0;
    if (wait) {
      const stop = new AbortController();
      timer = setTimeout(function() { stop.abort(); }, wait);
      options = {signal: stop.signal};
    }
    navigator.locks
        .request(
            'zolmer.slot.' + slot, options,
            function(lock) {
              clearTimeout(timer);
              resolve(Boolean(lock));
              return lock ? new Promise(function() {}) : undefined;
            })
        .catch(function() { resolve(false); });
  });
}

// Without Web Locks (a page served over plain HTTP from another machine) the
// open windows say on a channel which sessions they hold.
function heldByChannel() {
  return new Promise(function(resolve) {
    const held = new Set();
    if (!window.BroadcastChannel) {
      resolve(held);
      return;
    }
    const channel = new BroadcastChannel('zolmer.slots');
    channel.onmessage = function(e) {
      if (e.data && e.data.holds) held.add(e.data.holds);
    };
    channel.postMessage({ask: true});
    setTimeout(function() {
      channel.close();
      resolve(held);
    }, 300);
  });
}

function answerOnChannel(slot) {
  if (!window.BroadcastChannel) return;
  const channel = new BroadcastChannel('zolmer.slots');
  channel.onmessage = function(e) {
    if (e.data && e.data.ask) channel.postMessage({holds: slot});
  };
}

// The session this window keeps: the tab's own when it had one, else the
// first one no other window holds; 0 when all are held.
async function chooseSlot() {
  let remembered = 0;
  try {
    remembered = tab ? Number(tab.getItem(TAB_SLOT)) || 0 : 0;
  } catch (e) {
    remembered = 0;
  }
  let slot = 0;
  if (navigator.locks) {
    if (remembered && (await lockSlot(remembered, CLAIM_WAIT_MS))) {
      slot = remembered;
    } else {
      for (let n = 1; n <= MAX_SLOTS && !slot; n++) {
        if (n !== remembered && (await lockSlot(n, 0))) slot = n;
      }
    }
  } else {
    const held = await heldByChannel();
    if (remembered && !held.has(remembered)) slot = remembered;
    for (let n = 1; n <= MAX_SLOTS && !slot; n++)
      if (!held.has(n)) slot = n;
    if (slot) answerOnChannel(slot);
  }
  try {
    if (tab && slot) tab.setItem(TAB_SLOT, String(slot));
  } catch (e) {
    // A tab that cannot remember its session takes the first free one on a reload.
  }
  return slot;
}

let slot = 0;
let session = null;
let discarded = false;
let storeFailed = false;
let noted = false;  // a note that the stored session is incomplete is kept
let lastSave = 0;
// The store that last succeeded: the simulated clock it reached, and when.
let lastGood = null;
// What the page has to say about the stored session once it is resumed.
const resumeNotes = [];

function incompleteKey() { return keyOf(slot) + '.incomplete'; }

// Two places, so the note survives when the full storage refuses it too.
function noteIncomplete() {
  const note = JSON.stringify(lastGood);
  noted = true;
  for (const store of [local, tab]) {
    try {
      if (store) {
        store.setItem(incompleteKey(), note);
        return;
      }
    } catch (e) {
      // try the next
    }
  }
}

function forgetIncomplete() {
  for (const store of [local, tab]) {
    try {
      if (store) store.removeItem(incompleteKey());
    } catch (e) {
      // nothing was kept there
    }
  }
}

function save() {
  if (discarded || !slot || !local || !session) return;
  lastSave = performance.now();
  session.paused = page.paused;
  session.speed = page.speed;
  session.muted = muted;
  session.storedAt = Date.now();
  try {
    local.setItem(keyOf(slot), JSON.stringify(session));
  } catch (e) {
    if (!storeFailed) {
      say('The session can no longer be stored in this browser: ' + e.message);
      noteIncomplete();
    }
    storeFailed = true;
    return;
  }
  lastGood = {clock: session.endClock, at: session.storedAt};
  if (noted) {
    forgetIncomplete();
    noted = false;
  }
  if (storeFailed) {
    say('The session is stored again.', 8);
    storeFailed = false;
  }
}

function clockText(ms) {
  const s = Math.floor(ms / 1000) % 86400;
  const two = function(n) { return String(n).padStart(2, '0'); };
  return two(Math.floor(s / 3600)) + ':' + two(Math.floor(s / 60) % 60) + ':' + two(s % 60);
}

// The stored session of the slot, or null for a new one.
function storedSession() {
  const stored = read(local, keyOf(slot));
  if (!stored || stored.finished || typeof stored.text !== 'string' || !stored.text) {
    forgetIncomplete();
    return null;
  }
  const incomplete = read(local, incompleteKey()) || read(tab, incompleteKey());
  if (incomplete) {
    noted = true;
    resumeNotes.push(
        'The stored session is incomplete: the browser\'s storage was full, so it holds the session only up to ' +
        clockText(incomplete.clock) + ' (stored ' + new Date(incomplete.at).toLocaleString() +
        '); what came after is lost.');
  }
  // As the desktop does with a recording cut off while it was written.
  if (stored.text.startsWith('# zolmer ') && !stored.text.endsWith('\n')) {
    stored.text = stored.text.slice(0, stored.text.lastIndexOf('\n') + 1);
    const lines = stored.text.split('\n').length - 1;
    resumeNotes.push('The stored session ends in the middle of a line; its ' + lines + ' whole lines are replayed.');
  }
  return stored;
}

// The recording as a file: the lines so far, then the time since the last one.
function recordingText() {
  if (!session) return '';
  const tail = session.endClock - session.lastClock;
  return session.text + (tail > 0 ? 'wait ' + tail + '\n' : '');
}

// --- Status line ----------------------------------------------------------

let message = '';
let messageUntil = 0;
let ended = false;
let planComplete = false;

// --- Help -----------------------------------------------------------------------

// Reading the help stops the clock, as a box does; closing it goes on, unless
// the player paused or went on by hand meanwhile.
let helpPaused = false;
document.addEventListener('zolmer-help', function(e) {
  if (e.detail && !page.paused) {
    page.paused = true;
    helpPaused = true;
  } else if (!e.detail && helpPaused) {
    page.paused = false;
    helpPaused = false;
  } else {
    return;
  }
  save();
  showStatus();
});

// --- Honest speed ---------------------------------------------------------------

// When the machine cannot keep up, the status says what speed the clock
// reaches: once it has stayed under SLOW_SHARE of the chosen speed for SLOW_MS.
const SLOW_SHARE = 0.9;
const SLOW_MS = 2000;
const SPEED_WINDOW_MS = 1000;
let speedSamples = [];
let slowSince = 0;
let reached = 0;  // the speed shown as reached, 0 while it keeps up

function forgetSpeed() {
  speedSamples = [];
  slowSince = 0;
  if (reached) {
    reached = 0;
    showStatus();
  }
}

function noteClock(clock) {
  const now = performance.now();
  if (page.paused || page.boxOpen || document.hidden) {
    forgetSpeed();
    return;
  }
  speedSamples.push([now, clock]);
  while (speedSamples.length > 2 && now - speedSamples[1][0] >= SPEED_WINDOW_MS) speedSamples.shift();
  const first = speedSamples[0];
  if (now - first[0] < SPEED_WINDOW_MS / 2) return;
  const speed = (clock - first[1]) / (now - first[0]);
  if (speed >= SLOW_SHARE * page.speed) {
    slowSince = 0;
    if (reached) {
      reached = 0;
      showStatus();
    }
    return;
  }
  if (!slowSince) slowSince = first[0];
  if (now - slowSince >= SLOW_MS) {
    reached = speed;
    showStatus();
  }
}

function say(text, seconds) {
  message = text;
  messageUntil = seconds ? performance.now() + seconds * 1000 : Infinity;
  showStatus();
}

function speedText(speed) { return speed >= 10 ? String(Math.round(speed)) : String(Math.round(speed * 10) / 10); }

function showStatus() {
  const parts = [];
  if (planComplete) parts.push('plan complete');
  if (page.paused) parts.push('PAUZE');
  parts.push('speed ' + page.speed + 'x' + (reached ? ' (reached: ' + speedText(reached) + 'x)' : ''));
  if (message && performance.now() < messageUntil) parts.unshift(message);
  statusText.textContent = parts.join('  |  ');
}

// --- Sound ----------------------------------------------------------------

let audio = null;
let gain = null;
let muted = params.has('mute');
let toneFreeAt = 0;

// Browsers allow sound only after a gesture; until then tones are dropped.
function startAudio() {
  if (audio || muted) return;
  const AudioContextClass = window.AudioContext || window.webkitAudioContext;
  if (!AudioContextClass) return;
  audio = new AudioContextClass();
  gain = audio.createGain();
  gain.gain.value = 0.06;
  gain.connect(audio.destination);
}

function showMute() { soundButton.textContent = muted ? 'Unmute' : 'Mute'; }

// --- Screen ---------------------------------------------------------------

// As large as the stage allows, centred on black: a whole number of device
// pixels for each screen pixel where that fills at least WHOLE_ENOUGH of the
// size that fits, else the size that fits, drawn nearest-neighbour.
const WHOLE_ENOUGH = 0.8;
const play = document.getElementById('play');
const keyRow = document.getElementById('keys');

// The smallest step of CSS pixels that is a whole number of device pixels and
// of layout's 64ths of a CSS pixel (1 at ratio 3, 4 at ratio 1.25).
function alignment(ratio) {
  for (let n = 1; n <= 64 * 16; n++) {
    const device = (n / 64) * ratio;
    if (Math.abs(device - Math.round(device)) < 1e-9) return n / 64;
  }
  return 1 / ratio;
}

function isStep(v, q) { return Math.abs(v / q - Math.round(v / q)) < 1e-9; }

function layout() {
  // A phone held sideways has the keys beside the screen, else below it.
  play.classList.toggle('side', !keyRow.hidden && window.innerWidth > window.innerHeight && window.innerHeight < 600);
  const ratio = window.devicePixelRatio || 1;
  const room = stage.getBoundingClientRect();
  const fit = Math.max(0, Math.min((room.width * ratio) / W, (room.height * ratio) / H));  // device pixels
  const whole = Math.floor(fit + 1e-9);
  const factor = whole >= 1 && whole >= WHOLE_ENOUGH * fit ? whole : fit;
  let width = Math.floor(W * factor + 1e-9) / ratio;
  let height = Math.floor(H * factor + 1e-9) / ratio;
  // Layout keeps sizes in 64ths of a CSS pixel. A whole factor whose size is
  // not one of those (a third of a pixel at ratio 3) would come out scaled by
  // a hair less, with a column here and there uneven; the canvas then takes
  // the next size layout holds exactly and draws the enlarged picture itself,
  // one of its pixels for each device pixel, black in the rest.
  const q = alignment(ratio);
  if (factor === whole && (!isStep(width, q) || !isStep(height, q))) {
    width = Math.ceil(width / q - 1e-9) * q;
    height = Math.ceil(height / q - 1e-9) * q;
    setBacking(whole, Math.round(width * ratio), Math.round(height * ratio));
  } else {
    setBacking(1, W, H);
  }
  canvas.style.width = width + 'px';
  canvas.style.height = height + 'px';
  // Edges on device pixels, counted from the window's corner, at a place
  // layout can hold exactly.
  const left = Math.round((room.left + (room.width - width) / 2) / q) * q - room.left;
  const top = Math.round((room.top + (room.height - height) / 2) / q) * q - room.top;
  canvas.style.left = Math.max(0, left) + 'px';
  canvas.style.top = Math.max(0, top) + 'px';
}

// What the program last presented, at 640 x 480, and how many canvas pixels
// each of its pixels takes.
const picture = document.createElement('canvas');
picture.width = W;
picture.height = H;
const pictureContext = picture.getContext('2d', {alpha: false});
let backing = 1;

function draw() {
  context.imageSmoothingEnabled = false;
  if (backing > 1) {
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
  }
  context.drawImage(picture, 0, 0, W * backing, H * backing);
}

function setBacking(k, width, height) {
  if (k === backing && width === canvas.width && height === canvas.height) return;
  backing = k;
  canvas.width = width;
  canvas.height = height;
  draw();
}

// A new pixel ratio (another display, the browser's zoom) need not resize the window.
function watchRatio() {
  const query = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
  query.addEventListener('change', function() {
    layout();
    watchRatio();
  }, {once: true});
}

function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else if (play.requestFullscreen) {
    play.requestFullscreen().catch(function(e) { say('Full screen was refused: ' + e.message, 5); });
  }
}

// --- Input ----------------------------------------------------------------

const events = [];
const MAX_EVENTS = 256;

function push(kind, a, b, c) {
  if (events.length < MAX_EVENTS) events.push([kind, a, b, c]);
}

// Scan codes of the keys the simulation reads as NUL plus scan code.
const SCAN = {
  F1: 59,
  F2: 60,
  F3: 61,
  F4: 62,
  F5: 63,
  F6: 64,
  F10: 68,
  Home: 71,
  ArrowUp: 72,
  PageUp: 73,
  ArrowLeft: 75,
  ArrowRight: 77,
  End: 79,
  ArrowDown: 80,
  PageDown: 81,
};
const BOX_NEXT = 1;
const BOX_PREVIOUS = 2;
const BOX_CHOOSE = 3;
const BOX_CANCEL = 4;

function onKeyDown(e) {
  if (takeOverKey(e)) return;
  const key = e.key;
  const sign = key.length === 1 && key >= ' ' && key <= '~';
  if (e.metaKey) return;
  if (e.altKey && key === 'Enter') {
    e.preventDefault();
    if (!e.repeat) toggleFullscreen();
    return;
  }
  // AltGr (Ctrl and Alt on Windows) and Option type signs such as "]"; those
  // are the signs' own. A letter or digit with Alt, and any other key with
  // Ctrl or Alt, is the browser's (Alt+D, Ctrl+R).
  const typed = e.altKey && sign && !/[A-Za-z0-9]/.test(key);
  if ((e.ctrlKey || e.altKey) && !typed) return;
  startAudio();
  if (key === 'F12') return;
  e.preventDefault();
  if (key === 'F11') {
    if (!e.repeat) toggleFullscreen();
    return;
  }
  // Pause and speed belong to the page, not to the simulation: never recorded.
  // The clock stands while a box is open, so there is nothing to pause then.
  if (key === 'F9' || key === 'Pause') {
    if (e.repeat || page.boxOpen) return;
    page.paused = !page.paused;
    helpPaused = false;
    save();
    showStatus();
    return;
  }
  if (key === 'F7' || key === 'F8') {
    page.speed = stepSpeed(page.speed, key === 'F8');
    forgetSpeed();
    save();
    showStatus();
    return;
  }
  let sim = 0;
  let box = 0;
  if (key in SCAN)
    sim = 256 + SCAN[key];
  else if (sign)
    sim = key.charCodeAt(0);
  if (key === 'Enter')
    box = BOX_CHOOSE;
  else if (key === 'Escape')
    box = BOX_CANCEL;
  else if (key === 'Tab')
    box = e.shiftKey ? BOX_PREVIOUS : BOX_NEXT;
  else if (key === 'ArrowRight')
    box = BOX_NEXT;
  else if (key === 'ArrowLeft')
    box = BOX_PREVIOUS;
  if (sim || box) push(1, sim, box, 0);
}

function screenPoint(e) {
  // The picture takes W x H screen pixels of backing canvas pixels each.
  const r = canvas.getBoundingClientRect();
  const x = Math.floor(((e.clientX - r.left) * canvas.width) / (r.width * backing));
  const y = Math.floor(((e.clientY - r.top) * canvas.height) / (r.height * backing));
  return [Math.min(W - 1, Math.max(0, x)), Math.min(H - 1, Math.max(0, y))];
}

function buttonBit(e) { return e.button === 0 ? 1 : e.button === 2 ? 2 : 0; }

canvas.addEventListener('mousedown', function(e) {
  e.preventDefault();
  canvas.focus();
  startAudio();
  const bit = buttonBit(e);
  if (!bit) return;
  page.buttonsHeld |= bit;
  const p = screenPoint(e);
  push(3, bit, p[0], p[1]);
});
window.addEventListener('mouseup', function(e) {
  const bit = buttonBit(e);
  if (!bit || !(page.buttonsHeld & bit)) return;
  page.buttonsHeld &= ~bit;
  const p = screenPoint(e);
  push(4, bit, p[0], p[1]);
});
window.addEventListener('mousemove', function(e) {
  const p = screenPoint(e);
  // Only the latest position matters between two passes.
  const last = events[events.length - 1];
  if (last && last[0] === 2) {
    last[1] = p[0];
    last[2] = p[1];
  } else {
    push(2, p[0], p[1], 0);
  }
});
stage.addEventListener('contextmenu', function(e) { e.preventDefault(); });
window.addEventListener('keydown', onKeyDown, true);
window.addEventListener('resize', layout);
window.addEventListener('orientationchange', layout);
document.addEventListener('fullscreenchange', layout);
if (window.ResizeObserver) new ResizeObserver(layout).observe(stage);
watchRatio();

// What touch.js needs to click: a point on the screen from the window's, and
// the same press, release and move as the mouse gives.
window.zolmerInput = {
  point: function(clientX, clientY) { return screenPoint({clientX: clientX, clientY: clientY}); },
  wake: startAudio,
  move: function(x, y) { push(2, x, y, 0); },
  press: function(bit, x, y) {
    page.buttonsHeld |= bit;
    push(3, bit, x, y);
  },
  release: function(bit, x, y) {
    if (!(page.buttonsHeld & bit)) return;
    page.buttonsHeld &= ~bit;
    push(4, bit, x, y);
  },
};

// --- Palette ----------------------------------------------------------------------

const PALETTE_KEY = 'zolmer.palette';
const paletteChoice = document.getElementById('palette');
let paletteChosen = '';
try {
  paletteChosen = (local && local.getItem(PALETTE_KEY)) || '';
} catch (e) {
  paletteChosen = '';
}
if (params.has('palette')) paletteChosen = params.get('palette');
if (![...paletteChoice.options].some(function(o) { return o.value === paletteChosen; })) paletteChosen = 'original';
paletteChoice.value = paletteChosen;
let paletteNew = paletteChosen;
paletteChoice.addEventListener('change', function() {
  paletteNew = paletteChoice.value;
  try {
    if (local) local.setItem(PALETTE_KEY, paletteNew);
  } catch (e) {
    say('The colours cannot be remembered in this browser: ' + e.message, 8);
  }
  canvas.focus();
});

// Hidden, the page gets no frames and the clock stands; it is not caught up
// after, nor counted as time a box stood open. The session is stored then, as
// the page may not come back.
let hiddenAt = 0;
let hiddenMillis = 0;
let away = false;
document.addEventListener('visibilitychange', function() {
  if (document.hidden) {
    hiddenAt = performance.now();
    save();
  } else if (hiddenAt) {
    away = true;
    const seconds = Math.round((performance.now() - hiddenAt) / 1000);
    say('Paused while the page was hidden (' + seconds + ' s); running again.', 8);
    hiddenMillis += performance.now() - hiddenAt;
    hiddenAt = 0;
  }
});
window.addEventListener('pagehide', save);

function noFocus(button, action) {
  button.addEventListener('mousedown', function(e) { e.preventDefault(); });
  button.addEventListener('click', action);
}

function download(name, bytes) {
  const url = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
}

function logBytes() {
  try {
    return Module.FS.readFile('/ZOLMER.LOG');
  } catch (e) {
    return new Uint8Array(0);
  }
}

noFocus(soundButton, function() {
  muted = !muted;
  if (!muted) startAudio();
  showMute();
  save();
});
noFocus(document.getElementById('full'), toggleFullscreen);
noFocus(document.getElementById('get-log'), function() { download('ZOLMER.LOG', logBytes()); });
noFocus(
    document.getElementById('get-rec'),
    function() { download('ZOLMER.REC', new TextEncoder().encode(recordingText())); });
// The shift report so far, in a tab of its own.
function reportText() { return Module._zolmer_report ? Module.UTF8ToString(Module._zolmer_report()) : ''; }
noFocus(document.getElementById('report'), function() {
  const url = URL.createObjectURL(new Blob([reportText()], {type: 'text/html'}));
  if (!window.open(url, '_blank')) say('The report could not be opened: the browser blocked the new tab.', 10);
  setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
});
noFocus(document.getElementById('restart'), function() {
  if (local && slot) {
    try {
      local.removeItem(keyOf(slot));
    } catch (e) {
      say('The stored session cannot be removed, so it would be resumed: ' + e.message);
      return;
    }
    forgetIncomplete();
  }
  discarded = true;
  location.reload();
});

// --- Rewind, taking over a recording, exercises -------------------------------

// Recordings cut off by a rewind or set aside by a take-over, each under
// KEPT_KEY + a dated file name, so nothing of a session is lost.
const KEPT_KEY = 'zolmer.kept.';
// A recording to take over, held in the tab over the reload that starts it.
const TAKE_OVER_KEY = 'zolmer.takeover';
const SIMULATED_TIME = /^([01]\d|2[0-3]):[0-5]\d(:[0-5]\d)?$/;
const EXERCISE_NAME = /^[a-z0-9-]+$/;
let rewinds = 0;
let lastCatchUp = -1;
let progressSeen = false;

function datedName(when) {
  const d = new Date(when);
  const two = function(n) { return String(n).padStart(2, '0'); };
  return 'ZOLMER-' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' + two(d.getHours()) +
      two(d.getMinutes()) + two(d.getSeconds());
}

function keptNames() {
  const names = [];
  try {
    for (let i = 0; local && i < local.length; i++) {
      const key = local.key(i);
      if (key && key.startsWith(KEPT_KEY)) names.push(key.slice(KEPT_KEY.length));
    }
  } catch (e) {
    // nothing kept can be read
  }
  // In the order they were kept: NAME.REC before NAME-2.REC.
  const stem = function(name) { return name.replace(/\.REC$/, ''); };
  return names.sort(function(a, b) { return stem(a) < stem(b) ? -1 : stem(a) > stem(b) ? 1 : 0; });
}

// Under a dated name in the browser's storage; when the storage refuses it,
// the player gets it as a download instead.
function keepRecording(text) {
  const base = datedName(Date.now());
  const taken = new Set(keptNames());
  let name = base + '.REC';
  for (let n = 2; taken.has(name); n++) name = base + '-' + n + '.REC';
  try {
    if (!local) throw new Error('the page\'s storage is blocked');
    local.setItem(KEPT_KEY + name, text);
  } catch (e) {
    download(name, new TextEncoder().encode(text));
    say('The recording as it was cannot be kept in this browser (' + e.message + '); it is downloaded as ' + name +
        '.');
  }
  showKept();
  return name;
}

function showKept() {
  const list = document.getElementById('kept');
  if (!list) return;
  const names = keptNames();
  list.hidden = names.length === 0;
  list.length = 1;
  for (const name of names) list.add(new Option(name, name));
}

// A catch-up's progress, 0 to 1; below 0 hides it.
function showProgress(fraction) {
  const bar = document.getElementById('progress');
  if (fraction < 0) {
    bar.hidden = true;
    return;
  }
  progressSeen = true;
  bar.hidden = false;
  bar.value = fraction;
}

// Backspace goes back a checkpoint, as Pause and the speed keys belong to the
// page; what is typed into the time to start from is that field's.
function takeOverKey(e) {
  if (e.target && e.target.id === 'from') return true;
  if (e.key !== 'Backspace' || e.ctrlKey || e.altKey || e.metaKey) return false;
  e.preventDefault();
  if (!e.repeat && !page.boxOpen && !ended) rewinds++;
  return true;
}

// Starts a new session from text (a recording or an exercise) at the
// simulated time until ("" for its end); what this window had is kept.
function takeOver(text, until, exercise) {
  if (until && !SIMULATED_TIME.test(until)) {
    say('The time to start from (' + until + ') is not HH:MM or HH:MM:SS.', 10);
    return;
  }
  try {
    tab.setItem(TAKE_OVER_KEY, JSON.stringify({text: text, until: until, exercise: exercise}));
  } catch (e) {
    say('The recording cannot be opened: this browser\'s storage refuses it (' + e.message + ').');
    return;
  }
  if (session && session.text) keepRecording(recordingText());
  if (local && slot) {
    try {
      local.removeItem(keyOf(slot));
    } catch (e) {
      // the take-over replaces it in the slot on its first store
    }
    forgetIncomplete();
  }
  discarded = true;
  // An exercise the address names would be started again on the next reload.
  const address = new URL(location.href);
  if (!exercise) address.searchParams.delete('exercise');
  location.replace(address.href);
}

function openFile(file) {
  if (!file) return;
  file.text().then(
      function(text) { takeOver(text, document.getElementById('from').value.trim(), ''); },
      function(e) { say('The recording ' + file.name + ' cannot be read: ' + e.message, 10); });
}

// What the session starts from: a take-over the tab holds, else the
// exercise the address names unless the stored session is that one; null for
// neither, false when the exercise cannot be had.
async function pendingTakeOver(stored) {
  const held = read(tab, TAKE_OVER_KEY);
  if (held) {
    try {
      tab.removeItem(TAKE_OVER_KEY);
    } catch (e) {
      // a reload starts it again
    }
    return held;
  }
  const exercise = params.get('exercise');
  if (exercise === null || (stored && stored.exercise === exercise)) return null;
  let text = '';
  try {
    if (!EXERCISE_NAME.test(exercise)) throw new Error('not a name');
    const answer = await fetch('exercises/' + exercise + '.REC');
    if (!answer.ok) throw new Error(answer.status + ' ' + answer.statusText);
    text = await answer.text();
  } catch (e) {
    say('There is no exercise "' + exercise + '" with this page (' + e.message + ').');
    return false;
  }
  if (stored && stored.text) keepRecording(stored.text);
  return {text: text, until: '', exercise: exercise};
}

noFocus(document.getElementById('open-rec'), function() { document.getElementById('rec-file').click(); });
document.getElementById('rec-file').addEventListener('change', function(e) {
  openFile(e.target.files[0]);
  e.target.value = '';  // the same file chosen again is a new choice
});
document.getElementById('kept').addEventListener('change', function(e) {
  const name = e.target.value;
  e.target.selectedIndex = 0;
  if (name) download(name, new TextEncoder().encode(local.getItem(KEPT_KEY + name) || ''));
});
stage.addEventListener('dragover', function(e) { e.preventDefault(); });
stage.addEventListener('drop', function(e) {
  e.preventDefault();
  openFile(e.dataTransfer.files[0]);
});
showKept();

// --- What the program calls --------------------------------------------------

// The session's fields are filled in by start(), before the program loads.
const page = {
  seed: 0,
  startClock: 0,
  storedRecording: '',
  storedEndClock: 0,
  takeOverText: '',
  takeOverUntil: '',
  speed: clampSpeed(params.has('speed') ? Number(params.get('speed')) || 1 : 1),
  paused: params.has('paused'),
  buttonsHeld: 0,
  boxOpen: false,

  nextEvent: function(heap32, at) {
    const e = events.shift();
    if (!e) return 0;
    heap32[at] = e[1];
    heap32[at + 1] = e[2];
    heap32[at + 2] = e[3];
    return e[0];
  },
  clearEvents: function() { events.length = 0; },
  takeFlags: function() {
    let flags = page.paused ? 1 : 0;
    if (away) flags |= 2;
    away = false;
    return flags;
  },
  present: function(heap8, at) {
    pictureContext.putImageData(new ImageData(new Uint8ClampedArray(heap8.buffer, at, W * H * 4), W, H), 0, 0);
    draw();
  },
  tone: function(frequency, seconds) {
    if (!audio || muted || audio.state !== 'running') return;
    // A stalled page must not pile up sound to play long after.
    if (toneFreeAt > audio.currentTime + 1) return;
    const start = Math.max(audio.currentTime, toneFreeAt);
    const oscillator = audio.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.value = frequency;
    oscillator.connect(gain);
    oscillator.start(start);
    oscillator.stop(start + seconds);
    toneFreeAt = start + seconds;
  },
  nextFrame: function() { return new Promise(function(resolve) { requestAnimationFrame(resolve); }); },
  // A box stands open in the canvas; the time it is hidden is not its time.
  setBoxOpen: function(open) { page.boxOpen = Boolean(open); },
  hiddenMillis: function() { return hiddenMillis + (hiddenAt ? performance.now() - hiddenAt : 0); },
  record: function(fresh, clock, lastClock) {
    noteClock(clock);
    session.text += fresh;
    session.endClock = clock;
    session.lastClock = lastClock;
    const now = performance.now();
    if (fresh || now - lastSave > 1000) save();
    if (message && now >= messageUntil) {
      message = '';
      showStatus();
    }
  },
  // A catch-up's progress, 0 to 1 at the clock it stands at; below 0 it is over.
  progress: function(done, clock) {
    showProgress(done);
    if (done >= 0) say('Catching up: ' + Math.floor(done * 100) + ' % (' + clockText(clock) + ')');
  },
  takePalette: function() {
    const name = paletteNew;
    paletteNew = '';
    return name;
  },
  typing: function(on) { document.dispatchEvent(new CustomEvent('zolmer-typing', {detail: on})); },
  takeRewinds: function() {
    const n = rewinds;
    rewinds = 0;
    return n;
  },
  rewound: function(text, clock, lastClock) {
    const before = recordingText();
    session.text = text;
    session.endClock = clock;
    session.lastClock = lastClock;
    const kept = before !== recordingText() ? keepRecording(before) : '';
    page.paused = true;
    helpPaused = false;
    save();
    say('Back to the checkpoint at ' + clockText(clock) + (kept ? '; what came after is kept as ' + kept : '') +
        '. Pause goes on from here.', 30);
  },
  takenOver: function(seed, startClock, about) {
    session.seed = Number(seed);
    session.startClock = startClock;
    save();
    if (about) say(about, 60);
  },
  caughtUp: function(millis) { lastCatchUp = millis; },
  status: function(text) {
    // The driver clears its own notice when a resume is done; what the page
    // has to say about the stored session comes then.
    if (!text && resumeNotes.length) {
      say(resumeNotes.splice(0).join(' '), 30);
      return;
    }
    say(text);
    if (!text) message = '';
    showStatus();
  },
  planComplete: function(complete) {
    planComplete = Boolean(complete);
    showStatus();
  },
  ended: function(code, why) {
    ended = true;
    session.finished = true;
    save();
    say((why ? 'Stopped: ' + why + '. ' : 'The session has ended. ') + 'New session starts another.');
  },
};

window.Module = {
  page: page,
  canvas: canvas,
  print: function(text) { console.log(text); },
  printErr: function(text) { console.warn(text); },
  onAbort: function(what) { say('The simulation stopped with an error: ' + what); },
};

// For tests and for the curious.
window.zolmer = {
  log: function() { return new TextDecoder().decode(logBytes()); },
  dump: function() { return Module.UTF8ToString(Module._zolmer_dump()); },
  report: reportText,
  recording: recordingText,
  // The picture as presented, 640 x 480 RGBA, whatever size the canvas has.
  pixels: function() { return Array.from(pictureContext.getImageData(0, 0, W, H).data); },
  ended: function() { return ended; },
  kept: function() {
    return keptNames().map(function(name) { return {name: name, text: local.getItem(KEPT_KEY + name)}; });
  },
  lastCatchUp: function() { return lastCatchUp; },
  progressSeen: function() { return progressSeen; },
};

async function start() {
  slot = await chooseSlot();
  let stored = slot && local ? storedSession() : null;
  const over = await pendingTakeOver(stored);
  if (over === false) return;
  if (over) stored = null;
  session = stored || {
    seed: params.has('seed') ? Number(params.get('seed')) : randomSeed(),
    startClock: wallMillisSinceMidnight(),
    text: '',
    endClock: 0,
    lastClock: 0,
    finished: false,
    exercise: over ? over.exercise : '',
  };
  if (over) {
    page.takeOverText = over.text;
    page.takeOverUntil = over.until;
  }
  if (stored) {
    // A resumed session goes on as it was left; the address's options are for new ones.
    if (typeof stored.paused === 'boolean') page.paused = stored.paused;
    if (stored.speed > 0) page.speed = clampSpeed(stored.speed);
    if (typeof stored.muted === 'boolean') muted = stored.muted;
    lastGood = {clock: stored.endClock, at: stored.storedAt || Date.now()};
  }
  page.seed = session.seed;
  page.startClock = session.startClock;
  page.storedRecording = stored ? stored.text : '';
  page.storedEndClock = stored ? stored.endClock : 0;
  if (slot > 1) document.title += ' (' + slot + ')';
  if (!local) {
    say('This browser blocks the page\'s storage: the session is not kept over a reload.');
  } else if (!slot) {
    say('Every session this browser keeps is open in another window: this one is not kept.');
  } else if (slot > 1 && !stored) {
    say('Session 1 is open in another window; this window keeps a session of its own (' + slot + ').', 15);
  }
  showMute();
  showStatus();
  const program = document.createElement('script');
  program.src = 'zolmer.js';
  document.body.appendChild(program);
}

pictureContext.fillStyle = '#000';
pictureContext.fillRect(0, 0, W, H);
draw();
layout();
showMute();
showStatus();
start();

// --- Offline ---------------------------------------------------------------------

// The service worker keeps the page's files, so the page also opens with no
// network and can be installed; served from a file or a plain-HTTP host other
// than this machine, browsers have none, and the page works as before.
if (navigator.serviceWorker && window.isSecureContext) {
  navigator.serviceWorker.register('sw.js').catch(function(e) { console.log('no offline copy: ' + e.message); });
}
})();
