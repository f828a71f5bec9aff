// The page around the game: the canvas, keys, touch buttons, fullscreen,
// the Hall of Fame in localStorage, the pause while the page is hidden, the
// test mode and the quit screen. The program (gulpniks.js) calls in through
// the object Gulp.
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
  // desktop host maps its keys. tests/pc_keys_test.cpp holds the lines
  // between the two markers to the program's own table (src/platform/pc/keys.h).
  // pc-key-table begin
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
  // pc-key-table end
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
  var heldMakes = {};  // make codes of the keyboard's keys held in the game
  var pendingWake = null, wakeTimer = 0;
  var running = false;
  var storageWarned = false;
  var storeAsked = false, stateAsked = false;
  var stateWaiters = [];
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
  // The game stores the Hall of Fame at its next chance (at once unless a
  // name is being typed): the program runs inside wake() until it waits again.
  function askStore() {
    if (!running || testMode) return;
    storeAsked = true;
    wake();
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
      showStoreFailed(true);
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
  // The bytes of the last store that failed, kept for Download scores until
  // a store succeeds.
  var unstored = null;
  function saveStored(bytes) {
    try {
      window.localStorage.setItem(scoreKey, toBase64(bytes));
    } catch (err) {
      warnStorage('the Hall of Fame cannot be saved in the browser storage', err);
      unstored = bytes;
      showStoreFailed(true);
      return false;
    }
    unstored = null;
    showStoreFailed(false);
    return true;
  }
  var storeFailedEl = document.getElementById('store-failed');
  function showStoreFailed(on) { storeFailedEl.hidden = !on; }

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
    paused: false,
    takeStoreAsked: function () {
      var asked = storeAsked;
      storeAsked = false;
      return asked;
    },
    takeStateAsked: function () {
      var asked = stateAsked;
      stateAsked = false;
      return asked;
    },
    // Test hook: the game's state as the headless host's `state` prints it.
    stateNow: function () {
      if (!running) return Promise.reject(new Error('the program is not running'));
      return new Promise(function (resolve) {
        stateWaiters.push(resolve);
        stateAsked = true;
        wake();
      });
    },
    typing: false,
    setTyping: function (on) {
      Gulp.typing = on;
      if (on) startName();
      typing.inputMode = on ? 'text' : 'none';
      document.getElementById('key-type').hidden = !on;
      if (!on && document.activeElement === typing) {
        typing.blur();  // closes an on-screen keyboard
        focusGame();
      }
    },
    record: function (text) { Gulp.recording += text; },
    state: function (line) {
      if (stateWaiters.length) stateWaiters.shift()(line);
      else window.gulpniksStates.push(line);
    },
    shot: function (file, png) { window.gulpniksShots[file] = toBase64(png); },
    // Storage that cannot be used holds nothing: the game then saves as
    // usual, and each failed store is shown.
    loadScores: function () {
      var bytes = loadStored();
      return bytes === undefined ? null : bytes;
    },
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
    foldBar();
  }
  // The bar folds behind its Menu button where its buttons do not fit on
  // one line.
  var barEl = document.getElementById('bar');
  var menuButton = document.getElementById('menu');
  function foldBar() {
    barEl.classList.remove('folded');
    menuButton.hidden = true;
    var fold = barEl.scrollWidth > barEl.clientWidth;
    barEl.classList.toggle('folded', fold);
    menuButton.hidden = !fold;
    if (!fold) closeMenu();
  }
  function closeMenu() {
    barEl.classList.remove('open');
    menuButton.setAttribute('aria-expanded', 'false');
  }
  menuButton.addEventListener('click', function () {
    var open = !barEl.classList.contains('open');
    barEl.classList.toggle('open', open);
    menuButton.setAttribute('aria-expanded', String(open));
    if (!open) focusGame();
  });
  // A choice from the menu closes it.
  document.getElementById('bar-items').addEventListener('click', closeMenu);
  // The session's recording is a tool for whoever looks after the game.
  if (params.has('tools')) document.getElementById('download-recording').hidden = false;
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
  // The page's own controls give the keys back once used: a dialog, a
  // download or a file chooser may have taken the focus meanwhile.
  window.addEventListener('focus', function () {
    var a = document.activeElement;
    if (a && a.closest && a.closest('#bar, #store-failed')) focusGame();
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
    if (testMode || !running) return;
    if (Gulp.paused) {
      if (pressed) swallowedCodes[e.code] = true;
      e.preventDefault();
      if (pressed && !e.repeat) playOn();
      return;
    }
    if (!pressed && swallowedCodes[e.code]) {
      delete swallowedCodes[e.code];
      e.preventDefault();
      return;
    }
    if (!gameFocused()) return;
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
    // In a name entry the field takes text and Backspace (see nameChanged).
    if (Gulp.typing && document.activeElement === typing && !e.ctrlKey && !e.metaKey &&
        !e.altKey && (pressed ? ch === 8 || ch >= 32 : make === 14 || charOf(e) >= 32))
      return;
    if (!e.ctrlKey && !e.metaKey && !browserCodes[e.code]) e.preventDefault();
    if (pressed) heldMakes[make] = true;
    else delete heldMakes[make];
    push(make, pressed, ch);
  }
  window.addEventListener('keydown', function (e) { onKey(e, true); });
  window.addEventListener('keyup', function (e) { onKey(e, false); });

  // During a name entry the typed text goes through the field, from any
  // keyboard (on-screen ones compose words, replace them with corrections,
  // delete in the field): the field holds the name as the game has it, and
  // each change to it becomes the Backspaces and characters that make the
  // game's name the field's. What the game would refuse (characters outside
  // space to z, a fourteenth) is taken out of the field again.
  var nameMax = 13;
  var gameName = '';
  function asGameName(text) {
    var out = '';
    for (var i = 0; i < text.length && out.length < nameMax; ++i) {
      var c = text.charCodeAt(i);
      if (c >= 32 && c <= 122) out += text[i];
    }
    return out;
  }
  function startName() {
    gameName = '';
    typing.value = '';
  }
  function nameChanged() {
    if (!running || testMode || !Gulp.typing) return;
    var now = asGameName(typing.value);
    var same = 0;
    while (same < gameName.length && same < now.length && gameName[same] === now[same]) ++same;
    for (var i = same; i < gameName.length; ++i) push(14, true, 8);
    for (var j = same; j < now.length; ++j) push(0, true, now.charCodeAt(j));
    gameName = now;
  }
  function matchField() {
    if (Gulp.typing && typing.value !== gameName) {
      typing.value = gameName;
      typing.setSelectionRange(gameName.length, gameName.length);
    }
  }
  typing.addEventListener('input', function (e) {
    nameChanged();
    if (!e.isComposing) matchField();
  });
  typing.addEventListener('compositionend', function () {
    nameChanged();
    matchField();
  });
  // The on-screen keyboard's Enter where it sends no key of its own.
  document.getElementById('typing-form').addEventListener('submit', function (e) {
    e.preventDefault();
    if (Gulp.typing && running && !testMode) push(28, true, 13);
  });
  function openKeyboard() {
    typing.blur();
    typing.focus({ preventScroll: true });
  }
  // A tap on the picture's name box opens the keyboard too.
  var nameBox = { x0: 4, y0: 65, x1: 316, y1: 128 };
  canvas.addEventListener('click', function (e) {
    if (!Gulp.typing) return;
    var r = canvas.getBoundingClientRect();
    var x = (e.clientX - r.left) * 320 / r.width, y = (e.clientY - r.top) * 200 / r.height;
    if (x >= nameBox.x0 && x <= nameBox.x1 && y >= nameBox.y0 && y <= nameBox.y1) openKeyboard();
  });

  // ---- Touch buttons. ----
  var touchShown = false;
  var touchReleases = [];  // each lets go of its button if it is held
  function releaseTouchKeys() { touchReleases.forEach(function (f) { f(); }); }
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
      b.addEventListener('click', openKeyboard);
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
    touchReleases.push(function () { release(); });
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

  // ---- Gamepads, as on the desktop: d-pad and left stick, A Space, B and
  // Back Esc, Start Enter; a key is made when the first control takes it and
  // broken when the last lets it go; the direction pressed last repeats. ----
  var padKeys = { up: [72, -1], down: [80, -1], left: [75, -1], right: [77, -1],
                  space: [57, 32], enter: [28, 13], esc: [1, 27] };
  // Buttons of the standard mapping.
  var padButtons = { 0: 'space', 1: 'esc', 8: 'esc', 9: 'enter', 12: 'up', 13: 'down',
                     14: 'left', 15: 'right' };
  // The stick's thresholds, as fractions of full travel.
  var stickEngage = 16000 / 32767, stickLetGo = 11000 / 32767, stickTurn = 4000 / 32767;
  var padPollMs = 16;
  var pads = {};  // by index: the controls held ({ name: key }) and the stick's direction
  var padHolds = {};  // controls holding each key
  var padRepeat = null, padRepeatAt = 0, padTimer = 0;
  function isDirection(k) { return k === 'up' || k === 'down' || k === 'left' || k === 'right'; }
  function padHold(pad, control, k) {
    if (pad.held[control]) return;
    pad.held[control] = k;
    padHolds[k] = (padHolds[k] || 0) + 1;
    if (padHolds[k] > 1) return;
    push(padKeys[k][0], true, padKeys[k][1]);
    padRepeat = isDirection(k) ? k : null;
    padRepeatAt = performance.now() + repeatDelayMs;
  }
  function padLetGo(pad, control) {
    var k = pad.held[control];
    if (!k) return;
    delete pad.held[control];
    if (--padHolds[k] > 0) return;
    push(padKeys[k][0], false, -1);
    if (padRepeat === k) padRepeat = null;
  }
  function stickDirection(was, x, y) {
    var ax = Math.abs(x), ay = Math.abs(y);
    if (was) {
      var own = { up: -y, down: y, left: -x, right: x }[was];
      var other = was === 'left' || was === 'right' ? ay : ax;
      if (own >= stickLetGo && other <= own + stickTurn) return was;
    }
    if (Math.max(ax, ay) < stickEngage) return null;
    if (ax >= ay) return x < 0 ? 'left' : 'right';
    return y < 0 ? 'up' : 'down';
  }
  function padRelease(index) {
    var pad = pads[index];
    if (!pad) return;
    Object.keys(pad.held).forEach(function (c) { padLetGo(pad, c); });
    pad.dir = null;
  }
  function releasePads() { Object.keys(pads).forEach(padRelease); }
  function pollPads() {
    var list = navigator.getGamepads ? navigator.getGamepads() : [];
    var seen = {};
    for (var i = 0; i < list.length; ++i) {
      var g = list[i];
      if (!g || !g.connected) continue;
      seen[g.index] = true;
      var pad = pads[g.index] || (pads[g.index] = { held: {}, dir: null });
      if (!running || testMode || Gulp.paused) continue;
      Object.keys(padButtons).forEach(function (b) {
        var button = g.buttons[b];
        if (button && button.pressed) padHold(pad, 'b' + b, padButtons[b]);
        else padLetGo(pad, 'b' + b);
      });
      var dir = stickDirection(pad.dir, g.axes[0] || 0, g.axes[1] || 0);
      if (dir !== pad.dir) {
        padLetGo(pad, 'stick');  // the old direction first: the new one is the last code
        pad.dir = dir;
        if (dir) padHold(pad, 'stick', dir);
      }
    }
    Object.keys(pads).forEach(function (index) {
      if (seen[index]) return;
      padRelease(index);  // unplugged
      delete pads[index];
    });
    var now = performance.now();
    if (padRepeat && now >= padRepeatAt) {
      push(padKeys[padRepeat][0], true, padKeys[padRepeat][1]);
      padRepeatAt += repeatEveryMs * (1 + Math.floor((now - padRepeatAt) / repeatEveryMs));
    }
    if (!Object.keys(pads).length) {
      clearInterval(padTimer);
      padTimer = 0;
    }
  }
  window.addEventListener('gamepadconnected', function () {
    if (!padTimer) padTimer = setInterval(pollPads, padPollMs);
    pollPads();
  });
  window.addEventListener('gamepaddisconnected', pollPads);

  function askQuit() {
    if (!running || Gulp.quitAsked) return;
    Gulp.quitAsked = true;
    wake();  // the program runs on to its end now, before the page goes
  }

  // ---- Hidden, the game stands still; it plays on at a key or a tap. ----
  // The page may be ended unseen while hidden: the Hall of Fame is stored
  // at once. The keys held then are let go, as another window taking the
  // keyboard would. Shown again, the frame is as it was and a line over it
  // says how to play on; that key or tap does nothing else.
  var pauseEl = document.getElementById('paused');
  var pageHidden = false;
  var pausedFrame = null;
  var swallowedCodes = {};  // keys whose press ended the pause
  var swallowClickUntil = 0;
  function standStill() {
    if (!running || testMode || pageHidden) return;
    pageHidden = true;
    if (!Gulp.paused) {
      Gulp.paused = true;
      pausedFrame = ctx.getImageData(0, 0, 320, 200);
      Object.keys(heldMakes).forEach(function (make) { push(+make, false, -1); });
      heldMakes = {};
      releaseTouchKeys();
      releasePads();
    }
    pauseEl.hidden = false;
    askStore();
  }
  function comeBack() {
    if (!pageHidden || document.visibilityState === 'hidden') return;
    pageHidden = false;
    // A browser may have dropped the canvas's pixels meanwhile.
    if (pausedFrame) ctx.putImageData(pausedFrame, 0, 0);
  }
  function playOn() {
    if (!Gulp.paused || pageHidden) return;
    Gulp.paused = false;
    pausedFrame = null;
    pauseEl.hidden = true;
    wake();
  }
  if (!testMode) {
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') standStill();
      else comeBack();
    });
    window.addEventListener('pagehide', standStill);
    window.addEventListener('pageshow', function (e) { if (e.persisted) comeBack(); });
    document.addEventListener('freeze', standStill);
    document.addEventListener('resume', comeBack);
    window.addEventListener('pointerdown', function (e) {
      if (!Gulp.paused) return;
      e.preventDefault();
      e.stopPropagation();
      swallowClickUntil = performance.now() + 1000;
      playOn();
    }, true);
    window.addEventListener('click', function (e) {
      if (performance.now() >= swallowClickUntil) return;
      swallowClickUntil = 0;
      e.preventDefault();
      e.stopPropagation();
    }, true);
  }

  // ---- Moving hiscores.dat between the desktop and the browser. ----
  function downloadScores() {
    focusGame();
    askStore();  // what the game has now, stored or kept as unstored
    var bytes = unstored || loadStored();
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
  }
  document.getElementById('download').addEventListener('click', downloadScores);
  document.getElementById('store-failed-download').addEventListener('click', downloadScores);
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
  document.getElementById('load').addEventListener('click', function () {
    loadFile.click();
    // The keys go to the game once the chooser closes, chosen or cancelled.
    focusGame();
  });
  loadFile.addEventListener('cancel', focusGame);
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
    // The worker is checked for a new build on every load, never from the
    // HTTP cache; a new one takes over, so that the next load is the new build.
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).then(function (reg) {
      return reg.update();
    }).catch(function (err) {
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
