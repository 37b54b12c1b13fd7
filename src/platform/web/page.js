// The page's side of the game (joined to the front of the program's script):
// the command line from the query string, the save in the browser's storage,
// sound after the first press, and the harness's hooks.
(function () {
  'use strict';
  var q = new URLSearchParams(window.location.search);
  var status = document.getElementById('status');
  var setStatus = function (text) {
    if (status) status.textContent = text;
  };
  Module.setStatus = function (text) {
    setStatus(text ? 'Loading…' : '');
  };
  Module.print = function (text) {
    console.log(text);
  };
  Module.printErr = function (text) {
    console.warn(text);
  };

  // Whole numbers only; anything else is left out, as if not given.
  var number = function (name) {
    var v = q.get(name);
    return v !== null && /^[0-9]{1,18}$/.test(v) ? v : null;
  };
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
  // The display is the page, in device pixels, as a phone reports its screen.
  var dpr = window.devicePixelRatio || 1;
  var args = ['--platform', platform,
    '--display', Math.round(window.innerWidth * dpr) + 'x' + Math.round(window.innerHeight * dpr),
    '--save-dir', '/save'];
  if (number('seed') !== null) args.push('--seed', number('seed'));
  if (number('frames') !== null) args.push('--frames', number('frames'));
  if (inputName !== null) args.push('--input', '/harness/' + inputName);
  // How Game Jolt hands the player's account to an HTML game.
  ['gjapi_username', 'gjapi_token'].forEach(function (k) {
    if (q.get(k) !== null) args.push(k + '=' + q.get(k));
  });
  Module.arguments = args;

  // The harness: hold the game before a frame, read the frame count and the dump.
  Module.zlHold = number('hold') !== null ? Number(number('hold')) : -1;
  window.zindalooHold = function (frame) {
    Module.zlHold = typeof frame === 'number' ? frame : -1;
  };
  window.zindalooFrame = function () {
    return Module.calledRun ? Module._zindaloo_frame() : -1;
  };
  window.zindalooDumpState = function () {
    return Module.calledRun ? Module.ccall('zindaloo_dump_state', 'string', [], []) : null;
  };

  // Browsers keep sound off until the player first presses something.
  var resumeAudio = function () {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  };
  ['pointerdown', 'touchstart', 'mousedown', 'keydown'].forEach(function (t) {
    window.addEventListener(t, resumeAudio, true);
  });

  // Copies the save folder to IndexedDB after each write; writes that come
  // while a copy runs are taken by one more copy after it.
  var syncing = false, again = false;
  Module.zlPersist = function () {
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

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    addRunDependency('zindaloo-save');
    FS.syncfs(true, function (err) {
      if (err) console.warn('zindaloo: cannot read the stored progress', err);
      removeRunDependency('zindaloo-save');
    });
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
})();
