// The game by touch (index.html), for a page used by touch alone: the keys of the screen in
// front of the players as buttons, the two halves of the screen as the players' keys in a
// match, and the device's own keyboard where a name is typed. Every touch becomes a key-down
// typed through the program's key table (Module.zarnPage.typeKey), as the keyboard's are, so
// the program cannot tell a touch from a key. Which keys a screen takes, the program says as it
// enters the screen (Module.zarnPage.onScreenKeys).
'use strict';

(function () {
  const page = Module.zarnPage;
  const root = document.documentElement;
  const canvas = document.getElementById('screen');

  // Room for keys a thumb can hit: the narrowest margin beside a landscape picture and the
  // lowest band under a portrait one, in CSS pixels and as a share of the viewport.
  const SIDE_MIN_PX = 88;
  const SIDE_MIN_SHARE = 0.1;
  const BAND_MIN_PX = 140;
  const BAND_MIN_SHARE = 0.3;
  // A click this soon after a touch is the browser's copy of the touch, not a click.
  const COPIED_CLICK_MS = 800;
  // A key-down the program took this soon before the text field changed was that change.
  const TAKEN_KEY_MS = 100;
  // What the text field holds before anything is typed into it, so that the device keyboard's
  // Backspace has something to delete and reaches the game even on an empty line.
  const TEXT_FLOOR = '\u00a0\u00a0\u00a0\u00a0';

  // The key-down a KeyboardEvent of this key would be.
  function keyDown(key, code, shift) {
    return {
      key: key, code: code, shiftKey: shift, ctrlKey: false, altKey: false,
      getModifierState: function () { return false; },
    };
  }

  // A character typed, as a US keyboard's key where there is one; any other character (é) as
  // the layout's own key, which the key table takes as what it typed.
  function characterKey(c) {
    if (c >= 'a' && c <= 'z') return keyDown(c, 'Key' + c.toUpperCase(), false);
    if (c >= 'A' && c <= 'Z') return keyDown(c, 'Key' + c, true);
    if (c >= '0' && c <= '9') return keyDown(c, 'Digit' + c, false);
    if (c === ' ') return keyDown(c, 'Space', false);
    return keyDown(c, '', false);
  }

  function namedKey(name) {
    return keyDown(name, name, false);
  }

  const ENTER = { label: 'Entrée', down: namedKey('Enter') };
  const BACKSPACE = { label: '\u232b', down: namedKey('Backspace'), title: 'Effacer' };
  const LEFT = { label: '\u2190', down: namedKey('ArrowLeft'), title: 'Gauche' };
  const RIGHT = { label: '\u2192', down: namedKey('ArrowRight'), title: 'Droite' };
  // Between two runs a key plays again: this one, where the question's answers stood.
  const REPLAY = { label: 'Rejouer', down: namedKey('Enter'), replay: true };
  // The page's words for the answers of a question that lists its keys in brackets, "(o,n)".
  const ANSWER_WORDS = { o: 'oui', n: 'non' };
  // The smallest a key's word is made to fit its button, in CSS pixels.
  const SMALLEST_WORD_PX = 10;

  // The key's button an event's target is on, or null.
  function keyButton(target) {
    return target instanceof Element ? target.closest('.touch-key') : null;
  }

  function make(tag, className) {
    const element = document.createElement(tag);
    element.className = className;
    return element;
  }

  // The left and right halves of the controls: beside the picture in landscape, under it in
  // portrait. In a match each is its player's, as they sit.
  const panels = [make('div', 'touch-panel touch-left'), make('div', 'touch-panel touch-right')];
  // The device's own keyboard types into this field; what it types goes to the game as keys.
  const text = make('input', '');
  text.id = 'touch-text';
  text.type = 'text';
  text.setAttribute('autocomplete', 'off');
  text.setAttribute('autocapitalize', 'off');
  text.setAttribute('autocorrect', 'off');
  text.setAttribute('spellcheck', 'false');
  text.setAttribute('enterkeyhint', 'done');
  text.setAttribute('aria-label', 'Nom');
  text.tabIndex = -1;
  // Out of the accessibility tree but where a name is typed into it.
  text.setAttribute('aria-hidden', 'true');
  // In the page's main landmark, with everything else of the page.
  const host = document.querySelector('main') || document.body;
  for (const panel of panels) host.appendChild(panel);
  host.appendChild(text);

  const coarse = window.matchMedia('(pointer: coarse)');
  let touched = false;   // a touch has been seen on the page
  let active = false;    // the controls show
  let screen = { entry: 'none', keys: '' };
  let lastTouchMs = -Infinity;
  let keyTakenMs = -Infinity;
  let textTyped = TEXT_FLOOR;  // what the text field held when its last change was typed
  // After a match the fingers that hammered in it must not answer the next screen: every touch
  // counts for nothing, and the screen's buttons stay away, until no finger has been down for
  // the program's figure (a pad's presses wait as long).
  let deaf = false;
  let deafUntilMs = -Infinity;
  let deafTimer = 0;
  let fingersDown = 0;
  let replayOffered = false;
  let shownWords = '';  // what the buttons say the keys do, to tell when the screen changes it

  function type(down, timeStamp) {
    return page.typeKey(down, timeStamp);
  }

  function place(element, x, y, width, height) {
    element.style.left = x + 'px';
    element.style.top = y + 'px';
    element.style.width = width + 'px';
    element.style.height = height + 'px';
  }

  // The picture fills the height of a landscape screen with the controls in the margins (wider
  // margins on a screen near 4:3, such as a tablet's), and the width of a portrait one with the
  // controls under it. Neither ever covers the picture.
  function layout() {
    if (!active) {
      canvas.removeAttribute('style');
      page.resize();
      return;
    }
    const width = window.innerWidth;
    const height = window.innerHeight;
    if (height * 4 >= width * 3) {
      const band = Math.max(BAND_MIN_PX, height * BAND_MIN_SHARE);
      const pictureHeight = Math.max(1, Math.floor(Math.min(width * 3 / 4, height - band)));
      const half = Math.floor(width / 2);
      root.dataset.touchLayout = 'below';
      place(canvas, 0, 0, width, pictureHeight);
      place(panels[0], 0, pictureHeight, half, height - pictureHeight);
      place(panels[1], half, pictureHeight, width - half, height - pictureHeight);
    } else {
      const side = Math.floor(Math.max(SIDE_MIN_PX, width * SIDE_MIN_SHARE,
                                       (width - height * 4 / 3) / 2));
      root.dataset.touchLayout = 'sides';
      place(canvas, side, 0, Math.max(1, width - 2 * side), height);
      place(panels[0], 0, 0, side, height);
      place(panels[1], width - side, 0, side, height);
    }
    page.resize();
    fitWords();
  }

  // The screen's text rows as the program wrote them (from 0), once it has written some.
  function textRows() {
    return window.zarnScreenText ? window.zarnScreenText.rows : [];
  }

  // The rows of a screen that lists its keys as lines, each printing its key in the first
  // column and what it does after it ("1             Jeu"): the row of each key (from 0), the
  // lowest where a key is printed on several, as a screen is written downwards.
  function listedRows() {
    const rows = new Map();
    if (screen.entry !== 'keys') return rows;
    textRows().forEach(function (row, index) {
      const key = row.charAt(0);
      if (screen.keys.includes(key) && row.charAt(1) === ' ' && row.trim().length > 1) {
        rows.set(key, index);
      }
    });
    return rows;
  }

  // What each of the screen's keys does, as the screen says it: the rest of its listed row, or
  // the page's word for an answer where a question lists the keys in brackets.
  function keyWords() {
    const words = new Map();
    const listed = listedRows();
    const brackets = '(' + Array.from(screen.keys).join(',') + ')';
    const asked = screen.entry === 'keys' && textRows().some(function (row) {
      return row.includes(brackets);
    });
    for (const key of screen.keys) {
      if (listed.has(key)) {
        words.set(key, textRows()[listed.get(key)].slice(1).trim());
      } else if (asked && ANSWER_WORDS[key]) {
        words.set(key, ANSWER_WORDS[key]);
      }
    }
    return words;
  }

  // The key of the listed row under a point of the picture, if any.
  function listedKeyAt(x, y) {
    const grid = page.grid();
    if (grid === null) return null;
    const picture = page.pictureRect();
    if (x < picture.x || x >= picture.x + picture.width || y < picture.y) return null;
    const row = Math.floor((y - picture.y) / (picture.height / grid.rows));
    for (const [key, listedRow] of listedRows()) {
      if (listedRow === row) return key;
    }
    return null;
  }

  // A key's cap, and under it what it does where the screen says it; named for those who
  // cannot see it.
  function button(key) {
    const element = make('button', 'touch-key');
    element.type = 'button';
    const cap = make('span', 'touch-cap');
    cap.textContent = key.label;
    element.appendChild(cap);
    if (key.word) {
      // A blank between the two (the column's layout drops it), so that the text of the button
      // reads as its name does.
      element.append(' ');
      const word = make('span', 'touch-what');
      word.textContent = key.word;
      element.appendChild(word);
    }
    element.setAttribute('aria-label', key.word ? key.label + ' ' + key.word :
                                         key.title || key.label);
    if (key.label.length > 1) element.classList.add('touch-word');
    if (key.title) element.title = key.title;
    element.touchKey = key;
    return element;
  }

  // Each word on one line in its button, made smaller where it is too long for it.
  function fitWords() {
    for (const word of document.querySelectorAll('.touch-what')) {
      word.style.removeProperty('font-size');
      if (word.scrollWidth <= word.clientWidth) continue;
      const px = parseFloat(getComputedStyle(word).fontSize);
      word.style.fontSize = Math.max(SMALLEST_WORD_PX,
                                     px * word.clientWidth / word.scrollWidth * 0.98) + 'px';
    }
  }

  function pad(player) {
    const element = make('div', 'touch-pad');
    element.textContent = 'Joueur ' + player;
    return element;
  }

  // The keys the screen takes, half in each panel.
  function screenButtons() {
    const words = keyWords();
    const keys = Array.from(screen.keys, function (c) {
      return { label: c, down: characterKey(c), word: words.get(c) };
    });
    switch (screen.entry) {
      case 'keys':
        return keys;
      case 'any_key':
        return [ENTER];
      case 'number':
        return keys.concat([BACKSPACE, ENTER]);
      case 'line':
        return [{ label: 'Clavier', keyboard: true }, LEFT, RIGHT, BACKSPACE, ENTER];
      default:
        return replayOffered ? [REPLAY] : [];
    }
  }

  function show() {
    text.setAttribute('aria-hidden', screen.entry === 'line' && active ? 'false' : 'true');
    for (const panel of panels) panel.replaceChildren();
    if (!active || deaf) return;
    if (screen.entry === 'match') {
      panels[0].appendChild(pad(1));
      panels[1].appendChild(pad(2));
      return;
    }
    const keys = screenButtons();
    const half = Math.ceil(keys.length / 2);
    keys.forEach(function (key, i) {
      panels[i < half ? 0 : 1].appendChild(button(key));
    });
    shownWords = wordsShown();
    fitWords();
  }

  function wordsShown() {
    return Array.from(keyWords()).join('|');
  }

  document.addEventListener('zarn-screen-text', function () {
    if (active && !deaf && screen.entry === 'keys' && wordsShown() !== shownWords) show();
  });

  function resetText() {
    text.value = TEXT_FLOOR;
    textTyped = TEXT_FLOOR;
    text.setSelectionRange(TEXT_FLOOR.length, TEXT_FLOOR.length);
  }

  function showKeyboard() {
    resetText();
    text.focus({ preventScroll: true });
  }

  function update() {
    const now = coarse.matches || touched;
    if (now === active) return;
    active = now;
    root.classList.toggle('zarn-touch', active);
    layout();
    show();
  }

  function hearAgain() {
    deafTimer = 0;
    if (!deaf || fingersDown > 0) return;  // the last finger lifted sets the time again
    const leftMs = deafUntilMs - performance.now();
    if (leftMs > 0) {
      deafTimer = setTimeout(hearAgain, leftMs);
      return;
    }
    deaf = false;
    show();
  }

  // A finger put down or lifted while deaf: the guard runs from the last one.
  function stayDeaf(fingers) {
    fingersDown = fingers;
    if (!deaf) return;
    deafUntilMs = Math.max(deafUntilMs, performance.now() + page.deafAfterMatchMs());
    clearTimeout(deafTimer);
    hearAgain();
  }

  page.onReplayOffer(function (shown) {
    replayOffered = shown;
    show();
  });

  page.onScreenKeys(function (keys) {
    if (screen.entry === 'match' && keys.entry !== 'match') {
      deaf = true;
      stayDeaf(fingersDown);
    }
    screen = keys;
    if (screen.entry === 'line' && active) {
      // The device's keyboard comes up by itself where the browser lets a page bring it up.
      showKeyboard();
    } else if (document.activeElement === text) {
      text.blur();
    }
    show();
  });

  // A key of a button; the keyboard's button brings up the device's keyboard instead.
  function press(key, timeStamp) {
    if (key.keyboard) return showKeyboard();
    // The touch's own pointer-down may have started the run already: its key is not for that.
    if (key.replay && !replayOffered) return;
    type(key.down, timeStamp);
    if (key === ENTER) resetText();
  }

  // Every new finger is one tap: in a match, of the player whose half of the screen it lands in;
  // elsewhere, of the button under it.
  function touchedAt(touch, timeStamp) {
    if (screen.entry === 'match') {
      const player = touch.clientX < window.innerWidth / 2 ? 0 : 1;
      type(characterKey(screen.keys.charAt(player)), timeStamp);
      return;
    }
    if (touch.target === canvas) {
      // A tap on a line of the picture that lists a key types it.
      const listed = listedKeyAt(touch.clientX, touch.clientY);
      if (listed !== null) type(characterKey(listed), timeStamp);
      return;
    }
    const target = keyButton(touch.target);
    if (target === null || !target.touchKey) return;
    // The device's keyboard comes up for a finger lifted, where every browser allows it.
    if (target.touchKey.keyboard) return;
    press(target.touchKey, timeStamp);
  }

  // Buttons and links of the page's own (full screen, say) keep their touches.
  function pageControl(target) {
    if (!(target instanceof Element)) return false;
    // The page's own panels (remote_panel.js) are the page's, all of them.
    if (target.closest('.zarn-panel') !== null) return true;
    const control = target.closest('button, a, input, select, textarea, label');
    return control !== null && !control.classList.contains('touch-key') && control !== text;
  }

  window.addEventListener('touchstart', function (event) {
    lastTouchMs = event.timeStamp;
    if (!touched) {
      touched = true;
      update();
    }
    stayDeaf(event.touches.length);
    if (pageControl(event.target)) return;
    // The touch is the game's alone: no scrolling, zooming or selecting, and none of the mouse
    // events a browser makes of a touch.
    event.preventDefault();
    if (deaf) return;
    for (const touch of event.changedTouches) touchedAt(touch, event.timeStamp);
  }, { capture: true, passive: false });

  window.addEventListener('touchcancel', function (event) {
    stayDeaf(event.touches.length);
  }, { capture: true, passive: true });

  window.addEventListener('touchend', function (event) {
    lastTouchMs = event.timeStamp;
    stayDeaf(event.touches.length);
    if (deaf || screen.entry === 'match' || pageControl(event.target)) return;
    for (const touch of event.changedTouches) {
      const target = keyButton(touch.target);
      if (target !== null && target.touchKey && target.touchKey.keyboard) showKeyboard();
    }
  }, { capture: true, passive: true });

  // A mouse on the controls (a touch screen that also has one): a click is a key, but for the
  // click a browser may make of a touch, and for one that ends on another button than it began
  // on: a press that started a run (Rejouer) brings the next screen's buttons under the pointer.
  // A click of no pointer (the keyboard's, assistive technology's) is its button's.
  let pressedButton = null;
  for (const panel of panels) {
    panel.addEventListener('pointerdown', function (event) {
      pressedButton = keyButton(event.target);
    });
    panel.addEventListener('click', function (event) {
      const pressed = pressedButton;
      pressedButton = null;
      const pointed = event.detail !== 0;
      if (pointed && event.timeStamp - lastTouchMs < COPIED_CLICK_MS) return;
      const target = keyButton(event.target);
      if (target === null || !target.touchKey || (pointed && target !== pressed)) return;
      press(target.touchKey, event.timeStamp);
    });
  }

  // What the device's keyboard typed, read from the field's change: the characters added, and a
  // Backspace for each one it took away (a correction, a word replaced as it is composed), so
  // the line shows what the field shows.
  text.addEventListener('input', function (event) {
    const before = Array.from(textTyped);
    const after = Array.from(text.value);
    textTyped = text.value;
    // A key the program took as a key-down, which the field took as well.
    if (event.timeStamp - keyTakenMs < TAKEN_KEY_MS) return;
    let same = 0;
    while (same < before.length && same < after.length && before[same] === after[same]) same++;
    for (let i = same; i < before.length; i++) type(BACKSPACE.down, event.timeStamp);
    for (const c of after.slice(same)) {
      type(c === '\n' || c === '\r' ? ENTER.down : characterKey(c), event.timeStamp);
    }
    if (!event.isComposing && !text.value.startsWith(TEXT_FLOOR)) resetText();
  });

  // The keys the device's keyboard sends as key-downs (Enter, often Backspace) reach the game
  // through the page's key handler, which keeps them from the field.
  window.addEventListener('keydown', function (event) {
    if (document.activeElement !== text || !event.defaultPrevented) return;
    keyTakenMs = event.timeStamp;
    if (event.key === 'Enter') resetText();
  });
  text.addEventListener('compositionend', function () {
    if (!text.value.startsWith(TEXT_FLOOR)) resetText();
  });

  // A long press brings up no menu, and nothing on the page is selected.
  for (const name of ['contextmenu', 'selectstart']) {
    window.addEventListener(name, function (event) {
      if (active && !pageControl(event.target)) event.preventDefault();
    });
  }

  coarse.addEventListener('change', update);
  window.addEventListener('resize', layout);
  update();
})();
