"""The browser's own DevTools endpoint, beside chromedriver's: chromedriver speaks to the page
alone, while what a page's service worker fetches is seen only by a session attached to the
worker. A Browser attaches to every page and worker as it starts (each held until its Network
domain is on), and counts what each fetched from the network."""

import json
import socket
import threading
import urllib.parse
import urllib.request

from wsproto import ConnectionType, WSConnection
from wsproto.events import (AcceptConnection, CloseConnection, Ping, Request, TextMessage)

ANSWER_S = 10


class _Socket:
    """One WebSocket to the browser, messages sent and read as JSON."""

    def __init__(self, url):
        parts = urllib.parse.urlsplit(url)
        self.sock = socket.create_connection((parts.hostname, parts.port), timeout=ANSWER_S)
        self.sock.settimeout(None)
        self.ws = WSConnection(ConnectionType.CLIENT)
        self.sock.sendall(self.ws.send(Request(host=parts.netloc, target=parts.path)))
        self.text = ""
        for event in self._events():
            if isinstance(event, AcceptConnection):
                return
        raise RuntimeError("the browser's DevTools endpoint refused the connection")

    def _events(self):
        while True:
            data = self.sock.recv(1 << 16)
            if not data:
                return
            self.ws.receive_data(data)
            yield from self.ws.events()

    def send(self, message):
        self.sock.sendall(self.ws.send(TextMessage(data=json.dumps(message))))

    def messages(self):
        for event in self._events():
            if isinstance(event, TextMessage):
                self.text += event.data
                if event.message_finished:
                    text, self.text = self.text, ""
                    yield json.loads(text)
            elif isinstance(event, Ping):
                self.sock.sendall(self.ws.send(event.response()))
            elif isinstance(event, CloseConnection):
                return

    def close(self):
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.sock.close()


class Browser:
    """The browser of a chromedriver session (`driver`), every page and worker attached as it
    starts. Use as a context manager. `transfers(origin)`: what was fetched from the network."""

    def __init__(self, driver):
        address = driver.capabilities["goog:chromeOptions"]["debuggerAddress"]
        with urllib.request.urlopen("http://%s/json/version" % address, timeout=ANSWER_S) as r:
            self.url = json.load(r)["webSocketDebuggerUrl"]
        self.lock = threading.Lock()
        self.next_id = 0
        self.waiting = {}
        self.targets = {}  # session id: target type
        self.attaching = []
        self.requests = {}  # (session id, request id): [target type, url, from cache, bytes]

    def __enter__(self):
        self.socket = _Socket(self.url)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.command("Target.setAutoAttach", {"autoAttach": True, "waitForDebuggerOnStart": True,
                                              "flatten": True})
        # The pages open already are attached before their answer: their network is watched
        # from here on.
        for attaching in list(self.attaching):
            attaching.join(ANSWER_S)
        return self

    def __exit__(self, *exc):
        self.socket.close()
        self.reader.join(ANSWER_S)

    def command(self, method, params=None, session=None, wait=True):
        with self.lock:
            self.next_id += 1
            message = {"id": self.next_id, "method": method, "params": params or {}}
            if session:
                message["sessionId"] = session
            answered = threading.Event()
            self.waiting[self.next_id] = [answered, None]
            self.socket.send(message)
            slot = self.waiting[self.next_id]
        if not wait:
            return None
        if not answered.wait(ANSWER_S):
            raise RuntimeError("no answer to %s within %d s" % (method, ANSWER_S))
        answer = slot[1]
        if "error" in answer:
            raise RuntimeError("%s: %s" % (method, answer["error"]))
        return answer.get("result", {})

    def _read(self):
        for message in self.socket.messages():
            if "id" in message:
                slot = self.waiting.pop(message["id"], None)
                if slot:
                    slot[1] = message
                    slot[0].set()
                continue
            if message.get("method") == "Target.attachedToTarget":
                # Its commands wait for answers this thread reads.
                params = message["params"]
                attaching = threading.Thread(
                    target=self._attached, daemon=True,
                    args=(params["sessionId"], params["targetInfo"]["type"]))
                self.attaching.append(attaching)
                attaching.start()
            else:
                self._event(message)

    def _event(self, message):
        method = message.get("method")
        params = message.get("params", {})
        session = message.get("sessionId")
        if method == "Network.responseReceived":
            response = params["response"]
            self.requests[(session, params["requestId"])] = [
                self.targets.get(session), response["url"],
                bool(response.get("fromDiskCache") or response.get("fromServiceWorker") or
                     response.get("fromPrefetchCache")), 0]
        elif method == "Network.loadingFinished":
            request = self.requests.get((session, params["requestId"]))
            if request is not None:
                request[3] = params.get("encodedDataLength", 0)

    def _attached(self, session, kind):
        """A target held at its start: its network watched (pages' and workers'), then let go."""
        self.targets[session] = kind
        try:
            if kind in ("page", "service_worker", "worker"):
                self.command("Network.enable", {}, session)
        except RuntimeError:
            pass  # a target gone as it came
        finally:
            self.command("Runtime.runIfWaitingForDebugger", {}, session, wait=False)

    def transfers(self, origin):
        """Each response of `origin` that came from the network, as (target type, URL, bytes on
        the wire)."""
        return [(kind, url, size) for kind, url, cached, size in list(self.requests.values())
                if not cached and url.startswith(origin)]
