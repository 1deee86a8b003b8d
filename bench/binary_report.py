#!/usr/bin/env python3
"""The arithmetic of measure_binary.sh: reads the game's traces and the figures the script took,
and prints the table of results against their targets.

  binary_report.py table FACTS
  binary_report.py thread-delta BEFORE ELAPSED_US < AFTER

A trace line is "WHAT NS..." as the SDL machine writes it with ZARN_TRACE set."""

import bisect
import statistics
import sys
from collections import defaultdict
from pathlib import Path

REFRESH_MS = 1000 / 60
TARGETS = {
    "cpu_menu": 0.5,  # % of one core
    "cpu_match": 3.0,
    "memory_mb": 30.0,
    "first_frame_ms": 50.0,
    "key_ms": REFRESH_MS,
}
# A key's effect is looked for until the next key, and no longer than this.
KEY_EFFECT_WINDOW_NS = 500_000_000
# On start-up, the program's first screen is drawn well within this.
STARTUP_DRAWING_NS = 900_000_000


class Trace:
    def __init__(self, path):
        self.start = None
        self.renderer = "unknown"
        self.renderer_flags = 0
        self.drivers = ("unknown", "unknown")
        self.changes = []
        self.presents = []  # (taken, done)
        self.keys = []  # (event, pushed)
        for line in Path(path).read_text().splitlines():
            words = line.split()
            if not words:
                continue
            what, rest = words[0], words[1:]
            if what == "start":
                self.start = int(rest[0])
            elif what == "renderer":
                self.renderer, self.renderer_flags = rest[0], int(rest[1], 16)
            elif what == "drivers":
                self.drivers = (rest[0], rest[1])
            elif what == "change":
                self.changes.append(int(rest[0]))
            elif what == "present":
                self.presents.append((int(rest[0]), int(rest[1])))
            elif what == "key":
                self.keys.append((int(rest[0]), int(rest[1])))
        self.taken = [taken for taken, _ in self.presents]

    def first_present_after(self, change):
        """The present of the first frame taken after CHANGE, or None."""
        index = bisect.bisect_right(self.taken, change)
        return self.presents[index] if index < len(self.presents) else None

    def changes_between(self, begin, end):
        return self.changes[bisect.bisect_left(self.changes, begin) : bisect.bisect_left(self.changes, end)]


def ms(nanoseconds):
    return nanoseconds / 1e6


def startup_figures(run_dir):
    trace = Trace(Path(run_dir) / "trace.txt")
    exec_ns = int((Path(run_dir) / "exec_ns").read_text())
    first_present = trace.presents[0][1]
    program_present = trace.first_present_after(trace.changes[0])[1]
    drawing = trace.changes_between(trace.start, trace.start + STARTUP_DRAWING_NS)
    title_present = trace.first_present_after(drawing[-1])[1]
    return {
        "renderer": trace.renderer,
        "drivers": trace.drivers,
        "exec_to_main": ms(trace.start - exec_ns),
        "first_present": ms(first_present - exec_ns),
        "program_present": ms(program_present - exec_ns),
        "title_present": ms(title_present - exec_ns),
        "main_to_first_present": ms(first_present - trace.start),
    }


def key_latencies(trace, keys):
    """Per key: (event to first present showing an effect, event to present of its last change,
    event to push); keys with no change after them are counted apart."""
    measured, unanswered = [], 0
    all_pushes = [pushed for _, pushed in trace.keys]
    for event, pushed in keys:
        following = bisect.bisect_right(all_pushes, pushed)
        end = pushed + KEY_EFFECT_WINDOW_NS
        if following < len(all_pushes):
            end = min(end, all_pushes[following])
        changes = trace.changes_between(pushed, end)
        first = trace.first_present_after(changes[0]) if changes else None
        last = trace.first_present_after(changes[-1]) if changes else None
        if first is None or last is None:
            unanswered += 1
            continue
        measured.append((ms(first[1] - event), ms(last[1] - event), ms(pushed - event)))
    return measured, unanswered


def verdict(value, target):
    return "ok" if value < target else "MISSED"


def row(what, value, target, status=""):
    print(f"  {what:<44} {value:>22}  {target:<18} {status}")


def table(facts_path):
    cpu, startups, memory = {}, defaultdict(list), None
    session, audio = None, "unknown"
    for line in Path(facts_path).read_text().splitlines():
        words = line.split()
        if words[0] == "cpu":
            name, ticks, per_s, elapsed_us = words[1], int(words[2]), int(words[3]), int(words[4])
            cpu[name] = (100 * ticks / per_s / (elapsed_us / 1e6), elapsed_us / 1e6)
        elif words[0] == "startup":
            figures = startup_figures(words[2])
            figures["memory_mb"] = int(words[3]) / 1024
            startups[words[1]].append(figures)
        elif words[0] == "memory":
            memory = int(words[2]) / 1024
        elif words[0] == "session":
            session = (words[1], int(words[2]), int(words[3]), words[4])
        elif words[0] == "audio":
            audio = " ".join(words[1:])

    trace = Trace(Path(session[0]) / "trace.txt")
    menu_count, tap_count = session[1], session[2]
    # The keys in typing order: the latency keys at the main menu, "1", two Enters, the taps.
    menu_keys = trace.keys[:menu_count]
    tap_keys = trace.keys[menu_count + 3 : menu_count + 3 + tap_count]

    print(f"THE ZARN, Release binary under Xvfb: video {trace.drivers[0]}, audio {trace.drivers[1]}"
          f" ({audio}), renderer {trace.renderer} (flags {trace.renderer_flags:#x},"
          f" asked: {session[3]})")
    print(f"  {'measure':<44} {'value':>22}  {'target':<18} verdict")
    for name, label, target in [
        ("menu_idle", "CPU, main menu waiting", TARGETS["cpu_menu"]),
        ("match_taps", "CPU, match, 8 taps/s", TARGETS["cpu_match"]),
        ("match_idle", "CPU, untimed match, no taps", TARGETS["cpu_match"]),
    ]:
        if name in cpu:
            percent, seconds = cpu[name]
            row(f"{label} ({seconds:.1f} s)", f"{percent:.2f} % of a core", f"< {target} %",
                verdict(percent, target))
    if "menu_keys" in cpu:
        percent, seconds = cpu["menu_keys"]
        redraw_ms = percent / 100 * seconds * 1000 / menu_count
        row(f"CPU per main menu redraw ({menu_count} keys)", f"{redraw_ms:.1f} ms", "(for reference)")
    row("peak resident memory (VmHWM, session end)", f"{memory:.1f} MB",
        f"< {TARGETS['memory_mb']:.0f} MB", verdict(memory, TARGETS["memory_mb"]))

    default = startups.get(session[3], [])
    if default:
        first = statistics.median(run["main_to_first_present"] for run in default)
        row("first frame presented, after main (median)", f"{first:.1f} ms",
            f"< {TARGETS['first_frame_ms']:.0f} ms", verdict(first, TARGETS["first_frame_ms"]))
        first_exec = statistics.median(run["first_present"] for run in default)
        row("first frame presented, after exec (median)", f"{first_exec:.1f} ms",
            f"< {TARGETS['first_frame_ms']:.0f} ms",
            verdict(first_exec, TARGETS["first_frame_ms"]))
        title = statistics.median(run["title_present"] for run in default)
        row("title and menu presented, after exec (median)", f"{title:.1f} ms",
            f"< {TARGETS['first_frame_ms']:.0f} ms", verdict(title, TARGETS["first_frame_ms"]))

    for label, keys in [("key latency, main menu redraw", menu_keys), ("key latency, match tap", tap_keys)]:
        measured, unanswered = key_latencies(trace, keys)
        if not measured:
            continue
        first_effect = [m[0] for m in measured]
        median, worst = statistics.median(first_effect), max(first_effect)
        row(f"{label} ({len(measured)} keys{f', {unanswered} unanswered' if unanswered else ''})",
            f"median {median:.2f}, max {worst:.2f} ms", f"< {REFRESH_MS:.1f} ms (60 Hz)",
            verdict(worst, TARGETS["key_ms"]))
        settled = [m[1] for m in measured]
        queued = [m[2] for m in measured]
        from_push = [m[0] - m[2] for m in measured]
        print(f"  {'':<4}last change shown: median {statistics.median(settled):.2f}, max {max(settled):.2f} ms;"
              f" from the push into the buffer: median {statistics.median(from_push):.2f},"
              f" max {max(from_push):.2f} ms; SDL event to push: median {statistics.median(queued):.2f} ms")

    print()
    print("Start-up per renderer (ms after exec; median of the runs, each run's first present in brackets):")
    print(f"  {'asked':<10} {'got':<10} {'exec->main':>10} {'1st frame':>10} {'program':>10} {'title':>10} {'VmHWM MB':>9}  first frames")
    for asked, runs in startups.items():
        def med(key):
            return statistics.median(run[key] for run in runs)
        got = ",".join(sorted({run["renderer"] for run in runs}))
        each = " ".join(f"{run['first_present']:.0f}" for run in runs)
        print(f"  {asked:<10} {got:<10} {med('exec_to_main'):>10.1f} {med('first_present'):>10.1f}"
              f" {med('program_present'):>10.1f} {med('title_present'):>10.1f} {med('memory_mb'):>9.1f}  [{each}]")


def thread_delta(before_path, elapsed_us):
    """Each thread's share of a core and its wake-ups per second between two listings of
    "TID NAME RUN_NS SWITCHES"."""
    def parse(lines):
        threads = {}
        for line in lines:
            tid, name, run_ns, switches = line.split()
            threads[tid] = (name, int(run_ns), int(switches))
        return threads

    before = parse(Path(before_path).read_text().splitlines())
    after = parse(sys.stdin.read().splitlines())
    seconds = int(elapsed_us) / 1e6
    rows = []
    for tid, (name, run_ns, switches) in after.items():
        _, run_before, switches_before = before.get(tid, (name, 0, 0))
        rows.append((run_ns - run_before, switches - switches_before, tid, name))
    rows.sort(reverse=True)
    total = sum(run for run, *_ in rows)
    print(f"threads alive at the end, {seconds:.2f} s: {100 * total / 1e9 / seconds:.3f} % of a core in all")
    for run, switches, tid, name in rows:
        if run == 0 and switches == 0:
            continue
        print(f"  {name:<16} {tid:>8} {100 * run / 1e9 / seconds:8.3f} %  {switches / seconds:9.1f} wake-ups/s")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "table":
        table(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "thread-delta":
        thread_delta(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
