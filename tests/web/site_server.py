"""The built web page served on a private port, with the faults a real host can have: a file
that answers 404, one cut short, one held back part-way for a while, gzipped or not as it is
sent. It can be stopped and started again on the same port (the same origin, for the page's
service worker)."""

import functools
import gzip
import http.server
import os
import threading
import time


class _FaultyHandler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, site_server, **kwargs):
        self.site_server = site_server
        super().__init__(*args, **kwargs)

    def log_message(self, *args):
        pass

    def _name(self):
        return self.path.split("?", 1)[0].lstrip("/")

    def _send_part(self, body, length, then=b"", hold_s=0):
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(self._name()))
        self.send_header("Content-Length", str(length))
        if self.site_server.gzipped:
            self.send_header("Content-Encoding", "gzip")
        self.end_headers()
        if self.command == "HEAD":
            return
        self.wfile.write(body)
        self.wfile.flush()
        if hold_s:
            time.sleep(hold_s)
            self.wfile.write(then)

    def _faulty(self):
        server = self.site_server
        name = self._name()
        if name in server.missing:
            self.send_error(404)
            return True
        if name not in server.truncated and name != server.held:
            return False
        with open(os.path.join(server.site, name), "rb") as f:
            body = f.read()
        if server.gzipped:
            body = gzip.compress(body, 6)
        half = len(body) // 2
        if name in server.truncated:
            self._send_part(body[:half], half)
        else:
            self._send_part(body[:half], len(body), body[half:], server.hold_s)
        return True

    def do_GET(self):
        if not self._faulty():
            super().do_GET()

    def do_HEAD(self):
        if not self._faulty():
            super().do_HEAD()


class SiteServer:
    """Serves `site` at 127.0.0.1: `missing` files answer 404, `truncated` ones send their first
    half only, and `held` sends its first half, then the rest after `hold_s` seconds; with
    `gzipped`, those two send halves of the file gzipped, as a server that compresses does."""

    def __init__(self, site, missing=(), truncated=(), held=None, hold_s=0.0, gzipped=False):
        self.site = site
        self.gzipped = gzipped
        self.missing = set(missing)
        self.truncated = set(truncated)
        self.held = held
        self.hold_s = hold_s
        self.port = 0
        self.server = None

    def start(self):
        handler = functools.partial(_FaultyHandler, directory=self.site, site_server=self)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), handler)
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        return self

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
        self.server = None

    @property
    def url(self):
        return "http://127.0.0.1:%d/" % self.port
