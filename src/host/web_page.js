// The page around belvu in a browser tab: it shows the pictures the web front end hands it,
// queues the keys and the pointer for it, plays the speaker's tones, and keeps the files the
// program writes in its run folder (views, settings, the clock offset) in the browser's
// storage between visits. The packed data stays read-only in /data; the run folder /run
// holds the user's own files and a link to every packed file the user has no copy of.
'use strict';

(function () {
  const SCREEN_W = 640, SCREEN_H = 480;
  const params = new URLSearchParams(window.location.search);
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const image = context.createImageData(SCREEN_W, SCREEN_H);
  const featureLine = document.getElementById('feature-line');
  const note = document.getElementById('note');
  const output = document.getElementById('output');

  // ---- Pictures -------------------------------------------------------------------------

  // Filled for the browser test and for anyone curious: when the first picture came.
  // idleWaits counts the program's waits for input: the test's sign that it has settled.
  // tones lists the speaker's tones played.
  const timing = { firstPicture: 0, pictures: 0, idleWaits: 0, queued: () => events.length,
                   tones: [] };

  function show(rgb) {
    const d = image.data;
    for (let i = 0, j = 0; j < d.length; i += 3, j += 4) {
      d[j] = rgb[i];
      d[j + 1] = rgb[i + 1];
      d[j + 2] = rgb[i + 2];
      d[j + 3] = 255;
    }
    context.putImageData(image, 0, 0);
    if (timing.pictures++ === 0) {
      timing.firstPicture = performance.now();
      note.textContent = 'Keys and mouse work as in the window: F1 opens the help, ' +
                         'Alt+Enter toggles full screen.';
    }
  }

  // The largest whole scale that fits the page, or a smaller fit on a small screen.
  function fit() {
    const room = Math.min(window.innerWidth / SCREEN_W,
                          (window.innerHeight - 60) / SCREEN_H);
    const scale = room >= 1 ? Math.floor(room) : Math.max(room, 0.25);
    canvas.style.width = SCREEN_W * scale + 'px';
    canvas.style.height = SCREEN_H * scale + 'px';
  }
  window.addEventListener('resize', fit);
  fit();

  // ---- Input ----------------------------------------------------------------------------

  const EVENT_KEY = 1, EVENT_MOVE = 2, EVENT_PRESS = 3, EVENT_RELEASE = 4;
  const QUEUE_LIMIT = 256;
  const events = [];
  let wake = null;

  function queue(ev) {
    // Only the latest place of a moving pointer matters; presses and keys are all kept.
    const last = events[events.length - 1];
    if (ev.kind === EVENT_MOVE && last && last.kind === EVENT_MOVE) events.pop();
    else if (events.length >= QUEUE_LIMIT) events.shift();
    events.push(ev);
    if (wake) wake();
  }

  // The names of the host's key table (the same the window front end uses).
  const NAMED = {
    ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right', Home: 'Home',
    End: 'End', PageUp: 'PgUp', PageDown: 'PgDn', Insert: 'Insert', Delete: 'Delete',
    Enter: 'Enter', Escape: 'Escape', Backspace: 'Backspace', Tab: 'Tab', ' ': 'Space',
  };
  const KEYPAD = {
    Numpad0: 'KP0', Numpad1: 'KP1', Numpad2: 'KP2', Numpad3: 'KP3', Numpad4: 'KP4',
    Numpad5: 'KP5', Numpad6: 'KP6', Numpad7: 'KP7', Numpad8: 'KP8', Numpad9: 'KP9',
    NumpadDecimal: 'KPDot', NumpadAdd: 'KPPlus', NumpadSubtract: 'KPMinus',
    NumpadMultiply: 'KPStar', NumpadDivide: 'KPSlash', NumpadEnter: 'KPEnter',
  };
  const SHIFT = 1, CTRL = 2, ALT = 4;

  function keyName(e) {
    if (KEYPAD[e.code]) return KEYPAD[e.code];
    if (NAMED[e.key]) return NAMED[e.key];
    if (/^F([1-9]|1[0-2])$/.test(e.key)) return e.key;
    if (e.key.length === 1 && e.key > ' ' && e.key <= '~')
      return e.ctrlKey || e.altKey ? e.key.toLowerCase() : e.key;
    return '';
  }

  window.addEventListener('keydown', (e) => {
    startAudio();
    if (e.key === 'Enter' && e.altKey) {
      e.preventDefault();
      if (!e.repeat) toggleFullScreen();
      return;
    }
    const name = keyName(e);
    if (!name) return;
    // A typed character already carries its Shift; named keys and Ctrl/Alt take it apart.
    let mods = 0;
    if (name.length > 1 || e.ctrlKey || e.altKey) {
      if (e.shiftKey) mods |= SHIFT;
      if (e.ctrlKey) mods |= CTRL;
      if (e.altKey) mods |= ALT;
    }
    const numlock = e.getModifierState ? e.getModifierState('NumLock') : true;
    queue({ kind: EVENT_KEY, name: name, a: numlock ? 1 : 0, b: 0, c: mods });
    // The browser keeps its own shortcuts with Ctrl and its F11/F12.
    const browsers = (e.ctrlKey && name.length === 1) || e.metaKey || name === 'F11' ||
                     name === 'F12';
    if (!browsers) e.preventDefault();
  });

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (canvas.requestFullscreen) canvas.requestFullscreen();
  }

  function pointerAt(e) {
    const r = canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * SCREEN_W / r.width);
    const y = Math.floor((e.clientY - r.top) * SCREEN_H / r.height);
    return { x: Math.min(Math.max(x, 0), SCREEN_W - 1), y: Math.min(Math.max(y, 0), SCREEN_H - 1) };
  }
  function button(e) { return e.button === 0 ? 0 : e.button === 2 ? 1 : -1; }

  canvas.addEventListener('mousemove', (e) => {
    const p = pointerAt(e);
    queue({ kind: EVENT_MOVE, a: p.x, b: p.y, c: 0 });
  });
  canvas.addEventListener('mousedown', (e) => {
    startAudio();
    canvas.focus();
    const b = button(e);
    if (b < 0) return;
    e.preventDefault();
    const p = pointerAt(e);
    queue({ kind: EVENT_PRESS, a: p.x, b: p.y, c: b });
  });
  window.addEventListener('mouseup', (e) => {
    const b = button(e);
    if (b < 0) return;
    const p = pointerAt(e);
    queue({ kind: EVENT_RELEASE, a: p.x, b: p.y, c: b });
  });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  function takeEvent() { return events.shift(); }

  // Resolves after ms, or at once when an event arrives.
  function wait(ms, idle) {
    if (idle) timing.idleWaits++;
    return new Promise((resolve) => {
      if (events.length) { resolve(); return; }
      const timer = setTimeout(() => { wake = null; resolve(); }, ms);
      wake = () => { wake = null; clearTimeout(timer); resolve(); };
    });
  }

  function pointer(shown) { canvas.style.cursor = shown ? 'default' : 'none'; }

  // ---- Speaker --------------------------------------------------------------------------

  // Browsers let a page make sound only after the user pressed something.
  let audio = null;
  function startAudio() {
    if (audio || !window.AudioContext) return;
    try { audio = new AudioContext(); } catch (err) { audio = null; }
  }

  function tone(hz, ms) {
    timing.tones.push(hz + ' Hz ' + ms + ' ms');
    if (!audio) return;
    const osc = audio.createOscillator();
    const gain = audio.createGain();
    osc.type = 'square';
    osc.frequency.value = hz;
    gain.gain.value = 0.05;
    osc.connect(gain).connect(audio.destination);
    const now = audio.currentTime;
    osc.start(now);
    osc.stop(now + ms / 1000);
  }

  // ---- The user's files -----------------------------------------------------------------

  const DB_NAME = 'belvu-run-folder', STORE = 'files';
  const RUN = '/run', DATA = '/data';
  const KEEP_EVERY_MS = 1000, STORAGE_WAIT_MS = 3000, COPY_LIMIT = 4096;
  let db = null;
  let stored = [];        // read before the program starts
  const kept = new Map(); // file name -> modification time in storage (or as packed)
  let lastKeep = 0;

  // The browser's storage, or null without it (the program then runs without keeping files).
  // A storage that does not answer within STORAGE_WAIT_MS is not waited for any longer.
  function openStorage() {
    return new Promise((resolve) => {
      setTimeout(() => resolve(null), STORAGE_WAIT_MS);
      if (!window.indexedDB) { resolve(null); return; }
      let req;
      try { req = indexedDB.open(DB_NAME, 1); } catch (err) { resolve(null); return; }
      req.onupgradeneeded = () => req.result.createObjectStore(STORE);
      req.onsuccess = () => resolve(req.result);
      req.onblocked = () => resolve(null);
      req.onerror = () => resolve(null);
    });
  }

  function readStored(database) {
    return new Promise((resolve) => {
      const out = [];
      const tx = database.transaction(STORE, 'readonly');
      const req = tx.objectStore(STORE).openCursor();
      req.onsuccess = () => {
        const cursor = req.result;
        if (!cursor) { resolve(out); return; }
        const v = cursor.value;
        // Anything but a file record as this page writes them is left where it is.
        if (typeof cursor.key === 'string' && v && v.data instanceof Uint8Array &&
            typeof v.mtime === 'number')
          out.push({ name: cursor.key, data: v.data, mtime: v.mtime });
        cursor.continue();
      };
      req.onerror = () => resolve(out);
    });
  }

  // A plain file name of the run folder: no folders, nothing hidden.
  function plainName(name) { return /^[A-Za-z0-9_][A-Za-z0-9_.-]*$/.test(name); }

  function layOutRunFolder() {
    const FS = Module.FS;
    FS.mkdir(RUN);
    for (const f of stored) {
      if (!plainName(f.name)) continue;
      FS.writeFile(RUN + '/' + f.name, f.data);
      FS.utime(RUN + '/' + f.name, f.mtime, f.mtime);
      kept.set(f.name, FS.lstat(RUN + '/' + f.name).mtime.getTime());
    }
    stored = [];
    // The program saves a file only over a plain one, never through a link: the small packed
    // files it may rewrite (views, settings) are copied, the big read-only data is linked.
    for (const name of FS.readdir(DATA)) {
      if (name === '.' || name === '..' || kept.has(name)) continue;
      const from = DATA + '/' + name, to = RUN + '/' + name;
      const st = FS.stat(from);
      if (st.size <= COPY_LIMIT) {
        FS.writeFile(to, FS.readFile(from));
        FS.utime(to, st.mtime.getTime(), st.mtime.getTime());
        kept.set(name, FS.lstat(to).mtime.getTime());
      } else {
        FS.symlink(from, to);
      }
    }
  }

  // Writes the run folder's own files that changed since the last time, and forgets the
  // ones the program deleted. Links to the packed data are not the user's and stay out.
  function keepFiles(now) {
    if (!db) return;
    const t = performance.now();
    if (!now && t - lastKeep < KEEP_EVERY_MS) return;
    lastKeep = t;
    const FS = Module.FS;
    const seen = new Set();
    const changed = [];
    for (const name of FS.readdir(RUN)) {
      if (name === '.' || name === '..') continue;
      const st = FS.lstat(RUN + '/' + name);
      if (!FS.isFile(st.mode)) continue;
      seen.add(name);
      const mtime = st.mtime.getTime();
      if (kept.get(name) !== mtime) changed.push({ name: name, mtime: mtime });
    }
    const gone = [...kept.keys()].filter((name) => !seen.has(name));
    if (!changed.length && !gone.length) return;
    const tx = db.transaction(STORE, 'readwrite');
    const store = tx.objectStore(STORE);
    for (const f of changed) {
      store.put({ data: FS.readFile(RUN + '/' + f.name), mtime: f.mtime }, f.name);
      kept.set(f.name, f.mtime);
    }
    for (const name of gone) {
      store.delete(name);
      kept.delete(name);
    }
    tx.onerror = () => { note.textContent = 'Your files could not be kept in this browser.'; };
  }
  window.addEventListener('pagehide', () => keepFiles(true));
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') keepFiles(true);
  });

  // ---- The program ----------------------------------------------------------------------

  const args = ['--dir', RUN];
  const clock = params.get('clock');
  if (clock) args.push('--clock', clock);

  // The screen's font draws '^' as the degree sign; a screen reader should say it so.
  function readable(text) { return text.replace(/\^/g, '\u00B0'); }

  function print(text) { output.textContent += text + '\n'; }

  function ended() {
    if (Module.FS) keepFiles(true);
    note.textContent = 'Belvu has ended. Reload the page to start it again.';
  }

  window.Module = {
    arguments: args,
    print: print,
    printErr: print,
    belvuPage: { show, takeEvent, wait, tone, pointer, keepFiles, ended,
                 featureLine: (text) => { featureLine.textContent = readable(text); } },
    belvuTiming: timing,
    preRun: [() => {
      Module.addRunDependency('belvu-files');
      openStorage().then((database) => {
        db = database;
        return database ? readStored(database) : [];
      }).then((files) => {
        stored = files;
        Module.removeRunDependency('belvu-files');
      });
    }],
    onRuntimeInitialized: layOutRunFolder,
    // Before the program starts (bad options, missing data) and when it ends.
    onExit: ended,
  };
  window.belvuTiming = timing;
})();
