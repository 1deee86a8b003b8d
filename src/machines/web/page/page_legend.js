// The legend of the players' keys (index.html's #pad-legend): one line off the picture's text,
// below the picture where the page leaves a margin, else over the picture's bottom row beside the
// page's other lines. Its parts say what the players press: the pads' buttons (game_pads.js)
// while a pad is connected, and, on a page used with a keyboard, each player's key of the match,
// from the countdown to the win, as the program gives them when it enters the match.
'use strict';

(function () {
  const page = Module.zarnPage;
  const root = document.documentElement;
  const legend = document.getElementById('pad-legend');
  const keysPart = document.getElementById('keys-legend');
  const keyCaps = keysPart.querySelectorAll('kbd');
  // Over the picture's bottom row, the legend's share of it beside the page's other lines; in a
  // margin below the picture, a band this high.
  const BOTTOM_ROW_SHARE = 2;
  const BAND_PX = 26;
  const GAP_PX = 6;
  // The page's names of the keys whose caps show no character.
  const KEY_NAMES = { ' ': 'Espace' };

  function place(left, top, width, height, fontPx) {
    page.fitLine(legend, left, top, width, height, fontPx);
  }

  function layOut() {
    legend.hidden = Array.from(legend.children).every(function (part) { return part.hidden; });
    const picture = page.pictureRect();
    const below = window.innerHeight - (picture.y + picture.height);
    if (legend.hidden || (below >= BAND_PX + GAP_PX && !root.classList.contains('zarn-touch'))) {
      page.shareBottomRow('pads', 0);
      if (legend.hidden) return;
      place(picture.x + GAP_PX, picture.y + picture.height + GAP_PX / 2,
            Math.min(picture.width, window.innerWidth) - 2 * GAP_PX, BAND_PX, 14);
      return;
    }
    page.shareBottomRow('pads', BOTTOM_ROW_SHARE, function (box) {
      place(box.x, box.y, box.width, box.height, Math.max(6, box.height * 0.7));
    });
  }

  // `part`, one of the legend's children, shown or hidden.
  function show(part, shown) {
    if (part.hidden === !shown) return;
    part.hidden = !shown;
    layOut();
  }

  // A page with no touch screen is used with a keyboard; one with a touch screen once a key
  // has come from a keyboard (not the device's own keyboard, which types into the touch
  // controls' field).
  let keyboardUsed = navigator.maxTouchPoints === 0;
  let matchKeys = '';

  function showMatchKeys() {
    const shown = keyboardUsed && matchKeys.length >= keyCaps.length;
    if (shown) {
      keyCaps.forEach(function (cap, player) {
        const key = matchKeys.charAt(player);
        cap.textContent = KEY_NAMES[key] || key;
      });
    }
    show(keysPart, shown);
  }

  window.addEventListener('keydown', function (event) {
    if (keyboardUsed || (event.target instanceof Element && event.target.id === 'touch-text')) {
      return;
    }
    keyboardUsed = true;
    showMatchKeys();
  }, true);
  page.onScreenKeys(function (keys) {
    matchKeys = keys.entry === 'match' ? keys.keys : '';
    showMatchKeys();
  });

  window.addEventListener('resize', function () { setTimeout(layOut, 0); });
  new MutationObserver(layOut).observe(root, {
    attributes: true, attributeFilter: ['class', 'data-touch-layout'],
  });
  page.onStart(layOut);
  page.legend = { show: show };
  layOut();
})();
