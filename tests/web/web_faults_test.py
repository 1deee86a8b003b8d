#!/usr/bin/python3
"""The game's web page where it cannot start, in headless Chromium: each of zarn.wasm, zarn.js,
zarn_page.js and page_loader.js answering 404, each but zarn_page.js cut short, a browser without
WebAssembly, a program that fails as it starts, and the page opened as a file: the page says so
in its one sentence, in place of the loading sign, and nothing else. touch_controls.js missing or
cut short: on a phone, the sentence that the game cannot be played by touch; on a computer, the
game plays. Then a server that holds zarn.wasm back for 3 s half-way through, sending it as it is
and gzipped: the loading sign stands over the picture's place the whole time, its bar at the half
that has come, and the title follows; the same on a phone held upright and a tablet held
sideways, where the touch controls move the picture, and the sign keeps off the page's buttons.
Environment: ZARN_WEB_SITE, ZARN_SCREEN_READER, ZARN_E2E_OUTPUT."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_page import (LIGHT_GREY, SKIPPED, BrowserPage, built_site, verdict,  # noqa: E402
                          wait_until)
from site_server import SiteServer  # noqa: E402
from touch_page import PHONE_PORTRAIT, TABLET_LANDSCAPE, set_desktop, set_device  # noqa: E402
from web_play_test import TITLE  # noqa: E402

CANNOT_START = "\u00a0: le jeu ne peut pas démarrer."
HOLD_S = 3.0
SAID_WITHIN_S = 10

NO_WEBASSEMBLY = "delete window.WebAssembly;"
# The program's entry point fails as the program starts, as a fault of the program would.
FAILING_MAIN = """
const instantiate = WebAssembly.instantiate;
WebAssembly.instantiate = async function (...args) {
  const result = await instantiate.apply(this, args);
  const instance = result instanceof WebAssembly.Instance ? result : result.instance;
  const exports = Object.assign({}, instance.exports);
  const fail = () => { throw new WebAssembly.RuntimeError('unreachable'); };
  for (const name of ['main', '__main_argc_argv']) {
    if (name in exports) exports[name] = fail;
  }
  return result instanceof WebAssembly.Instance ? {exports} : {module: result.module,
                                                              instance: {exports}};
};
"""

# Each case: its name, the server's faults, a script run before the page's own, the sentence.
CASES = [
    ("missing_wasm", {"missing": ["zarn.wasm"]}, None,
     "Le fichier zarn.wasm manque sur le serveur (erreur 404)" + CANNOT_START),
    ("missing_js", {"missing": ["zarn.js"]}, None,
     "Le fichier zarn.js manque sur le serveur (erreur 404)" + CANNOT_START),
    ("missing_page_script", {"missing": ["zarn_page.js"]}, None,
     "Le fichier zarn_page.js manque sur le serveur (erreur 404)" + CANNOT_START),
    ("truncated_wasm", {"truncated": ["zarn.wasm"]}, None,
     "Le fichier zarn.wasm est abîmé (incomplet ou altéré)" + CANNOT_START),
    ("truncated_js", {"truncated": ["zarn.js"]}, None,
     "Le fichier zarn.js est abîmé (incomplet ou altéré)" + CANNOT_START),
    ("missing_loader", {"missing": ["page_loader.js"]}, None,
     "Le fichier page_loader.js manque sur le serveur (erreur 404)" + CANNOT_START),
    ("truncated_loader", {"truncated": ["page_loader.js"]}, None,
     "Le fichier page_loader.js est abîmé (incomplet ou altéré)" + CANNOT_START),
    ("no_webassembly", {}, NO_WEBASSEMBLY,
     "Ce navigateur n'exécute pas WebAssembly (trop ancien, ou WebAssembly y est désactivé)"
     + CANNOT_START),
    ("failing_start", {}, FAILING_MAIN,
     "Le programme n'a pas pu démarrer (RuntimeError: unreachable)."),
]
NOT_BY_TOUCH = "\u00a0: le jeu ne peut pas se jouer au toucher."
# On a phone, the touch controls' file missing or cut short.
TOUCH_CASES = [
    ("missing_touch", {"missing": ["touch_controls.js"]},
     "Le fichier touch_controls.js manque sur le serveur (erreur 404)" + NOT_BY_TOUCH),
    ("truncated_touch", {"truncated": ["touch_controls.js"]},
     "Le fichier touch_controls.js est abîmé (incomplet ou altéré)" + NOT_BY_TOUCH),
]
SERVE_FOLDER = ("Ouverte comme un fichier, la page ne peut pas charger le jeu\u00a0: servez son "
                "dossier (make serve-web, ou python3 -m http.server dans le dossier) puis ouvrez "
                "http://localhost:8000/.")

# The sign, or the sentence: shown or not, its role, its text, where it stands, the bar's share.
STATUS = """
const status = document.getElementById('status');
const box = status.getBoundingClientRect();
const bar = document.getElementById('status-bar').getBoundingClientRect();
const fill = document.getElementById('status-fill').getBoundingClientRect();
return {shown: !status.hidden && box.width > 0, role: status.getAttribute('role'),
        text: document.getElementById('status-text').textContent,
        box: [box.x, box.y, box.width, box.height],
        filled: bar.width > 0 ? fill.width / bar.width : null,
        colour: getComputedStyle(status).backgroundColor};
"""
PICTURE = """const box = Module.zarnPage.pictureRect();
return [box.x, box.y, box.width, box.height];"""
# The page's own buttons that show, by their boxes.
BUTTONS = """return Array.from(document.querySelectorAll('#controls:not([hidden]) button'),
  (button) => { const box = button.getBoundingClientRect();
                return [box.x, box.y, box.width, box.height]; });"""


def status(page):
    return page.script(STATUS)


def said(page):
    shown = status(page)
    return shown["role"] == "alert" and shown["shown"]


def rounded(box):
    return [round(v) for v in box]


def check_sentence(page, name, sentence, picture=(0, 0, 960, 720)):
    """The sentence said where the picture would be: on the test's desktop, the whole viewport."""
    wait_until(lambda: said(page), SAID_WITHIN_S)
    shown = status(page)
    with open(os.path.join(page.output_dir, name + ".png"), "wb") as shot:
        shot.write(page.screenshot_png())
    page.check(name + ": the page says what is wrong", (True, "alert", sentence),
               (shown["shown"], shown["role"], shown["text"]))
    page.check(name + ": the sentence stands where the picture would", list(picture),
               rounded(shown["box"]))


def run_case(page, name, faults, before, sentence):
    server = SiteServer(page.site_dir, **faults).start()
    added = None
    if before:
        added = page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                            {"source": before})["identifier"]
    try:
        page.driver.get(server.url)
        check_sentence(page, name, sentence)
    finally:
        if added:
            page.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                        {"identifier": added})
        server.stop()


def from_file(page):
    page.driver.get("file://" + os.path.join(os.path.abspath(page.site_dir), "index.html"))
    check_sentence(page, "from_file", SERVE_FOLDER)


def touch_faults(page):
    """touch_controls.js missing or cut short: said on a phone, where the picture would stand
    with no touch controls to move it; on the desktop the game plays."""
    for name, faults, sentence in TOUCH_CASES:
        server = SiteServer(page.site_dir, **faults).start()
        try:
            set_device(page, PHONE_PORTRAIT)
            page.driver.get(server.url)
            wait_until(lambda: said(page), SAID_WITHIN_S)
            check_sentence(page, name, sentence, rounded(page.script(PICTURE)))
            set_desktop(page)
            page.driver.get(server.url)
            page.wait_text(name + "_desktop_title", 10, TITLE, ink=LIGHT_GREY)
            page.check(name + ": on a computer, nothing said", False, said(page))
        finally:
            set_desktop(page)
            server.stop()


def held_back(page, name="held back", gzipped=False, device=None):
    """zarn.wasm half sent, then held for HOLD_S: the sign shows, its bar half full (of the
    decoded bytes, where the server gzips it), and the title comes once the rest has arrived.
    On a `device`, the sign stands where the picture then appears and keeps off the page's
    buttons."""
    server = SiteServer(page.site_dir, held="zarn.wasm", hold_s=HOLD_S, gzipped=gzipped).start()
    if device is not None:
        set_device(page, device)
    try:
        started = time.monotonic()
        # Not waiting for the page's load, which waits for zarn.wasm.
        page.driver.execute_cdp_cmd("Page.navigate", {"url": server.url})
        readings = []
        while time.monotonic() - started < HOLD_S - 0.5:
            readings.append(status(page))
            time.sleep(0.25)
        shot_name = name.replace(" ", "_").replace(",", "")
        with open(os.path.join(page.output_dir, shot_name + ".png"), "wb") as shot:
            shot.write(page.screenshot_png())
        page.check(name + ": the loading sign shown all along", True,
                   len(readings) > 4 and all(r["shown"] and r["role"] == "status" and
                                             r["text"].startswith("Chargement")
                                             for r in readings))
        page.check(name + ": the sign in the game's blue", "rgb(0, 0, 170)",
                   readings[-1]["colour"])
        filled = readings[-1]["filled"]
        page.check(name + ": the bar shows the half that came", True,
                   filled is not None and 0.4 <= filled <= 0.6)
        page.wait_text(shot_name + "_title", 10, TITLE, ink=LIGHT_GREY)
        page.check(name + ": the sign gone with the title", False, status(page)["shown"])
        picture = rounded(page.script(PICTURE))
        page.check(name + ": the sign stood where the picture came", picture,
                   rounded(readings[-1]["box"]))
        if device is not None:
            x, y, width, height = readings[-1]["box"]
            covered = [b for b in page.script(BUTTONS) if b[0] < x + width and x < b[0] + b[2]
                       and b[1] < y + height and y < b[1] + b[3]]
            page.check(name + ": no button of the page over the sign", [], covered)
    finally:
        if device is not None:
            set_desktop(page)
        server.stop()


def main():
    site = built_site()
    if site is None:
        return SKIPPED
    page = BrowserPage(site, os.environ["ZARN_E2E_OUTPUT"], os.environ["ZARN_SCREEN_READER"])
    with page:
        for case in CASES:
            run_case(page, *case)
        touch_faults(page)
        from_file(page)
        held_back(page)
        held_back(page, "held back, gzipped", gzipped=True)
        held_back(page, "held back on a phone upright", device=PHONE_PORTRAIT)
        held_back(page, "held back on a tablet sideways", device=TABLET_LANDSCAPE)
    return verdict(page)


if __name__ == "__main__":
    sys.exit(main())
