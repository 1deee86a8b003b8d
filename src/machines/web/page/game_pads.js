// The players' pads (index.html), through the browser's gamepads: each press of a button goes
// to the program (Module.zarnPage.pressPad), whose one mapping (the same as the desktop's) types
// the keys it stands for on the screen in front of the players, through the key table, as the
// keyboard's are. The program also says which player a pad is.
// The pads are off until a player turns them on with the page's pad button, and the choice is
// remembered: a browser reads its gamepads hundreds of times a second in its own process for as
// long as a page listens for them, pad or no pad, which would cost every visitor a few percent
// of a core at a menu nobody plays. Once on, the pads are read only while one is connected, at
// most once a display refresh: once an animation frame in a match and for a while after any
// press, so that a press is drawn in the frame that finds it; otherwise (a menu nobody has
// touched for a few seconds) ten times a second on a timer, as an animation frame asked for
// every refresh makes the browser produce a frame each time. A short legend of the buttons shows
// while a pad is connected, in the page's legend (page_legend.js).
'use strict';

(function () {
  const page = Module.zarnPage;
  const legendKeys = document.getElementById('pad-legend-keys');
  const legendWake = document.getElementById('pad-legend-wake');
  const button = document.getElementById('pads');
  // The pads read by frames for this long after a press, and between, at this pace.
  const PLAYED_MS = 3000;
  const RESTING_MS = 100;
  // A browser shows a pad to the page only once one of its buttons is pressed: said for this
  // long after the pads are turned on.
  const WAKE_SHOWN_MS = 8000;
  const STORAGE_KEY = 'zarn.pads';

  // Each pad by the browser's number for it: what tells it across a replug, its player once the
  // program has said (-1: none), and which buttons were down at the last look.
  const pads = new Map();
  let on = false;
  let polling = false;
  let lastPressMs = -Infinity;
  let inMatch = false;
  let wakeTimer = 0;

  function buttonsDown(gamepad) {
    return Array.from(gamepad.buttons, function (padButton) { return padButton.pressed; });
  }

  function showLegend() {
    const waking = on && pads.size === 0 && wakeTimer !== 0;
    page.legend.show(legendKeys, pads.size > 0);
    page.legend.show(legendWake, waking);
  }

  // A pad's player, asked of the program once it runs.
  function seat(pad) {
    if (pad.player === null && page.started()) pad.player = page.padConnected(pad.identity);
  }

  function look() {
    polling = false;
    const timeStamp = performance.now();
    if (pads.size === 0) return;
    const gamepads = navigator.getGamepads();
    let taken = false;
    for (const [index, pad] of pads) {
      const gamepad = gamepads[index];
      if (!gamepad) continue;
      seat(pad);
      const down = buttonsDown(gamepad);
      down.forEach(function (pressed, padButton) {
        // A press, not a button held: a held button types once.
        if (pressed && !pad.down[padButton] && pad.player !== null && pad.player >= 0) {
          taken = page.pressPad(pad.player, padButton, timeStamp) || taken;
        }
      });
      pad.down = down;
    }
    if (taken) {
      lastPressMs = timeStamp;
      // Once the program, woken after this callback, has drawn the press: in this frame still.
      Promise.resolve().then(function () {}).then(page.presentPending);
    }
    poll();
  }

  function poll() {
    if (polling || pads.size === 0) return;
    polling = true;
    if (inMatch || performance.now() - lastPressMs < PLAYED_MS) {
      requestAnimationFrame(look);
    } else {
      setTimeout(look, RESTING_MS);
    }
  }

  function add(gamepad) {
    const identity = 'id:' + gamepad.id;
    if (pads.has(gamepad.index) && pads.get(gamepad.index).identity === identity) return;
    // The press that made the browser show the pad is down already: it types nothing.
    pads.set(gamepad.index, { identity: identity, player: null, down: buttonsDown(gamepad) });
    seat(pads.get(gamepad.index));
    showLegend();
    poll();
  }

  function connected(event) {
    add(event.gamepad);
  }

  function disconnected(event) {
    const pad = pads.get(event.gamepad.index);
    if (!pad) return;
    if (pad.player !== null && pad.player >= 0) page.padDisconnected(pad.player);
    pads.delete(event.gamepad.index);
    showLegend();
  }

  function showOn() {
    button.setAttribute('aria-pressed', on ? 'true' : 'false');
    button.title = on ? 'Ne plus écouter les manettes' : 'Jouer avec des manettes';
  }

  function switchOn(chosen, byPlayer) {
    if (chosen === on) return;
    on = chosen;
    showOn();
    clearTimeout(wakeTimer);
    wakeTimer = 0;
    if (on) {
      window.addEventListener('gamepadconnected', connected);
      window.addEventListener('gamepaddisconnected', disconnected);
      // Pads the browser already shows this page (turned off and on again) send no new event.
      for (const gamepad of navigator.getGamepads()) {
        if (gamepad && gamepad.connected) add(gamepad);
      }
      if (byPlayer) {
        wakeTimer = setTimeout(function () { wakeTimer = 0; showLegend(); }, WAKE_SHOWN_MS);
      }
    } else {
      // With no listener left the browser stops reading its gamepads.
      window.removeEventListener('gamepadconnected', connected);
      window.removeEventListener('gamepaddisconnected', disconnected);
      for (const pad of pads.values()) {
        if (pad.player !== null && pad.player >= 0) page.padDisconnected(pad.player);
      }
      pads.clear();
    }
    showLegend();
  }

  if (typeof navigator.getGamepads !== 'function') {
    button.hidden = true;
    return;
  }
  button.addEventListener('click', function () {
    switchOn(!on, true);
    page.keepChoice(STORAGE_KEY, on ? 'on' : 'off');
    // A browser lets a page start its audio after a key, a click or a touch, not after a pad's
    // press: this click starts it, for a game played from the pads alone.
    if (on) page.speaker.start();
  });
  page.onScreenKeys(function (keys) {
    inMatch = keys.entry === 'match';
  });
  showOn();
  switchOn(page.storedChoice(STORAGE_KEY) === 'on', false);
  showLegend();
})();
