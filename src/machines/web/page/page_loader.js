// Loads the program (zarn.js, zarn.wasm) under a sign that it is loading, and says on the page,
// in one sentence, what went wrong where it cannot start or stops: a file missing or broken,
// no WebAssembly, a page opened as a file, a program that fails. Once the program runs, the
// page's files are kept for visits with no network (service_worker.js).
'use strict';

(function () {
  const status = document.getElementById('status');
  const statusText = document.getElementById('status-text');
  const statusFill = document.getElementById('status-fill');
  const fromFile = location.protocol === 'file:';
  // The program's files as the page names them: the build adds each one's hash.
  const files = document.currentScript.dataset;
  const urls = { 'zarn.js': files.program || 'zarn.js', 'zarn.wasm': files.wasm || 'zarn.wasm' };
  // French typography: a non-breaking space before a colon.
  const COLON = '\u00a0: ';
  const CANNOT_START = COLON + 'le jeu ne peut pas démarrer.';
  const SERVE_FOLDER = 'Ouverte comme un fichier, la page ne peut pas charger le jeu' + COLON +
    'servez son dossier (make serve-web, ou python3 -m http.server dans le dossier) puis ' +
    'ouvrez http://localhost:8000/.';

  let started = false;  // the program has reached the page
  let said = false;

  // The first trouble is the one said; what follows from it is not.
  function say(sentence) {
    if (said) return;
    said = true;
    status.setAttribute('role', 'alert');
    statusText.textContent = sentence;
    status.hidden = false;
    console.error('zarn: ' + sentence);
  }

  function fileTrouble(name, what) {
    say(fromFile ? SERVE_FOLDER : 'Le fichier ' + name + ' ' + what + CANNOT_START);
  }

  function httpTrouble(status) {
    return status === 404 ? 'manque sur le serveur (erreur 404)'
      : "n'a pas pu être chargé (erreur HTTP " + status + ')';
  }
  const NO_NETWORK = "n'a pas pu être chargé (pas de réseau)";
  const BROKEN = 'est abîmé (incomplet ou altéré)';

  // Why a file the browser would not run failed: asked of the server again.
  function fileFailed(name) {
    if (fromFile) return say(SERVE_FOLDER);
    fetch(urls[name] || name, { method: 'HEAD', cache: 'no-store' }).then(function (response) {
      fileTrouble(name, response.ok ? BROKEN : httpTrouble(response.status));
    }, function () {
      fileTrouble(name, NO_NETWORK);
    });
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

  // zarn.wasm, its arrival shown on the sign's bar where its length is known.
  async function loadProgram() {
    let response;
    try {
      response = await fetch(urls['zarn.wasm'], { credentials: 'same-origin' });
    } catch (error) {
      throw new FileTrouble('zarn.wasm', NO_NETWORK);
    }
    if (!response.ok) throw new FileTrouble('zarn.wasm', httpTrouble(response.status));
    const length = response.headers.get('Content-Encoding') ? 0
      : Number(response.headers.get('Content-Length')) || 0;
    const chunks = [];
    let received = 0;
    try {
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        received += value.length;
        if (length > 0) statusFill.style.width = Math.min(100, 100 * received / length) + '%';
      }
    } catch (error) {
      throw new FileTrouble('zarn.wasm', NO_NETWORK);
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    if (!WebAssembly.validate(bytes)) throw new FileTrouble('zarn.wasm', BROKEN);
    return WebAssembly.compile(bytes);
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
      if (!said) status.hidden = true;
      keepForVisitsOffline();
      return putPicture.apply(this, arguments);
    };
  }

  function keepForVisitsOffline() {
    if (fromFile || !('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('service_worker.js').catch(function (error) {
      console.warn('zarn: the page is not kept for visits offline (' + error + ')');
    });
  }

  if (typeof Module === 'undefined' || !Module.zarnPage) return fileFailed('zarn_page.js');
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    return say("Ce navigateur n'exécute pas WebAssembly (trop ancien, ou WebAssembly y est " +
               'désactivé)' + CANNOT_START);
  }

  window.addEventListener('error', function (event) {
    // Before the start any error is the start's; after it, only the program's.
    const fromProgram = /\/zarn\.js(\?|$)/.test(event.filename || '');
    if (!started && fromProgram && event.error instanceof SyntaxError) {
      return fileFailed('zarn.js');
    }
    if (!started || fromProgram || event.error instanceof WebAssembly.RuntimeError) {
      programTrouble(event.error || event.message);
    }
  });
  window.addEventListener('unhandledrejection', function (event) {
    if (!started) programTrouble(event.reason);
  });

  watchStart(Module.zarnPage);
  const program = loadProgram();
  program.catch(failed);
  Module.onAbort = programTrouble;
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
