#!/usr/bin/python3
"""Measures the web page (make web) in headless Chromium: the time from navigation to the frame
that shows the title, the processor time of all the browser's processes while the page waits at
the menu (before and after its audio has started) and during a tapped match, the time from a key
event to the frame that shows it, the load again from the files the service worker keeps, the
same with the pads off and with them on and a pad connected (the menu, the browser's own gamepad
reading thread alone, a press to the frame that shows it; the browser's gamepads stood in for,
as no device is plugged in), the same on a phone played by touch (the
menu with its touch controls shown, a touch to the frame that shows it), and the site's gzipped
size; last, the load on a slow mobile network (slow_load.py): the time to the title on a first
visit and from the kept files, and the bytes a first visit transfers.
The browser's own work is measured first, on a blank page once its start-up work is over: idle,
and with the same taps typed through the DevTools protocol as in the match, which is what the
harness costs whatever the page, and with the touches of the phone's match. The page's own
renderer process is also measured alone.
Usage: web_measure.py SITE_DIR SCREEN_READER [OUTPUT_DIR]"""

import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser_page import LIGHT_GREY, BrowserPage, gzipped_size  # noqa: E402
from web_gamepad_test import FAKE_PADS, switch_pads  # noqa: E402
from touch_page import (PHONE_PORTRAIT, centre_of, press, set_desktop, set_device,  # noqa: E402
                        tap)
from slow_load import figures as slow_network_figures  # noqa: E402

CPU_WINDOW_S = 10.0
MENU_WINDOWS = 3
# Chromium's own work after its start (a spare renderer, its first collections) lasts about half
# a minute, on any page.
BROWSER_SETTLE_S = 30.0
BLANK_PAGE = "data:text/html,<title>blank</title><canvas width=960 height=720></canvas>"
TICKS_PER_S = os.sysconf("SC_CLK_TCK")


def stat_fields(pid):
    """The fields of /proc/PID/stat after the command's name (state first), or None once the
    process has gone."""
    try:
        with open("/proc/%s/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()
    except OSError:
        return None


def descendants(root):
    children = {}
    for entry in os.listdir("/proc"):
        fields = stat_fields(entry) if entry.isdigit() else None
        if fields is not None:
            children.setdefault(int(fields[1]), []).append(int(entry))
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found


def cpu_seconds(pids):
    total = 0
    for pid in pids:
        fields = stat_fields(pid)
        if fields is not None:
            total += int(fields[11]) + int(fields[12])  # utime, stime
    return total / TICKS_PER_S


def cpu_shares(groups, seconds, during=None):
    """The processor time of each group of processes over a stretch, as a share of one core."""
    before, start = [cpu_seconds(pids) for pids in groups], time.monotonic()
    if during:
        during()
    remaining = seconds - (time.monotonic() - start)
    if remaining > 0:
        time.sleep(remaining)
    elapsed = time.monotonic() - start
    return [100.0 * (cpu_seconds(pids) - spent) / elapsed for pids, spent in zip(groups, before)]


def browser_processes(page):
    return descendants(page.driver.service.process.pid)


def cpu_share(page, seconds, during=None):
    """The browser's processor time over a stretch, as a share of one core."""
    return cpu_shares([browser_processes(page)], seconds, during)[0]


def renderer_times(page):
    """The processor time of each of the browser's renderer processes."""
    times = {}
    for pid in browser_processes(page):
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as cmdline:
                if b"--renderer-client-id=" in cmdline.read():
                    times[pid] = cpu_seconds([pid])
        except OSError:
            continue
    return times


def page_renderer(page, earlier):
    """The renderer process of the page: the one that worked most while the page loaded."""
    times = renderer_times(page)
    gains = {pid: spent - earlier.get(pid, 0.0) for pid, spent in times.items()}
    return [max(gains, key=gains.get)] if gains else []


def menu_share(page, renderer, threads=None):
    """The menu over several windows: the median and the range of the browser's processor time,
    the median of the page's renderer process alone, and what the page ran meanwhile (turns of
    the program, frames shown); with `threads` (their /proc paths), also their median."""
    before = page.activity()
    browser = browser_processes(page)
    groups = [browser, renderer] + ([threads] if threads is not None else [])
    windows = [cpu_shares(groups, CPU_WINDOW_S) for _ in range(MENU_WINDOWS)]
    after = page.activity()
    shares = sorted(window[0] for window in windows)
    measured = ("%.2f %% (%.2f-%.2f)" % (statistics.median(shares), shares[0], shares[-1]),
                "%.2f %%" % statistics.median(window[1] for window in windows),
                "%d turns, %d frames" % (after[0] - before[0], int(after[1] != before[1])))
    if threads is None:
        return measured
    return measured + ("%.2f %%" % statistics.median(window[2] for window in windows),)


def named_threads(page, name):
    """The browser's threads of that name, as paths under /proc that stat_fields reads."""
    found = []
    for pid in browser_processes(page):
        try:
            tasks = os.listdir("/proc/%d/task" % pid)
        except OSError:
            continue
        for task in tasks:
            try:
                with open("/proc/%d/task/%s/comm" % (pid, task)) as comm:
                    if comm.read().strip() == name:
                        found.append("%d/task/%s" % (pid, task))
            except OSError:
                continue
    return found


def last_input_and_frame(page):
    """The time stamp of the page's last key-down (a key, a touch, a pad's press) and of the
    first frame shown at or after it (None before one is)."""
    timings = page.script("return Module.zarnPage.timings")
    key = timings["keys"][-1]
    later = [frame for frame in timings["frames"] if frame >= key]
    return key, (later[0] if later else None)


def tap_times(page, latencies=None):
    """Taps of player 1, 6-7 a second; with `latencies`, each from its key event to the next
    frame shown."""
    for _ in range(30):
        page.type_text(" ")
        time.sleep(0.15)
        if latencies is None:
            continue
        key, frame = last_input_and_frame(page)
        if frame is not None:
            latencies.append(frame - key)


# Before the page's own scripts: when each touch reached the page, beside its time stamp, and
# when the first two frames after it began (a frame asked for while the touch is handled, as the
# page asks for the one that shows the tap, comes in the first).
WATCH_TOUCH_ARRIVALS = """window.touchArrivals = [];
window.addEventListener('touchstart', (event) => {
  const arrival = { stamp: event.timeStamp, at: performance.now(), first: null, second: null };
  touchArrivals.push(arrival);
  if (touchArrivals.length > 64) touchArrivals.shift();
  requestAnimationFrame(() => {
    arrival.first = performance.now();
    requestAnimationFrame(() => { arrival.second = performance.now(); });
  });
}, { capture: true, passive: true });"""


def touch_times(page, latencies=None, arrivals=None):
    """Taps of player 1 by touch, 6-7 a second, in the left half of the screen; with
    `latencies`, each from its touch event to the next frame shown, and with `arrivals`, for each,
    the time from the touch event to the page's first look at it and whether the picture that
    shows it was drawn in the first frame after that (WATCH_TOUCH_ARRIVALS)."""
    width, height = page.script("return [innerWidth, innerHeight]")
    for _ in range(30):
        tap(page, [(width / 4, height * 0.75)])
        time.sleep(0.15)
        if latencies is None:
            continue
        touch, frame = last_input_and_frame(page)
        if frame is None:
            continue
        latencies.append(frame - touch)
        arrival = page.script("return touchArrivals.at(-1)")
        if arrival is not None and arrival["stamp"] == touch and arrival["second"] is not None:
            arrivals.append((arrival["at"] - touch, arrival["first"] <= frame < arrival["second"]))


def latency_line(what, latencies):
    latencies.sort()
    median, ninetieth = statistics.median(latencies), latencies[int(0.9 * (len(latencies) - 1))]
    return (what, "%.1f / %.1f ms" % (median, ninetieth), "within one frame (16.7 ms)")


def touch_part(page, results):
    """The page on a phone, by touch: the menu with its controls, then a match."""
    earlier = renderer_times(page)
    set_device(page, PHONE_PORTRAIT)
    page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                {"source": WATCH_TOUCH_ARRIVALS})
    page.open()
    page.wait_row("phone_title", 10, 3, "Béta version 2.0", ink=LIGHT_GREY)
    renderer = page_renderer(page, earlier)
    time.sleep(3)
    shown = page.script("return document.querySelectorAll('.touch-key').length")
    share, own, activity = menu_share(page, renderer)
    results.append(("CPU at the menu on a phone, %d touch keys shown, median (range)" % shown,
                    share, "< 1 %"))
    results.append(("  of which the page's renderer process, median", own, ""))
    results.append(("  meanwhile the page ran", activity, "nothing"))
    press(page, "1")
    page.wait_row("phone_name1", 5, 11, "\u2588", ink=LIGHT_GREY)
    while centre_of(page, "Entrée") is not None:
        press(page, "Entrée")
        time.sleep(0.3)
    page.wait_row("phone_go", 8, 22, "    joueur 1  Partez !       joueur 2", ink=LIGHT_GREY)
    latencies, arrivals = [], []
    share, own = cpu_shares([browser_processes(page), renderer], 0,
                            lambda: touch_times(page, latencies, arrivals))
    results.append(("CPU in a match on a phone touched 6-7 times a second", "%.1f %%" % share,
                    ""))
    results.append(("  of which the page's renderer process", "%.1f %%" % own, ""))
    if latencies:
        results.append(latency_line("touch to the frame that shows it, median / 90 %",
                                    latencies))
    if arrivals:
        results.append(("  of which the browser's delivery of the touch, median",
                        "%.1f ms" % statistics.median(delivery for delivery, _ in arrivals), ""))
        results.append(("touches drawn in the first frame after they reach the page",
                        "%d of %d" % (sum(first for _, first in arrivals), len(arrivals)),
                        "all"))


# Presses of player 1's south button in a match, one every 9 frames, each held for three:
# for each, from the page's look at the pad that found it (its animation frame's time) to the
# first picture shown after.
PAD_PRESSES = """
const count = arguments[0];
const done = arguments[arguments.length - 1];
const timings = Module.zarnPage.timings;
const latencies = [];
let frame = 0;
let pressed = 0;
let waitingFor = null;
function step() {
  if (waitingFor !== null) {
    const later = timings.frames.filter((at) => at >= waitingFor);
    if (later.length) {
      latencies.push(later[0] - waitingFor);
      waitingFor = null;
    }
  }
  const phase = frame % 9;
  if (phase === 0 && pressed < count) {
    fakePads.set(0, 0, true);
    const keys = timings.keys.length;
    requestAnimationFrame(() => requestAnimationFrame(() => {
      if (timings.keys.length > keys) waitingFor = timings.keys.at(-1);
    }));
    pressed++;
  } else if (phase === 3) {
    fakePads.set(0, 0, false);
  }
  frame++;
  if (pressed < count || phase < 8) requestAnimationFrame(step); else done(latencies);
}
requestAnimationFrame(step);
"""


def pad_part(page, results):
    """The page with a pad connected: the menu, then presses in a match."""
    earlier = renderer_times(page)
    page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": FAKE_PADS})
    page.open()
    page.wait_row("pad_title", 10, 3, "Béta version 2.0", ink=LIGHT_GREY)
    renderer = page_renderer(page, earlier)
    time.sleep(3)
    share, own, activity = menu_share(page, renderer)
    results.append(("CPU at the menu, the pads off (the default), median (range)", share,
                    "< 1 %"))
    results.append(("  of which the page's renderer process, median", own, ""))
    switch_pads(page, True)
    page.script("fakePads.plug(0, 'Pad (STANDARD GAMEPAD Vendor: 1209 Product: 0a0a)')")
    time.sleep(3)
    reads = page.script("return fakePads.reads")
    share, own, activity, polling = menu_share(page, renderer,
                                               named_threads(page, "Gamepad polling"))
    reads = page.script("return fakePads.reads") - reads
    results.append(("CPU at the menu, the pads on and one connected, median (range)", share,
                    "< 1 %"))
    results.append(("  of which the browser's own gamepad reading thread, median", polling, ""))
    results.append(("  of which the page's renderer process, median", own, ""))
    results.append(("  meanwhile the page ran", activity, "nothing"))
    results.append(("  the pad read, times a second", "%.0f" % (reads / (MENU_WINDOWS *
                                                                         CPU_WINDOW_S)),
                    "at most the display's rate"))
    page.type_text("1")
    page.enter()
    page.enter()
    page.wait_row("pad_go", 8, 22, "    joueur 1  Partez !       joueur 2", ink=LIGHT_GREY)
    page.driver.set_script_timeout(60)
    latencies = page.driver.execute_async_script(PAD_PRESSES, 30)
    if latencies:
        results.append(latency_line("pad button to the frame that shows it, median / 90 %",
                                    latencies))
    # Off again, for the parts after this one and the profile's next visit.
    switch_pads(page, False)


def main():
    site, screen_reader = sys.argv[1], sys.argv[2]
    output = sys.argv[3] if len(sys.argv) > 3 else tempfile.mkdtemp(prefix="zarn-web-bench-")
    page = BrowserPage(site, output, screen_reader)
    results = []
    with page:
        page.driver.get(BLANK_PAGE)
        time.sleep(BROWSER_SETTLE_S)
        results.append(("reference: Chromium on a blank page, idle",
                        "%.2f %%" % cpu_share(page, CPU_WINDOW_S), ""))
        results.append(("reference: the same taps on a blank page",
                        "%.1f %%" % cpu_share(page, 0, lambda: tap_times(page)), ""))
        set_device(page, PHONE_PORTRAIT)
        results.append(("reference: the same touches on a blank page, as a phone",
                        "%.1f %%" % cpu_share(page, 0, lambda: touch_times(page)), ""))
        set_desktop(page)
        earlier = renderer_times(page)
        page.open()
        page.wait_row("title", 10, 3, "Béta version 2.0", ink=LIGHT_GREY)
        renderer = page_renderer(page, earlier)
        time.sleep(3)  # start-up's own work over
        results.append(("load to the frame of the title", "%.0f ms" % page.activity()[1],
                        "< 300 ms"))
        share, own, activity = menu_share(page, renderer)
        results.append(("CPU at the menu, audio not started, median (range)", share, "< 1 %"))
        results.append(("  of which the page's renderer process, median", own, ""))
        results.append(("  meanwhile the page ran", activity, "nothing"))
        page.type_text("2")  # the options menu; the key starts the audio
        page.wait_row("options", 5, 10, " " * 9 + "Options", ink=LIGHT_GREY)
        share, own, activity = menu_share(page, renderer)
        results.append(("CPU at the options menu, audio suspended, median (range)", share,
                        "< 1 %"))
        results.append(("  of which the page's renderer process, median", own, ""))
        results.append(("  meanwhile the page ran", activity, "nothing"))
        page.type_text("A1")  # display 1, the colours of the start
        page.enter()
        page.wait_row("title_again", 5, 3, "Béta version 2.0", ink=LIGHT_GREY)
        page.type_text("1")
        page.enter()
        page.enter()
        page.wait_row("go", 8, 22, "    joueur 1  Partez !       joueur 2", ink=LIGHT_GREY)
        latencies = []
        share, own = cpu_shares([browser_processes(page), renderer], 0,
                                lambda: tap_times(page, latencies))
        results.append(("CPU in a match tapped 6-7 times a second", "%.1f %%" % share, ""))
        results.append(("  of which the page's renderer process", "%.1f %%" % own, ""))
        if latencies:
            results.append(latency_line("key event to the frame that shows it, median / 90 %",
                                        latencies))
        # Again from the files the service worker keeps, which first asks the server for a new
        # build.
        page.driver.refresh()
        page.wait_row("title_kept", 10, 3, "Béta version 2.0", ink=LIGHT_GREY)
        results.append(("load to the frame of the title, a visit from the kept files",
                        "%.0f ms" % page.activity()[1], "< 300 ms"))
        pad_part(page, results)
        touch_part(page, results)
    results.append(("the site gzipped, icons and service worker included",
                    "%d KB" % round(gzipped_size(site) / 1024), "< 400 KB"))
    results += slow_network_figures(site, screen_reader, os.path.join(output, "slow_network"))
    for what, value, goal in results:
        print("%-64s %-20s %s" % (what, value, goal))
    return 0


if __name__ == "__main__":
    sys.exit(main())
