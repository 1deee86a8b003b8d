#!/usr/bin/python3
"""Serves the built web page on this machine, with the signalling server of remote play (the npm
package `peer`, from node_modules) started beside it on a port of its own. The site's
configuration (zarn-site.json) is answered with one naming that server, so that two pages of this
site can meet in a room; every other file is the folder's, gzipped where the browser takes it, as
a host would send it. Ctrl-C stops both.
Usage: serve_web.py SITE_DIR [PORT [SIGNALLING_PORT]]
The tests use SignallingServer and serve() on ports the system picks."""

import functools
import gzip
import http.server
import json
import os
import signal
import socket
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PEER_SERVER = os.path.join(ROOT, "node_modules", "peer", "dist", "bin", "peerjs.js")
CONFIG = "zarn-site.json"
SIGNALLING_PATH = "/zarn"
SIGNALLING_KEY = "zarn"
START_S = 15


def free_port(host):
    with socket.socket() as probe:
        probe.bind((host, 0))
        return probe.getsockname()[1]


class SignallingServer:
    """The PeerJS server on `host`:`port` (0: a free one), as a child process. Use as a context
    manager, or start() and stop()."""

    def __init__(self, host="127.0.0.1", port=0, log=None):
        self.host = host
        self.port = port or free_port(host)
        self.log = log
        self.process = None

    def start(self):
        if not os.path.isfile(PEER_SERVER):
            raise RuntimeError("%s is missing: run scripts/install-deps.sh web" % PEER_SERVER)
        output = open(self.log, "w") if self.log else subprocess.DEVNULL
        self.process = subprocess.Popen(
            ["node", PEER_SERVER, "--host", self.host, "--port", str(self.port),
             "--path", SIGNALLING_PATH, "--key", SIGNALLING_KEY],
            stdout=output, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        deadline = time.monotonic() + START_S
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("the signalling server stopped at its start (status %d)"
                                   % self.process.returncode)
            try:
                socket.create_connection((self.host, self.port), timeout=1).close()
                return self
            except OSError:
                time.sleep(0.1)
        self.stop()
        raise RuntimeError("the signalling server did not listen within %d s" % START_S)

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def config(self, ice_servers=()):
        """The site's configuration naming this server."""
        return {"signalling": {"host": self.host, "port": self.port, "path": SIGNALLING_PATH,
                               "secure": False, "key": SIGNALLING_KEY},
                "iceServers": list(ice_servers)}


# The files a host sends gzipped, as the site's size is counted.
GZIPPED = (".html", ".js", ".css", ".json", ".wasm")


class _CountedOutput:
    """A response's output, its bytes added to the server's count of what it sent."""

    def __init__(self, output, server):
        self.output = output
        self.server = server

    def write(self, data):
        with self.server.count_lock:
            self.server.bytes_sent += len(data)
        return self.output.write(data)

    def __getattr__(self, name):
        return getattr(self.output, name)


class _Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, config, quiet, compress, **kwargs):
        self.config = config
        self.quiet = quiet
        self.compress = compress
        super().__init__(*args, **kwargs)

    def setup(self):
        super().setup()
        self.wfile = _CountedOutput(self.wfile, self.server)

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)

    def _send(self, body, content_type, headers=()):
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        name = self.path.split("?", 1)[0]
        if name == "/" + CONFIG:
            return self._send(json.dumps(self.config, indent=2).encode(), "application/json",
                              [("Cache-Control", "no-store")])
        path = self.translate_path(self.path)
        if (not self.compress or not path.endswith(GZIPPED) or not os.path.isfile(path) or
                "gzip" not in self.headers.get("Accept-Encoding", "")):
            return super().do_GET()
        with open(path, "rb") as f:
            body = gzip.compress(f.read(), 6)
        self._send(body, self.guess_type(path),
                   [("Content-Encoding", "gzip"), ("Vary", "Accept-Encoding")])


def serve(site, config, host="127.0.0.1", port=0, quiet=True, compress=True):
    """A server of `site` on its own thread, answering zarn-site.json with `config` (and with
    `compress` false, sending every file as it is); its shutdown() stops it, its bytes_sent
    counts what it sent, headers included."""
    handler = functools.partial(_Handler, directory=site, config=config, quiet=quiet,
                                compress=compress)
    server = http.server.ThreadingHTTPServer((host, port), handler)
    server.bytes_sent = 0
    server.count_lock = threading.Lock()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    if not 2 <= len(sys.argv) <= 4:
        print(__doc__, file=sys.stderr)
        return 2
    site = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8000
    signalling_port = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    # Stopped by a signal as by Ctrl-C: the signalling server goes too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    with SignallingServer(port=signalling_port) as signalling:
        server = serve(site, signalling.config(), port=port, quiet=False)
        print("THE ZARN: http://localhost:%d/ (signalling server on port %d; Ctrl-C stops both)"
              % (port, signalling.port), flush=True)
        try:
            while signalling.process.poll() is None:
                time.sleep(0.5)
            print("serve_web.py: the signalling server stopped", file=sys.stderr)
            return 1
        except KeyboardInterrupt:
            return 0
        finally:
            server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
