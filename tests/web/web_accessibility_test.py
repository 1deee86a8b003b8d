#!/usr/bin/python3
"""The page for players who cannot see it, in headless Chromium: at the title, a name prompt, the
countdown, the winner and the replay question, the accessibility tree (read through the DevTools
protocol) holds a main landmark, a heading, the canvas named (an application, which has the focus: a
screen reader passes it the keys), every button named, the screen's text rows in order and the live
region saying what changed, and no name field where no name is typed; axe-core (from node_modules,
injected into the page, with its rule that a control's text is in its name) finds no violation
there. The live region follows the program's text within 100 ms of the present that drew it, tells
a name as it is typed, says nothing while the bars grow, tells the page's offer to play again once
the program has ended, and a number entry's report. Remote play's panel, open, has no violation
either. On a phone, the name field is in the tree at a name prompt only, and axe finds no violation
at the title and that prompt. The page lets the browser zoom.
Environment: ZARN_WEB_SITE, ZARN_SCREEN_READER, ZARN_E2E_OUTPUT."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_page import run_page_test, wait_until  # noqa: E402
from touch_page import PHONE_PORTRAIT, set_device  # noqa: E402

AXE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "node_modules",
                   "axe-core", "axe.min.js")
# How soon the live region says what the screen shows, after the present that drew it.
FOLLOWS_MS = 100
SCREEN_WAIT_S = 10
HEADING = "THE ZARN"
CANVAS_NAME = "Écran du jeu, son texte suit"
NAME_FIELD = "Nom"

# From the page's start: each present's text rows and each change of the live region, on
# performance.now().
WATCH = """
const log = { screens: [], news: [] };
window.a11yLog = log;
document.addEventListener('zarn-screen-text', () => log.screens.push(
  { at: performance.now(), text: window.zarnScreenText.rows.join('\\n') }));
document.addEventListener('DOMContentLoaded', () => {
  const news = document.getElementById('screen-news');
  new MutationObserver(() => log.news.push({ at: performance.now(), text: news.textContent }))
    .observe(news, { childList: true, characterData: true, subtree: true });
});
"""

SCREEN_TEXT = "return window.zarnScreenText ? window.zarnScreenText.rows : []"

# With the rule that a control's visible text is part of its name (off by default in axe-core, on
# in Lighthouse's audit): a touch key's cap and word must read as its name does.
RUN_AXE = """
const done = arguments[arguments.length - 1];
axe.run(document, { resultTypes: ['violations'],
                    rules: { 'label-content-name-mismatch': { enabled: true } } }).then(
  (results) => done(results.violations.map((v) => [v.id, v.impact,
    v.nodes.map((n) => n.target.join(' ')).slice(0, 3)])),
  (error) => done([['axe failed', String(error), []]]));
"""


def collapsed(text):
    return re.sub(r"\s+", " ", text).strip()


def news(page):
    """What the live region says now."""
    return page.script("return document.getElementById('screen-news').textContent")


def screen_shows(page, phrase):
    return any(phrase in row for row in page.script(SCREEN_TEXT))


def wait_screen(page, name, phrase):
    return page.check(name + ": the screen shows " + repr(phrase), True,
                      wait_until(lambda: screen_shows(page, phrase), SCREEN_WAIT_S, 0.01))


class Tree:
    """The accessibility tree as Chromium gives it: the nodes not ignored, in document order,
    as (role, name, node)."""

    def __init__(self, page):
        nodes = page.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        self.by_id = {node["nodeId"]: node for node in nodes}
        self.order = []
        roots = [node for node in nodes if "parentId" not in node]
        for root in roots:
            self.walk(root)

    def walk(self, node):
        if not node.get("ignored"):
            self.order.append((node.get("role", {}).get("value"),
                               node.get("name", {}).get("value", ""), node))
        for child in node.get("childIds", []):
            if child in self.by_id:
                self.walk(self.by_id[child])

    def named(self, role):
        return [name for r, name, _ in self.order if r == role]

    def text_under(self, node):
        """The static texts under a node, in order, joined by blanks."""
        texts = []

        def gather(n):
            if n.get("role", {}).get("value") == "StaticText" and not n.get("ignored"):
                texts.append(n.get("name", {}).get("value", ""))
            for child in n.get("childIds", []):
                if child in self.by_id:
                    gather(self.by_id[child])
        gather(node)
        return collapsed(" ".join(texts))

    def live_regions(self):
        found = []
        for _, _, node in self.order:
            for prop in node.get("properties", []):
                if prop["name"] == "live" and prop["value"].get("value") == "polite":
                    found.append(node)
        return found

    def region(self, name):
        for role, node_name, node in self.order:
            if role == "region" and node_name == name:
                return node
        return None


def told_in_tree(tree, phrase):
    return any(phrase in tree.text_under(region) for region in tree.live_regions())


def tree_telling(page, phrase):
    """The tree once its live region tells `phrase`, or as it is after a second: the browser
    brings its tree up to date with the page a moment after the page changed."""
    trees = [Tree(page)]

    def read_again():
        trees[0] = Tree(page)
        return told_in_tree(trees[0], phrase)
    if not told_in_tree(trees[0], phrase):
        wait_until(read_again, 1, 0.02)
    return trees[0]


def check_tree(page, name, phrase, name_field_expected=False):
    tree = tree_telling(page, phrase)
    page.check(name + ": a main landmark", 1, len(tree.named("main")))
    page.check(name + ": the heading", [HEADING], tree.named("heading"))
    page.check(name + ": the canvas named, an application", [CANVAS_NAME],
               tree.named("application"))
    page.check(name + ": the canvas has the focus", "screen",
               page.script("return document.activeElement.id"))
    buttons = tree.named("button")
    page.check(name + ": every button named", [], [b for b in buttons if not b.strip()])
    rows = tree.region("Texte de l'écran")
    shown = [collapsed(row) for row in page.script(SCREEN_TEXT) if row.strip()]
    page.check(name + ": the text rows in order", " ".join(shown),
               tree.text_under(rows) if rows is not None else None)
    regions = tree.live_regions()
    page.check(name + ": one polite live region", 1, len(regions))
    told = [tree.text_under(region) for region in regions]
    page.check(name + ": the live region tells %r (it says %r)" % (phrase, told), True,
               told_in_tree(tree, phrase))
    page.check(name + ": the name field in the tree", name_field_expected,
               NAME_FIELD in tree.named("textbox"))


def check_axe(page, name):
    violations = page.driver.execute_async_script(RUN_AXE)
    page.check(name + ": axe-core finds no violation", [], violations)


def inspect(page, name, phrase):
    """The tree and axe at a screen, said to be that screen still when they were read."""
    version = page.script("return window.zarnScreenText.version")
    check_tree(page, name, phrase)
    check_axe(page, name)
    page.check(name + ": the screen unchanged while it was read", version,
               page.script("return window.zarnScreenText.version"))


def first_at(entries, phrase, after_ms=0.0):
    for entry in entries:
        if entry["at"] >= after_ms and phrase in collapsed(entry["text"]):
            return entry["at"]
    return None


def check_follows(page, phrases):
    log = page.script("return window.a11yLog")
    failures = page.failures
    for phrase in phrases:
        shown = first_at(log["screens"], phrase)
        told = first_at(log["news"], phrase, shown or 0.0)
        if shown is None or told is None:
            page.check("the live region told %r" % phrase, True, False)
            continue
        page.check_at_most("the live region told %r, ms after the screen showed it" % phrase,
                           FOLLOWS_MS, round(told - shown, 1))
    if page.failures > failures:
        page.log("what the screen showed (S, its last row written) and the live region told (N):")
        for entry in sorted(log["screens"] + log["news"], key=lambda e: e["at"]):
            kind = "S" if entry in log["screens"] else "N"
            text = entry["text"].rstrip("\n").rsplit("\n", 1)[-1] if kind == "S" else entry["text"]
            page.log("  %9.1f ms %s %r" % (entry["at"], kind, text))


def check_quiet_match(page):
    """Nothing told from "Partez !" to the winner, whatever the bars did."""
    log = page.script("return window.a11yLog")
    go = first_at(log["news"], "Partez !")
    winner = first_at(log["news"], "Winner")
    if go is None or winner is None:
        page.check("the match's start and end told", True, False)
        return
    page.check("nothing told while the bars grow", [],
               [n["text"] for n in log["news"] if go < n["at"] < winner])


def check_panel(page):
    """Remote play's panel, open, and closed again."""
    page.script("document.getElementById('remote').click()")
    opened = page.check("remote play's panel opened", False,
                        page.script("return document.getElementById('remote-panel').hidden"))
    if opened:
        check_axe(page, "remote play's panel")
        page.check("remote play's panel named", ["Jouer à distance"],
                   Tree(page).named("dialog"))
    page.script("document.getElementById('remote-close').click()")


def inject_axe(page):
    with open(AXE, encoding="utf-8") as f:
        page.script(f.read())


def desktop(page):
    inject_axe(page)
    page.check("the page lets the browser zoom", "width=device-width, initial-scale=1, "
               "interactive-widget=resizes-content",
               page.script("return document.querySelector('meta[name=viewport]').content"))

    if wait_screen(page, "title", "THE ZARN"):
        inspect(page, "title", "THE ZARN")
    check_panel(page)
    page.type_text("1")
    if wait_screen(page, "name prompt", "joueur 1 entre ton nom"):
        inspect(page, "name prompt", "joueur 1 entre ton nom (joueur 1 si return)")
    page.type_text("Ann")
    page.check("the name typed told", True, wait_until(lambda: "Ann" in news(page), 2, 0.01))
    page.enter()
    page.type_text("Bob")
    page.enter()
    if wait_screen(page, "countdown", "Partez !"):
        inspect(page, "countdown", "Partez !")
    page.type_text(" " * 50)
    if wait_screen(page, "winner", "Winner"):
        inspect(page, "winner", "Winner")
    if wait_screen(page, "replay question", "continue ? (o,n)"):
        inspect(page, "replay question", "continue ? (o,n)")
    page.type_text("n")
    offer = page.script("return document.getElementById('replay').textContent")
    page.check("the offer to play again told", True,
               wait_until(lambda: offer in news(page), 5, 0.01))
    # A new run, and a number entry refused: its report is told too.
    page.type_text("x")
    if wait_screen(page, "title again", "Options"):
        page.type_text("2Aabc")
        page.enter()
        if wait_screen(page, "a number refused", "Redo from start"):
            page.check("the report told", True,
                       wait_until(lambda: "Redo from start" in news(page), 1, 0.01))
    check_follows(page, ["joueur 1 entre ton nom", "Attention", "Prêt ?", "Partez !", "Winner",
                         "continue ? (o,n)", "Redo from start"])
    check_quiet_match(page)


def before_desktop(page):
    page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})


def phone(page):
    inject_axe(page)
    if wait_screen(page, "phone title", "THE ZARN"):
        page.check("phone title: the name field out of the tree", False,
                   NAME_FIELD in Tree(page).named("textbox"))
        check_axe(page, "phone title")
    page.type_text("1")
    if wait_screen(page, "phone name prompt", "joueur 1 entre ton nom"):
        wait_until(lambda: NAME_FIELD in Tree(page).named("textbox"), 2)
        page.check("phone name prompt: the name field in the tree", True,
                   NAME_FIELD in Tree(page).named("textbox"))
        check_axe(page, "phone name prompt")


def main():
    status = run_page_test(desktop, before_desktop)
    if status == 1:
        return status
    phone_status = run_page_test(phone, lambda page: set_device(page, PHONE_PORTRAIT))
    return phone_status if phone_status != 0 else status


if __name__ == "__main__":
    sys.exit(main())
