// The page around the browser build: the emscripten Module (canvas, arguments, loading status,
// the settings folder kept in the browser's storage), what a phone game does on the first touch
// (full screen, landscape, sound), the offline cache, and window.hexgun for the page's scripts
// and the browser test.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const query = new URLSearchParams(location.search);

  // Where the desktop build keeps its settings ($XDG_CONFIG_HOME/hexgun, else ~/.config/hexgun):
  // here it is a folder of the browser's IndexedDB, read before the game starts.
  const settingsDir = '/home/web_user/.config/hexgun';

  // Frame times, measured around each frame the page runs (not the wait for the display), and
  // when each frame ended.
  const frameMs = [];
  const frameEnds = [];
  let frameStart = 0;
  let firstFrameMs = null;
  let running = false; // the runtime is up: the game's functions may be called

  // One save at a time, each after the one before.
  let saving = Promise.resolve();
  function saveSettings() {
    if (!running) return saving;
    saving = saving.then(() => new Promise((resolve) => Module.FS.syncfs(false, (error) => {
      if (error) console.warn('hexgun: could not save the settings:', error);
      resolve();
    })));
    return saving;
  }

  // A file written into the settings folder (closed after writing, or renamed into it) reaches
  // the browser's storage a moment later, whoever wrote it: the game's C++ code writes through
  // these same calls.
  function saveSettingsAfterWrites(FS) {
    let pending = null;
    const inSettings = (path) => typeof path === 'string' && path.startsWith(settingsDir + '/');
    const soon = () => { clearTimeout(pending); pending = setTimeout(saveSettings, 100); };
    const close = FS.close;
    FS.close = function (stream) {
      const wrote = stream && (stream.flags & 3) !== 0 && inSettings(stream.path); // opened for writing
      const result = close.apply(this, arguments);
      if (wrote) soon();
      return result;
    };
    const rename = FS.rename;
    FS.rename = function (from, to) {
      const result = rename.apply(this, arguments);
      if (inSettings(to)) soon();
      return result;
    };
  }

  const args = [];
  // ?scene=sandbox plays the test bed instead of the bundled level.
  if (query.get('scene')) args.push('--scene', '/hexgun/scene/' + query.get('scene').replace(/[^\w-]/g, '') + '.json');

  window.Module = {
    canvas,
    arguments: args,
    print: (text) => console.log(text),
    // The game's warnings go to stderr; the page shows them as warnings, not errors.
    printErr: (text) => console.warn(text),
    setStatus: (text) => { status.textContent = text ? text.replace(/\(\d+\/\d+\)/, '') : ''; },
    preRun: [() => {
      const FS = Module.FS;
      FS.mkdirTree(settingsDir);
      FS.mount(Module.IDBFS, {}, settingsDir);
      saveSettingsAfterWrites(FS);
      Module.addRunDependency('settings');
      FS.syncfs(true, (error) => {
        if (error) console.warn('hexgun: could not read the saved settings:', error);
        Module.removeRunDependency('settings');
      });
    }],
    preMainLoop: () => { frameStart = performance.now(); },
    postMainLoop: () => {
      const now = performance.now();
      frameMs.push(now - frameStart);
      frameEnds.push(now);
      if (frameMs.length > 2000) {
        frameMs.splice(0, frameMs.length - 2000);
        frameEnds.splice(0, frameEnds.length - 2000);
      }
      if (firstFrameMs === null) firstFrameMs = now;
    },
    onRuntimeInitialized: () => { running = true; status.textContent = ''; canvas.focus(); },
    onAbort: (what) => { status.textContent = 'Hexgun stopped: ' + what; },
  };

  // A phone game asks for the whole screen, lying sideways, and starts its sound on the first
  // touch (browsers allow all three only in answer to one).
  function startSound() {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state !== 'running') audio.resume();
  }
  function firstTouch() {
    startSound();
    const page = document.documentElement;
    if (!document.fullscreenElement && page.requestFullscreen) {
      page.requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
        .catch(() => {}); // refused (a desktop browser, an iframe): the game plays as it is
    }
  }
  addEventListener('touchend', firstTouch, { once: true, capture: true });
  addEventListener('mousedown', startSound, { once: true, capture: true });
  addEventListener('keydown', startSound, { once: true, capture: true });

  // Leaving the tab pauses the game (SDL reports the hidden window); the settings are saved then.
  document.addEventListener('visibilitychange', () => { if (document.hidden) saveSettings(); });
  addEventListener('pagehide', saveSettings);

  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('hexgun: no offline copy:', error));

  function sorted() { return frameMs.slice().sort((a, b) => a - b); }
  window.hexgun = {
    // The game's state as app/PageState.h describes it, or null before the game runs.
    state: () => (running ? JSON.parse(Module.UTF8ToString(Module._hexgun_state())) : null),
    // Milliseconds from the start of the page's loading to the end of the first frame drawn.
    firstFrameMs: () => firstFrameMs,
    frameStats: () => {
      const s = sorted();
      if (!s.length) return null;
      const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
      const span = (frameEnds[frameEnds.length - 1] - frameEnds[0]) / 1000;
      return { frames: s.length, perSecond: span > 0 ? (s.length - 1) / span : null,
               meanMs: s.reduce((a, b) => a + b, 0) / s.length, medianMs: at(0.5), p95Ms: at(0.95) };
    },
    saveSettings,
  };
})();
