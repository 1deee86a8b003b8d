// The web machine's side of the page (browser.h). The program calls these; they hand over to
// the page's script (zarn_page.js, Module.zarnPage), which owns the canvas, keys and sound.
mergeInto(LibraryManager.library, {
  // The page's clock, which stops while the page is hidden.
  zarn_web_now_ms: function () {
    return Module.zarnPage.now();
  },

  // The clock that hiding does not stop, and whether the page is hidden (remote play).
  zarn_web_running_ms: function () {
    return Module.zarnPage.running();
  },
  zarn_web_hidden_ms: function () {
    return Module.zarnPage.hiddenMs();
  },
  zarn_web_page_hidden: function () {
    return Module.zarnPage.hidden() ? 1 : 0;
  },

  // The program's stack unwinds to the browser (Asyncify) and comes back when the time is up
  // or the page wakes it. A time already past still comes back, at the browser's next turn.
  zarn_web_sleep: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.zarnPage.sleep(Math.max(0, ms), wakeUp);
    });
  },

  // Until a key or a click: no timer at all, so a page waiting for a key runs nothing.
  zarn_web_wait_for_page: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.zarnPage.sleep(null, wakeUp);
    });
  },

  // The program hands over the numbers the page acts on: what became of a key-down, the text
  // grid's columns and rows, and how long after a match its touches answer nothing.
  zarn_web_attach: function (page, keyTaken, keyFullscreenToggle, gridColumns, gridRows,
                             deafAfterMatchMs) {
    Module.zarnPage.attach({
      keyOutcome: { taken: keyTaken, fullscreenToggle: keyFullscreenToggle },
      grid: { columns: gridColumns, rows: gridRows },
      deafAfterMatchMs: deafAfterMatchMs,
      keyDown: function (event) {
        // The program may be asleep with its stack unwound: strings go through the heap, not
        // ccall, which would wait for the program to finish.
        var codeBytes = lengthBytesUTF8(event.code) + 1;
        var keyBytes = lengthBytesUTF8(event.key) + 1;
        var buffer = _malloc(codeBytes + keyBytes);
        stringToUTF8(event.code, buffer, codeBytes);
        stringToUTF8(event.key, buffer + codeBytes, keyBytes);
        var outcome = _zarn_web_key_down(page, buffer, buffer + codeBytes, event.shiftKey,
                                         event.ctrlKey, event.altKey,
                                         event.getModifierState('NumLock'),
                                         event.getModifierState('AltGraph'),
                                         event.repeat === true);
        _free(buffer);
        return outcome;
      },
      pointerDown: function () {
        _zarn_web_pointer_down(page);
      },
      // A pad by what tells it across a replug: its player, or -1.
      padConnected: function (identity) {
        var bytes = lengthBytesUTF8(identity) + 1;
        var buffer = _malloc(bytes);
        stringToUTF8(identity, buffer, bytes);
        var player = _zarn_web_pad_connected(page, buffer);
        _free(buffer);
        return player;
      },
      padDisconnected: function (player) {
        _zarn_web_pad_disconnected(page, player);
      },
      // A button's number in the standard layout: whether the program took the press.
      padPressed: function (player, button) {
        return _zarn_web_pad_pressed(page, player, button) !== 0;
      },
      resize: function (width, height) {
        _zarn_web_resize(page, width, height);
      },
      present: function () {
        _zarn_web_present(page);
      },
      memoryBytes: function () {
        return HEAPU8.buffer.byteLength;
      },
      // The link to the other device (remote_link.js): its seat (0 player 1, 1 player 2), each
      // message as it came (a Uint8Array, through the heap), its end.
      remoteLinked: function (seat) {
        _zarn_web_remote_linked(page, seat);
      },
      remoteReceived: function (bytes, reliable) {
        var buffer = _malloc(Math.max(1, bytes.length));
        HEAPU8.set(bytes, buffer);
        _zarn_web_remote_received(page, buffer, bytes.length, reliable ? 1 : 0);
        _free(buffer);
      },
      remoteUnlinked: function () {
        _zarn_web_remote_unlinked(page);
      },
    });
  },

  zarn_web_request_frame: function () {
    Module.zarnPage.requestFrame();
  },

  // The pixels stay in the program's memory; the canvas copies them at once.
  zarn_web_put_picture: function (rgba, x, y, width, height) {
    Module.zarnPage.putPicture(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4),
                               x, y, width, height);
  },

  zarn_web_speaker_change: function (atMs, hz) {
    Module.zarnPage.speaker.change(atMs, hz);
  },

  zarn_web_speaker_withdraw: function (fromMs) {
    Module.zarnPage.speaker.withdraw(fromMs);
  },

  zarn_web_offer_replay: function (shown) {
    Module.zarnPage.offerReplay(shown !== 0);
  },

  // What the screen waits for, by name, and its keys as a string.
  zarn_web_screen_keys: function (entry, keys, count) {
    var text = '';
    for (var i = 0; i < count; i++) text += String.fromCodePoint(HEAPU32[(keys >> 2) + i]);
    Module.zarnPage.screenKeys(UTF8ToString(entry), text);
  },

  // The program's text rows that changed since the last present, each as a string of its
  // `columns` characters: { row (from 0), text }.
  zarn_web_screen_text: function (cells, columns, changedRows, count) {
    var rows = [];
    for (var i = 0; i < count; i++) {
      var row = HEAPU32[(changedRows >> 2) + i];
      var first = (cells >> 2) + row * columns;
      var codePoints = HEAPU32.subarray(first, first + columns);
      rows.push({ row: row, text: String.fromCodePoint.apply(null, codePoints) });
    }
    Module.zarnPage.screenText(rows);
  },

  // Remote play (remote_link.js, Module.zarnPage.remote). A message to the other device, on the
  // reliable ordered channel or the unreliable one; dropped while there is no link.
  zarn_web_remote_send: function (bytes, length, reliable) {
    Module.zarnPage.remote.send(HEAPU8.slice(bytes, bytes + length), reliable !== 0);
  },

  // The link's state as the player sees it: 0 connecting and measuring, 1 connected (with its
  // round trip), 2 waiting for the other player, 3 link lost, 4 alone again as the partner left,
  // 5 alone again as the partner's page broke the rules.
  zarn_web_remote_status: function (state, roundTripMs) {
    Module.zarnPage.remote.status(state, roundTripMs);
  },

  // The other device broke the rules: the link is closed and the reason (plain ASCII) said.
  zarn_web_remote_fault: function (reason) {
    Module.zarnPage.remote.fault(UTF8ToString(reason));
  },

  // For the tests and the logs, kept in window.zarnRemoteLog as { what, value, stampMs, pageMs,
  // atMs (performance.now()) }, the last 8192. `value` is a seat unless said:
  //   0 a local key sent, stamped `stampMs` (session time)
  //   1 a key entered the program at `stampMs` (its virtual time)
  //   2 a remote run started at `stampMs` (session time)
  //   3 a tone started: `value` its pitch in Hz, `stampMs` its virtual time, `pageMs` when it
  //     sounds on this page's clock
  zarn_web_remote_event: function (what, value, stampMs, pageMs) {
    Module.zarnPage.remote.event(what, value, stampMs, pageMs);
  },
});
