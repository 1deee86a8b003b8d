#!/usr/bin/python3
"""The game's web page where it cannot start, in headless Chromium: each of zarn.wasm, zarn.js and
zarn_page.js answering 404, zarn.wasm and zarn.js cut short, a browser without WebAssembly, a
program that fails as it starts, and the page opened as a file: the page says so in its one
sentence, in place of the loading sign, and nothing else. Then a server that holds zarn.wasm back
for 3 s half-way through: the loading sign stands over the picture's place the whole time, its
bar at the half that has come, and the title follows.
Environment: ZARN_WEB_SITE, ZARN_SCREEN_READER, ZARN_E2E_OUTPUT."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_page import (LIGHT_GREY, SKIPPED, BrowserPage, built_site, verdict,  # noqa: E402
                          wait_until)
from site_server import SiteServer  # noqa: E402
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
    ("no_webassembly", {}, NO_WEBASSEMBLY,
     "Ce navigateur n'exécute pas WebAssembly (trop ancien, ou WebAssembly y est désactivé)"
     + CANNOT_START),
    ("failing_start", {}, FAILING_MAIN,
     "Le programme n'a pas pu démarrer (RuntimeError: unreachable)."),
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


def status(page):
    return page.script(STATUS)


def said(page):
    shown = status(page)
    return shown["role"] == "alert" and shown["shown"]


def check_sentence(page, name, sentence):
    wait_until(lambda: said(page), SAID_WITHIN_S)
    shown = status(page)
    with open(os.path.join(page.output_dir, name + ".png"), "wb") as shot:
        shot.write(page.screenshot_png())
    page.check(name + ": the page says what is wrong", (True, "alert", sentence),
               (shown["shown"], shown["role"], shown["text"]))
    # The same place as the picture: the largest 4:3 rectangle, centred.
    page.check(name + ": the sentence stands where the picture would", [0, 0, 960, 720],
               [round(v) for v in shown["box"]])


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


def held_back(page):
    """zarn.wasm half sent, then held for HOLD_S: the sign shows, its bar half full, and the
    title comes once the rest has arrived."""
    server = SiteServer(page.site_dir, held="zarn.wasm", hold_s=HOLD_S).start()
    try:
        started = time.monotonic()
        page.driver.get(server.url)
        readings = []
        while time.monotonic() - started < HOLD_S - 0.5:
            readings.append(status(page))
            time.sleep(0.25)
        with open(os.path.join(page.output_dir, "held_back.png"), "wb") as shot:
            shot.write(page.screenshot_png())
        page.check("held back: the loading sign shown all along", True,
                   len(readings) > 4 and all(r["shown"] and r["role"] == "status" and
                                             r["text"].startswith("Chargement")
                                             for r in readings))
        page.check("held back: the sign in the game's blue over the picture's place",
                   ("rgb(0, 0, 170)", [0, 0, 960, 720]),
                   (readings[-1]["colour"], [round(v) for v in readings[-1]["box"]]))
        filled = readings[-1]["filled"]
        page.check("held back: the bar shows the half that came", True,
                   filled is not None and 0.4 <= filled <= 0.6)
        page.wait_text("held_back_title", 10, TITLE, ink=LIGHT_GREY)
        page.check("held back: the sign gone with the title", False, status(page)["shown"])
    finally:
        server.stop()


def main():
    site = built_site()
    if site is None:
        return SKIPPED
    page = BrowserPage(site, os.environ["ZARN_E2E_OUTPUT"], os.environ["ZARN_SCREEN_READER"])
    with page:
        for case in CASES:
            run_case(page, *case)
        from_file(page)
        held_back(page)
    return verdict(page)


if __name__ == "__main__":
    sys.exit(main())
