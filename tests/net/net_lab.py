#!/usr/bin/python3
"""A bad network between two hosts on this machine: two network namespaces of their own, each
with a tap device on its own VDE switch, the switches joined by a wirefilter that delays, jitters
and loses each way as asked (this kernel has no netem). Commands run in either namespace; the
link is cut and restored by nftables; its delay and loss are measured each way (both ends read
the same system clock, so one-way times are exact).

Where no namespaces can be made (not root, no /dev/net/tun, a tool missing) `open_lab` says why
in one line and gives a loopback lab with the same interface, whose link cannot be shaped or cut.

Usage: net_lab.py up [--shape NAME]            the lab until Ctrl-C, its namespaces printed
       net_lab.py measure [--shape NAME] [--count N]
       net_lab.py run a|b [--shape NAME] -- COMMAND...
       net_lab.py clean                        left-overs of killed runs removed"""

import argparse
import contextlib
import ctypes
import dataclasses
import fcntl
import itertools
import selectors
import json
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import threading
import time

SIDES = ("a", "b")
STATE_DIR = "/run/zarn-net-lab"
NAMESPACE_PREFIX = "zarnlab-"
TAP = "zarn-tap"
# A range set aside for benchmarking networks: nothing outside the lab has these addresses.
ADDRESSES = {"a": "198.18.23.1", "b": "198.18.23.2"}
MACS = {"a": "02:5a:52:4e:00:01", "b": "02:5a:52:4e:00:02"}
PREFIX_LENGTH = 24
TOOLS = ("ip", "nft", "vde_switch", "wirefilter", "setpriv")
CLONE_NEWNET = 0x40000000
NFT_TABLE = "zarnlab_cut"
# What `ip netns exec` mounts over /etc for a namespace's commands.
NETNS_ETC = "/etc/netns"


@dataclasses.dataclass(frozen=True)
class Way:
    """One direction of the link: its added delay, the spread around it (uniform, ± jitter) and
    the share of packets lost, in percent."""
    delay_ms: float = 0.0
    jitter_ms: float = 0.0
    loss_pct: float = 0.0

    def describe(self):
        return "%g±%g ms, %g %% loss" % (self.delay_ms, self.jitter_ms, self.loss_pct)


@dataclasses.dataclass(frozen=True)
class Shape:
    """The link each way: `a_to_b` for what namespace a sends, `b_to_a` for what it receives."""
    a_to_b: Way
    b_to_a: Way

    def way(self, source):
        return self.a_to_b if source == "a" else self.b_to_a


SHAPES = {
    "symmetric": Shape(Way(40, 10, 2), Way(40, 10, 2)),
    "asymmetric": Shape(Way(15), Way(65)),
    "clean": Shape(Way(), Way()),
}


class LabUnavailable(Exception):
    """Why no namespaces can be made here, in one line."""


def lab_unavailable_reason():
    """None where this process can build the lab, else why not, in one line."""
    if os.geteuid() != 0:
        return "not root (network namespaces and tap devices need CAP_NET_ADMIN)"
    if not os.path.exists("/dev/net/tun"):
        return "no /dev/net/tun for the tap devices"
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if missing:
        return "missing %s (scripts/install-deps.sh test)" % ", ".join(missing)
    probe = NAMESPACE_PREFIX + "probe-%d" % os.getpid()
    made = subprocess.run(["ip", "netns", "add", probe], capture_output=True, text=True)
    if made.returncode != 0:
        return "no network namespace can be made: " + made.stderr.strip()
    subprocess.run(["ip", "netns", "delete", probe], capture_output=True)
    return None


# Children die with the thread that started them (the lab's), even when the test is killed.
def _orphan_proof(argv):
    return ["setpriv", "--pdeathsig", "KILL", "--"] + list(argv)


def call_in_namespace(path, function, *args):
    """`function(*args)` on a thread of its own inside the network namespace at `path`: the
    sockets it makes stay there, wherever they are used from. Nothing it starts may outlive it
    (its children would die with the thread)."""
    libc = ctypes.CDLL(None, use_errno=True)
    outcome = {}

    def run():
        try:
            fd = os.open(path, os.O_RDONLY)
            try:
                if libc.setns(fd, CLONE_NEWNET) != 0:
                    error = ctypes.get_errno()
                    raise OSError(error, "setns %s: %s" % (path, os.strerror(error)))
            finally:
                os.close(fd)
            outcome["value"] = function(*args)
        except BaseException as error:  # handed to the caller's thread
            outcome["error"] = error

    thread = threading.Thread(target=run, name="in " + path)
    thread.start()
    thread.join()
    if "error" in outcome:
        raise outcome["error"]
    return outcome["value"]


def _run(argv, **kwargs):
    done = subprocess.run(argv, capture_output=True, text=True, **kwargs)
    if done.returncode != 0:
        raise RuntimeError("%s failed (%d): %s"
                           % (" ".join(argv), done.returncode, done.stderr.strip()))
    return done.stdout


def _lock_is_free(path):
    try:
        with open(path, "a") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            return True
    except BlockingIOError:
        return False
    except OSError:
        return True


def _kill_namespace(name):
    pids = subprocess.run(["ip", "netns", "pids", name], capture_output=True, text=True).stdout
    for pid in pids.split():
        with contextlib.suppress(ProcessLookupError, ValueError):
            os.kill(int(pid), signal.SIGKILL)
    subprocess.run(["ip", "netns", "delete", name], capture_output=True)
    shutil.rmtree(os.path.join(NETNS_ETC, name), ignore_errors=True)


def clean_left_overs():
    """Removes what killed runs left: the namespaces and folders of labs whose owner is gone
    (its lock free) and any lab namespace without a folder. Returns how many labs."""
    live = set()
    cleaned = 0
    for entry in sorted(os.listdir(STATE_DIR)) if os.path.isdir(STATE_DIR) else ():
        folder = os.path.join(STATE_DIR, entry)
        if not _lock_is_free(os.path.join(folder, "lock")):
            live.add(entry.removeprefix(".new-"))
            continue
        if entry.startswith(".new-") and time.time() - os.stat(folder).st_mtime < 60:
            continue  # being made: its lock comes next
        for side in SIDES:
            _kill_namespace(NAMESPACE_PREFIX + entry + "-" + side)
        shutil.rmtree(folder, ignore_errors=True)
        cleaned += 1
    listed = subprocess.run(["ip", "netns", "list"], capture_output=True, text=True).stdout
    for line in listed.splitlines():
        name = line.split()[0] if line.split() else ""
        if name.startswith(NAMESPACE_PREFIX) and name[len(NAMESPACE_PREFIX):-2] not in live:
            _kill_namespace(name)
            cleaned += 1
    return cleaned


_lab_numbers = itertools.count()


def netem_answer(lab):
    """What the kernel says, in namespace a, to a netem qdisc (the usual way to delay packets),
    in one line: this lab's wirefilter stands in for it where it is missing."""
    done = lab.run("a", ["tc", "qdisc", "add", "dev", "lo", "root", "netem", "delay", "1ms"])
    if done.returncode == 0:
        lab.run("a", ["tc", "qdisc", "del", "dev", "lo", "root"])
        return "netem: present"
    return "netem: missing (%s)" % (done.stderr.strip() or "tc failed")


class NetLab:
    """The two namespaces and their link. Use as a context manager: everything it made is
    removed on leaving, and a run killed before that is cleaned up by the next lab's start.
    Start it from a thread that lives as long as it (its processes die with that thread)."""

    loopback = False

    def __init__(self, shape=SHAPES["symmetric"]):
        self.shape = shape
        self.id = "%d-%d" % (os.getpid(), next(_lab_numbers))
        self.folder = os.path.join(STATE_DIR, self.id)
        self.processes = []
        self.console = None
        self.cut_sides = set()

    def namespace(self, side):
        return NAMESPACE_PREFIX + self.id + "-" + side

    def namespace_path(self, side):
        return "/run/netns/" + self.namespace(side)

    def address(self, side):
        return ADDRESSES[side]

    def __enter__(self):
        reason = lab_unavailable_reason()
        if reason:
            raise LabUnavailable(reason)
        clean_left_overs()
        # Locked before it is seen under its name, so no other lab's start takes it for stale.
        making = os.path.join(STATE_DIR, ".new-" + self.id)
        os.makedirs(making)
        self.lock = open(os.path.join(making, "lock"), "w")
        fcntl.flock(self.lock, fcntl.LOCK_EX)
        os.rename(making, self.folder)
        try:
            for side in SIDES:
                self._make_host(side)
            self._join()
        except BaseException:
            self.__exit__()
            raise
        return self

    def _make_host(self, side):
        other = "b" if side == "a" else "a"
        _run(["ip", "netns", "add", self.namespace(side)])
        # A resolver on the namespace's own loopback, where none answers: a name looked up
        # fails at once, where the machine's resolver, out of reach, would keep a browser
        # waiting half a minute for its time-outs.
        etc = os.path.join(NETNS_ETC, self.namespace(side))
        os.makedirs(etc, exist_ok=True)
        with open(os.path.join(etc, "resolv.conf"), "w") as resolver:
            resolver.write("nameserver 127.0.0.1\n")
        # No IPv6: the candidates a browser offers are the one plain address.
        for knob in ("all", "default"):
            self.run(side, ["sh", "-c", "echo 1 > /proc/sys/net/ipv6/conf/%s/disable_ipv6" % knob],
                     check=True)
        switch = os.path.join(self.folder, "switch-" + side)
        self.start(side, ["vde_switch", "--sock", switch, "--tap", TAP, "--numports", "4"],
                   log="switch-%s.log" % side)
        deadline = time.monotonic() + 5
        while self.run(side, ["ip", "link", "show", TAP]).returncode != 0:
            if time.monotonic() > deadline:
                raise RuntimeError("vde_switch made no %s in %s" % (TAP, self.namespace(side)))
            time.sleep(0.02)
        for command in (["ip", "link", "set", "lo", "up"],
                        ["ip", "link", "set", TAP, "address", MACS[side]],
                        ["ip", "link", "set", TAP, "up"],
                        ["ip", "addr", "add", "%s/%d" % (ADDRESSES[side], PREFIX_LENGTH),
                         "dev", TAP],
                        # A browser gathers candidates only with a default route.
                        ["ip", "route", "add", "default", "via", ADDRESSES[other]],
                        # No ARP over the link: a cut or a loss never makes the neighbour fail.
                        ["ip", "neigh", "replace", ADDRESSES[other], "lladdr", MACS[other],
                         "nud", "permanent", "dev", TAP]):
            self.run(side, command, check=True)

    def _join(self):
        ends = "%s:%s" % (os.path.join(self.folder, "switch-a"),
                          os.path.join(self.folder, "switch-b"))
        console = os.path.join(self.folder, "wirefilter.console")
        # -N: wirefilter keeps one order across both directions, which would hold each packet
        # behind the other way's longer delay; so packets a jitter puts out of order stay so.
        self._spawn(["wirefilter", "-N", "-v", ends, "-M", console] + self._shape_arguments(),
                    "wirefilter.log")
        deadline = time.monotonic() + 5
        while not os.path.exists(console):
            if time.monotonic() > deadline:
                raise RuntimeError("wirefilter made no console (%s)"
                                   % self.log_path("wirefilter.log"))
            time.sleep(0.02)
        self.console = WirefilterConsole(console)
        if not crossed(self, timeout_s=5):
            raise RuntimeError("nothing crossed the new link within 5 s (%s)"
                               % self.log_path("wirefilter.log"))

    def _shape_arguments(self):
        arguments = []
        for direction, way in (("LR", self.shape.a_to_b), ("RL", self.shape.b_to_a)):
            arguments += ["-d", "%s%s" % (direction, _delay(way)),
                          "-l", "%s%g" % (direction, way.loss_pct)]
        return arguments

    def set_shape(self, shape):
        """A new shape for the running link, through wirefilter's console."""
        self.shape = shape
        for direction, way in (("LR", shape.a_to_b), ("RL", shape.b_to_a)):
            self.console.command("delay %s%s" % (direction, _delay(way)))
            self.console.command("loss %s%g" % (direction, way.loss_pct))

    def _spawn(self, argv, log):
        with open(os.path.join(self.folder, log), "wb") as out:
            # Their consoles read standard input: it stays open until they are stopped.
            process = subprocess.Popen(_orphan_proof(argv), stdin=subprocess.PIPE, stdout=out,
                                       stderr=subprocess.STDOUT)
        self.processes.append(process)
        return process

    def command(self, side, argv):
        """`argv` as a command line that runs in namespace `side`."""
        return ["ip", "netns", "exec", self.namespace(side)] + list(argv)

    def run(self, side, argv, **kwargs):
        """Runs `argv` in namespace `side` to its end (subprocess.run's arguments, output
        captured unless said)."""
        kwargs.setdefault("capture_output", "stdout" not in kwargs)
        kwargs.setdefault("text", True)
        return subprocess.run(self.command(side, argv), **kwargs)

    def start(self, side, argv, log):
        """Starts `argv` in namespace `side` for as long as the lab lasts, its output in `log`
        in the lab's folder."""
        return self._spawn(self.command(side, argv), log)

    def log_path(self, log):
        return os.path.join(self.folder, log)

    def call_in(self, side, function, *args):
        return call_in_namespace(self.namespace_path(side), function, *args)

    def cut(self, sides=SIDES):
        """Cuts the link: what reaches each of `sides` over it is dropped, silently, as on a
        wire cut somewhere between (a sender sees no error). Both sides: nothing crosses; one
        side: that side hears nothing and is still heard."""
        for side in sides:
            rules = ("table netdev %s {\n  chain in { type filter hook ingress device \"%s\" "
                     "priority 0; policy drop; }\n}\n" % (NFT_TABLE, TAP))
            _run(self.command(side, ["nft", "-f", "-"]), input=rules)
            self.cut_sides.add(side)

    def restore(self):
        for side in sorted(self.cut_sides):
            _run(self.command(side, ["nft", "delete", "table", "netdev", NFT_TABLE]))
        self.cut_sides.clear()

    def __exit__(self, *exc):
        if getattr(self, "console", None):
            self.console.close()
            self.console = None
        for process in reversed(self.processes):
            process.kill()
            process.wait()
        self.processes.clear()
        for side in SIDES:
            _kill_namespace(self.namespace(side))
        shutil.rmtree(self.folder, ignore_errors=True)
        if getattr(self, "lock", None):
            self.lock.close()
            self.lock = None


class WirefilterConsole:
    """wirefilter's management socket: one command at a time, each answered before the next."""

    PROMPT = b"$ "

    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(5)
        self.sock.connect(path)
        self._answer()

    def _answer(self):
        answer = b""
        while not answer.endswith(self.PROMPT):
            chunk = self.sock.recv(4096)
            if not chunk:
                raise RuntimeError("wirefilter's console closed")
            answer += chunk
        return answer.decode(errors="replace")

    def command(self, line):
        self.sock.sendall(line.encode() + b"\n")
        answer = self._answer()
        if "1000 Success" not in answer:
            raise RuntimeError("wirefilter refused %r: %s" % (line, answer.strip()))
        return answer

    def close(self):
        self.sock.close()


def _delay(way):
    if way.jitter_ms:
        return "%g+%gU" % (way.delay_ms, way.jitter_ms)
    return "%g" % way.delay_ms


class LoopbackLab:
    """The lab's interface on this machine's loopback, where no namespaces can be made: both
    sides are this host, and the link is loopback's own (no delay, no loss, no cut)."""

    loopback = True
    shape = SHAPES["clean"]

    def __init__(self, reason=""):
        self.reason = reason
        self.processes = []

    def __enter__(self):
        self.folder = os.path.join("/tmp", "zarn-net-loopback-%d" % os.getpid())
        os.makedirs(self.folder, exist_ok=True)
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            process.kill()
            process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    def address(self, side):
        return "127.0.0.1"

    def command(self, side, argv):
        return list(argv)

    def run(self, side, argv, **kwargs):
        kwargs.setdefault("capture_output", "stdout" not in kwargs)
        kwargs.setdefault("text", True)
        return subprocess.run(list(argv), **kwargs)

    def start(self, side, argv, log):
        with open(os.path.join(self.folder, log), "wb") as out:
            process = subprocess.Popen(list(argv), stdin=subprocess.PIPE, stdout=out,
                                       stderr=subprocess.STDOUT)
        self.processes.append(process)
        return process

    def log_path(self, log):
        return os.path.join(self.folder, log)

    def call_in(self, side, function, *args):
        return function(*args)

    def cut(self, sides=SIDES):
        raise LabUnavailable("loopback cannot be cut")

    def restore(self):
        pass


def exit_on_terminate():
    """SIGTERM leaves through the labs' exits, as Ctrl-C does, so they remove what they made."""
    def leave(number, frame):
        raise SystemExit(128 + number)
    signal.signal(signal.SIGTERM, leave)


def open_lab(shape=SHAPES["symmetric"], quiet=False):
    """The namespaced lab with `shape`, or, where none can be made, the loopback lab, said in
    one line."""
    reason = lab_unavailable_reason()
    if reason is None:
        return NetLab(shape)
    if not quiet:
        print("net lab: no namespaces here (%s): loopback instead" % reason, flush=True)
    return LoopbackLab(reason)


# The link measured: probes from a, each echoed by b, every time read off the kernel's receive
# stamps on the one system clock both namespaces share.
PROBE = struct.Struct("!Iqqq")  # sequence, sent by a, received by b, echoed by b (ns)
SO_TIMESTAMPNS = getattr(socket, "SO_TIMESTAMPNS", 35)


@dataclasses.dataclass
class WayFigures:
    """One direction as measured: packets sent and received, the delays in ms."""
    sent: int
    delays_ms: list

    @property
    def received(self):
        return len(self.delays_ms)

    @property
    def loss_pct(self):
        return 100.0 * (self.sent - self.received) / self.sent if self.sent else 0.0

    def percentile(self, p):
        return percentile(self.delays_ms, p)

    def describe(self):
        if not self.delays_ms:
            return "nothing received of %d" % self.sent
        return "p50 %.1f ms, p99 %.1f ms, loss %.1f %% (%d of %d)" % (
            self.percentile(50), self.percentile(99), self.loss_pct,
            self.sent - self.received, self.sent)


@dataclasses.dataclass
class LinkFigures:
    a_to_b: WayFigures
    b_to_a: WayFigures
    round_trips_ms: list

    def describe(self):
        trips = self.round_trips_ms
        trip = ("p50 %.1f ms, p99 %.1f ms" % (percentile(trips, 50), percentile(trips, 99))
                if trips else "none")
        return "a->b %s\nb->a %s\nround trip %s" % (self.a_to_b.describe(),
                                                    self.b_to_a.describe(), trip)

    def as_dict(self):
        def way(figures):
            return {"sent": figures.sent, "received": figures.received,
                    "loss_pct": figures.loss_pct,
                    "p50_ms": figures.percentile(50) if figures.delays_ms else None,
                    "p99_ms": figures.percentile(99) if figures.delays_ms else None}
        return {"a_to_b": way(self.a_to_b), "b_to_a": way(self.b_to_a),
                "round_trip_p50_ms": percentile(self.round_trips_ms, 50)
                if self.round_trips_ms else None}


def link_rows(figures, shape):
    """The measured link as a benchmark's lines (what, value, beside it what was asked)."""
    rows = []
    for label, way, measured in (("a->b", shape.a_to_b, figures.a_to_b),
                                 ("b->a", shape.b_to_a, figures.b_to_a)):
        if measured.delays_ms:
            rows.append(("the link %s one way, p50 / p99" % label, "%.1f / %.1f ms" % (
                measured.percentile(50), measured.percentile(99)),
                "asked %g±%g ms" % (way.delay_ms, way.jitter_ms)))
        rows.append(("the link %s lost" % label,
                     "%.1f %% of %d" % (measured.loss_pct, measured.sent),
                     "asked %g %%" % way.loss_pct))
    if figures.round_trips_ms:
        rows.append(("the link's round trip, p50 / p99", "%.1f / %.1f ms" % (
            percentile(figures.round_trips_ms, 50), percentile(figures.round_trips_ms, 99)), ""))
    return rows


def percentile(values, p):
    """The nearest-rank percentile."""
    ordered = sorted(values)
    rank = max(1, -(-len(ordered) * p // 100))
    return ordered[int(rank) - 1]


def _stamped_socket(address, port):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, SO_TIMESTAMPNS, 1)
    sock.bind((address, port))
    sock.setblocking(False)
    return sock


def _receive_stamped(sock):
    """The datagrams waiting on `sock`, each with the kernel's time of its arrival (ns)."""
    got = []
    while True:
        try:
            data, ancillary, _, sender = sock.recvmsg(256, 64)
        except BlockingIOError:
            return got
        stamp = time.time_ns()
        for level, kind, value in ancillary:
            if level == socket.SOL_SOCKET and kind == SO_TIMESTAMPNS:
                seconds, nanoseconds = struct.unpack("qq", value[:16])
                stamp = seconds * 1_000_000_000 + nanoseconds
        got.append((data, stamp, sender))


def _probe_ends(lab):
    """The prober's socket in a and the echo's in b, on ports the system picks (loopback is
    shared with the machine), and where the echo is."""
    prober = lab.call_in("a", _stamped_socket, lab.address("a"), 0)
    echo = lab.call_in("b", _stamped_socket, lab.address("b"), 0)
    return prober, echo, echo.getsockname()


def measure(lab, count=300, interval_s=0.02):
    """Sends `count` probes from a to b, one every `interval_s`, b echoing each: the delays and
    losses each way and the round trips. The probes are spaced wider than any jitter asked, so
    the link's keeping of their order does not hold one behind another."""
    prober, echo, target = _probe_ends(lab)
    at_b, back = {}, {}
    sent = {}
    try:
        selector = selectors.DefaultSelector()
        selector.register(prober, selectors.EVENT_READ)
        selector.register(echo, selectors.EVENT_READ)
        longest = max(_longest_ms(lab.shape.a_to_b), _longest_ms(lab.shape.b_to_a))
        start = time.monotonic()
        end = start + count * interval_s + 2 * longest / 1000 + 0.5
        sequence = 0
        while time.monotonic() < end:
            due = start + sequence * interval_s
            if sequence < count and time.monotonic() >= due:
                now = time.time_ns()
                sent[sequence] = now
                prober.sendto(PROBE.pack(sequence, now, 0, 0), target)
                sequence += 1
                continue
            wait = (due if sequence < count else end) - time.monotonic()
            for key, _ in selector.select(max(0.0, wait)):
                for data, stamp, sender in _receive_stamped(key.fileobj):
                    if len(data) != PROBE.size:
                        continue
                    number, sent_ns, _, echoed_ns = PROBE.unpack(data)
                    if key.fileobj is echo:
                        at_b[number] = stamp
                        echo.sendto(PROBE.pack(number, sent_ns, stamp, time.time_ns()), sender)
                    else:
                        back[number] = (echoed_ns, stamp)
        selector.close()
    finally:
        prober.close()
        echo.close()
    a_to_b = WayFigures(count, [(at_b[n] - sent[n]) / 1e6 for n in sorted(at_b)])
    b_to_a = WayFigures(len(at_b), [(stamp - echoed) / 1e6
                                    for echoed, stamp in (back[n] for n in sorted(back))])
    trips = [(back[n][1] - sent[n]) / 1e6 for n in sorted(back)]
    return LinkFigures(a_to_b, b_to_a, trips)


def crossed(lab, timeout_s):
    """Whether a probe from a, echoed by b, comes back within `timeout_s`: the link is up."""
    prober, echo, target = _probe_ends(lab)
    try:
        deadline = time.monotonic() + timeout_s
        while time.monotonic() < deadline:
            prober.sendto(PROBE.pack(0, 0, 0, 0), target)
            time.sleep(0.05)
            for _, _, sender in _receive_stamped(echo):
                echo.sendto(PROBE.pack(0, 0, 0, 0), sender)
            longest = max(_longest_ms(lab.shape.a_to_b), _longest_ms(lab.shape.b_to_a))
            wait_back = time.monotonic() + 0.05 + 2 * longest / 1000
            while time.monotonic() < min(wait_back, deadline):
                if _receive_stamped(prober):
                    return True
                time.sleep(0.01)
        return False
    finally:
        prober.close()
        echo.close()


def _longest_ms(way):
    return way.delay_ms + way.jitter_ms


def _main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("action", choices=("up", "measure", "run", "clean"))
    parser.add_argument("side", nargs="?", choices=SIDES)
    parser.add_argument("--shape", choices=sorted(SHAPES), default="symmetric")
    parser.add_argument("--count", type=int, default=300)
    parser.add_argument("--json", action="store_true", help="measure: the figures as JSON")
    arguments = sys.argv[1:]
    split = arguments.index("--") if "--" in arguments else len(arguments)
    options = parser.parse_args(arguments[:split])
    exit_on_terminate()
    command = arguments[split + 1:]
    if options.action == "clean":
        print("net lab: %d left-over lab(s) removed" % clean_left_overs())
        return 0
    lab = open_lab(SHAPES[options.shape])
    with lab:
        if options.action == "up":
            for side in SIDES:
                print("%s: %s %s" % (side, getattr(lab, "namespace", lambda s: "-")(side),
                                     lab.address(side)), flush=True)
            if not lab.loopback:
                print(netem_answer(lab), flush=True)
            with contextlib.suppress(KeyboardInterrupt):
                signal.pause()
        elif options.action == "measure":
            figures = measure(lab, options.count)
            print(json.dumps(figures.as_dict()) if options.json else figures.describe())
        else:
            if options.side is None or not command:
                parser.error("run needs a side and a command")
            return lab.run(options.side, command, stdout=None, stderr=None).returncode
    return 0


if __name__ == "__main__":
    sys.exit(_main())
