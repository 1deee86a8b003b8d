// The page's own controls (index.html): the sound, remote play, pads and full-screen buttons,
// kept off the game's picture: beside it where the viewport leaves a margin, else over the last
// cells of its bottom row, where the game writes no character. They show for a while after the
// pointer moves, and leave the picture and its border as the game draws them otherwise. On a page
// used by touch (touch_controls.js), where no pointer hovers, they stay, at an edge of the touch
// controls' right half, which keeps them room.
// The player's choice of sound is remembered in the browser's storage, where it may be kept.
'use strict';

(function () {
  const page = Module.zarnPage;
  const root = document.documentElement;
  const controls = document.getElementById('controls');
  const soundButton = document.getElementById('sound');
  // The buttons in a margin: their side and the space around them, in CSS pixels.
  const BUTTON_PX = 40;
  const GAP_PX = 6;
  // Over the picture: the buttons take the last cells of the text grid's last row, two each, and
  // no more than six, where the game writes no character.
  const CELLS_EACH = 2;
  const MOST_CELLS = 6;
  const SHOWN_AFTER_MOVE_MS = 2000;
  const STORAGE_KEY = 'zarn.sound';

  function showSilence(silenced) {
    soundButton.setAttribute('aria-pressed', silenced ? 'true' : 'false');
    soundButton.title = silenced ? 'Remettre le son' : 'Couper le son';
  }

  function silence(silenced) {
    page.speaker.silence(silenced);
    showSilence(silenced);
  }

  silence(page.storedChoice(STORAGE_KEY) === 'off');
  soundButton.addEventListener('click', function () {
    const silenced = !page.speaker.silenced;
    silence(silenced);
    page.keepChoice(STORAGE_KEY, silenced ? 'off' : 'on');
    // The click lets the page start its audio, as a key or a click on the game does.
    if (!silenced) page.speaker.start();
  });

  function place(left, top, width, height, direction, gap) {
    controls.style.left = left + 'px';
    controls.style.top = top + 'px';
    controls.style.width = width + 'px';
    controls.style.height = height + 'px';
    controls.style.flexDirection = direction;
    controls.style.gap = gap + 'px';
  }

  // Room kept for the buttons in the touch controls (touch_controls.js): above their keys beside
  // a landscape picture, below them under a portrait one; in both halves, so that the players'
  // keys stay level.
  let keptEdge = null;
  let hideTimer = 0;

  function keepRoom(edge, px) {
    for (const panel of document.querySelectorAll('.touch-panel')) {
      if (keptEdge !== null) panel.style.removeProperty(keptEdge);
      if (edge !== null) panel.style.setProperty(edge, px + 'px');
    }
    keptEdge = edge;
  }

  // The buttons the page shows (the pads' one only where the browser has gamepads), and the
  // length of their row (or column) with the space around it.
  function buttonCount() {
    return controls.querySelectorAll('button:not([hidden])').length;
  }

  function rowLength(count) {
    return count * BUTTON_PX + (count - 1) * GAP_PX;
  }

  function layOutForTouch(panel) {
    const box = panel.getBoundingClientRect();
    const count = buttonCount();
    const side = BUTTON_PX + 2 * GAP_PX;
    const row = rowLength(count);
    clearTimeout(hideTimer);
    controls.hidden = false;
    if (root.dataset.touchLayout === 'below') {
      place(box.right - row - GAP_PX, box.bottom - side + GAP_PX, row, BUTTON_PX, 'row', GAP_PX);
      keepRoom('padding-bottom', side);
    } else if (box.width >= row + 2 * GAP_PX) {
      place(box.right - row - GAP_PX, box.top + GAP_PX, row, BUTTON_PX, 'row', GAP_PX);
      keepRoom('padding-top', side);
    } else {
      place(box.left + (box.width - BUTTON_PX) / 2, box.top + GAP_PX, BUTTON_PX, row, 'column',
            GAP_PX);
      keepRoom('padding-top', row + 2 * GAP_PX);
    }
  }

  function layOut() {
    const panel = document.querySelector('.touch-right');
    if (root.classList.contains('zarn-touch') && panel !== null) {
      layOutForTouch(panel);
      return;
    }
    keepRoom(null, 0);
    const picture = page.pictureRect();
    const right = window.innerWidth - (picture.x + picture.width);
    const below = window.innerHeight - (picture.y + picture.height);
    const count = buttonCount();
    const side = BUTTON_PX + 2 * GAP_PX;
    const row = rowLength(count);
    if (right >= row + 2 * GAP_PX) {
      place(window.innerWidth - row - GAP_PX, GAP_PX, row, BUTTON_PX, 'row', GAP_PX);
    } else if (right >= side) {
      place(window.innerWidth - side + GAP_PX, GAP_PX, BUTTON_PX, row, 'column', GAP_PX);
    } else if (below >= side) {
      place(window.innerWidth - row - GAP_PX, window.innerHeight - side + GAP_PX, row,
            BUTTON_PX, 'row', GAP_PX);
    } else {
      // Laid out again once the program has started and given its grid.
      const grid = page.grid();
      if (grid === null) return;
      const cells = Math.min(MOST_CELLS, CELLS_EACH * count);
      const box = page.cellsRect(grid.rows, grid.columns - cells + 1, cells);
      place(box.x, box.y, box.width, box.height, 'row', 0);
    }
  }

  window.addEventListener('pointermove', function (event) {
    if (event.pointerType === 'touch' || root.classList.contains('zarn-touch')) return;
    controls.hidden = false;
    clearTimeout(hideTimer);
    hideTimer = setTimeout(function () { controls.hidden = true; }, SHOWN_AFTER_MOVE_MS);
  });

  // After the page's own resize handler has sized the canvas.
  window.addEventListener('resize', function () { setTimeout(layOut, 0); });
  // The touch controls coming up, or laid out anew for the device turned.
  new MutationObserver(layOut).observe(root, {
    attributes: true, attributeFilter: ['class', 'data-touch-layout'],
  });
  page.onStart(layOut);
  layOut();
})();
