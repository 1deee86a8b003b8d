#!/usr/bin/env python3
"""The arithmetic of measure_binary.sh: reads the game's traces and the figures the script took,
and prints the results against their targets.

  binary_report.py table FACTS
  binary_report.py thread-delta BEFORE ELAPSED_US < AFTER

A trace line is "WHAT NS ..." as the SDL machine writes it when ZARN_TRACE is set (see
src/machines/sdl/trace.h); every time is in nanoseconds of CLOCK_MONOTONIC."""

import bisect
import statistics
import sys
from pathlib import Path

REFRESH_MS = 1000 / 60
CPU_MENU_PERCENT = 0.3
CPU_MATCH_TAPPED_PERCENT = 1.5
CPU_MATCH_UNTAPPED_PERCENT = 0.5
MEMORY_MB = 30.0
FIRST_FRAME_MS = 50.0
# The game's first frame against the least SDL program that shows a window, started in turn.
FIRST_FRAME_RATIO = 1.2
# A key's effect is looked for until the next key, and no longer than this.
KEY_EFFECT_WINDOW_NS = 500_000_000
# On start-up the program's first screen is drawn well within this.
STARTUP_DRAWING_NS = 900_000_000
# The keys typed between the latency keys at the main menu and the taps: "1", Enter, Enter.
KEYS_BEFORE_MATCH = 3


class Trace:
    def __init__(self, path):
        self.start = self.sdl_ready = self.window_made = None
        self.video_driver = "unknown"
        # SDL's audio driver at the first open of the device, which may open and close often.
        self.audio_driver = "none"
        self.audio_opens = 0
        self.changes = []
        self.presents = []  # (taken, done)
        self.keys = []  # (event, pushed)
        for line in Path(path).read_text().splitlines():
            what, *rest = line.split()
            if what == "start":
                self.start = int(rest[0])
            elif what == "sdl":
                self.sdl_ready = int(rest[0])
            elif what == "video":
                self.video_driver = rest[0]
            elif what == "audio":
                if self.audio_opens == 0:
                    self.audio_driver = rest[1]
                self.audio_opens += 1
            elif what == "window":
                self.window_made = int(rest[0])
            elif what == "change":
                self.changes.append(int(rest[0]))
            elif what == "present":
                self.presents.append((int(rest[0]), int(rest[1])))
            elif what == "key":
                self.keys.append((int(rest[0]), int(rest[1])))
        self.taken = [taken for taken, _ in self.presents]
        self.pushes = [pushed for _, pushed in self.keys]

    def present_after(self, change):
        """The present of the first frame taken after CHANGE, or None."""
        index = bisect.bisect_right(self.taken, change)
        return self.presents[index] if index < len(self.presents) else None

    def changes_between(self, begin, end):
        return self.changes[bisect.bisect_left(self.changes, begin):
                            bisect.bisect_left(self.changes, end)]


def ms(nanoseconds):
    return nanoseconds / 1e6


def outside_facts(run_dir):
    """What window_start saw: "exec NS", "visible NS", ..."""
    facts = {}
    for line in (Path(run_dir) / "outside.txt").read_text().splitlines():
        what, value = line.split()
        facts[what] = int(value)
    return facts


def bare_figures(run_dir):
    trace = Trace(Path(run_dir) / "trace.txt")
    outside = outside_facts(run_dir)
    return {"visible": ms(outside["visible"] - outside["exec"]),
            "first_present": ms(trace.presents[0][1] - outside["exec"])}


def startup_figures(run_dir):
    trace = Trace(Path(run_dir) / "trace.txt")
    outside = outside_facts(run_dir)
    exec_ns = outside["exec"]
    first_present = trace.presents[0][1]
    drawing = trace.changes_between(trace.start, trace.start + STARTUP_DRAWING_NS)
    # Drawing done before the first frame is taken is traced as no change: that frame shows it.
    if not drawing:
        drawing = [trace.presents[0][0] - 1]
    return {
        "visible": ms(outside["visible"] - exec_ns),
        "exec_to_main": ms(trace.start - exec_ns),
        "main_to_sdl": ms(trace.sdl_ready - trace.start),
        "sdl_to_window": ms(trace.window_made - trace.sdl_ready),
        "window_to_first": ms(first_present - trace.window_made),
        "first_present": ms(first_present - exec_ns),
        "first_from_main": ms(first_present - trace.start),
        "program_present": ms(trace.present_after(drawing[0])[1] - exec_ns),
        "title_present": ms(trace.present_after(drawing[-1])[1] - exec_ns),
    }


def key_latencies(trace, keys):
    """Per answered key, in ms: (event to the first present that shows a change made after the
    push, event to the present of the last such change, event to push)."""
    measured, unanswered = [], 0
    for stamped, pushed in keys:
        # SDL's stamp is whole milliseconds rounded either way; the event came before the push.
        event = min(stamped, pushed)
        following = bisect.bisect_right(trace.pushes, pushed)
        end = pushed + KEY_EFFECT_WINDOW_NS
        if following < len(trace.pushes):
            end = min(end, trace.pushes[following])
        changes = trace.changes_between(pushed, end)
        first = trace.present_after(changes[0]) if changes else None
        last = trace.present_after(changes[-1]) if changes else None
        if first is None or last is None:
            unanswered += 1
            continue
        measured.append((ms(first[1] - event), ms(last[1] - event), ms(pushed - event)))
    return measured, unanswered


def row(what, value, target="", verdict=""):
    print(f"  {what:<46} {value:>26}  {target:<17} {verdict}")


def checked_row(what, value, unit, target):
    row(what, f"{value:.2f} {unit}", f"< {target:g} {unit}", "ok" if value < target else "MISSED")


def read_facts(path):
    facts = {"cpu": {}, "startups": [], "bare": [], "memory_mb": None, "session": None,
             "pad_session": None, "audio": "unknown"}
    for line in Path(path).read_text().splitlines():
        what, *rest = line.split()
        if what == "cpu":
            name, ticks, per_s, elapsed_us = rest[0], int(rest[1]), int(rest[2]), int(rest[3])
            seconds = elapsed_us / 1e6
            facts["cpu"][name] = (100 * ticks / per_s / seconds, seconds)
        elif what == "startup":
            figures = startup_figures(rest[0])
            figures["memory_mb"] = int(rest[1]) / 1024
            facts["startups"].append(figures)
        elif what == "bare":
            facts["bare"].append(bare_figures(rest[0]))
        elif what == "memory":
            facts["memory_mb"] = int(rest[1]) / 1024
        elif what == "session":
            facts["session"] = {"dir": rest[0], "menu_keys": int(rest[1]), "taps": int(rest[2])}
        elif what == "pad_session":
            facts["pad_session"] = {"dir": rest[0], "presses": int(rest[1])}
        elif what == "audio":
            facts["audio"] = " ".join(rest)
    return facts


def print_session(facts):
    session = facts["session"]
    trace = Trace(Path(session["dir"]) / "trace.txt")
    menu_count = session["menu_keys"]
    first_tap = menu_count + KEYS_BEFORE_MATCH
    menu_keys = trace.keys[:menu_count]
    tap_keys = trace.keys[first_tap:first_tap + session["taps"]]

    print(f"THE ZARN, Release, under Xvfb: video {trace.video_driver}, audio {trace.audio_driver}"
          f" ({facts['audio']}, the client's default settings)")
    row("measure", "value", "target", "verdict")
    cpu = facts["cpu"]
    for name, label, target in [
            ("menu_idle", "CPU, main menu waiting", CPU_MENU_PERCENT),
            ("match_idle", "CPU, untimed match, no taps", CPU_MATCH_UNTAPPED_PERCENT),
            ("match_taps", "CPU, match, 8 taps/s", CPU_MATCH_TAPPED_PERCENT)]:
        if name in cpu:
            percent, seconds = cpu[name]
            checked_row(f"{label} ({seconds:.1f} s)", percent, "%", target)
    if "menu_keys" in cpu:
        percent, seconds = cpu["menu_keys"]
        row(f"  CPU per main menu redraw ({menu_count} keys)",
            f"{percent / 100 * seconds * 1000 / menu_count:.1f} ms")
    durations = [ms(done - taken) for taken, done in trace.presents[1:]]
    row("  one present (take to return), all but the first",
        f"median {statistics.median(durations):.1f}, max {max(durations):.1f} ms")
    checked_row("peak resident memory (VmHWM, at the end)", facts["memory_mb"], "MB", MEMORY_MB)

    runs = facts["startups"]
    if runs:
        def median(key):
            return statistics.median(run[key] for run in runs)
        checked_row(f"first frame presented, after exec ({len(runs)} runs)",
                    median("first_present"), "ms", FIRST_FRAME_MS)
        checked_row("  the same, after main", median("first_from_main"), "ms", FIRST_FRAME_MS)
        row("  title and menu presented, after exec", f"{median('title_present'):.2f} ms")
    bare = facts["bare"]
    if runs and bare:
        def medians(key):
            return (statistics.median(run[key] for run in bare),
                    statistics.median(run[key] for run in runs))
        visible_bare, visible_game = medians("visible")
        row(f"window mapped after exec: bare SDL, game ({len(bare)}, {len(runs)} runs)",
            f"{visible_bare:.1f}, {visible_game:.1f} ms")
        row("  the game's over the bare program's", f"{visible_game / visible_bare:.2f} x")
        first_bare, first_game = medians("first_present")
        row("first frame presented after exec: bare SDL, game",
            f"{first_bare:.1f}, {first_game:.1f} ms")
        ratio = first_game / first_bare
        row("  the game's over the bare program's", f"{ratio:.2f} x",
            f"< {FIRST_FRAME_RATIO:g} x", "ok" if ratio < FIRST_FRAME_RATIO else "MISSED")

    for label, keys in [("key latency, main menu redraw", menu_keys),
                        ("key latency, match tap", tap_keys)]:
        measured, unanswered = key_latencies(trace, keys)
        if not measured:
            continue
        first = [m[0] for m in measured]
        worst = max(first)
        counted = f"{len(measured)} keys" + (f", {unanswered} unanswered" if unanswered else "")
        row(f"{label} ({counted})", f"median {statistics.median(first):.2f}, max {worst:.2f} ms",
            f"< {REFRESH_MS:.1f} ms (60 Hz)", "ok" if worst < REFRESH_MS else "MISSED")
        last = [m[1] for m in measured]
        from_push = [m[0] - m[2] for m in measured]
        queued = [m[2] for m in measured]
        row("  the same, from the push into the buffer",
            f"median {statistics.median(from_push):.2f}, max {max(from_push):.2f} ms")
        row("  to the present of the key's last change",
            f"median {statistics.median(last):.2f}, max {max(last):.2f} ms")
        row("  SDL event to push (stamps are whole ms)",
            f"median {statistics.median(queued):.2f}, max {max(queued):.2f} ms")


def print_pad_session(facts):
    """The game with a pad plugged in: the menu waiting, and the pad's taps in a match."""
    cpu = facts["cpu"]
    if "pad_menu_idle" in cpu:
        percent, seconds = cpu["pad_menu_idle"]
        checked_row(f"CPU, main menu waiting, a pad plugged in ({seconds:.1f} s)", percent, "%",
                    CPU_MENU_PERCENT)
    session = facts["pad_session"]
    if session is None:
        return
    trace = Trace(Path(session["dir"]) / "trace.txt")
    taps = trace.keys[KEYS_BEFORE_MATCH:KEYS_BEFORE_MATCH + session["presses"]]
    measured, unanswered = key_latencies(trace, taps)
    if not measured:
        row("pad button latency, match tap", "none measured", "", "MISSED")
        return
    first = [m[0] for m in measured]
    worst = max(first)
    counted = f"{len(measured)} presses" + (f", {unanswered} unanswered" if unanswered else "")
    row(f"pad button latency, match tap ({counted})",
        f"median {statistics.median(first):.2f}, max {worst:.2f} ms",
        f"< {REFRESH_MS:.1f} ms (60 Hz)", "ok" if worst < REFRESH_MS else "MISSED")


def print_startups(runs):
    if not runs:
        return
    print()
    print(f"Start-up, medians of {len(runs)} runs in ms: steps from exec, then presents after exec")
    print("  mapped: the window mapped, as the X server told a watcher outside;")
    print("  main: SdlMachine's first member; SDL: audio and video started; window: window made;")
    print("  1st: the first present; program: the first frame the program drew; title: title and"
          " menu")
    columns = [("visible", "mapped"), ("exec_to_main", "exec>main"), ("main_to_sdl", "main>SDL"),
               ("sdl_to_window", "SDL>window"), ("window_to_first", "window>1st"),
               ("first_present", "1st"), ("program_present", "program"),
               ("title_present", "title"), ("memory_mb", "VmHWM MB")]
    print(" " + "".join(f" {title:>10}" for _, title in columns) + "  1st, each run")
    values = "".join(f" {statistics.median(run[key] for run in runs):>10.1f}"
                     for key, _ in columns)
    each = " ".join(f"{run['first_present']:.0f}" for run in runs)
    print(f" {values}  [{each}]")


def table(facts_path):
    facts = read_facts(facts_path)
    print_session(facts)
    print_pad_session(facts)
    print_startups(facts["startups"])


def thread_delta(before_path, elapsed_us):
    """Each thread's share of a core and its wake-ups per second between two listings of
    "TID NAME RUN_NS VOLUNTARY_SWITCHES"."""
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
    print(f"threads alive at the end, over {seconds:.2f} s:"
          f" {100 * total / 1e9 / seconds:.3f} % of a core in all")
    for run, switches, tid, name in rows:
        if run or switches:
            print(f"  {name:<16} {tid:>8} {100 * run / 1e9 / seconds:8.3f} %"
                  f"  {switches / seconds:9.1f} wake-ups/s")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "table":
        table(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "thread-delta":
        thread_delta(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
