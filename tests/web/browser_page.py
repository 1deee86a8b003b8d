"""The game's web page in headless Chromium, driven through chromedriver: served from the
built folder on a private port, typed at with key events of the DevTools protocol, read back from
screenshots of the page through the screen reader of the end-to-end tests (the glyph table)."""

import base64
import concurrent.futures
import functools
import gzip
import http.server
import os
import shutil
import stat
import subprocess
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
SETUID_SANDBOX = "/usr/lib/chromium/chrome-sandbox"
VIEWPORT = (960, 720)
POLL_S = 0.05

# DevTools modifier bits.
ALT, CTRL, SHIFT = 1, 2, 8


# What the page's tests read: the text's colour, and the cell an entry waits in (the whole cell
# inverted, insert off).
LIGHT_GREY = 7
CURSOR_MARK = "\u2588"


def wait_until(condition, timeout_s, poll_s=POLL_S):
    """Polls `condition` until it holds (True) or the time is up (False)."""
    deadline = time.monotonic() + timeout_s
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(poll_s)
    return True


def window_state(page, state):
    """Minimises the page's window ("minimized") or shows it again ("normal"), and waits until the
    page knows it is hidden or visible."""
    window = page.driver.execute_cdp_cmd("Browser.getWindowForTarget", {})["windowId"]
    page.driver.execute_cdp_cmd("Browser.setWindowBounds",
                                {"windowId": window, "bounds": {"windowState": state}})
    wanted = "hidden" if state == "minimized" else "visible"
    wait_until(lambda: page.script("return document.visibilityState") == wanted, 5)
    page.check("the page " + wanted, wanted, page.script("return document.visibilityState"))


def on_each(items, action):
    """`action(item)` for each item (a page, say) at the same time, each in a thread of its own,
    as a screen may stay a second only (the winner's), less than reads of two pages in turn take
    on a loaded machine: what each gave, in the items' order."""
    with concurrent.futures.ThreadPoolExecutor(max(1, len(items))) as pool:
        return list(pool.map(action, items))


def gzipped_size(site):
    """What the built folder's files add up to, its sub-folders' (the icons) included, each
    gzipped as a server would send it."""
    total = 0
    for folder, _, names in os.walk(site):
        for name in names:
            with open(os.path.join(folder, name), "rb") as f:
                total += len(gzip.compress(f.read(), 9))
    return total


SKIPPED = 77


def built_site():
    """The folder of the built page, or None, said, when there is none (the test is skipped)."""
    site = os.environ["ZARN_WEB_SITE"]
    if not os.path.isfile(os.path.join(site, "zarn.wasm")):
        print("SKIP: no web page built in %s (make web)" % site)
        return None
    return site


def verdict(page):
    """The test's status from its page's checks, said in one line: 1 when one failed, else 77
    (skipped) when a check could not be made."""
    if page.failures:
        print("%d check(s) failed" % page.failures)
        return 1
    if page.skipped:
        print("SKIP: " + page.skipped)
        return SKIPPED
    print("all checks passed")
    return 0


def run_page_test(body, before_open=None):
    """Runs `body(page)` on the built page, once the browser has opened it (`before_open(page)`
    first, if given): 1 when a check failed, 77 (skipped) with no page built or when a check could
    not be made."""
    site = built_site()
    if site is None:
        return SKIPPED
    page = BrowserPage(site, os.environ["ZARN_E2E_OUTPUT"], os.environ["ZARN_SCREEN_READER"])
    with page:
        if before_open:
            before_open(page)
        page.open()
        body(page)
    return verdict(page)


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def user_namespaces_allowed():
    """Whether this user may make the namespaces Chromium's sandbox puts each page in (user, PID
    and network), as a chroot or many containers do not allow."""
    try:
        return subprocess.run(["unshare", "--user", "--map-root-user", "--pid", "--net", "--fork",
                               "true"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=10).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        return False


def setuid_sandbox_usable():
    """Whether Chromium's setuid sandbox helper (chromium-sandbox) can become root to set the
    sandbox up: installed setuid root, on a file system that honours it, in a process allowed to
    gain privileges."""
    helper = os.environ.get("CHROME_DEVEL_SANDBOX", SETUID_SANDBOX)
    try:
        status = os.stat(helper)
        if status.st_uid != 0 or not status.st_mode & stat.S_ISUID:
            return False
        if os.statvfs(helper).f_flag & os.ST_NOSUID:
            return False
        with open("/proc/self/status") as process:
            return "NoNewPrivs:\t1" not in process.read()
    except OSError:
        return False


@functools.lru_cache(maxsize=None)
def sandbox_arguments():
    """Chromium's arguments for its sandbox: none where it can have one; --no-sandbox as root,
    which it refuses to run a sandbox for, and where neither user namespaces nor its setuid
    helper can be had, said in one line, since the tests only ever open the local page."""
    if os.geteuid() == 0:
        return ["--no-sandbox"]
    if user_namespaces_allowed() or setuid_sandbox_usable():
        return []
    print("browser: no sandbox can be had here (no user namespaces, no usable setuid helper): "
          "the local page runs without one", flush=True)
    return ["--no-sandbox"]


def chromium_options(user_data_dir, arguments=()):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless=new", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--user-data-dir=" + user_data_dir,
                     "--window-size=%d,%d" % VIEWPORT,
                     # The audio test listens to the page's own output, with no sound card.
                     "--autoplay-policy=user-gesture-required"):
        options.add_argument(argument)
    for argument in list(sandbox_arguments()) + list(arguments):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return options


class BrowserPage:
    """One browser with the page open. Use as a context manager. With `server` (a
    site_server.SiteServer, started, or anything with its `url`) the page is served by it; else by
    a plain server of its own. `arguments`: Chromium's, beside the tests' own."""

    def __init__(self, site_dir, output_dir, screen_reader, server=None, arguments=()):
        self.site_dir = site_dir
        self.site_server = server
        self.arguments = arguments
        self.output_dir = output_dir
        self.screen_reader = screen_reader
        self.rows = []
        self.facts = {}
        self.failures = 0
        self.skipped = None  # why a check could not be made, once one could not
        os.makedirs(output_dir, exist_ok=True)

    def __enter__(self):
        self.server = None
        if self.site_server is None:
            handler = functools.partial(_QuietHandler, directory=self.site_dir)
            self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
            threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.profile = tempfile.mkdtemp(prefix="zarn-chromium-")
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER),
                                       options=self.chromium_options())
        self.set_viewport(*VIEWPORT)
        return self

    def chromium_options(self):
        """The browser's options: a page elsewhere (in a network namespace) adds its own."""
        return chromium_options(self.profile, self.arguments)

    def set_viewport(self, width, height, pixel_ratio=1):
        """The viewport in CSS pixels, on a screen of the same size. Screenshots of a viewport of
        more device pixels than VIEWPORT's width are taken scaled down to that width."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": pixel_ratio,
            "mobile": False, "screenWidth": width, "screenHeight": height})
        self.shot_clip = None
        if width * pixel_ratio > VIEWPORT[0]:
            self.shot_clip = {"x": 0, "y": 0, "width": width, "height": height,
                              "scale": VIEWPORT[0] / (width * pixel_ratio)}

    def __exit__(self, *exc):
        try:
            with open(os.path.join(self.output_dir, "console.log"), "w") as log:
                for entry in self.driver.get_log("browser"):
                    log.write("%s %s\n" % (entry["level"], entry["message"]))
        finally:
            self.driver.quit()
            if self.server is not None:
                self.server.shutdown()
            shutil.rmtree(self.profile, ignore_errors=True)

    @property
    def url(self):
        if self.site_server is not None:
            return self.site_server.url
        return "http://127.0.0.1:%d/" % self.server.server_address[1]

    def open(self):
        self.driver.get(self.url)

    def script(self, source, *args):
        return self.driver.execute_script(source, *args)

    def activity(self):
        """How often the program has given the browser its turn, and when the page last showed a
        picture, on the page's clock (None before the first)."""
        return self.script("""const t = Module.zarnPage.timings;
          return [t.sleeps, t.frames.length ? t.frames.at(-1) : null];""")

    def log(self, text):
        print(text, flush=True)

    # Checks: a failed one is counted and the test goes on.
    def check(self, what, expected, actual):
        if expected == actual:
            self.log("ok: %s" % what)
            return True
        self.log("FAIL: %s\n  expected: %r\n  actual:   %r" % (what, expected, actual))
        self.failures += 1
        return False

    def skip(self, reason):
        """A check that cannot be made here, said at once: the test goes on, and is skipped at
        its end unless another check failed."""
        self.log("skipped: " + reason)
        if self.skipped is None:
            self.skipped = reason

    def check_at_most(self, what, most, actual):
        if actual <= most:
            self.log("ok: %s = %s (at most %s)" % (what, actual, most))
            return True
        self.log("FAIL: %s = %s, more than %s" % (what, actual, most))
        self.failures += 1
        return False

    # Keys, as the DevTools protocol types them: a key-down with its text when it types one.
    def press(self, key, code, text="", modifiers=0, key_code=0):
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "modifiers": modifiers, "windowsVirtualKeyCode": key_code}
        if text:
            down["text"] = text
            down["unmodifiedText"] = text
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", down)
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
            "type": "keyUp", "key": key, "code": code, "modifiers": modifiers,
            "windowsVirtualKeyCode": key_code})

    def enter(self, modifiers=0):
        self.press("Enter", "Enter", text="\r", modifiers=modifiers, key_code=13)

    def type_text(self, text):
        for c in text:
            self.press(c, character_code(c), text=c, key_code=ord(c.upper()))

    def click(self, x=480, y=360):
        for kind in ("mousePressed", "mouseReleased"):
            self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
                "type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def screenshot_png(self):
        if self.shot_clip is None:
            return self.driver.get_screenshot_as_png()
        return base64.b64decode(self.driver.execute_cdp_cmd(
            "Page.captureScreenshot", {"format": "png", "clip": self.shot_clip})["data"])

    # The screen, read back from a screenshot through the glyph table.
    def read_screen(self, name, ink=None, regions=()):
        png = os.path.join(self.output_dir, name + ".png")
        ppm = os.path.join(self.output_dir, name + ".ppm")
        with open(png, "wb") as shot:
            shot.write(self.screenshot_png())
        subprocess.run(["convert", png, "ppm:" + ppm], check=True)
        command = [self.screen_reader]
        if ink is not None:
            command += ["--ink", str(ink)]
        for region in regions:
            command += ["--region", region]
        reading = subprocess.run(command + [ppm], check=True, capture_output=True,
                                 text=True).stdout
        with open(os.path.join(self.output_dir, name + ".txt"), "w") as out:
            out.write(reading)
        self.rows = [""] * 26
        self.facts = {}
        for line in reading.splitlines():
            word, _, rest = line.partition(" ")
            if word == "row":
                number, _, text = rest.partition(" ")
                self.rows[int(number)] = text
            elif word == "region":
                where, _, counts = rest.partition(" ")
                self.facts["region " + where] = counts
            else:
                self.facts.setdefault(word, rest)
        return self.rows

    def text(self):
        rows = self.rows[1:]
        while rows and rows[-1] == "":
            rows.pop()
        return "\n".join(rows)

    def wait_for(self, name, timeout_s, shown, ink=None, regions=()):
        def shown_now():
            self.read_screen(name, ink, regions)
            return shown()
        if wait_until(shown_now, timeout_s):
            return True
        self.log("FAIL: %s not shown within %s s; the screen reads:\n%s"
                 % (name, timeout_s, self.text()))
        # Whether the program still takes its turns and the page still shows its pictures.
        turns, last_picture = self.activity()
        since = (None if last_picture is None
                 else self.script("return performance.now()") - last_picture)
        self.log("  the program's turns so far: %s; ms since the last picture: %s"
                 % (turns, since))
        self.failures += 1
        return False

    def wait_row(self, name, timeout_s, row, text, ink=None, regions=()):
        return self.wait_for(name, timeout_s, lambda: self.rows[row] == text, ink, regions)

    def wait_text(self, name, timeout_s, text, ink=None):
        return self.wait_for(name, timeout_s, lambda: self.text() == text, ink)


def character_code(c):
    """The KeyboardEvent code of a character on a US keyboard."""
    if c.isalpha() and c.isascii():
        return "Key" + c.upper()
    if c.isdigit():
        return "Digit" + c
    return {" ": "Space", "-": "Minus", "=": "Equal", ".": "Period", ",": "Comma"}.get(c, "")
