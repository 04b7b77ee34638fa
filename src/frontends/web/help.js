// The help panel: opened by "?" or its button, closed by Esc, "?" or its
// button. While it is open, keys are the panel's, not the simulation's. Its
// list of the manual's chapters is read from the manual shipped with the page.
'use strict';

(function() {
const panel = document.getElementById('help');
const chapters = document.getElementById('help-chapters');
let listed = false;

function listChapters() {
  if (listed) return;
  listed = true;
  fetch('manual.html')
      .then(function(r) { return r.ok ? r.text() : ''; })
      .then(function(text) {
        const doc = new DOMParser().parseFromString(text, 'text/html');
        for (const h of doc.querySelectorAll('h2[id]')) {
          const item = document.createElement('li');
          const link = document.createElement('a');
          link.href = 'manual.html#' + h.id;
          link.target = '_blank';
          link.textContent = h.textContent;
          item.appendChild(link);
          chapters.appendChild(item);
        }
      })
      .catch(function() { listed = false; });
}

function show(open) {
  panel.hidden = !open;
  if (open) {
    listChapters();
  } else {
    const canvas = document.getElementById('screen');
    if (canvas) canvas.focus();
  }
  document.dispatchEvent(new CustomEvent('zolmer-help', {detail: open}));
}

window.addEventListener('keydown', function(e) {
  if (e.key === '?' && !e.ctrlKey && !e.altKey && !e.metaKey) {
    e.preventDefault();
    e.stopImmediatePropagation();
    if (!e.repeat) show(panel.hidden);
    return;
  }
  if (panel.hidden) return;
  // Open, the panel keeps the keys from the simulation; the browser's own
  // (scrolling the panel, F11, F12) still work.
  e.stopImmediatePropagation();
  if (e.key === 'Escape') {
    e.preventDefault();
    show(false);
  }
}, true);

for (const [id, open] of [['help-open', true], ['help-close', false]]) {
  const button = document.getElementById(id);
  button.addEventListener('mousedown', function(e) { e.preventDefault(); });
  button.addEventListener('click', function() { show(open ? panel.hidden : false); });
}
panel.addEventListener('click', function(e) {
  if (e.target === panel) show(false);
});

window.zolmerHelp = {
  open: function() { return !panel.hidden; },
  show: show,
};
})();
