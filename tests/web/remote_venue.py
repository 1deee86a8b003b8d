"""Where a remote game's devices play: over loopback, the browsers on this machine beside the
site and its signalling server; or across the network lab's link (tests/net/net_lab.py), each
browser in a namespace of its own. Both give pages of browser_page.BrowserPage's kind."""

import contextlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
sys.path.insert(0, os.path.join(HERE, "..", "net"))
from browser_page import SKIPPED, BrowserPage, built_site  # noqa: E402
from remote_game import verdict  # noqa: E402
from serve_web import SignallingServer, serve  # noqa: E402

# The pages' candidates on loopback, as plain addresses.
LOOPBACK_ARGUMENTS = ("--allow-loopback-in-peer-connection",
                      "--disable-features=WebRtcHideLocalIpsWithMdns")
SERVERLESS = {"signalling": None, "iceServers": []}


class _Served:
    def __init__(self, server):
        self.server = server

    @property
    def url(self):
        return "http://127.0.0.1:%d/index.html" % self.server.server_address[1]


class LoopbackVenue:
    """Both devices' browsers on this machine, the site and the signalling server on
    loopback."""

    name = "loopback"
    can_cut = False

    def __init__(self, site, output, reader, signalling=True):
        self.site_dir = site
        self.output = output
        self.reader = reader
        self.signalling = signalling
        self.pages = []
        self.skipped = None

    def __enter__(self):
        self.stack = contextlib.ExitStack()
        os.makedirs(self.output, exist_ok=True)
        config = SERVERLESS
        if self.signalling:
            config = self.stack.enter_context(SignallingServer(
                log=os.path.join(self.output, "signalling.log"))).config()
        server = serve(self.site_dir, config)
        self.stack.callback(server.shutdown)
        self.site = _Served(server)
        return self

    def __exit__(self, *exc):
        return self.stack.__exit__(*exc)

    @property
    def url(self):
        return self.site.url

    def page(self, label):
        page = BrowserPage(self.site_dir, os.path.join(self.output, label), self.reader,
                           arguments=LOOPBACK_ARGUMENTS)
        self.stack.enter_context(page)
        self.pages.append(page)
        return page


class LabVenue:
    """Across the network lab's link of that shape: player 1's browser, the site and its
    signalling server in namespace a, the other browsers in b; over loopback where the lab
    cannot be made, which it says once."""

    def __init__(self, site, output, reader, shape, signalling=True):
        self.site_dir = site
        self.output = output
        self.reader = reader
        self.shape = shape
        self.signalling = signalling
        self.pages = []
        self.skipped = None

    def __enter__(self):
        from lab_page import LabPage, LabSite
        from net_lab import SHAPES, open_lab
        self.lab_page = LabPage
        self.stack = contextlib.ExitStack()
        self.lab = self.stack.enter_context(open_lab(SHAPES[self.shape]))
        self.can_cut = not self.lab.loopback
        self.name = "loopback" if self.lab.loopback else "the lab's %s link" % self.shape
        self.served = self.stack.enter_context(LabSite(
            self.lab, self.site_dir, "a", config=None if self.signalling else SERVERLESS,
            peer_server=self.signalling))
        return self

    def __exit__(self, *exc):
        return self.stack.__exit__(*exc)

    @property
    def url(self):
        return self.served.url

    def page(self, label):
        side = "b" if self.pages else "a"
        page = self.lab_page(self.lab, side, self.served, os.path.join(self.output, label),
                             self.reader)
        self.stack.enter_context(page)
        self.pages.append(page)
        return page

    def cut(self):
        self.lab.cut()

    def restore(self):
        self.lab.restore()


def run_remote_test(body, signalling=True, shape=None):
    """Runs `body(venue)` on the built page, across the lab's link of `shape` or, without one,
    over loopback: 1 when a check failed, 77 with no page built or when a check could not be
    made."""
    site = built_site()
    if site is None:
        return SKIPPED
    arguments = (site, os.environ["ZARN_E2E_OUTPUT"], os.environ["ZARN_SCREEN_READER"])
    if shape is None:
        venue = LoopbackVenue(*arguments, signalling)
    else:
        venue = LabVenue(*arguments, shape, signalling)
    try:
        with venue:
            body(venue)
    except RuntimeError as error:
        print("FAIL: %s" % error, file=sys.stderr)
        return 1
    return verdict(venue.pages, venue.skipped)
