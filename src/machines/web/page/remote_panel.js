// The remote play's panel (index.html's "Jouer à distance" button): a room made here (its code,
// its link …/index.html#salle=CODE, the link's QR code, a button that copies it) or joined by
// its code; a page opened on a room's link joins it at once. The link's state in one short line
// off the game's text: in the margin above or beside the picture where the viewport leaves one,
// else over the first cells of the picture's bottom row, where the game writes no character
// (shared with the pads' legend when it stands there too).
// Everything shown comes from this page's own words: the other device's bytes never reach it.
'use strict';

(function () {
  const page = Module.zarnPage;
  const rooms = page.remoteRooms;
  const serverless = page.remoteServerless;
  const files = document.currentScript.dataset;
  const root = document.documentElement;
  const button = document.getElementById('remote');
  const panel = document.getElementById('remote-panel');
  const roomPart = document.getElementById('remote-room');
  const roomCode = document.getElementById('remote-code');
  const roomAdvice = document.getElementById('remote-advice');
  const qrCanvas = document.getElementById('remote-qr');
  const urlField = document.getElementById('remote-url');
  const copyButton = document.getElementById('remote-copy');
  const joinForm = document.getElementById('remote-join');
  const codeField = document.getElementById('remote-code-field');
  const leaveButton = document.getElementById('remote-leave');
  const stateLine = document.getElementById('remote-state');
  const COLON = '\u00a0: ';
  const ELLIPSIS = '\u2026';
  const QR_MODULE_PX = 4;
  const QR_QUIET_MODULES = 4;
  // The state line in a margin: its height, and the room it needs beside the picture.
  const BAND_PX = 26;
  const SIDE_PX = 150;
  const GAP_PX = 6;
  // Over the picture: the state line's share of the bottom row beside the pads' legend.
  const BOTTOM_ROW_SHARE = 1;

  // What the program says of the link (web_library.js), by its number.
  const PROGRAM_STATES = [
    'Connexion' + COLON + 'mesure du réseau' + ELLIPSIS,
    'Connecté',
    "En attente de l'autre joueur" + ELLIPSIS,
    "Liaison perdue" + COLON + "on attend l'autre appareil" + ELLIPSIS,
    "Seul à nouveau" + COLON + "l'autre joueur est parti",
    "Seul à nouveau" + COLON + "la page de l'autre joueur a enfreint les règles",
  ];

  function say(text, fault) {
    stateLine.textContent = text;
    stateLine.classList.toggle('fault', fault === true);
    stateLine.hidden = text === '';
    layOut();
  }

  function sayRoom(code, text) {
    say('Salle ' + code + COLON + text);
  }

  function place(left, top, width, height, fontPx) {
    page.fitLine(stateLine, left, top, width, height, fontPx);
  }

  function layOut() {
    if (stateLine.hidden) return page.shareBottomRow('remote', 0);
    const touchPanel = document.querySelector('.touch-left');
    if (root.classList.contains('zarn-touch') && touchPanel !== null) {
      // In the room the touch controls keep for the page's buttons, in the left half too:
      // below the keys under a portrait picture, above them beside a landscape one.
      const box = touchPanel.getBoundingClientRect();
      const top = root.dataset.touchLayout === 'below' ? box.bottom - BAND_PX - GAP_PX
        : box.top + GAP_PX;
      page.shareBottomRow('remote', 0);
      place(box.left + GAP_PX, top, box.width - 2 * GAP_PX, BAND_PX, 14);
      return;
    }
    const picture = page.pictureRect();
    if (picture.y >= BAND_PX + GAP_PX) {
      page.shareBottomRow('remote', 0);
      place(picture.x + GAP_PX, picture.y - BAND_PX - GAP_PX / 2,
            Math.min(picture.width, window.innerWidth) - 2 * GAP_PX, BAND_PX, 14);
    } else if (picture.x >= SIDE_PX + 2 * GAP_PX) {
      page.shareBottomRow('remote', 0);
      place(GAP_PX, GAP_PX, picture.x - 2 * GAP_PX, BAND_PX, 14);
    } else {
      page.shareBottomRow('remote', BOTTOM_ROW_SHARE, (box) => {
        place(box.x, box.y, box.width, box.height, Math.max(6, box.height * 0.7));
      });
    }
    return undefined;
  }

  // The QR code of `url`, dark on light with its quiet zone; none where the link is too long.
  async function drawQr(url) {
    qrCanvas.hidden = true;
    let code;
    try {
      const qrcode = await page.loadScript(files.qrcode, 'qrcode');
      code = qrcode(0, 'L');
      code.addData(url);
      code.make();
    } catch (error) {
      return;
    }
    if (urlField.value !== url) return;
    const modules = code.getModuleCount();
    const side = (modules + 2 * QR_QUIET_MODULES) * QR_MODULE_PX;
    qrCanvas.width = qrCanvas.height = side;
    const context = qrCanvas.getContext('2d');
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, side, side);
    context.fillStyle = '#000000';
    for (let row = 0; row < modules; row++) {
      for (let column = 0; column < modules; column++) {
        if (!code.isDark(row, column)) continue;
        context.fillRect((column + QR_QUIET_MODULES) * QR_MODULE_PX,
                         (row + QR_QUIET_MODULES) * QR_MODULE_PX, QR_MODULE_PX, QR_MODULE_PX);
      }
    }
    qrCanvas.hidden = false;
  }

  function showLink(code, advice, url) {
    roomPart.hidden = false;
    roomCode.textContent = code;
    roomAdvice.textContent = advice;
    urlField.value = url;
    copyButton.textContent = 'Copier le lien';
    drawQr(url);
  }

  function open(shown) {
    panel.hidden = !shown;
    button.setAttribute('aria-pressed', shown ? 'true' : 'false');
    leaveButton.hidden = !rooms.inRoom() && !page.remoteLink.busy();
    // Not on a touch device, where a field with focus brings up its keyboard over the panel.
    if (!shown) document.getElementById('screen').focus();
    else if (!root.classList.contains('zarn-touch')) codeField.focus();
  }

  async function makeRoom() {
    const code = rooms.newCode();
    const config = await rooms.config();
    if (config.signalling !== null) {
      showLink(code, "Ouvrez ce lien sur l'autre appareil, ou tapez-y ce code" + COLON,
               rooms.linkTo('salle=' + code));
      rooms.join(code, true);
    } else {
      roomPart.hidden = true;
      sayRoom(code, 'préparation du lien' + ELLIPSIS);
      serverless.offer(code, config.iceServers);
    }
    leaveButton.hidden = false;
  }

  async function copyLink() {
    try {
      await navigator.clipboard.writeText(urlField.value);
    } catch (error) {
      urlField.select();
      document.execCommand('copy');
    }
    copyButton.textContent = 'Lien copié';
  }

  rooms.onChange(function (news) {
    switch (news.kind) {
      case 'joining': return sayRoom(news.code, 'connexion au serveur' + ELLIPSIS);
      case 'room':
        return sayRoom(news.code, news.seat === 0 ? 'en attente du 2e joueur'
          : 'appel du 1er joueur' + ELLIPSIS);
      case 'waiting': return sayRoom(news.code, 'en attente du 1er joueur');
      case 'full': return say('Salle ' + news.code + ' pleine' + COLON +
                              'deux joueurs y sont déjà', true);
      case 'unreachable': return say('Serveur de jeu à distance injoignable', true);
      case 'serverless':
        return say('Ce site ne nomme pas de serveur' + COLON +
                   'créez la salle sur cette page (Jouer à distance)', true);
      case 'bad-code': return say('Un code de salle a 6 lettres ou chiffres', true);
      case 'left': return say('');
      default: return undefined;
    }
  });

  serverless.onChange(function (news) {
    switch (news.kind) {
      case 'offer':
        showLink(news.code, 'Envoyez ce lien au 2e joueur; il vous renverra le sien, ' +
                 'à ouvrir sur cet appareil' + COLON, news.link);
        return sayRoom(news.code, 'en attente de la réponse du 2e joueur');
      case 'answer':
        showLink(news.code, 'Renvoyez ce lien au 1er joueur' + COLON +
                 "qu'il l'ouvre sur son appareil", news.link);
        open(true);
        return sayRoom(news.code, 'en attente du 1er joueur');
      case 'answered': return sayRoom(news.code, 'réponse reçue' + ELLIPSIS);
      case 'handed-over':
        return say('Réponse transmise' + COLON + "revenez à la page de la salle", false);
      case 'bad-link': return say('Ce lien de salle est abîmé ou incomplet', true);
      default: return undefined;
    }
  });

  // A fault's line stays, whatever the program says of the link after it, until a new link;
  // so does the empty line of a player who left the room (the program says the partner left).
  let lineKept = false;

  page.remoteLink.onChange(function (news) {
    if (news.kind === 'connecting' || news.kind === 'linked') lineKept = false;
    switch (news.kind) {
      case 'connecting': return say('Connexion' + ELLIPSIS);
      case 'linked':
        open(false);
        return say(PROGRAM_STATES[0]);
      case 'status': {
        if (lineKept) return undefined;
        const text = PROGRAM_STATES[news.state];
        if (text === undefined) return undefined;
        if (news.state !== 1) return say(text, news.state === 5);
        return say(text + ' \u00b7 aller-retour ' + Math.round(news.roundTripMs) + ' ms');
      }
      case 'fault':
        // The program's reason is plain ASCII, put as text.
        lineKept = true;
        return say('Partie à distance arrêtée' + COLON + news.reason, true);
      default: return undefined;
    }
  });

  button.addEventListener('click', () => open(panel.hidden));
  document.getElementById('remote-new').addEventListener('click', makeRoom);
  document.getElementById('remote-close').addEventListener('click', () => open(false));
  copyButton.addEventListener('click', copyLink);
  leaveButton.addEventListener('click', () => {
    lineKept = true;
    rooms.leave();
    serverless.stop();
    page.remoteLink.close('left');
    roomPart.hidden = true;
    say('');
    open(false);
  });
  joinForm.addEventListener('submit', (event) => {
    event.preventDefault();
    rooms.join(codeField.value);
  });
  panel.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') open(false);
  });

  // A page opened on a room's link: the room (#salle=CODE), or the serverless way's offer
  // (#offre=CODE.…) or answer (#reponse=CODE.…).
  async function fromAddress() {
    const match = /^#(salle|offre|reponse)=([^.]+)(?:\.(.*))?$/.exec(location.hash);
    if (match === null) return;
    const code = rooms.codeOf(match[2]);
    if (code === null) return say('Ce lien de salle est abîmé ou incomplet', true);
    if (match[1] === 'salle') return rooms.join(code);
    if (match[1] === 'reponse') return serverless.handOver(code, match[3] || '');
    sayRoom(code, 'préparation de la réponse' + ELLIPSIS);
    const config = await rooms.config();
    serverless.answer(code, match[3] || '', config.iceServers);
  }

  window.addEventListener('hashchange', fromAddress);
  window.addEventListener('resize', () => setTimeout(layOut, 0));
  new MutationObserver(layOut).observe(root, {
    attributes: true, attributeFilter: ['class', 'data-touch-layout'],
  });
  page.onStart(layOut);
  fromAddress();
})();
