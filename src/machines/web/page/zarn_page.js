// The page around the game (index.html). The program (zarn.js, zarn.wasm) is the desktop's,
// on the web machine; this script gives that machine the page: the canvas sized to the
// viewport, the keys and clicks, and the wake-ups of the program's sleeps (web_library.js).
'use strict';

var Module = (function () {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const replay = document.getElementById('replay');
  const fullscreenButton = document.getElementById('fullscreen');
  const controls = document.getElementById('controls');
  const notice = document.getElementById('notice');
  // How far the audio clock runs behind the page's: room for a change handed over late.
  const AUDIO_LATENCY_S = 0.05;
  // How long the audio runs on after the last sound.
  const AUDIO_IDLE_MS = 1500;
  // The largest canvas, a side: a 4K screen's width, sharp still on any screen of today.
  const MAX_CANVAS_SIDE = 4096;
  // How long the notice that the game plays silent stays.
  const NOTICE_MS = 6000;
  // The offer to play again: its letters against the picture's cells, and their bounds.
  const REPLAY_CELL_SHARE = 0.6;
  const REPLAY_LEAST_PX = 14;
  const REPLAY_MOST_PX = 24;

  // The page's clock, in milliseconds: performance.now() but for the time the page spent hidden,
  // which does not pass for the game (its pauses, a timed match, the tones it has queued).
  const clock = {
    stoppedAtMs: null,  // the reading it stopped at, while it is stopped
    behindMs: 0,        // how far it runs behind performance.now()

    now: function () {
      return this.stoppedAtMs !== null ? this.stoppedAtMs : performance.now() - this.behindMs;
    },
    stopped: function () {
      return this.stoppedAtMs !== null;
    },
    // How long the page has been hidden in all, at one reading of performance.now().
    hiddenMs: function () {
      return this.stoppedAtMs !== null ? performance.now() - this.stoppedAtMs : this.behindMs;
    },
    stop: function () {
      if (this.stoppedAtMs === null) this.stoppedAtMs = this.now();
    },
    // Goes on from where it stopped, or from `fromMs` if that is later, never ahead of the time
    // that has passed.
    go: function (fromMs) {
      if (this.stoppedAtMs === null) return;
      const from = Math.max(this.stoppedAtMs, fromMs === null ? 0 : fromMs);
      this.behindMs = Math.max(this.behindMs, performance.now() - from);
      this.stoppedAtMs = null;
    },
  };

  // Once, in a corner below the game's last text row, for a few seconds.
  function showNotice() {
    notice.hidden = false;
    setTimeout(function () { notice.hidden = true; }, NOTICE_MS);
  }

  // The speaker through WebAudio: one band-limited square-wave oscillator, its pitch and a
  // switch in front of it changed at the times the program gave, ahead of time, so tone
  // lengths are exact to the sample. Browsers start audio only after a gesture: until the first
  // key or click, changes are dropped and their time passes. After a second and a half of
  // silence the audio is suspended, so a page waiting at a menu costs no processor time for it.
  // A browser that refuses audio leaves the game silent, as a desktop without a sound device.
  // While the page is hidden the audio clock stops with the page's, and goes on with it.
  // Silenced by the player, the page starts no audio at all, or closes what it had; the changes'
  // times still pass, as on a machine without a sound card.
  const speaker = {
    context: null,
    unavailable: false,  // the browser refused the audio: the game plays silent
    silenced: false,     // the player silenced the page
    oscillator: null,
    gate: null,    // 1 while the speaker is on, 0 while off
    output: null,  // everything the page sounds goes through here
    offset: 0,     // the audio clock minus the page's, in seconds
    quietUntilMs: 0,  // no change is due on the page's clock after this time
    pending: [],   // changes that came while the audio was suspended
    resuming: false,
    idleTimer: 0,
    heldForHiding: false,  // suspended while running, by the page's hiding
    hiddenLeadS: 0,        // the audio clock minus the page's when it was

    // The first key or click: a refusal must not keep the key from the game.
    start: function () {
      if (this.context || this.unavailable || this.silenced) return;
      try {
        this.open();
      } catch (error) {
        console.warn('zarn: no sound (' + error + '): the game plays silent');
        if (this.context) this.context.close().catch(function () {});
        this.context = null;
        this.unavailable = true;
        showNotice();
      }
    },

    // Silenced, the audio closes; back on, it starts again with the next key or click.
    silence: function (silenced) {
      this.silenced = silenced;
      if (silenced) this.close();
    },

    // Not while the hiding holds the audio: the page's clock goes on from where the audio clock
    // has it, and the audio closes after that.
    close: function () {
      if (!this.context || this.heldForHiding) return;
      const context = this.context;
      clearTimeout(this.idleTimer);
      this.context = null;
      this.oscillator = this.gate = this.output = null;
      this.pending = [];
      this.resuming = false;
      this.quietUntilMs = 0;
      context.close().catch(function () {});
    },

    open: function () {
      const AudioContext = window.AudioContext || window.webkitAudioContext;
      if (!AudioContext) throw new Error('no WebAudio');
      this.context = new AudioContext();
      this.output = this.context.createGain();
      this.output.gain.value = 0.25;
      this.output.connect(this.context.destination);
      this.gate = this.context.createGain();
      this.gate.gain.value = 0;
      this.gate.connect(this.output);
      this.oscillator = this.context.createOscillator();
      this.oscillator.type = 'square';
      this.oscillator.connect(this.gate);
      this.oscillator.start();
      this.context.resume();
      this.suspendWhenQuiet();
    },

    suspendWhenQuiet: function () {
      clearTimeout(this.idleTimer);
      if (document.hidden) return;
      const quietMs = this.quietUntilMs + AUDIO_IDLE_MS - clock.now();
      if (quietMs > 0) {
        this.idleTimer = setTimeout(this.suspendWhenQuiet.bind(this), quietMs);
      } else if (this.context.state === 'running' && !this.resuming) {
        this.context.suspend();
      }
    },

    // Once the output has played out everything scheduled, as the audio clock tells, the two
    // clocks are matched again, so that the next sound starts a steady latency after the page
    // asked for it. Not before: a change that comes a little late (a busy page) still has the
    // latency to land in, audio that falls behind the page's clock (a loaded machine) has it still
    // ahead, and matching then would move the rest of a sounding tone's timeline.
    audioTime: function (atMs) {
      const time = this.context.currentTime;
      if (this.quietUntilMs === 0 || time > this.onAudioClock(this.quietUntilMs)) {
        this.offset = time + AUDIO_LATENCY_S - clock.now() / 1000;
      }
      this.quietUntilMs = Math.max(this.quietUntilMs, atMs);
      return this.onAudioClock(atMs);
    },

    // A time on the page's clock (ms) as the audio clock has it (s).
    onAudioClock: function (atMs) {
      return Math.max(0, atMs / 1000 + this.offset);
    },

    // The speaker sounds `hz`, or nothing for 0, from `time` on the audio clock.
    setAt: function (time, hz) {
      if (hz > 0) this.oscillator.frequency.setValueAtTime(hz, time);
      this.gate.gain.setValueAtTime(hz > 0 ? 1 : 0, time);
    },

    apply: function (atMs, hz) {
      this.setAt(this.audioTime(atMs), hz);
      this.suspendWhenQuiet();
    },

    // Waking the audio takes a moment: what came meanwhile is played from its end, every change
    // at its distance from the first, so no tone is shortened.
    // Not while the page is hidden: the changes wait for it to show.
    resume: function () {
      if (this.resuming || document.hidden) return;
      this.resuming = true;
      const context = this.context;
      context.resume().then(() => {
        if (this.context !== context) return;  // closed meanwhile
        this.resuming = false;
        if (document.hidden) return context.suspend();
        if (this.pending.length === 0) return this.suspendWhenQuiet();
        const firstMs = Math.min(this.pending[0].atMs, clock.now());
        this.offset = this.context.currentTime + AUDIO_LATENCY_S - firstMs / 1000;
        const changes = this.pending;
        this.pending = [];
        this.quietUntilMs = 0;
        for (const change of changes) {
          this.quietUntilMs = Math.max(this.quietUntilMs, change.atMs);
          this.setAt(this.onAudioClock(change.atMs), change.hz);
        }
        this.suspendWhenQuiet();
      }, () => { if (this.context === context) this.resuming = false; });
    },

    change: function (atMs, hz) {
      if (!this.context) return;
      if (this.context.state === 'running' && !this.resuming) return this.apply(atMs, hz);
      this.pending.push({ atMs: atMs, hz: hz });
      this.resume();
    },

    // The page's clock has stopped: a running audio clock stops too, so that everything already
    // scheduled on it keeps its place against the page's clock, a sounding tone its length.
    hide: function () {
      clearTimeout(this.idleTimer);
      if (!this.context || this.context.state !== 'running' || this.resuming) return;
      this.hiddenLeadS = this.context.currentTime - clock.now() / 1000;
      this.heldForHiding = true;
      this.context.suspend();
    },

    // The page shows again: `goOn(fromMs)` restarts the page's clock, from where the audio clock
    // has it if the hiding held the audio (it takes a moment to wake), so the two stay matched.
    // Only what was running goes on; audio suspended for the quiet stays suspended.
    show: function (goOn) {
      if (!this.heldForHiding) {
        goOn(null);
        return this.afterShowing();
      }
      const context = this.context;
      context.resume().then(() => {
        if (!this.heldForHiding) return;  // an earlier showing went on already
        if (document.hidden) return context.suspend();
        this.heldForHiding = false;
        goOn((context.currentTime - this.hiddenLeadS) * 1000);
        this.afterShowing();
      }, () => {
        this.heldForHiding = false;
        goOn(null);
        this.afterShowing();
      });
    },

    afterShowing: function () {
      if (this.silenced) this.close();
      if (!this.context) return;
      if (this.pending.length > 0) return this.resume();
      this.suspendWhenQuiet();
    },

    withdraw: function (fromMs) {
      if (!this.context) return;
      this.pending = this.pending.filter((change) => change.atMs < fromMs);
      const time = this.onAudioClock(fromMs);
      this.oscillator.frequency.cancelScheduledValues(time);
      this.gate.gain.cancelScheduledValues(time);
    },
  };

  // When keys came and frames were shown, on performance.now() (the last few), and how often the
  // program has given the browser its turn: for measurements, and for telling that a page
  // waiting for a key runs nothing at all.
  const timings = { keys: [], frames: [], sleeps: 0 };
  function note(list, ms) {
    list.push(ms);
    if (list.length > 64) list.shift();
  }

  let machine = null;     // the entry points of the web machine, once the program has started
  let wake = null;        // resumes the program's current sleep
  let wakeTimer = 0;
  let wakeTimed = false;  // the current sleep ends at a time as well as on a key or a click
  let framePending = false;

  function wakeProgram() {
    if (wake === null) return;
    const resume = wake;
    wake = null;
    clearTimeout(wakeTimer);
    resume();
  }

  // After the event handler has returned, so the program never runs inside it.
  function wakeSoon() {
    Promise.resolve().then(wakeProgram);
  }

  // The canvas covers the viewport in device pixels, so the picture is drawn sharp at any size up
  // to MAX_CANVAS_SIDE pixels a side; beyond, its pixels are stretched, the same in both
  // directions, for the program's memory and the time a picture takes follow the canvas's size.
  // Not the screen's size: a zoomed-out page has more device pixels than screen.width tells.
  // The canvas's own box: the whole viewport, or the part the touch controls leave it.
  function canvasSize() {
    const ratio = window.devicePixelRatio || 1;
    const box = canvas.getBoundingClientRect();
    const fullWidth = box.width * ratio;
    const fullHeight = box.height * ratio;
    const scale = Math.min(1, MAX_CANVAS_SIDE / fullWidth, MAX_CANVAS_SIDE / fullHeight);
    return {
      box: box,
      width: Math.max(1, Math.round(fullWidth * scale)),
      height: Math.max(1, Math.round(fullHeight * scale)),
    };
  }

  function resize() {
    const size = canvasSize();
    if (canvas.width !== size.width) canvas.width = size.width;
    if (canvas.height !== size.height) canvas.height = size.height;
    if (machine) machine.resize(size.width, size.height);
    placeReplay();
  }

  // The offer to play again stands over the picture's lower rows, which the game's last screen
  // leaves empty, above the bottom row that the page's lines and buttons share: as wide as the
  // picture but a cell each side, on one line, or two on a narrow one.
  const replayListeners = [];
  function placeReplay() {
    if (replay.hidden || !machine) return;
    const grid = machine.grid;
    const row = cellsRect(grid.rows - 1, 2, grid.columns - 2);
    replay.style.left = row.x + row.width / 2 + 'px';
    replay.style.bottom = window.innerHeight - (row.y + row.height) + 'px';
    replay.style.maxWidth = row.width + 'px';
    const fontPx = Math.max(REPLAY_LEAST_PX, row.height * REPLAY_CELL_SHARE);
    replay.style.fontSize = Math.min(REPLAY_MOST_PX, fontPx) + 'px';
  }

  // Where the program draws the 4:3 picture, in CSS pixels of the page: the canvas as resize()
  // sizes it, and the picture in it as the picture scaler places it. For the page's controls,
  // which keep off the picture's text.
  function pictureRect() {
    const size = canvasSize();
    const width = Math.max(1, Math.min(size.width, Math.trunc(size.height * 4 / 3)));
    const height = Math.max(1, Math.trunc(width * 3 / 4));
    const scale = size.box.width / size.width;
    return {
      x: size.box.x + Math.trunc((size.width - width) / 2) * scale,
      y: size.box.y + Math.trunc((size.height - height) / 2) * scale,
      width: width * scale,
      height: height * scale,
    };
  }

  // The box of `count` cells of the picture's text grid from `row`, `column` (from 1), once the
  // program has started and given its grid: where the page's own controls may stand over cells
  // the game leaves empty.
  function cellsRect(row, column, count) {
    const picture = pictureRect();
    const cellWidth = picture.width / machine.grid.columns;
    const cellHeight = picture.height / machine.grid.rows;
    return {
      x: picture.x + (column - 1) * cellWidth,
      y: picture.y + (row - 1) * cellHeight,
      width: count * cellWidth,
      height: cellHeight,
    };
  }

  // A one-line box of the page's own at its place, its letters made smaller where the line is
  // too long for it.
  function fitLine(element, left, top, width, height, fontPx) {
    element.style.left = left + 'px';
    element.style.top = top + 'px';
    element.style.width = width + 'px';
    element.style.height = height + 'px';
    element.style.fontSize = fontPx + 'px';
    if (element.scrollWidth > element.clientWidth) {
      element.style.fontSize = fontPx * element.clientWidth / element.scrollWidth * 0.98 + 'px';
    }
  }

  // The picture's bottom row left of the page's buttons, where the page's one-line boxes stand
  // when no margin has room for them (the pads' legend, remote play's state line): shared by
  // their shares, in the order they first asked. `place(box)` gets its part now and whenever
  // the sharing changes; a share of 0 gives the part back.
  const BOTTOM_ROW_CELLS = 34;
  const bottomRow = new Map();
  function shareBottomRow(name, share, place) {
    if (share > 0) {
      bottomRow.set(name, { share: share, place: place });
    } else if (!bottomRow.delete(name)) {
      return;
    }
    if (!machine) return;
    let total = 0;
    for (const part of bottomRow.values()) total += part.share;
    let shared = 0;
    let column = 1;
    for (const part of bottomRow.values()) {
      shared += part.share;
      const end = Math.round(BOTTOM_ROW_CELLS * shared / total);
      part.place(cellsRect(machine.grid.rows, column, end - column + 1));
      column = end + 1;
    }
  }

  // A script of the site loaded once, the first time it is needed: what it sets as `name` on
  // the window. A load that failed is tried again the next time.
  const scriptLoads = new Map();
  function loadScript(src, name) {
    if (!scriptLoads.has(src)) {
      const load = new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = src;
        script.onload = () => (window[name] ? resolve(window[name]) : reject(new Error(name)));
        script.onerror = () => reject(new Error(src));
        document.head.appendChild(script);
      });
      load.catch(() => scriptLoads.delete(src));
      scriptLoads.set(src, load);
    }
    return scriptLoads.get(src);
  }

  // A choice of the player's kept in the browser's storage (null where none is). Storage may
  // be refused (a private window, a policy) or full: the choice then lasts the visit.
  function storedChoice(key) {
    try {
      return window.localStorage.getItem(key);
    } catch (error) {
      return null;
    }
  }

  function keepChoice(key, value) {
    try {
      window.localStorage.setItem(key, value);
    } catch (error) {
      // Not kept: the next visit starts with the default.
    }
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      document.documentElement.requestFullscreen().catch(function () {});
    }
  }

  // A key-down from the keyboard or from the page's own controls, which type theirs as a
  // KeyboardEvent would: the program cannot tell them apart.
  function keyDown(event, timeStamp) {
    speaker.start();
    const outcome = machine.keyDown(event);
    if (outcome === machine.keyOutcome.taken) {
      note(timings.keys, timeStamp);
      wakeSoon();
    }
    return outcome;
  }

  // The page's own panels (remote_panel.js) take their keys and clicks for themselves.
  function ownPanel(target) {
    return target instanceof Element && target.closest('.zarn-panel') !== null;
  }

  window.addEventListener('keydown', function (event) {
    if (!machine || ownPanel(event.target)) return;
    const outcome = keyDown(event, event.timeStamp);
    if (outcome === machine.keyOutcome.fullscreenToggle) {
      event.preventDefault();
      if (!event.repeat) toggleFullscreen();
      return;
    }
    // The browser keeps the keys that are not the game's, Shift alone or Caps Lock among them.
    if (outcome === machine.keyOutcome.taken) event.preventDefault();
  });

  window.addEventListener('pointerdown', function (event) {
    if (!machine || controls.contains(event.target) || ownPanel(event.target)) return;
    speaker.start();
    machine.pointerDown();
    wakeSoon();
  });

  window.addEventListener('resize', resize);

  // Time does not pass for the game while nobody sees it: the clock stops, and a timed sleep
  // with it; once the page shows, the program reads the clock again and sleeps for the rest.
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) {
      clock.stop();
      clearTimeout(wakeTimer);
      speaker.hide();
      return;
    }
    speaker.show(function (fromMs) {
      clock.go(fromMs);
      if (wake !== null && wakeTimed) wakeSoon();
    });
  });
  if (document.hidden) clock.stop();

  fullscreenButton.addEventListener('click', toggleFullscreen);

  function present() {
    framePending = false;
    if (machine) machine.present();
  }

  // The keys of the screen the program has entered (web_screen_keys.h): what it waits for by
  // name, and the game's keys as characters. The touch controls offer them.
  let screenKeys = { entry: 'none', keys: '' };
  const screenKeysListeners = [];
  const startListeners = [];

  // The program's text rows as it writes them, for what offers the screen to those who cannot
  // see the picture: window.zarnScreenText holds them (trailing blanks trimmed) with a count of
  // the changes, and each present that changed some tells 'zarn-screen-text' which.
  const screenText = { rows: [], version: 0 };
  window.zarnScreenText = screenText;
  function takeScreenText(changedRows) {
    for (const changed of changedRows) {
      while (screenText.rows.length <= changed.row) screenText.rows.push('');
      screenText.rows[changed.row] = changed.text.trimEnd();
    }
    screenText.version++;
    document.dispatchEvent(new CustomEvent('zarn-screen-text', {
      detail: { changed: changedRows.map((changed) => changed.row) },
    }));
  }

  // The link to another device (remote_link.js): what it tells the program, each followed by the
  // program woken, so that it can answer at once. A link up before the program has started is
  // told to it when it starts.
  let linkedSeat = null;
  function toProgram(call) {
    if (!machine) return;
    call();
    wakeSoon();
  }

  return {
    zarnPage: {
      attach: function (entryPoints) {
        machine = entryPoints;
        // The game has the keys: a screen reader passes them all to the canvas, an application,
        // once it has the focus, and reads the live region meanwhile.
        if (document.activeElement === document.body) canvas.focus({ preventScroll: true });
        while (screenText.rows.length < machine.grid.rows) screenText.rows.push('');
        resize();
        if (linkedSeat !== null) toProgram(() => machine.remoteLinked(linkedSeat));
        for (const listener of startListeners) listener();
      },
      remoteLinked: function (seat) {
        linkedSeat = seat;
        toProgram(() => machine.remoteLinked(seat));
      },
      // One message as it came, a Uint8Array: handed over as bytes and nothing else.
      remoteReceived: function (bytes, reliable) {
        if (linkedSeat !== null) toProgram(() => machine.remoteReceived(bytes, reliable));
      },
      remoteUnlinked: function () {
        if (linkedSeat === null) return;
        linkedSeat = null;
        toProgram(() => machine.remoteUnlinked());
      },
      // For `ms` milliseconds, or with `ms` null until a key or a click.
      // A stopped clock holds a timed sleep until it goes on.
      sleep: function (ms, wakeUp) {
        timings.sleeps++;
        wake = wakeUp;
        wakeTimed = ms !== null;
        if (wakeTimed && !clock.stopped()) wakeTimer = setTimeout(wakeProgram, ms);
      },
      now: function () {
        return clock.now();
      },
      // Remote play's session clock goes on while the page is hidden; its program does not.
      running: function () {
        return performance.now();
      },
      hiddenMs: function () {
        return clock.hiddenMs();
      },
      hidden: function () {
        return clock.stopped();
      },
      requestFrame: function () {
        if (framePending) return;
        framePending = true;
        requestAnimationFrame(present);
      },
      putPicture: function (rgba, x, y, width, height) {
        context.putImageData(new ImageData(rgba, width, height), x, y);
        note(timings.frames, performance.now());
      },
      speaker: speaker,
      timings: timings,
      // The program's memory, which only grows: for telling that it stays small.
      memoryBytes: function () {
        return machine ? machine.memoryBytes() : null;
      },
      offerReplay: function (shown) {
        replay.hidden = !shown;
        placeReplay();
        for (const listener of replayListeners) listener(shown);
      },
      // `listener(shown)` whenever the offer to play again shows or goes.
      onReplayOffer: function (listener) {
        replayListeners.push(listener);
      },
      screenText: takeScreenText,
      screenKeys: function (entry, keys) {
        screenKeys = { entry: entry, keys: keys };
        for (const listener of screenKeysListeners) listener(screenKeys);
      },
      // `listener(screenKeys)` now and on every screen from now on.
      onScreenKeys: function (listener) {
        screenKeysListeners.push(listener);
        listener(screenKeys);
      },
      // A key-down of the page's own controls, as a KeyboardEvent has it (code, key, the
      // modifiers): whether the program took it.
      typeKey: function (down, timeStamp) {
        return machine !== null && keyDown(down, timeStamp) === machine.keyOutcome.taken;
      },
      // The canvas's box has changed.
      resize: resize,
      pictureRect: pictureRect,
      cellsRect: cellsRect,
      fitLine: fitLine,
      shareBottomRow: shareBottomRow,
      loadScript: loadScript,
      storedChoice: storedChoice,
      keepChoice: keepChoice,
      // The pads (game_pads.js): which player a pad is, by what tells it across a replug (-1:
      // none, or the program not started yet), its going, and a press of its button by number.
      padConnected: function (identity) {
        return machine ? machine.padConnected(identity) : -1;
      },
      padDisconnected: function (player) {
        if (machine) machine.padDisconnected(player);
      },
      // Shows a picture the program has just asked for in this frame already, where an
      // animation frame's callback woke it (a pad's press): else it would wait for the next.
      presentPending: function () {
        if (framePending) present();
      },
      started: function () {
        return machine !== null;
      },
      // `listener()` once the program has started (at once if it has), for what needs its
      // text grid.
      onStart: function (listener) {
        startListeners.push(listener);
        if (machine !== null) listener();
      },
      // The picture's text grid, { columns, rows }, once the program has started; else null.
      grid: function () {
        return machine ? machine.grid : null;
      },
      // How long after a match the fingers that hammered in it answer nothing: the pads' figure.
      deafAfterMatchMs: function () {
        return machine ? machine.deafAfterMatchMs : 0;
      },
      pressPad: function (player, button, timeStamp) {
        if (!machine) return false;
        speaker.start();
        const taken = machine.padPressed(player, button);
        if (taken) {
          note(timings.keys, timeStamp);
          wakeSoon();
        }
        return taken;
      },
    },
  };
})();
