"""Pages in the network lab: a browser started inside one of its namespaces, driven from outside
it, and the site with its signalling server served from one namespace to the other's browser.

chromedriver runs here, in this process's namespace; the browser it starts runs in the lab's
namespace through a small wrapper, and the two talk over a pipe (--remote-debugging-pipe): the
browser's DevTools port would be inside the namespace, out of chromedriver's reach."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "web"))
sys.path.insert(0, os.path.join(REPO, "scripts"))
from browser_page import CHROMIUM, BrowserPage  # noqa: E402
from serve_web import SignallingServer, serve  # noqa: E402

SITE_PORT = 8023
SIGNALLING_PORT = 9023


def program_in(lab, side, program, name):
    """A command that runs `program` with its arguments in namespace `side` of `lab` (the
    program itself on loopback)."""
    if lab.loopback:
        return program
    wrapper = lab.log_path(name)
    with open(wrapper, "w") as script:
        script.write("#!/bin/sh\nexec %s \"$@\"\n" % " ".join(lab.command(side, [program])))
    os.chmod(wrapper, 0o755)
    return wrapper


def browser_arguments(lab, origins=()):
    """What a browser in the lab needs beyond the other tests' options: its plain address in
    its candidates, not an mDNS name no one in the lab answers (on loopback, loopback's
    address); the lab's pages taken as secure, as a site served over https is; DevTools over the
    pipe inside a namespace."""
    arguments = ["--disable-features=WebRtcHideLocalIpsWithMdns"]
    if lab.loopback:
        arguments.append("--allow-loopback-in-peer-connection")
    if origins:
        arguments.append("--unsafely-treat-insecure-origin-as-secure=" + ",".join(origins))
    if not lab.loopback:
        arguments.append("--remote-debugging-pipe")
    return arguments


class LabPage(BrowserPage):
    """BrowserPage with its browser in namespace `side` of `lab`, opening `server`'s url (a
    LabSite, or anything with a url, such as a SiteServer started in a namespace)."""

    def __init__(self, lab, side, server, output_dir, screen_reader=None, arguments=()):
        super().__init__(getattr(server, "site", None), output_dir, screen_reader, server=server,
                         arguments=arguments)
        self.lab = lab
        self.side = side

    def chromium_options(self):
        options = super().chromium_options()
        options.binary_location = program_in(self.lab, self.side, CHROMIUM,
                                             "chromium-%s-%s" % (self.side, id(self)))
        origins = [self.url.rstrip("/")] if self.url.startswith("http") else []
        for argument in browser_arguments(self.lab, origins):
            options.add_argument(argument)
        return options


class LabSite:
    """The built site and the PeerJS signalling server, both at namespace `side`'s address of
    `lab`, the site's zarn-site.json answered with `config` (by default, one naming that
    server; with `signalling` False, no server is started and `config` must be given). The
    other side's browser opens `url` across the link. Use as a context manager."""

    def __init__(self, lab, site, side="a", config=None, signalling=True, log=None):
        self.lab = lab
        self.site = site
        self.side = side
        self.host = lab.address(side)
        # The lab's namespaces are the tests' own: fixed ports; loopback's are the machine's.
        self.signalling = (SignallingServer(self.host, 0 if lab.loopback else SIGNALLING_PORT,
                                            log or lab.log_path("signalling.log"))
                           if signalling else None)
        self.config = config
        self.server = None

    @property
    def url(self):
        return "http://%s:%d/" % (self.host, self.server.server_address[1])

    @property
    def origin(self):
        return self.url.rstrip("/")

    def __enter__(self):
        if self.signalling is not None:
            # Started from inside the namespace: the server's process and its sockets are there.
            self.lab.call_in(self.side, self.signalling.start)
            if self.config is None:
                self.config = self.signalling.config()
        port = 0 if self.lab.loopback else SITE_PORT
        self.server = self.lab.call_in(self.side, serve, self.site, self.config, self.host, port)
        return self

    def __exit__(self, *exc):
        if self.server is not None:
            self.server.shutdown()
            self.server.server_close()
            self.server = None
        if self.signalling is not None:
            self.signalling.stop()
