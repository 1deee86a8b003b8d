// Loads the program (zarn.js, zarn.wasm) under a sign that it is loading, placed where the
// picture will be, and says on the page, in one sentence (index.html's zarnTrouble), what went
// wrong where it cannot start or stops: a file missing or broken, no WebAssembly, a page opened
// as a file, a program that fails, a touch screen without its controls. Once the page's scripts
// have run, remote play is loaded; once the program shows its first picture, the page's files
// are kept for visits with no network (service_worker.js).
'use strict';

(function () {
  const status = document.getElementById('status');
  const statusFill = document.getElementById('status-fill');
  const trouble = window.zarnTrouble;
  // The program's files as the page names them: the build adds each one's hash, and the size of
  // zarn.wasm as it is decoded, for a server that compresses it.
  const files = document.currentScript.dataset;
  const urls = { 'zarn.js': files.program || 'zarn.js', 'zarn.wasm': files.wasm || 'zarn.wasm' };
  const wasmBytes = Number(files.wasmBytes) || 0;
  const COLON = trouble.COLON;
  const NO_NETWORK = trouble.NO_NETWORK;
  const BROKEN = trouble.BROKEN;
  window.zarnLoader = true;

  let started = false;  // the program has reached the page
  const say = trouble.say;
  const fileTrouble = trouble.file;
  const httpTrouble = trouble.http;

  function fileFailed(name) {
    trouble.fileFailed(name, urls[name]);
  }

  function cause(what) {
    const text = String(what);
    return text.replace(/^Aborted\((.*)\)$/, '$1').replace(/\.$/, '');
  }

  function programTrouble(what) {
    if (started) {
      say("Le programme s'est arrêté sur une erreur (" + cause(what) + ')' + COLON +
          'rechargez la page pour rejouer.');
    } else {
      say("Le programme n'a pas pu démarrer (" + cause(what) + ').');
    }
  }

  class FileTrouble extends Error {
    constructor(name, what) {
      super(name + ' ' + what);
      this.file = name;
      this.what = what;
    }
  }

  // The bytes of a response as they arrive, shown on the sign's bar against the size the build
  // wrote (the decoded size: a compressed response's length is not), else its own length.
  function counted(response) {
    const length = wasmBytes || (response.headers.get('Content-Encoding') ? 0
      : Number(response.headers.get('Content-Length')) || 0);
    let received = 0;
    return response.body.pipeThrough(new TransformStream({
      transform: function (chunk, controller) {
        received += chunk.length;
        if (length > 0) statusFill.style.width = Math.min(100, 100 * received / length) + '%';
        controller.enqueue(chunk);
      },
    }));
  }

  // zarn.wasm, compiled as it arrives.
  async function loadProgram() {
    let response;
    try {
      response = await fetch(urls['zarn.wasm'], { credentials: 'same-origin' });
    } catch (error) {
      throw new FileTrouble('zarn.wasm', NO_NETWORK);
    }
    if (!response.ok) throw new FileTrouble('zarn.wasm', httpTrouble(response.status));
    // Its own type, whatever the server said: a host may not know .wasm.
    const arriving = new Response(counted(response), {
      headers: { 'Content-Type': 'application/wasm' },
    });
    try {
      if (WebAssembly.compileStreaming) return await WebAssembly.compileStreaming(arriving);
      return await WebAssembly.compile(await arriving.arrayBuffer());
    } catch (error) {
      throw new FileTrouble('zarn.wasm',
                            error instanceof WebAssembly.CompileError ? BROKEN : NO_NETWORK);
    }
  }

  function failed(error) {
    if (error instanceof FileTrouble) return fileTrouble(error.file, error.what);
    if (error instanceof WebAssembly.LinkError) {
      return say("Les fichiers zarn.js et zarn.wasm ne sont pas d'une même version" + COLON +
                 'rechargez la page.');
    }
    programTrouble(error);
  }

  // Once the program runs: the sign goes with the first picture, and the files are kept.
  function watchStart(page) {
    const attach = page.attach;
    page.attach = function (entryPoints) {
      started = true;
      return attach.call(this, entryPoints);
    };
    const putPicture = page.putPicture;
    page.putPicture = function () {
      page.putPicture = putPicture;
      if (!trouble.said()) status.hidden = true;
      window.removeEventListener('resize', placeSign);
      keepForVisitsOffline();
      return putPicture.apply(this, arguments);
    };
  }

  // The sign stands where the picture will: the touch controls may have moved it.
  function placeSign() {
    const picture = Module.zarnPage.pictureRect();
    status.style.left = picture.x + 'px';
    status.style.top = picture.y + 'px';
    status.style.width = picture.width + 'px';
    status.style.height = picture.height + 'px';
    status.style.setProperty('--cell', picture.height / 25 + 'px');
    status.classList.add('placed');
  }

  // The page's parts the title does not need (index.html's template), in their order.
  let laterLoaded = false;
  function loadLater() {
    const later = document.getElementById('page-later');
    if (laterLoaded || later === null) return;
    laterLoaded = true;
    for (const kept of later.content.children) {
      const element = document.createElement(kept.localName);
      for (const attribute of kept.attributes) {
        element.setAttribute(attribute.name, attribute.value);
      }
      if (element.localName === 'script') element.async = false;
      document.head.appendChild(element);
    }
  }

  function keepForVisitsOffline() {
    if (trouble.fromFile || !('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('service_worker.js').catch(function (error) {
      console.warn('zarn: the page is not kept for visits offline (' + error + ')');
    });
  }

  if (typeof Module === 'undefined' || !Module.zarnPage) return fileFailed('zarn_page.js');
  placeSign();
  window.addEventListener('resize', placeSign);
  // A touch screen without its keys could show the game, never play it.
  if (window.matchMedia('(pointer: coarse)').matches && trouble.broken('touch_controls.js')) {
    return trouble.fileFailed('touch_controls.js', null,
                              COLON + 'le jeu ne peut pas se jouer au toucher.');
  }
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    return say("Ce navigateur n'exécute pas WebAssembly (trop ancien, ou WebAssembly y est " +
               'désactivé)' + trouble.CANNOT_START);
  }

  // The page's scripts that run after this one (the pads, the controls, remote play) have troubles
  // of their own, never the program's.
  const runBefore = new Set(Array.from(document.scripts, (script) => script.src));
  window.addEventListener('error', function (event) {
    // Before the start any error is the start's; after it, only the program's.
    const fromProgram = /\/zarn\.js(\?|$)/.test(event.filename || '');
    const fromWasm = event.error instanceof WebAssembly.RuntimeError;
    if (event.filename && !fromProgram && !fromWasm && !runBefore.has(event.filename)) return;
    if (!started && fromProgram && event.error instanceof SyntaxError) {
      return fileFailed('zarn.js');
    }
    if (!started || fromProgram || fromWasm) {
      programTrouble(event.error || event.message);
    }
  });
  window.addEventListener('unhandledrejection', function (event) {
    if (!started) programTrouble(event.reason);
  });

  // A room's link wants remote play from the start.
  if (location.hash) loadLater();
  watchStart(Module.zarnPage);
  const program = loadProgram();
  program.catch(failed);
  Module.onAbort = programTrouble;
  // Remote play is asked for once the page's scripts have run, before the page's load ends: on
  // a slow network its bytes come after the program's, a round trip later. The program may start
  // before the pads' and the controls' scripts have run (they hear of it when they do).
  if (document.readyState !== 'loading') loadLater();
  else document.addEventListener('DOMContentLoaded', loadLater, { once: true });
  Module.instantiateWasm = function (imports, receiveInstance) {
    program.then(function (compiled) {
      return WebAssembly.instantiate(compiled, imports);
    }).then(function (instance) {
      receiveInstance(instance);
    }).catch(function (error) {
      // The program's own trouble once it runs is reported where it arises.
      if (!(error instanceof FileTrouble)) failed(error);
    });
    return {};
  };

  const script = document.createElement('script');
  script.src = urls['zarn.js'];
  script.onerror = function () { fileFailed('zarn.js'); };
  document.body.appendChild(script);
})();
