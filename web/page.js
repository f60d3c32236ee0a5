// The page's side of the game, run before the module starts: the query as flags, the records in
// IndexedDB, console scripts, sound after the first touch and the fullscreen button. Under node
// (headless runs) only the output collection applies.

var korvan = {
  output: [],  // lines the game printed (console output), in order
  errors: [],  // lines on the error stream (console errors, log lines)
  firstFrame: function () { return Module.korvanFirstFrame; },
};

(function () {
  var inPage = typeof window === 'object' && typeof document === 'object';

  Module.print = function (line) {
    korvan.output.push(line);
    console.log(line);
  };
  Module.printErr = function (line) {
    korvan.errors.push(line);
    console.warn(line);
  };

  if (!inPage) {
    // node: the packed assets lie beside this script, wherever it is run from.
    if (typeof __dirname === 'string') {
      Module.locateFile = function (path) { return require('path').join(__dirname, path); };
    }
    return;
  }
  window.korvan = korvan;

  var status = document.getElementById('status');
  function say(text) {
    if (status) {
      status.textContent = text;
      status.hidden = !text;
    }
  }
  Module.setStatus = function (text) { say(text ? 'Loading…' : ''); };
  Module.canvas = document.getElementById('canvas');
  Module.canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    say('The graphics were lost: reload the page.');
  });
  Module.onAbort = function () { say('The game stopped: reload the page.'); };

  // The query as the game's flags. Only these names pass, each as its flag; the rest is ignored.
  var flags = ['headless', 'frames', 'fps', 'seed', 'log-level', 'console', 'quality', 'mode', 'car',
    'seconds', 'autopilot', 'pixel-ratio', 'date'];
  var query = new URLSearchParams(location.search);
  var args = [];
  flags.forEach(function (name) {
    if (!query.has(name)) return;
    args.push('--' + name);
    var value = query.get(name);
    if (value !== '') args.push(value);
  });

  // A console script by a path on this site only: a link can never run a script from elsewhere.
  var scriptUrl = null;
  if (query.has('script')) {
    var url = new URL(query.get('script'), location.href);
    if (url.origin === location.origin) {
      scriptUrl = url.href;
      args.push('--script', '/script.txt');
    } else {
      korvan.errors.push('script ' + url.href + ' is not on this site: ignored');
      say('A script from another site is not run.');
    }
  }
  Module.arguments = args;

  // Saves: the data directory lives in IndexedDB. The game starts only once the stored files are
  // back, and every finished write (temporary, then rename) is copied there at once.
  var syncing = false, again = false, waiters = [];
  function persist() {
    if (syncing) {
      again = true;  // one more pass after this one takes the newer files
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      if (err) korvan.errors.push('saving to IndexedDB failed: ' + err);
      syncing = false;
      if (again) {
        again = false;
        persist();
      } else {
        waiters.splice(0).forEach(function (done) { done(); });
      }
    });
  }
  Module.korvanPersist = persist;
  // Resolves once every write so far is in IndexedDB.
  korvan.saved = function () {
    return new Promise(function (done) {
      if (syncing) waiters.push(done); else done();
    });
  };

  Module.preRun = (Module.preRun || []).concat([function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('korvan-records');
    FS.syncfs(true, function (err) {
      if (err) {
        korvan.errors.push('the saved records could not be read from IndexedDB: ' + err);
        say('Saves are not available in this browser.');
      }
      removeRunDependency('korvan-records');
    });
    if (scriptUrl) {
      addRunDependency('korvan-script');
      fetch(scriptUrl).then(function (r) {
        if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
        return r.text();
      }).then(function (text) {
        FS.writeFile('/script.txt', text);
      }).catch(function (err) {
        korvan.errors.push('script ' + scriptUrl + ': ' + err.message);
      }).finally(function () {
        removeRunDependency('korvan-script');
      });
    }
  }]);

  // The console of a page started with ?console (or ?script=): lines run in order, one game frame
  // per animation frame while a command needs frames. idle() resolves with the exit code (0, or 2
  // after an error line) once nothing is left to run.
  var idleWaiters = [], idleCode = null;
  Module.korvanConsoleIdle = function (code) {
    idleCode = code;
    idleWaiters.splice(0).forEach(function (done) { done(code); });
  };
  korvan.console = function (text) {
    idleCode = null;
    return Module.ccall('korvan_console', 'number', ['string'], [text]) === 1;
  };
  korvan.idle = function () {
    return new Promise(function (done) {
      if (idleCode !== null) done(idleCode); else idleWaiters.push(done);
    });
  };

  // Browsers keep sound off until the player touches the page.
  function resumeAudio() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['touchend', 'pointerup', 'keydown', 'click'].forEach(function (type) {
    window.addEventListener(type, resumeAudio, true);
  });

  // Fullscreen: a button, since only a tap may ask for it. Hidden where the page cannot have it.
  var button = document.getElementById('fullscreen');
  var root = document.documentElement;
  var request = root.requestFullscreen || root.webkitRequestFullscreen;
  function showButton() {
    var full = document.fullscreenElement || document.webkitFullscreenElement;
    button.hidden = !request || !!full;
  }
  if (button) {
    button.addEventListener('click', function () {
      var asked = request.call(root, { navigationUI: 'hide' });
      if (asked && asked.catch) asked.catch(function () {});
    });
    document.addEventListener('fullscreenchange', showButton);
    document.addEventListener('webkitfullscreenchange', showButton);
    showButton();
  }
  Module.canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
})();
