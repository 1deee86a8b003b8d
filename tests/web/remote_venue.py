"""Where a remote game's devices play: across the network lab's link (tests/net/net_lab.py),
player 1's browser with the site and its signalling server in one namespace, the others in the
other; or over loopback, all on this machine, for the cases the link's shape does not matter to
and where no lab can be made (which the lab says once). Its pages are of
browser_page.BrowserPage's kind."""

import contextlib
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "net"))
from browser_page import SKIPPED, built_site  # noqa: E402
from lab_page import LabPage, LabSite  # noqa: E402
from net_lab import SHAPES, LoopbackLab, exit_on_terminate, open_lab  # noqa: E402
from remote_game import verdict  # noqa: E402

SERVERLESS = {"signalling": None, "iceServers": []}


class Venue:
    """The lab's link of `shape` (a name of net_lab.SHAPES), or loopback without one; the site
    names its signalling server, or none with `signalling` False."""

    def __init__(self, site, output, reader, shape=None, signalling=True):
        self.site_dir = site
        self.output = output
        self.reader = reader
        self.shape = shape
        self.signalling = signalling
        self.pages = []
        self.skipped = None

    def __enter__(self):
        self.stack = contextlib.ExitStack()
        lab = open_lab(SHAPES[self.shape]) if self.shape else LoopbackLab()
        self.lab = self.stack.enter_context(lab)
        self.can_cut = not self.lab.loopback
        self.name = "loopback" if self.lab.loopback else "the lab's %s link" % self.shape
        self.served = self.stack.enter_context(LabSite(
            self.lab, self.site_dir, "a", config=None if self.signalling else SERVERLESS,
            signalling=self.signalling))
        return self

    def __exit__(self, *exc):
        return self.stack.__exit__(*exc)

    @property
    def url(self):
        return self.served.url + "index.html"

    def page(self, label):
        """A browser of its own, player 1's (the first) beside the site, the others across the
        link."""
        side = "b" if self.pages else "a"
        page = LabPage(self.lab, side, self.served, os.path.join(self.output, label),
                       self.reader)
        self.stack.enter_context(page)
        self.pages.append(page)
        return page

    def cut(self):
        self.lab.cut()

    def restore(self):
        self.lab.restore()


def run_remote_test(body, signalling=True, shape=None):
    """Runs `body(venue)` on the built page, across the lab's link of `shape` or over loopback:
    1 when a check failed, 77 with no page built or when a check could not be made."""
    exit_on_terminate()
    site = built_site()
    if site is None:
        return SKIPPED
    venue = Venue(site, os.environ["ZARN_E2E_OUTPUT"], os.environ["ZARN_SCREEN_READER"], shape,
                  signalling)
    with venue:
        body(venue)
    return verdict(venue.pages, venue.skipped)
