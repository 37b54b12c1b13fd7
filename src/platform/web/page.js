// The page's side of the game (joined to the front of the program's script):
// the command line from the query string, loading with its progress and its
// failures, the save in the browser's storage, the phone held sideways or put
// away, sound after the first press, and the harness's hooks.
(function () {
  'use strict';
  var q = new URLSearchParams(window.location.search);
  var byId = function (id) {
    return document.getElementById(id);
  };

  // What the page tells the player.
  var started = false;
  var problem = function (text) {
    if (Module.zlProblemShown) return;  // the first reason is the one that counts
    Module.zlProblemShown = true;
    byId('loading').hidden = true;
    byId('problem-text').textContent = text;
    byId('problem').hidden = false;
  };
  var notices = [];
  var showNotice = function () {
    var box = byId('notice');
    if (!box.hidden || !notices.length) return;
    byId('notice-text').textContent = notices.shift();
    box.hidden = false;
  };
  byId('notice-ok').addEventListener('click', function () {
    byId('notice').hidden = true;
    showNotice();
  });
  var notice = function (text) {
    console.warn('zindaloo: ' + text);
    notices.push(text);
    showNotice();
  };
  Module.zlNotices = function () {
    return byId('notice').hidden ? notices.slice() : [byId('notice-text').textContent].concat(notices);
  };

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    problem('This browser cannot run WebAssembly, which the game needs. Try an up-to-date browser.');
    throw new Error('zindaloo: no WebAssembly');
  }

  // Whole numbers the game takes as a 32-bit count; anything else is left out,
  // as if not given, but a number too large is a mistake worth saying.
  var LIMIT = 2147483648;
  var number = function (name) {
    var v = q.get(name);
    if (v === null || !/^[0-9]{1,30}$/.test(v)) return null;
    if (Number(v) >= LIMIT) {
      problem('The address asks for ' + name + '=' + v + ', but ' + name +
        ' must be a whole number below ' + LIMIT + '.');
      throw new Error('zindaloo: ' + name + ' out of range');
    }
    return String(Number(v));
  };
  var seed = number('seed'), frames = number('frames'), hold = number('hold');
  // The input file is a plain name of a file beside the page: no folders.
  var inputName = q.get('input');
  if (inputName !== null && !/^[A-Za-z0-9][A-Za-z0-9._-]{0,99}$/.test(inputName)) {
    console.warn('zindaloo: ignoring input: not a plain file name');
    inputName = null;
  }

  // A phone (a coarse pointer) gets the phone kinds' display fitting.
  var platform = q.get('platform');
  if (['desktop', 'ios', 'android'].indexOf(platform) < 0) {
    var ua = navigator.userAgent;
    var ios = /iPhone|iPad|iPod/.test(ua) || (/Macintosh/.test(ua) && navigator.maxTouchPoints > 1);
    var phone = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    platform = phone ? (ios ? 'ios' : 'android') : 'desktop';
  }
  var phoneKind = platform !== 'desktop';
  // The display is the canvas (the page inside its safe area) in device pixels
  // at a ratio of at most 2, so that no phone's fitting draws a picture too
  // small to read; the canvas still draws at the full ratio, sharp. Phones are
  // fitted once, upright: a page opened sideways is fitted as if turned.
  var box = Module.canvas.getBoundingClientRect();
  var ratio = Math.min(window.devicePixelRatio || 1, 2);
  var dw = Math.max(1, Math.round(box.width * ratio)), dh = Math.max(1, Math.round(box.height * ratio));
  if (phoneKind && dw > dh) {
    var t = dw;
    dw = dh;
    dh = t;
  }
  var SAVE = '/zindaloo-save';  // also the IndexedDB database's name
  var args = ['--platform', platform, '--display', dw + 'x' + dh, '--save-dir', SAVE];
  if (seed !== null) args.push('--seed', seed);
  if (frames !== null) args.push('--frames', frames);
  if (inputName !== null) args.push('--input', '/harness/' + inputName);
  // How Game Jolt hands the player's account to an HTML game.
  ['gjapi_username', 'gjapi_token'].forEach(function (k) {
    if (q.get(k) !== null) args.push(k + '=' + q.get(k));
  });
  Module.arguments = args;

  // The harness: hold the game before a frame, read the frame count and the dump.
  Module.zlHold = hold !== null ? Number(hold) : -1;
  window.zindalooHold = function (frame) {
    Module.zlHold = typeof frame === 'number' ? frame : -1;
  };
  window.zindalooFrame = function () {
    return Module.calledRun ? Module._zindaloo_frame() : -1;
  };
  window.zindalooDumpState = function () {
    return Module.calledRun ? Module.ccall('zindaloo_dump_state', 'string', [], []) : null;
  };

  // Loading: the bytes received of the program and the packed assets, whose
  // names (by their contents) and sizes the build writes into the page.
  var built = window.ZL_FILES || { wasm: 'zindaloo.wasm', data: 'zindaloo.data', wasmBytes: 0, dataBytes: 0 };
  var sizes = { wasm: built.wasmBytes, data: built.dataBytes };
  var got = { wasm: 0, data: 0 };

  var bar = byId('bar'), fill = byId('bar-fill');
  var progress = function () {
    var total = sizes.wasm + sizes.data;
    var pct = total > 0 ? Math.min(100, Math.floor((got.wasm + got.data) * 100 / total)) : 0;
    if (String(pct) === bar.getAttribute('aria-valuenow')) return;
    bar.setAttribute('aria-valuenow', String(pct));
    fill.style.width = pct + '%';
  };
  Module.setStatus = function (text) {
    // "Downloading data... (received/total)" from the asset loader.
    var m = /\((\d+)\/(\d+)\)/.exec(text || '');
    if (m) {
      got.data = Number(m[1]);
      if (!sizes.data) sizes.data = Number(m[2]);
      progress();
    }
  };
  var missing = function () {
    problem('A file of the game could not be loaded from the server. Check the connection and reload the page.');
  };
  // The program streams in, counted as it arrives, and compiles as it comes.
  Module.instantiateWasm = function (imports, receive) {
    fetch(built.wasm, { credentials: 'same-origin' })
      .then(function (r) {
        if (!r.ok || !r.body) throw new Error('HTTP ' + r.status);
        var reader = r.body.getReader();
        var counted = new ReadableStream({
          pull: function (c) {
            return reader.read().then(function (chunk) {
              if (chunk.done) {
                c.close();
                return;
              }
              got.wasm += chunk.value.length;
              progress();
              c.enqueue(chunk.value);
            });
          }
        });
        return WebAssembly.instantiateStreaming(
          new Response(counted, { headers: { 'Content-Type': 'application/wasm' } }), imports);
      })
      .then(function (res) {
        receive(res.instance, res.module);
      }, function (e) {
        console.warn('zindaloo: cannot load the program: ' + e.message);
        if (/^HTTP|fetch|network/i.test(e.message)) missing();
        else problem('This browser could not start the game\u2019s program. Try an up-to-date browser.');
      });
    return {};
  };
  Module.onAbort = function (what) {
    if (/memory|OOM/i.test(String(what))) {
      problem('The game ran out of memory. Close other tabs or apps and reload the page.');
    } else {
      problem('The game stopped on an error it cannot recover from. Reload the page to try again.');
    }
  };
  window.addEventListener('error', function (e) {
    // A packed file that cannot be fetched ends up here, as does any fault.
    console.warn('zindaloo: ' + (e.message || 'error'));
    if (!started) {
      if (/Network|Not Found|404|status|load/i.test(String(e.message))) missing();
      else problem('The game stopped on an error it cannot recover from. Reload the page to try again.');
    }
  });
  Module.onRuntimeInitialized = function () {
    started = true;
  };
  // The game starts in pieces, a frame each: the bar stays up until its first frame shows.
  Module.zlShown = function () {
    byId('loading').hidden = true;
    Module.canvas.classList.remove('zl-unshown');
  };
  Module.zlCannotStart = function () {
    problem('The game could not start in this browser. Try an up-to-date browser, or reload the page.');
  };

  // Browsers keep sound off until the player first presses something.
  var audioContext = function () {
    return Module.SDL2 && Module.SDL2.audioContext;
  };
  var resumeAudio = function () {
    // The game opens its sound at the first press (see web_page.h).
    Module.zlHeardPress = true;
    var ctx = audioContext();
    if (ctx && ctx.state === 'suspended' && document.visibilityState === 'visible') ctx.resume();
    // Where the browser allows it (fullscreen), the phone stays upright.
    if (phoneKind && document.fullscreenElement && screen.orientation && screen.orientation.lock)
      screen.orientation.lock('portrait').catch(function () {});
  };
  ['pointerdown', 'touchstart', 'mousedown', 'keydown'].forEach(function (t) {
    window.addEventListener(t, resumeAudio, true);
  });

  // The save. One tab writes it (the Web Locks API): a second one plays on
  // from what it read and says it will not save. Its folder is on IndexedDB,
  // under the game's own name; a save the page once kept in the generic
  // "/save" is moved over once. A read that fails is retried; if it still
  // fails the stored save is left as it is and this visit is not saved.
  var saving = false;
  var syncing = false, again = false;
  Module.zlSaving = function () {
    return saving;
  };
  Module.zlPersist = function () {
    if (!saving) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('zindaloo: cannot store the progress', err);
      if (again) {
        again = false;
        Module.zlPersist();
      }
    });
  };
  var idbUsable = function () {
    try {
      return typeof indexedDB !== 'undefined' && indexedDB !== null && typeof indexedDB.open === 'function';
    } catch (e) {
      return false;  // some private modes throw at the mere look
    }
  };
  var readStored = function (mount, tries, done) {
    IDBFS.syncfs(mount, true, function (err) {
      if (!err) return done(null);
      console.warn('zindaloo: cannot read the stored progress', err);
      if (tries <= 1) return done(err);
      setTimeout(function () {
        readStored(mount, tries - 1, done);
      }, 400);
    });
  };
  var files = function (dir) {
    return FS.readdir(dir).filter(function (n) {
      return n !== '.' && n !== '..' && FS.isFile(FS.stat(dir + '/' + n).mode);
    });
  };
  // The old folder is only ours if it holds the game's save file.
  var moveOldSave = function (done) {
    var OLD = '/save';
    var go = function () {
      var root;
      try {
        FS.mkdir(OLD);
        root = FS.mount(IDBFS, {}, OLD);
      } catch (e) {
        return done();
      }
      IDBFS.syncfs(root.mount, true, function (err) {
        if (!err && files(OLD).indexOf('zindaloo.ini') >= 0) {
          files(OLD).forEach(function (n) {
            FS.writeFile(SAVE + '/' + n, FS.readFile(OLD + '/' + n));
          });
          console.log('zindaloo: moved the progress over from ' + OLD);
        }
        FS.unmount(OLD);
        if (err) return done();
        IDBFS.syncfs(FS.lookupPath(SAVE).node.mount, false, function () {
          done();
        });
      });
    };
    // Look before opening: opening would create the generic database.
    if (indexedDB.databases) {
      indexedDB.databases().then(function (list) {
        if (list.some(function (d) { return d.name === OLD; })) go();
        else done();
      }, function () {
        done();
      });
    } else {
      done();
    }
  };
  var setUpSave = function (writer, done) {
    FS.mkdir(SAVE);
    if (!idbUsable()) {
      notice('This browser does not let the game store anything here: your progress is not saved.');
      return done();
    }
    var root;
    try {
      root = FS.mount(IDBFS, {}, SAVE);
    } catch (e) {
      notice('This browser does not let the game store anything here: your progress is not saved.');
      return done();
    }
    readStored(root.mount, 3, function (err) {
      if (err) {
        notice('Your stored progress could not be read, so progress made now is not saved. ' +
          'What was stored is kept; reload the page later to try again.');
        return done();
      }
      if (!writer) {
        notice('Zindaloo is open in another tab or window: progress made here is not saved.');
        return done();
      }
      saving = true;
      if (files(SAVE).length) return done();
      moveOldSave(done);
    });
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    addRunDependency('zindaloo-save');
    var done = function () {
      removeRunDependency('zindaloo-save');
    };
    var locks = navigator.locks;
    if (!locks || !locks.request || !idbUsable()) {
      setUpSave(true, done);
    } else {
      locks.request('zindaloo-save', { ifAvailable: true }, function (lock) {
        setUpSave(lock !== null, done);
        // Held for as long as the page lives.
        return lock ? new Promise(function () {}) : undefined;
      }).catch(function () {
        setUpSave(true, done);
      });
    }
    if (inputName !== null) {
      FS.mkdir('/harness');
      addRunDependency('zindaloo-input');
      fetch(inputName)
        .then(function (r) {
          if (!r.ok) throw new Error('HTTP ' + r.status);
          return r.arrayBuffer();
        })
        .then(function (b) {
          FS.writeFile('/harness/' + inputName, new Uint8Array(b));
        })
        .catch(function (e) {
          console.warn('zindaloo: cannot fetch ' + inputName + ': ' + e.message);
        })
        .finally(function () {
          removeRunDependency('zindaloo-input');
        });
    }
  });

  // Put away (another app, the lock screen, another tab): a running round
  // pauses at the next frame, before anything moves; sound stops; the save is
  // already being written after each round, and one still running finishes.
  var wakeLock = null, roundRunning = false;
  var holdAwake = function () {
    if (!roundRunning || wakeLock || document.visibilityState !== 'visible' ||
      !navigator.wakeLock || !navigator.wakeLock.request) return;
    wakeLock = 'asking';
    navigator.wakeLock.request('screen').then(function (l) {
      wakeLock = l;
      if (!roundRunning) release();
      l.addEventListener('release', function () {
        if (wakeLock === l) wakeLock = null;
      });
    }, function () {
      wakeLock = null;
    });
  };
  var release = function () {
    if (wakeLock && wakeLock !== 'asking') wakeLock.release().catch(function () {});
    if (wakeLock !== 'asking') wakeLock = null;
  };
  Module.zlRoundRunning = function (running) {
    roundRunning = running;
    if (running) holdAwake();
    else release();
  };
  Module.zlWakeLock = function () {
    return wakeLock !== null && wakeLock !== 'asking';
  };
  document.addEventListener('visibilitychange', function () {
    var ctx = audioContext();
    if (document.visibilityState === 'hidden') {
      Module.zlSuspend = true;
      if (ctx && ctx.state === 'running') ctx.suspend();
      release();
    } else {
      if (ctx && ctx.state === 'suspended' && Module.zlHeardPress) ctx.resume();
      holdAwake();
    }
  });

  // Held sideways, a phone shows the "turn upright" overlay and the round waits.
  if (phoneKind && window.matchMedia) {
    var sideways = window.matchMedia('(orientation: landscape)');
    var turn = function () {
      Module.zlSideways = sideways.matches;
      byId('turn').hidden = !sideways.matches;
    };
    turn();
    if (sideways.addEventListener) sideways.addEventListener('change', turn);
    else sideways.addListener(turn);
  }

  // Offline after the first visit: the service worker precaches every file.
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('zindaloo: no offline copy: ' + e.message);
      });
    });
  }
})();
