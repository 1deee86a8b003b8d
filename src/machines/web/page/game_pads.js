// The players' pads (index.html), through the browser's gamepads: each press of a button goes
// to the program (Module.zarnPage.pressPad), whose one mapping (the same as the desktop's) types
// the keys it stands for on the screen in front of the players, through the key table, as the
// keyboard's are. The program also says which player a pad is. The pads are read only while one
// is connected, at most once a display refresh: once an animation frame in a match and for a
// while after any press, so that a press is drawn in the frame that finds it; otherwise (a menu
// nobody has touched for a few seconds) ten times a second on a timer, as an animation frame
// asked for every refresh makes the browser produce a frame each time, and even a timer at that
// rate costs the browser more than the page waiting for a key does. A short legend of the
// buttons shows while a pad is connected, off the picture's text.
'use strict';

(function () {
  const page = Module.zarnPage;
  const legend = document.getElementById('pad-legend');
  const root = document.documentElement;
  const COLUMNS = 40;
  const ROWS = 25;
  // Over the picture the legend takes the bottom row's cells up to the page's buttons, where
  // the game writes no character; in a margin below the picture, a band this high.
  const CELLS_TAKEN = 36;
  const BAND_PX = 26;
  const GAP_PX = 6;
  // The pads read by frames for this long after a press, and between, at this pace.
  const PLAYED_MS = 3000;
  const RESTING_MS = 100;

  // Each pad by the browser's number for it: what tells it across a replug, its player once the
  // program has said (-1: none), and which buttons were down at the last look.
  const pads = new Map();
  let polling = false;
  let lastPressMs = -Infinity;
  let inMatch = false;

  function buttonsDown(gamepad) {
    return Array.from(gamepad.buttons, function (button) { return button.pressed; });
  }

  function place(left, top, width, height, fontPx) {
    legend.style.left = left + 'px';
    legend.style.top = top + 'px';
    legend.style.width = width + 'px';
    legend.style.height = height + 'px';
    legend.style.fontSize = fontPx + 'px';
  }

  function layOut() {
    legend.hidden = pads.size === 0;
    if (legend.hidden) return;
    const picture = page.pictureRect();
    const below = window.innerHeight - (picture.y + picture.height);
    if (below >= BAND_PX + GAP_PX && !root.classList.contains('zarn-touch')) {
      place(picture.x + GAP_PX, picture.y + picture.height + GAP_PX / 2,
            Math.min(picture.width, window.innerWidth) - 2 * GAP_PX, BAND_PX, 14);
      return;
    }
    const cellWidth = picture.width / COLUMNS;
    const cellHeight = picture.height / ROWS;
    place(picture.x, picture.y + (ROWS - 1) * cellHeight, CELLS_TAKEN * cellWidth, cellHeight,
          Math.max(6, cellHeight * 0.7));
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
      down.forEach(function (pressed, button) {
        // A press, not a button held: a held button types once.
        if (pressed && !pad.down[button] && pad.player !== null && pad.player >= 0) {
          taken = page.pressPad(pad.player, button, timeStamp) || taken;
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

  page.onScreenKeys(function (keys) {
    inMatch = keys.entry === 'match';
  });

  window.addEventListener('gamepadconnected', function (event) {
    const gamepad = event.gamepad;
    // The press that made the browser show the pad is down already: it types nothing.
    pads.set(gamepad.index, { identity: 'id:' + gamepad.id, player: null,
                              down: buttonsDown(gamepad) });
    seat(pads.get(gamepad.index));
    layOut();
    poll();
  });

  window.addEventListener('gamepaddisconnected', function (event) {
    const pad = pads.get(event.gamepad.index);
    if (!pad) return;
    if (pad.player !== null && pad.player >= 0) page.padDisconnected(pad.player);
    pads.delete(event.gamepad.index);
    layOut();
  });

  window.addEventListener('resize', function () { setTimeout(layOut, 0); });
  new MutationObserver(layOut).observe(root, {
    attributes: true, attributeFilter: ['class', 'data-touch-layout'],
  });
  layOut();
})();
