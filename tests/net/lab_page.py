"""Pages in the network lab: a browser started inside one of its namespaces, driven from outside
it, and the site with its signalling server served from one namespace to the other's browser.

chromedriver runs here, in this process's namespace; the browser it starts runs in the lab's
namespace through a small wrapper, and the two talk over a pipe (--remote-debugging-pipe): the
browser's DevTools port would be inside the namespace, out of chromedriver's reach."""

import json
import os
import socket
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "web"))
from browser_page import CHROMIUM, BrowserPage  # noqa: E402
from site_server import SiteServer  # noqa: E402

PEER_SERVER = os.path.join(REPO, "node_modules", ".bin", "peerjs")
SITE_PORT = 8023
PEER_PORT = 9023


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
    its candidates, not an mDNS name no one in the lab answers; the lab's pages taken as secure,
    as a site served over https is; DevTools over the pipe inside a namespace."""
    arguments = ["--disable-features=WebRtcHideLocalIpsWithMdns"]
    if origins:
        arguments.append("--unsafely-treat-insecure-origin-as-secure=" + ",".join(origins))
    if not lab.loopback:
        arguments.append("--remote-debugging-pipe")
    return arguments


class LabPage(BrowserPage):
    """BrowserPage with its browser in namespace `side` of `lab`, opening `server`'s url (a
    LabSite, or anything with a url, such as a SiteServer started in a namespace)."""

    def __init__(self, lab, side, server, output_dir, screen_reader=None):
        super().__init__(getattr(server, "site", None), output_dir, screen_reader, server=server)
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


def wait_listening(lab, side, address, port, timeout_s):
    """Whether something listens at address:port as seen from namespace `side`, within
    `timeout_s`."""
    def connects():
        try:
            socket.create_connection((address, port), timeout=0.5).close()
            return True
        except OSError:
            return False

    deadline = time.monotonic() + timeout_s
    while not lab.call_in(side, connects):
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True


class LabSite:
    """The built site and the PeerJS signalling server, both at namespace `side`'s address of
    `lab`: the other side's browser opens `url` across the link. `config` (a dict), when given,
    is served as the site's zarn-site.json. Use as a context manager."""

    def __init__(self, lab, site, side="a", config=None, site_port=SITE_PORT,
                 peer_port=PEER_PORT, peer_server=True):
        self.lab = lab
        self.site = site
        self.side = side
        self.host = lab.address(side)
        # The lab's namespaces are the tests' own; loopback is shared with the machine.
        self.peer_port = free_port() if lab.loopback else peer_port
        replaced = {}
        if config is not None:
            replaced["zarn-site.json"] = json.dumps(config).encode()
        self.server = SiteServer(site, host=self.host, replaced=replaced)
        self.server.port = 0 if lab.loopback else site_port
        self.peer_server = peer_server
        self.peer = None

    @property
    def url(self):
        return self.server.url

    @property
    def origin(self):
        return self.url.rstrip("/")

    def __enter__(self):
        self.lab.call_in(self.side, self.server.start)
        if self.peer_server:
            if not os.path.exists(PEER_SERVER):
                raise FileNotFoundError("%s: no signalling server (npm ci)" % PEER_SERVER)
            self.peer = self.lab.start(self.side, [
                "node", PEER_SERVER, "--host", self.host, "--port", str(self.peer_port),
                "--path", "/"], "peer-server.log")
            if not wait_listening(self.lab, self.side, self.host, self.peer_port, 10):
                raise RuntimeError("the signalling server did not listen within 10 s (%s)"
                                   % self.lab.log_path("peer-server.log"))
        return self

    def __exit__(self, *exc):
        self.server.stop()
        if self.peer is not None:
            self.peer.kill()
            self.peer.wait()
            self.peer = None


def free_port():
    """A port free on this machine's loopback, for the loopback lab's servers."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]
