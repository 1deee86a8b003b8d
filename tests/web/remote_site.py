"""The built page served for remote play on this machine: the site on a private port with its
configuration file naming a signalling server (the repo's own PeerJS server, started on a port
of its own) or none (the two-link way)."""

import functools
import http.server
import json
import os
import socket
import subprocess
import threading
import time

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PEER_SERVER = os.path.join(REPO, "node_modules", "peer", "dist", "bin", "peerjs.js")
CONFIG_NAME = "zarn-site.json"
PEER_KEY = "peerjs"
PEER_PATH = "/"


def free_port(host):
    with socket.socket() as probe:
        probe.bind((host, 0))
        return probe.getsockname()[1]


def wait_listening(host, port, timeout_s):
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        try:
            with socket.create_connection((host, port), timeout=0.5):
                return True
        except OSError:
            time.sleep(0.05)
    return False


class _ConfiguredHandler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, config, **kwargs):
        self.config = config
        super().__init__(*args, **kwargs)

    def log_message(self, *args):
        pass

    def do_GET(self):
        if self.path.split("?", 1)[0].lstrip("/") != CONFIG_NAME:
            super().do_GET()
            return
        body = json.dumps(self.config).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)


class RemoteSite:
    """Serves `site` at `host` with a configuration of its own; with `signalling` it starts the
    PeerJS server beside it and names it there, else it names none. The server's output goes
    to `log_path`."""

    def __init__(self, site, log_path, host="127.0.0.1", signalling=True):
        self.site = site
        self.log_path = log_path
        self.host = host
        self.signalling = signalling
        self.peer = None
        self.server = None

    def config(self, peer_port):
        signalling = None
        if self.signalling:
            signalling = {"host": self.host, "port": peer_port, "path": PEER_PATH,
                          "secure": False, "key": PEER_KEY}
        return {"signalling": signalling, "iceServers": []}

    def __enter__(self):
        peer_port = free_port(self.host)
        if self.signalling:
            if not os.path.isfile(PEER_SERVER):
                raise RuntimeError("no PeerJS server in node_modules (scripts/install-deps.sh)")
            command = ["node", PEER_SERVER, "--host", self.host, "--port", str(peer_port),
                       "--path", PEER_PATH, "--key", PEER_KEY]
            with open(self.log_path, "wb") as log:
                self.peer = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT)
            if not wait_listening(self.host, peer_port, 10):
                self.__exit__()
                raise RuntimeError("the PeerJS server did not start")
        handler = functools.partial(_ConfiguredHandler, directory=self.site,
                                    config=self.config(peer_port))
        self.server = http.server.ThreadingHTTPServer((self.host, 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        return self

    def __exit__(self, *exc):
        if self.server is not None:
            self.server.shutdown()
            self.server.server_close()
        if self.peer is not None:
            self.peer.terminate()
            try:
                self.peer.wait(5)
            except subprocess.TimeoutExpired:
                self.peer.kill()

    @property
    def url(self):
        return "http://%s:%d/index.html" % (self.host, self.server.server_address[1])
