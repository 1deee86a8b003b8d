#!/usr/bin/python3
"""Remote play over loopback, between headless Chromium instances on this machine, through the
local signalling server (scripts/serve_web.py): a room made on one page ("Jouer à distance",
"Créer une salle") gives its link …/index.html#salle=CODE and draws its QR code; the link opened
in another browser joins the room, both channels open, the state line and a pad's legend share
the bottom row, a third browser opening it is told the room is full, player 2's page reloaded is
linked again, bytes that are no message close the link with a line on the page and in the
console, and the room left so by player 1's page is taken by player 2's. On a site that names no
signalling server, the two links' way: player 1's page gives a link with its offer, player 2's
page opened on it gives one with its answer, and that one opened in a second tab of player 1's
browser links the two. Where the program plays remotely (it says so on the page's state line), a
short game: player 1's menu from the first page, each name typed on its own page, one match with
taps from each, the same screens on both at every step and the same winner; each page hidden a
few seconds on the way (player 2's at the title, player 1's while player 2 types their name), the
other saying the link is lost, and the two connected again and in step as it shows.
Environment: ZARN_WEB_SITE, ZARN_SCREEN_READER, ZARN_E2E_OUTPUT."""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts"))
from browser_page import (CURSOR_MARK, LIGHT_GREY, SKIPPED, BrowserPage,  # noqa: E402
                          built_site, on_each, verdict, wait_until, window_state)
from serve_web import SignallingServer, serve  # noqa: E402
from web_controls_test import ROWS, covered_cells, picture_rect  # noqa: E402
from web_gamepad_test import LEGEND, fake_pads, switch_pads  # noqa: E402
from web_play_test import GAME_OVER, TITLE, blanks, match_row  # noqa: E402

# Candidates on the loopback interface, as plain addresses.
ARGUMENTS = ("--allow-loopback-in-peer-connection",
             "--disable-features=WebRtcHideLocalIpsWithMdns")
LINK = re.compile(r"^http://127\.0\.0\.1:\d+/index\.html#salle=([A-HJKMNP-Z2-9]{6})$")
LINK_S = 15
CONNECTED_S = 10
# A call finds nobody once the signalling server gives up on it (5 s), then a room is taken anew.
ROOM_TAKEN_S = 20
SCREEN_S = 8
TRACKS = ("50,0,70,150", "250,0,270,150")
TAP_S = 1 / 15
# A page hidden this long: the other says the link is lost (after 1 s of silence), and both go on
# together as it shows (within 15 s).
HIDDEN_S = 3

ROOM_LINK = """
const field = document.getElementById('remote-url');
const qr = document.getElementById('remote-qr');
return [field.value, !qr.hidden && qr.width > 0];
"""


class Served:
    def __init__(self, server):
        self.url = "http://127.0.0.1:%d/" % server.server_address[1]


def state_line(page):
    return page.script("""const line = document.getElementById('remote-state');
      return line.hidden ? '' : line.textContent;""")


STATE_LINE_BOX = """
const box = document.getElementById('remote-state').getBoundingClientRect();
return [box.left, box.top, box.right, box.bottom];
"""


def check_state_line_place(page):
    """The line over the bottom row's free cells of a picture that fills the viewport, and a
    pad's legend, there too, beside it."""
    page.read_screen("state_line", ink=LIGHT_GREY)
    picture = picture_rect(page)
    line = covered_cells(picture, page.script(STATE_LINE_BOX))
    page.check("the state line over the bottom row only", set(),
               {cell for cell in line if cell[0] != ROWS})
    page.check("the pads turned on", True, switch_pads(page, True))
    page.script("fakePads.plug(0, 'Pad A (STANDARD GAMEPAD Vendor: 1209 Product: 0a0a)')")
    wait_until(lambda: not page.script(LEGEND)[0], 5)
    legend = covered_cells(picture, page.script(LEGEND)[1])
    line = covered_cells(picture, page.script(STATE_LINE_BOX))
    page.check("a pad's legend beside the state line, both over the bottom row only",
               (True, set(), set()),
               (bool(legend) and bool(line), line & legend,
                {cell for cell in line | legend if cell[0] != ROWS}))


def log_phases(page):
    """The steps of player 2's page to the link, each from the first, in ms."""
    phases = page.script("return zarnRemoteTest.phases()")
    start = phases[0]["atMs"] if phases else 0
    page.log("measured: player 2's steps (ms): " + ", ".join(
        "%s %.0f" % (step["name"], step["atMs"] - start) for step in phases))


def linked(page):
    return page.script("return window.zarnRemoteTest !== undefined && zarnRemoteTest.linked()")


def with_test_flag(link):
    return link.replace("/index.html#", "/index.html?test#")


def make_room(page):
    page.script("document.getElementById('remote').click()")
    page.script("document.getElementById('remote-new').click()")
    wait_until(lambda: page.script(ROOM_LINK)[0] != "" and page.script(ROOM_LINK)[1], LINK_S)
    link, qr_drawn = page.script(ROOM_LINK)
    page.check("the room's link: …/index.html#salle=CODE", True, LINK.match(link) is not None)
    page.check("the room's QR code drawn", True, qr_drawn)
    return link


def game_text(page):
    """The screen but its bottom row, which the state line covers where the picture fills the
    viewport."""
    rows = page.rows[1:ROWS]
    while rows and rows[-1] == "":
        rows.pop()
    return "\n".join(rows)


def both_show(pages, name, shown, regions=()):
    """Each page shows it, and both read the same, row for row, as each showed it. The pages are
    read at the same time (`on_each`)."""
    seen = [None] * len(pages)

    def read(index):
        page = pages[index]
        page.read_screen(name, LIGHT_GREY, regions)
        if shown(page):
            seen[index] = page.rows[1:ROWS]

    def all_seen():
        on_each([index for index in range(len(pages)) if seen[index] is None], read)
        return None not in seen

    if not wait_until(all_seen, SCREEN_S):
        for index, page in enumerate(pages):
            if seen[index] is None:
                # Once more, and said so with what the screen reads.
                page.wait_for(name, 0, lambda page=page: shown(page), ink=LIGHT_GREY,
                              regions=regions)
        return
    pages[0].check(name + ": the same screen on both devices", seen[0], seen[1])


def tap(page, key, count):
    """Taps at a fast player's pace: as many a second as no one's fingers pass."""
    for _ in range(count):
        page.type_text(key)
        time.sleep(TAP_S)


def hidden_while(name, hidden, other, action):
    """Minimises `hidden`'s window for HIDDEN_S while the other page's player does `action`: the
    other page waits for it, says the link is lost, and neither takes the other for a cheat."""
    window_state(hidden, "minimized")
    action()
    other.check(name + ": the other page says the link is lost", True,
                wait_until(lambda: state_line(other).startswith("Liaison perdue"), HIDDEN_S))
    time.sleep(max(0, HIDDEN_S - 1))
    window_state(hidden, "normal")
    for page in (hidden, other):
        page.check(name + ": connected again", True,
                   wait_until(lambda page=page: state_line(page).startswith("Connecté") and
                              linked(page), CONNECTED_S))


def short_game(host, guest):
    pages = (host, guest)
    both_show(pages, "title", lambda page: game_text(page) == TITLE)
    # Player 2's page hidden at the title: player 1's choice waits for it.
    hidden_while("player 2's page hidden", guest, host, lambda: host.type_text("1"))
    both_show(pages, "name1_asked", lambda page: page.rows[11] == CURSOR_MARK)
    host.type_text("Ann")
    host.enter()
    both_show(pages, "name2_asked", lambda page: page.rows[15] == CURSOR_MARK)
    # Player 1's page, the session clock's, hidden while player 2 types their name.
    hidden_while("player 1's page hidden", host, guest,
                 lambda: (guest.type_text("Bea"), guest.enter()))
    both_show(pages, "go", lambda page: page.rows[22] == match_row("Ann", "Bea", "go"),
              TRACKS)
    # Player 2 taps a few, then player 1 all 50 of theirs: player 1's 50th tap comes first.
    tap(guest, "0", 10)
    tap(host, " ", 50)
    tap(guest, " ", 10)
    both_show(pages, "winner", lambda page: page.rows[23] == blanks(4) + "Winner", TRACKS)
    both_show(pages, "game_over", lambda page: game_text(page) == GAME_OVER)


def link_in_field(page, fragment):
    wait_until(lambda: fragment in page.script(ROOM_LINK)[0], LINK_S)
    link = page.script(ROOM_LINK)[0]
    page.check("a link with " + fragment, True, fragment in link)
    return link


def serverless(host, guest, url):
    host.driver.get(url + "index.html?test")
    host.wait_text("serverless_title", 10, TITLE, ink=LIGHT_GREY)
    host.script("document.getElementById('remote').click()")
    host.script("document.getElementById('remote-new').click()")
    offer = link_in_field(host, "#offre=")
    guest.driver.get(with_test_flag(offer))
    answer = link_in_field(guest, "#reponse=")
    host.log("measured: the offer's link %d characters, the answer's %d; QR codes drawn: %s"
             % (len(offer), len(answer), [page.script(ROOM_LINK)[1] for page in (host, guest)]))
    room_tab = host.driver.current_window_handle
    host.driver.switch_to.new_window("tab")
    host.driver.get(answer)
    host.check("the answer handed over", True,
               wait_until(lambda: "transmise" in state_line(host), LINK_S))
    host.driver.close()
    host.driver.switch_to.window(room_tab)
    host.check("the two links' way: both channels open on both pages", True,
               wait_until(lambda: linked(host) and linked(guest), CONNECTED_S))


def remote(host, guest, third, url):
    fake_pads(host)
    host.driver.get(url + "index.html?test")
    host.wait_text("title", 10, TITLE, ink=LIGHT_GREY)
    link = make_room(host)
    if not LINK.match(link):
        return
    opened = time.monotonic()
    guest.driver.get(with_test_flag(link))
    host.check("both channels open on both pages", True,
               wait_until(lambda: linked(host) and linked(guest), CONNECTED_S))
    channels_s = time.monotonic() - opened
    check_state_line_place(host)

    if wait_until(lambda: state_line(host).startswith("Connecté") and
                  state_line(guest).startswith("Connecté"), CONNECTED_S):
        host.log("measured: the room's link opened to both channels open %.2f s, to both pages "
                 "connected %.2f s" % (channels_s, time.monotonic() - opened))
        log_phases(guest)
        for page in (host, guest):
            page.check("the round trip shown", True,
                       re.search(r"aller-retour \d+ ms$", state_line(page)) is not None)
        short_game(host, guest)
    else:
        host.skip("the program says nothing of the link (the state line reads %r and %r): "
                  "no remote play in this build" % (state_line(host), state_line(guest)))

    third.driver.get(with_test_flag(link))
    third.check("a third device told the room is full", True,
                wait_until(lambda: "pleine" in state_line(third), LINK_S))
    third.check("the third device is not linked", False, linked(third))

    guest.driver.refresh()
    host.check("player 2's page reloaded: linked again", True,
               wait_until(lambda: linked(host) and linked(guest), CONNECTED_S))

    # Bytes no message has, from player 2's page: player 1's page closes the link and says why,
    # on the page and in the console.
    guest.check("malformed bytes sent", True,
                guest.script("return zarnRemoteTest.send([9, 9, 9], true)"))
    host.check("a fault: the link closed and said on the page", True,
               wait_until(lambda: state_line(host).startswith("Partie à distance arrêtée") and
                          not linked(host), LINK_S))
    host.check("a fault: said in the console", True,
               any("remote play stopped" in entry["message"] and entry["level"] == "SEVERE"
                   for entry in host.driver.get_log("browser")))
    # Player 1's page left the room with the fault: player 2's, calling again, takes it.
    guest.check("player 1 gone: player 2's page takes the room as player 1's", True,
                wait_until(lambda: "en attente du 2e joueur" in state_line(guest), ROOM_TAKEN_S))


def main():
    site = built_site()
    if site is None:
        return SKIPPED
    output = os.environ["ZARN_E2E_OUTPUT"]
    reader = os.environ["ZARN_SCREEN_READER"]
    os.makedirs(output, exist_ok=True)
    with SignallingServer(log=os.path.join(output, "signalling.log")) as signalling:
        server = serve(site, signalling.config())
        serverless_server = serve(site, {"signalling": None, "iceServers": []})
        try:
            served = Served(server)
            pages = [BrowserPage(site, os.path.join(output, name), reader, server=served,
                                 arguments=ARGUMENTS) for name in ("host", "guest", "third")]
            with pages[0], pages[1], pages[2]:
                serverless(pages[0], pages[1], Served(serverless_server).url)
                remote(*pages, served.url)
        finally:
            server.shutdown()
            serverless_server.shutdown()
    failures = sum(page.failures for page in pages)
    skipped = next((page.skipped for page in pages if page.skipped), None)
    pages[0].failures, pages[0].skipped = failures, skipped
    return verdict(pages[0])


if __name__ == "__main__":
    sys.exit(main())
