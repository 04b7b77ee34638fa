// Playing by touch: the row of on-screen keys, a tap as a left click, and a
// long press (with a ring that closes as it runs) or a two-finger tap as a
// right click. The keys go through the page's own key handling, as if typed.
'use strict';

(function() {
const LONG_PRESS_MS = 500;
// A finger that moves further than this (CSS pixels) is no tap or press.
const SLOP = 12;
// How long a tapped button is held, so the pass that reads it sees it down.
const HOLD_MS = 60;

// [label, key, kind]: kind "page" for the page's own keys, "digit" for the
// digits, shown only while a number is being typed.
const KEYS = [
  ['F1 route', 'F1'], ['F2 occupied', 'F2'], ['F3 revoke', 'F3'], ['F5 block to', 'F5'], ['F6 block from', 'F6'],
  ['Space', ' '], ['/', '/'], ['k', 'k'], ['.', '.'], [']', ']'], ['Home', 'Home'], ['PgUp', 'PageUp'],
  ['PgDn', 'PageDown'], ['\u2191', 'ArrowUp'], ['\u2193', 'ArrowDown'], ['21a', 'a'], ['21b', 's'], ['23a', 'd'],
  ['23b', 'f'], ['End', 'End'], ['Pause', 'Pause', 'page'], ['Slower', 'F7', 'page'], ['Faster', 'F8', 'page'],
  ['Rewind', 'Backspace', 'page'],
];
for (let d = 0; d <= 9; d++) KEYS.push([String(d), String(d), 'digit']);

const row = document.getElementById('keys');
const canvas = document.getElementById('screen');
const stage = document.getElementById('stage');
const ring = document.getElementById('ring');

function send(key) {
  window.dispatchEvent(new KeyboardEvent('keydown', {key: key, bubbles: true, cancelable: true}));
}

for (const [label, key, kind] of KEYS) {
  const button = document.createElement('button');
  button.textContent = label;
  button.tabIndex = -1;
  button.dataset.key = key;
  if (kind) button.className = kind;
  if (kind === 'digit') button.hidden = true;
  button.addEventListener('mousedown', function(e) { e.preventDefault(); });
  button.addEventListener('click', function() { send(key); });
  row.appendChild(button);
}

document.addEventListener('zolmer-typing', function(e) {
  for (const b of row.querySelectorAll('button.digit')) b.hidden = !e.detail;
});

function showRow(on) {
  row.hidden = !on;
  window.dispatchEvent(new Event('resize'));
}
const touchScreen = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;
showRow(touchScreen || new URLSearchParams(location.search).has('keys'));
const toggle = document.getElementById('keys-toggle');
toggle.addEventListener('mousedown', function(e) { e.preventDefault(); });
toggle.addEventListener('click', function() { showRow(row.hidden); });

// --- Gestures on the screen ------------------------------------------------------

let touch = null;  // the gesture under way

function ringAt(clientX, clientY) {
  const r = stage.getBoundingClientRect();
  ring.style.left = clientX - r.left + 'px';
  ring.style.top = clientY - r.top + 'px';
  ring.classList.remove('on');
  void ring.offsetWidth;  // restarts the animation
  ring.classList.add('on');
}

function ringOff() { ring.classList.remove('on'); }

function click(bit, clientX, clientY) {
  const input = window.zolmerInput;
  if (!input) return;
  input.wake();
  const p = input.point(clientX, clientY);
  input.move(p[0], p[1]);
  input.press(bit, p[0], p[1]);
  setTimeout(function() { input.release(bit, p[0], p[1]); }, HOLD_MS);
}

function cancel() {
  if (touch) clearTimeout(touch.timer);
  touch = null;
  ringOff();
}

canvas.addEventListener('touchstart', function(e) {
  e.preventDefault();
  canvas.focus();
  if (touch && e.touches.length >= 2) {
    // A second finger: a two-finger tap, a right click where the first came down.
    clearTimeout(touch.timer);
    ringOff();
    if (!touch.done) touch.two = true;
    return;
  }
  if (e.touches.length !== 1) return;
  const t = e.changedTouches[0];
  const gesture = {x: t.clientX, y: t.clientY, two: false, moved: false, done: false, timer: 0};
  gesture.timer = setTimeout(function() {
    gesture.done = true;
    ringOff();
    click(2, gesture.x, gesture.y);
  }, LONG_PRESS_MS);
  touch = gesture;
  ringAt(t.clientX, t.clientY);
}, {passive: false});

canvas.addEventListener('touchmove', function(e) {
  e.preventDefault();
  if (!touch || touch.two) return;
  const t = e.touches[0];
  if (Math.hypot(t.clientX - touch.x, t.clientY - touch.y) > SLOP) {
    touch.moved = true;
    clearTimeout(touch.timer);
    ringOff();
  }
}, {passive: false});

canvas.addEventListener('touchend', function(e) {
  e.preventDefault();
  if (!touch || e.touches.length > 0) return;
  const g = touch;
  cancel();
  if (g.done || g.moved) return;
  click(g.two ? 2 : 1, g.x, g.y);
}, {passive: false});
canvas.addEventListener('touchcancel', cancel);

// No scrolling, zooming or pull-to-refresh while playing; the help panel scrolls.
document.addEventListener('touchmove', function(e) {
  if (!e.target.closest || !e.target.closest('#help')) e.preventDefault();
}, {passive: false});
document.addEventListener('gesturestart', function(e) { e.preventDefault(); });
document.addEventListener('dblclick', function(e) { e.preventDefault(); });
})();
