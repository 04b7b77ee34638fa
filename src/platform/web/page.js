// The page around the simulation: canvas, input, sound, pacing state, and the
// session kept in the browser. The compiled program reaches it as Module.page.
'use strict';

(function () {
  const W = 640;
  const H = 480;
  const STORE = 'zolmer.session';
  const MIN_SPEED = 0.1;
  const MAX_SPEED = 1000;

  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const statusText = document.getElementById('status');
  const soundButton = document.getElementById('sound');
  const context = canvas.getContext('2d', { alpha: false });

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

  function clampSpeed(speed) {
    return Math.min(MAX_SPEED, Math.max(MIN_SPEED, speed));
  }

  // --- The stored session ---------------------------------------------------

  let stored = null;
  try {
    stored = JSON.parse(localStorage.getItem(STORE));
  } catch (e) {
    stored = null;
  }
  if (!stored || stored.finished || typeof stored.text !== 'string') stored = null;

  const session = stored || {
    seed: params.has('seed') ? Number(params.get('seed')) : randomSeed(),
    startClock: wallMillisSinceMidnight(),
    text: '',
    endClock: 0,
    lastClock: 0,
    finished: false,
  };
  let discarded = false;
  let storeFailed = false;
  let lastSave = 0;

  function save(now) {
    if (discarded) return;
    lastSave = now;
    try {
      localStorage.setItem(STORE, JSON.stringify(session));
    } catch (e) {
      if (!storeFailed) say('The session can no longer be stored in this browser: ' + e.message);
      storeFailed = true;
    }
  }

  // The recording as a file: the lines so far, then the time since the last one.
  function recordingText() {
    const tail = session.endClock - session.lastClock;
    return session.text + (tail > 0 ? 'wait ' + tail + '\n' : '');
  }

  // --- Status line ----------------------------------------------------------

  let message = '';
  let messageUntil = 0;
  let ended = false;

  function say(text, seconds) {
    message = text;
    messageUntil = seconds ? performance.now() + seconds * 1000 : Infinity;
    showStatus();
  }

  function showStatus() {
    const parts = [];
    if (page.paused) parts.push('PAUZE');
    parts.push('speed ' + page.speed + 'x');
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

  function showMute() {
    soundButton.textContent = muted ? 'Unmute' : 'Mute';
  }

  // --- Screen ---------------------------------------------------------------

  // The largest whole factor of device pixels that fits, centred on black.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const room = stage.getBoundingClientRect();
    const factor = Math.max(1, Math.floor(Math.min((room.width * ratio) / W, (room.height * ratio) / H)));
    const width = (W * factor) / ratio;
    const height = (H * factor) / ratio;
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    canvas.style.left = Math.max(0, Math.floor(((room.width - width) * ratio) / 2) / ratio) + 'px';
    canvas.style.top = Math.max(0, Math.floor(((room.height - height) * ratio) / 2) / ratio) + 'px';
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(function (e) {
        say('Full screen was refused: ' + e.message, 5);
      });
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
    F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F10: 68,
    Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77, End: 79, ArrowDown: 80, PageDown: 81,
  };
  const BOX_NEXT = 1;
  const BOX_PREVIOUS = 2;
  const BOX_CHOOSE = 3;
  const BOX_CANCEL = 4;

  function onKeyDown(e) {
    if (e.ctrlKey || e.metaKey) return;
    if (e.altKey) {
      if (e.key === 'Enter') {
        e.preventDefault();
        if (!e.repeat) toggleFullscreen();
      }
      return;
    }
    startAudio();
    const key = e.key;
    if (key === 'F12') return;
    e.preventDefault();
    if (key === 'F11') {
      if (!e.repeat) toggleFullscreen();
      return;
    }
    // Pause and speed belong to the page, not to the simulation: never recorded.
    if (key === 'F9' || key === 'Pause') {
      if (!e.repeat) page.paused = !page.paused;
      showStatus();
      return;
    }
    if (key === 'F7' || key === 'F8') {
      page.speed = clampSpeed(key === 'F7' ? page.speed / 2 : page.speed * 2);
      page.speed = Math.round(page.speed * 1000) / 1000;
      showStatus();
      return;
    }
    let sim = 0;
    let box = 0;
    if (key in SCAN) sim = 256 + SCAN[key];
    else if (key.length === 1 && key >= ' ' && key <= '~') sim = key.charCodeAt(0);
    if (key === 'Enter') box = BOX_CHOOSE;
    else if (key === 'Escape') box = BOX_CANCEL;
    else if (key === 'Tab') box = e.shiftKey ? BOX_PREVIOUS : BOX_NEXT;
    else if (key === 'ArrowRight') box = BOX_NEXT;
    else if (key === 'ArrowLeft') box = BOX_PREVIOUS;
    if (sim || box) push(1, sim, box, 0);
  }

  function screenPoint(e) {
    const r = canvas.getBoundingClientRect();
    const x = Math.floor(((e.clientX - r.left) * W) / r.width);
    const y = Math.floor(((e.clientY - r.top) * H) / r.height);
    return [Math.min(W - 1, Math.max(0, x)), Math.min(H - 1, Math.max(0, y))];
  }

  function buttonBit(e) {
    return e.button === 0 ? 1 : e.button === 2 ? 2 : 0;
  }

  canvas.addEventListener('mousedown', function (e) {
    e.preventDefault();
    canvas.focus();
    startAudio();
    const bit = buttonBit(e);
    if (!bit) return;
    page.buttonsHeld |= bit;
    const p = screenPoint(e);
    push(3, bit, p[0], p[1]);
  });
  window.addEventListener('mouseup', function (e) {
    const bit = buttonBit(e);
    if (!bit || !(page.buttonsHeld & bit)) return;
    page.buttonsHeld &= ~bit;
    const p = screenPoint(e);
    push(4, bit, p[0], p[1]);
  });
  window.addEventListener('mousemove', function (e) {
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
  stage.addEventListener('contextmenu', function (e) {
    e.preventDefault();
  });
  window.addEventListener('keydown', onKeyDown, true);
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);

  // Hidden, the page gets no frames and the clock stands; it is not caught up after.
  let hiddenAt = 0;
  let away = false;
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) {
      hiddenAt = performance.now();
    } else if (hiddenAt) {
      away = true;
      const seconds = Math.round((performance.now() - hiddenAt) / 1000);
      say('Paused while the page was hidden (' + seconds + ' s); running again.', 8);
      hiddenAt = 0;
    }
  });

  function noFocus(button, action) {
    button.addEventListener('mousedown', function (e) {
      e.preventDefault();
    });
    button.addEventListener('click', action);
  }

  function download(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () {
      URL.revokeObjectURL(url);
    }, 60000);
  }

  function logBytes() {
    try {
      return Module.FS.readFile('/ZOLMER.LOG');
    } catch (e) {
      return new Uint8Array(0);
    }
  }

  noFocus(soundButton, function () {
    muted = !muted;
    if (!muted) startAudio();
    showMute();
  });
  noFocus(document.getElementById('full'), toggleFullscreen);
  noFocus(document.getElementById('get-log'), function () {
    download('ZOLMER.LOG', logBytes());
  });
  noFocus(document.getElementById('get-rec'), function () {
    download('ZOLMER.REC', new TextEncoder().encode(recordingText()));
  });
  noFocus(document.getElementById('restart'), function () {
    discarded = true;
    localStorage.removeItem(STORE);
    location.reload();
  });

  // --- What the program calls --------------------------------------------------

  const page = {
    seed: session.seed,
    startClock: session.startClock,
    storedRecording: stored ? stored.text : '',
    storedEndClock: stored ? stored.endClock : 0,
    speed: clampSpeed(params.has('speed') ? Number(params.get('speed')) || 1 : 1),
    paused: params.has('paused'),
    buttonsHeld: 0,

    nextEvent: function (heap32, at) {
      const e = events.shift();
      if (!e) return 0;
      heap32[at] = e[1];
      heap32[at + 1] = e[2];
      heap32[at + 2] = e[3];
      return e[0];
    },
    clearEvents: function () {
      events.length = 0;
    },
    takeFlags: function () {
      let flags = page.paused ? 1 : 0;
      if (away) flags |= 2;
      away = false;
      return flags;
    },
    present: function (heap8, at) {
      context.putImageData(new ImageData(new Uint8ClampedArray(heap8.buffer, at, W * H * 4), W, H), 0, 0);
    },
    tone: function (frequency, seconds) {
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
    nextFrame: function () {
      return new Promise(function (resolve) {
        requestAnimationFrame(resolve);
      });
    },
    record: function (fresh, clock, lastClock) {
      session.text += fresh;
      session.endClock = clock;
      session.lastClock = lastClock;
      const now = performance.now();
      if (fresh || now - lastSave > 1000) save(now);
      if (message && now >= messageUntil) {
        message = '';
        showStatus();
      }
    },
    status: function (text) {
      say(text);
      if (!text) message = '';
      showStatus();
    },
    ended: function (code, why) {
      ended = true;
      session.finished = true;
      save(performance.now());
      say((why ? 'Stopped: ' + why + '. ' : 'The session has ended. ') + 'New session starts another.');
    },
  };

  window.Module = {
    page: page,
    canvas: canvas,
    print: function (text) {
      console.log(text);
    },
    printErr: function (text) {
      console.warn(text);
    },
    onAbort: function (what) {
      say('The simulation stopped with an error: ' + what);
    },
  };

  // For tests and for the curious.
  window.zolmer = {
    log: function () {
      return new TextDecoder().decode(logBytes());
    },
    dump: function () {
      return Module.UTF8ToString(Module._zolmer_dump());
    },
    recording: recordingText,
    ended: function () {
      return ended;
    },
  };

  context.fillStyle = '#000';
  context.fillRect(0, 0, W, H);
  layout();
  showMute();
  showStatus();
})();
