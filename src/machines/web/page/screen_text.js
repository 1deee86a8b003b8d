// The game's screen for players who cannot see the picture (index.html): the program's text
// rows as it writes them (window.zarnScreenText, zarn_page.js) offered in order, hidden from
// sight, and a polite live region that says what changed: the words of each row that changed,
// with a row the program wrapped at its last column joined to the next again, and the page's
// offer to play again once the program has ended. Fed by the program's own changes
// ('zarn-screen-text') and the offer's showing, never by polling; the bars are pixels, not text,
// so a match says nothing until its winner.
'use strict';

(function () {
  const rowsBlock = document.getElementById('screen-rows');
  const news = document.getElementById('screen-news');
  const replay = document.getElementById('replay');
  // What changes this soon after the last thing told is told with what follows it, once the
  // time is up: a screen drawn over a few frames, keys typed in one burst, are told once. Short,
  // for the program's own changes come far apart (the countdown's steps half a second) and each
  // is told as it comes; and nothing floods the reader: the bars are pixels, not text.
  const TOLD_GAP_MS = 50;

  const lines = [];   // the block's element for each row
  const told = [];    // each row's text as the live region last told it
  const untold = new Set();  // the rows that changed since
  let pageWords = '';  // the page's own words to tell after the rows' (the offer to play again)
  let toldAtMs = -Infinity;
  let tellTimer = 0;

  function inWord(text, at) {
    return /[\p{L}\p{N}]/u.test(text.charAt(at));
  }

  // The part of `after` that is not `before`: from the first character that differs to the last,
  // widened to the whole words it cuts, with the column (from 0) it starts in; null where nothing was added.
  function changedWords(before, after) {
    const end = Math.max(before.length, after.length);
    let first = 0;
    while (first < end && before.charAt(first) === after.charAt(first)) first++;
    if (first === end) return null;
    let last = end - 1;
    while (last > first && before.charAt(last) === after.charAt(last)) last--;
    while (first > 0 && inWord(after, first - 1) && inWord(after, first)) first--;
    while (inWord(after, last) && inWord(after, last + 1)) last++;
    const words = after.slice(first, last + 1);
    const text = words.trim();
    if (text === '') return null;
    return { text: text, first: first + words.length - words.trimStart().length };
  }

  // What changed, in the screen's order: the rows' words joined by a blank, or by nothing where
  // a row's words reach its last column and the next row's start at its first (a wrapped line).
  function spoken(changes, columns) {
    let text = '';
    let previous = null;
    for (const change of changes) {
      const wrapped = previous !== null && previous.row + 1 === change.row &&
        previous.first + previous.text.length === columns && change.first === 0;
      text += text === '' || wrapped ? change.text : ' ' + change.text;
      previous = change;
    }
    return text;
  }

  function tell() {
    tellTimer = 0;
    const rows = window.zarnScreenText.rows;
    const changes = [];
    for (const row of Array.from(untold).sort((a, b) => a - b)) {
      const words = changedWords(told[row], rows[row]);
      told[row] = rows[row];
      if (words !== null) changes.push({ row: row, text: words.text, first: words.first });
    }
    untold.clear();
    const grid = Module.zarnPage.grid();
    const text = [spoken(changes, grid ? grid.columns : 0), pageWords].join(' ').trim();
    pageWords = '';
    if (text === '') return;
    toldAtMs = performance.now();
    news.textContent = text.replace(/\s+/g, ' ');
  }

  function tellSoon() {
    if (tellTimer !== 0) return;
    const waitMs = toldAtMs + TOLD_GAP_MS - performance.now();
    if (waitMs <= 0) {
      tell();
    } else {
      tellTimer = setTimeout(tell, waitMs);
    }
  }

  function showRow(row, text) {
    while (lines.length <= row) {
      const line = document.createElement('p');
      line.hidden = true;
      rowsBlock.appendChild(line);
      lines.push(line);
      told.push('');
    }
    lines[row].textContent = text;
    lines[row].hidden = text === '';
  }

  document.addEventListener('zarn-screen-text', function (event) {
    const rows = window.zarnScreenText.rows;
    for (const row of event.detail.changed) {
      showRow(row, rows[row]);
      untold.add(row);
    }
    tellSoon();
  });

  // The program has ended: the page's offer to play again is told as it shows.
  new MutationObserver(function () {
    if (replay.hidden) return;
    pageWords = replay.textContent;
    tellSoon();
  }).observe(replay, { attributes: true, attributeFilter: ['hidden'] });
})();
