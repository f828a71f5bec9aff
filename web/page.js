// The page around the game: the canvas, keys, touch buttons, fullscreen,
// the Hall of Fame in localStorage, the test mode and the quit screen. The
// program (gulpniks.js) calls in through the object Gulp.
'use strict';
(function () {
  var params = new URLSearchParams(location.search);
  var testMode = params.has('script');
  var gameEl = document.getElementById('game');
  var screenEl = document.getElementById('screen');
  var canvas = document.getElementById('canvas');
  var ctx = canvas.getContext('2d', { alpha: false });
  var typing = document.getElementById('typing');
  var messageEl = document.getElementById('message');
  var messageText = document.getElementById('message-text');
  var playAgain = document.getElementById('play-again');

  // KeyboardEvent.code to the set-1 make code a PC keyboard sends, as the
  // desktop host maps its keys.
  var makeCodes = {
    Escape: 1, Digit1: 2, Digit2: 3, Digit3: 4, Digit4: 5, Digit5: 6, Digit6: 7, Digit7: 8,
    Digit8: 9, Digit9: 10, Digit0: 11, Minus: 12, Equal: 13, Backspace: 14,
    Tab: 15, KeyQ: 16, KeyW: 17, KeyE: 18, KeyR: 19, KeyT: 20, KeyY: 21, KeyU: 22, KeyI: 23,
    KeyO: 24, KeyP: 25, BracketLeft: 26, BracketRight: 27, Enter: 28, NumpadEnter: 28,
    ControlLeft: 29, ControlRight: 29,
    KeyA: 30, KeyS: 31, KeyD: 32, KeyF: 33, KeyG: 34, KeyH: 35, KeyJ: 36, KeyK: 37, KeyL: 38,
    Semicolon: 39, Quote: 40, Backquote: 41, ShiftLeft: 42, Backslash: 43,
    KeyZ: 44, KeyX: 45, KeyC: 46, KeyV: 47, KeyB: 48, KeyN: 49, KeyM: 50, Comma: 51,
    Period: 52, Slash: 53, NumpadDivide: 53, ShiftRight: 54, NumpadMultiply: 55,
    AltLeft: 56, AltRight: 56, Space: 57, CapsLock: 58,
    F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
    F11: 87, F12: 88, NumLock: 69, ScrollLock: 70, PrintScreen: 55, Pause: 69,
    Numpad7: 71, Home: 71, Numpad8: 72, ArrowUp: 72, Numpad9: 73, PageUp: 73,
    NumpadSubtract: 74, Numpad4: 75, ArrowLeft: 75, Numpad5: 76, Numpad6: 77, ArrowRight: 77,
    NumpadAdd: 78, Numpad1: 79, End: 79, Numpad2: 80, ArrowDown: 80, Numpad3: 81,
    PageDown: 81, Numpad0: 82, Insert: 82, NumpadDecimal: 83, Delete: 83,
    IntlBackslash: 86, MetaLeft: 91, MetaRight: 92, ContextMenu: 93
  };
  var modifierCodes = {
    ShiftLeft: 1, ShiftRight: 1, ControlLeft: 1, ControlRight: 1, AltLeft: 1, AltRight: 1,
    MetaLeft: 1, MetaRight: 1, CapsLock: 1, NumLock: 1, ScrollLock: 1
  };
  // Keys the browser keeps (reload, its fullscreen, its tools); the game
  // still hears them.
  var browserCodes = { F5: 1, F11: 1, F12: 1 };
  // The character a key gives the console input: -1 for none (the game then
  // reads 0 and the make code), -2 for a key that gives it nothing at all.
  var typesNothing = -2;

  // The touch buttons: make code and character of the key each stands for.
  var touchKeys = {
    up: [72, -1], down: [80, -1], left: [75, -1], right: [77, -1],
    eat: [57, 32], enter: [28, 13], esc: [1, 27]
  };
  // A held touch button repeats as a held key does.
  var repeatDelayMs = 500, repeatEveryMs = 33;
  // The game looks at the last key after each frame, so a button's press and
  // release that reach it between two frames leave only the release: a
  // button's release waits until a frame has been presented since its press,
  // and until the press is minHoldMs old. That is longer than a frame and the
  // 35 ms in which an information page drops keys before it waits for the next
  // one (so a quick tap turns one page, as a short key press does), and
  // shorter than a step of the player or the pause box's 120 ms.
  var minHoldMs = 70;
  var presents = 0;
  var keptReleases = [];  // each queues its button's kept release when it may
  var keptFlushes = [];  // each queues its button's kept release now

  var scoreKey = 'gulpniks.hiscores';
  var scoreFileSize = 1740;

  var keys = [];
  var pendingWake = null, wakeTimer = 0;
  var running = false;
  var storageWarned = false;
  var stderrLines = [];
  var pacing = params.has('stats') ? [] : null;

  window.gulpniksStates = [];
  window.gulpniksShots = {};
  window.gulpniksDone = false;

  function say(text, offerPlayAgain) {
    messageText.textContent = text;
    playAgain.hidden = !offerPlayAgain;
    messageEl.hidden = false;
    if (offerPlayAgain) playAgain.focus();
  }
  playAgain.addEventListener('click', function () { location.reload(); });

  // ---- Waiting: the program sleeps until a time or the next input. ----
  function wake() {
    if (wakeTimer) clearTimeout(wakeTimer);
    wakeTimer = 0;
    var w = pendingWake;
    pendingWake = null;
    if (w) w();
  }
  // A timer counts whole milliseconds and may end up to one early; a timer
  // of less than 4 ms comes 4 ms late once timers are nested (each wait is
  // started from the last one's callback). So the timer runs to the whole
  // millisecond after the deadline, and what a timer leaves of the last
  // millisecond passes in messages, which are not held back. Ending the wait
  // earlier and passing more of it in messages costs the main thread a
  // busy wait and shows nothing sooner.
  var armChannel = new MessageChannel();
  var armUntil = 0;
  armChannel.port1.onmessage = function () { if (pendingWake) arm(armUntil); };
  function arm(untilMs) {
    var left = untilMs - performance.now();
    if (left <= 0) return wake();
    if (left >= 1) {
      wakeTimer = setTimeout(function () {
        wakeTimer = 0;
        arm(untilMs);
      }, Math.ceil(left));
    } else {
      armUntil = untilMs;
      armChannel.port2.postMessage(0);
    }
  }
  var yieldChannel = new MessageChannel();
  var yieldWake = null;
  yieldChannel.port1.onmessage = function () {
    var w = yieldWake;
    yieldWake = null;
    if (w) w();
  };

  function push(make, pressed, ch) {
    keys.push(make | (pressed ? 256 : 0) | ((ch + 2) << 9));
    if (pendingWake) wake();
  }

  // ---- Storage of the Hall of Fame: its bytes as base64 under one key. ----
  function warnStorage(what, err) {
    if (storageWarned) return;
    storageWarned = true;
    var line = 'Gulpniks: ' + what + ' (' + (err && err.name || err) + '); ' +
               'the Hall of Fame is not kept.';
    console.warn(line);
    stderrLines.push(line);
  }
  function toBase64(bytes) {
    var s = '';
    for (var i = 0; i < bytes.length; i += 0x2000)
      s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x2000));
    return btoa(s);
  }
  function fromBase64(text) {
    var s = atob(text);
    var out = new Uint8Array(s.length);
    for (var i = 0; i < s.length; ++i) out[i] = s.charCodeAt(i);
    return out;
  }
  // The stored bytes (at most the file's size), null when none are stored,
  // undefined when the storage cannot be used.
  function loadStored() {
    var text;
    try {
      text = window.localStorage.getItem(scoreKey);
    } catch (err) {
      warnStorage('the browser storage is unavailable', err);
      return undefined;
    }
    if (text === null) return null;
    try {
      return fromBase64(text).subarray(0, scoreFileSize);
    } catch (err) {
      warnStorage('the stored Hall of Fame is damaged', err);
      return null;
    }
  }
  function saveStored(bytes) {
    try {
      window.localStorage.setItem(scoreKey, toBase64(bytes));
      return true;
    } catch (err) {
      warnStorage('the Hall of Fame cannot be saved in the browser storage', err);
      return false;
    }
  }

  var Gulp = window.Gulp = {
    quitAsked: false,
    scriptBytes: null,
    firstFrameAt: 0,
    recording: '',  // the session so far, as a script the headless game replays

    wait: function (untilMs, w) {
      pendingWake = w;
      if (keys.length || Gulp.quitAsked) return wake();
      arm(untilMs);
    },
    yieldNow: function (w) {
      yieldWake = w;
      yieldChannel.port2.postMessage(0);
    },
    paint: function (pixels) {
      ctx.putImageData(new ImageData(pixels, 320, 200), 0, 0);
      if (!Gulp.firstFrameAt) {
        for (var i = 0; i < pixels.length; i += 4) {
          if (pixels[i] | pixels[i + 1] | pixels[i + 2]) {
            Gulp.firstFrameAt = performance.now();
            break;
          }
        }
      }
    },
    presented: function () {
      if (pacing && pacing.length < 100000) pacing.push(performance.now());
      ++presents;
      // The host has taken this frame's keys: the releases go to a later call.
      keptReleases.splice(0).forEach(function (f) { f(); });
    },
    nextKey: function () { return keys.length ? keys.shift() : -1; },
    setTyping: function (on) {
      typing.inputMode = on ? 'text' : 'none';
      document.getElementById('key-type').hidden = !on;
      if (!on && document.activeElement === typing) {
        typing.blur();  // closes an on-screen keyboard
        focusGame();
      }
    },
    record: function (text) { Gulp.recording += text; },
    state: function (line) { window.gulpniksStates.push(line); },
    shot: function (file, png) { window.gulpniksShots[file] = toBase64(png); },
    loadScores: loadStored,
    saveScores: saveStored,
    done: function (status) {
      running = false;
      window.gulpniksDone = true;
      if (status === 0)
        say('Thank you for playing Gulpniks Tribute!', true);
      else
        say(stderrLines.join('\n') || 'The game stopped with status ' + status + '.', true);
    },
    pacing: function () { return pacing; }
  };

  // ---- The display: 4:3, as large as fits, letterboxed on black. ----
  function fit() {
    var sw = screenEl.clientWidth, sh = screenEl.clientHeight;
    var w = sw, h = sh;
    if (w * 3 > h * 4) w = h * 4 / 3; else h = w * 3 / 4;
    w = Math.floor(w);
    h = Math.floor(h);
    // Centred with whole pixels on each side, so the picture starts on a
    // screen pixel and its columns stay even.
    if ((sw - w) % 2) w -= 1;
    if ((sh - h) % 2) h -= 1;
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
  }
  if (window.ResizeObserver) new ResizeObserver(fit).observe(screenEl);
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  fit();

  // ---- Focus: the game has it unless one of the page's controls does. ----
  function focusGame() { typing.focus({ preventScroll: true }); }
  function gameFocused() {
    var a = document.activeElement;
    return !a || a === typing || a === document.body || a === canvas ||
           a === document.documentElement;
  }
  document.addEventListener('pointerdown', function (e) {
    if (!e.target.closest('button, input')) focusGame();
  });

  // ---- Keys. ----
  var heldShortcuts = {};
  function charOf(e) {
    if (modifierCodes[e.code]) return typesNothing;
    switch (e.key) {
      case 'Enter': return 13;
      case 'Escape': return 27;
      case 'Backspace': return 8;
      case 'Tab': return 9;
    }
    if (e.key.length === 1) {
      var c = e.key.charCodeAt(0);
      if (e.ctrlKey || e.metaKey || c < 32 || c > 126) return typesNothing;
      return c;
    }
    if (e.key === 'Dead' || e.key === 'Compose') return typesNothing;
    return -1;
  }
  function onKey(e, pressed) {
    if (testMode || !running || !gameFocused()) return;
    // Text that an input method composes comes through the field's input.
    if (e.isComposing || e.keyCode === 229 || e.key === 'Unidentified' || e.key === 'Process')
      return;
    if (pressed && e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
      e.preventDefault();
      heldShortcuts[e.code] = true;
      if (!e.repeat) toggleFullscreen();
      return;
    }
    if (!pressed && heldShortcuts[e.code]) {
      delete heldShortcuts[e.code];
      e.preventDefault();
      return;
    }
    var make = makeCodes[e.code] || 0;
    var ch = pressed ? charOf(e) : -1;
    if (make === 0 && ch < 0) return;
    if (!e.ctrlKey && !e.metaKey && !browserCodes[e.code]) e.preventDefault();
    push(make, pressed, ch);
  }
  window.addEventListener('keydown', function (e) { onKey(e, true); });
  window.addEventListener('keyup', function (e) { onKey(e, false); });

  // An on-screen keyboard types into the field: what changed in it since the
  // last input becomes Backspaces and characters. A space stays in it, so
  // that Backspace always has something to delete.
  var sentinel = ' ';
  var lastText = sentinel;
  typing.addEventListener('input', function () {
    var now = typing.value;
    if (running && !testMode) {
      var same = 0;
      while (same < lastText.length && same < now.length && lastText[same] === now[same]) ++same;
      for (var i = same; i < lastText.length; ++i) push(14, true, 8);
      for (var j = same; j < now.length; ++j) {
        var c = now.charCodeAt(j);
        if (c >= 32 && c <= 126) push(0, true, c);
      }
    }
    lastText = now;
    if (now === '' || now.length > 64) resetTyping();
  });
  typing.addEventListener('compositionend', resetTyping);
  typing.addEventListener('blur', resetTyping);
  function resetTyping() {
    typing.value = sentinel;
    lastText = sentinel;
  }

  // ---- Touch buttons. ----
  var touchShown = false;
  function showTouch() {
    if (touchShown) return;
    touchShown = true;
    gameEl.classList.add('touch');
    document.getElementById('pad-move').hidden = false;
    document.getElementById('pad-act').hidden = false;
    fit();
  }
  if (params.get('touch') === '1' || navigator.maxTouchPoints > 0 ||
      (window.matchMedia && matchMedia('(pointer: coarse)').matches))
    showTouch();
  window.addEventListener('touchstart', showTouch, { passive: true });

  Array.prototype.forEach.call(document.querySelectorAll('.key'), function (b) {
    var name = b.dataset.key;
    if (name === 'type') {
      // Opens the on-screen keyboard for the name (a tap may do that).
      b.addEventListener('click', function () {
        typing.blur();
        typing.focus({ preventScroll: true });
      });
      return;
    }
    var k = touchKeys[name];
    var held = null, timer = 0;
    // The press: the presents counted and the time when it was queued.
    var pressedAt = -1, pressedMs = 0, kept = false, keptTimer = 0;
    // A press comes after every kept release, so that no release replaces
    // a later press (a tap on Eat right after one on an arrow still eats).
    function pressKey() {
      keptFlushes.forEach(function (f) { f(); });
      pressedAt = presents;
      pressedMs = performance.now();
      push(k[0], true, k[1]);
    }
    function releaseKey() {
      kept = true;
      queueKept();
    }
    // Queues the kept release once it may go; until then a present or the
    // timer tries again.
    function queueKept() {
      if (!kept) return;
      var left = pressedMs + minHoldMs - performance.now();
      if (presents === pressedAt) {
        keptReleases.push(queueKept);
      } else if (left <= 0) {
        flushKept();
      } else if (!keptTimer) {
        keptTimer = setTimeout(function () {
          keptTimer = 0;
          queueKept();
        }, left);
      }
    }
    function flushKept() {
      clearTimeout(keptTimer);
      keptTimer = 0;
      if (!kept) return;
      kept = false;
      push(k[0], false, -1);
    }
    keptFlushes.push(flushKept);
    function release() {
      if (held === null) return;
      clearTimeout(timer);
      held = null;
      b.classList.remove('down');
      releaseKey();
    }
    function repeat() {
      push(k[0], true, k[1]);
      timer = setTimeout(repeat, repeatEveryMs);
    }
    b.addEventListener('pointerdown', function (e) {
      e.preventDefault();  // keeps the focus on the game
      if (testMode || !running) return;
      if (held !== null) release();
      held = e.pointerId;
      try { b.setPointerCapture(e.pointerId); } catch (err) { /* an ended pointer */ }
      b.classList.add('down');
      pressKey();
      timer = setTimeout(repeat, repeatDelayMs);
    });
    b.addEventListener('pointerup', release);
    b.addEventListener('pointercancel', release);
    b.addEventListener('lostpointercapture', release);
    b.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    // Pressed from the keyboard or a screen reader: one tap.
    b.addEventListener('click', function (e) {
      if (e.detail !== 0 || testMode || !running) return;
      pressKey();
      releaseKey();
    });
  });

  // ---- Fullscreen, with Esc kept for the game where the browser allows. ----
  var fsButton = document.getElementById('fullscreen');
  var fsEnter = gameEl.requestFullscreen || gameEl.webkitRequestFullscreen;
  if (!fsEnter) fsButton.hidden = true;
  function fullscreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement;
  }
  function toggleFullscreen() {
    if (fullscreenElement()) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
      return;
    }
    if (!fsEnter) return;
    var p = fsEnter.call(gameEl, { navigationUI: 'hide' });
    if (p && p.then) {
      p.then(function () {
        if (navigator.keyboard && navigator.keyboard.lock)
          return navigator.keyboard.lock(['Escape']);
      }).catch(function () { /* refused: the browser keeps its keys */ });
    }
  }
  document.addEventListener('fullscreenchange', function () {
    if (!fullscreenElement() && navigator.keyboard && navigator.keyboard.unlock)
      navigator.keyboard.unlock();
    fit();
  });
  fsButton.addEventListener('click', function () {
    toggleFullscreen();
    focusGame();
  });

  // ---- Leaving the page closes the program, which saves the scores. ----
  function askQuit() {
    if (!running || Gulp.quitAsked) return;
    Gulp.quitAsked = true;
    wake();  // the program runs on to its end now, before the page goes
  }
  if (!testMode) {
    window.addEventListener('pagehide', askQuit);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') askQuit();
    });
  }

  // ---- Moving hiscores.dat between the desktop and the browser. ----
  document.getElementById('download').addEventListener('click', function () {
    focusGame();
    var bytes = loadStored();
    if (!bytes) {
      alert(bytes === null ? 'No Hall of Fame has been saved in this browser yet.'
                           : 'This browser cannot keep the Hall of Fame.');
      return;
    }
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    a.download = 'hiscores.dat';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
  });
  document.getElementById('download-recording').addEventListener('click', function () {
    focusGame();
    if (!Gulp.recording) {
      alert('Nothing has been recorded yet.');
      return;
    }
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([Gulp.recording], { type: 'text/plain' }));
    a.download = 'gulpniks-recording.txt';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
  });
  var loadFile = document.getElementById('load-file');
  document.getElementById('load').addEventListener('click', function () { loadFile.click(); });
  loadFile.addEventListener('change', function () {
    var f = loadFile.files[0];
    loadFile.value = '';
    focusGame();
    if (!f) return;
    if (!confirm('Replace the Hall of Fame in this browser with ' + f.name + '?')) return;
    f.arrayBuffer().then(function (buf) {
      var bytes = new Uint8Array(buf).subarray(0, scoreFileSize);
      // The running game saves first; the file's bytes then replace its save.
      askQuit();
      if (!saveStored(bytes)) {
        alert('This browser cannot keep the Hall of Fame.');
        return;
      }
      location.reload();
    });
  });

  // ---- Offline: the service worker keeps the page's files. ----
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function (err) {
      console.warn('Gulpniks: no offline copy (' + err + ')');
    });
  }

  // ---- Starting the program. ----
  var args = [];
  if (params.has('seed')) args.push('--seed', params.get('seed'));
  if (testMode) args.push('--script', params.get('script'));
  window.Module = {
    arguments: args,
    canvas: canvas,
    print: function (line) { console.log(line); },
    printErr: function (line) {
      console.error(line);
      stderrLines.push(line);
    },
    preRun: [function () {
      if (!testMode) return;
      var url = params.get('script');
      addRunDependency('script');
      fetch(url).then(function (r) {
        if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
        return r.arrayBuffer();
      }).then(function (buf) {
        Gulp.scriptBytes = new Uint8Array(buf);
        removeRunDependency('script');
      }).catch(function (err) {
        var text = 'Cannot load the script ' + url + ': ' + err.message;
        console.error(text);
        window.gulpniksError = text;
        say(text, false);
      });
    }],
    onRuntimeInitialized: function () { running = true; }
  };
  focusGame();
})();
