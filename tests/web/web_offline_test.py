#!/usr/bin/python3
"""The game's web page installable and kept for visits with no network, in headless Chromium, on
a copy of the built site: the manifest (name, full screen, any orientation, the icons, one of them
for a home screen's mask) and the tab's icon, nothing missing for an installation; a first visit
that fetches each file of the site once, the worker's own fetches, seen through the browser's
DevTools endpoint, included; opened once, then reloaded with the network cut (the
DevTools protocol's offline mode and the server stopped), the title shows and a match plays.
Then the copy rebuilt with a changed file (its service worker listed again by the build's own
script): one reload with the network runs the new build, and the old build's files are gone.
Last, a server caught half-way through an update (a file changed after its listing): the page
stays wholly on the build it had. The site's configuration (zarn-site.json), in no build, is read
as its host last edited it, and offline as it was read last.
Environment: ZARN_WEB_SITE, ZARN_SCREEN_READER, ZARN_E2E_OUTPUT."""

import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_page import (CURSOR_MARK, LIGHT_GREY, SKIPPED, BrowserPage, built_site,  # noqa: E402
                          verdict, wait_until)
from devtools_session import Browser  # noqa: E402
from site_server import SiteServer  # noqa: E402
from web_play_test import TITLE, TRACKS, check_win, match_row  # noqa: E402

SITE_VERSION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake",
                            "site_version.py")
KEPT_WITHIN_S = 15
ICON_SIZES = {"icons/zarn-32.png": 32, "icons/zarn-180.png": 180, "icons/zarn-192.png": 192,
              "icons/zarn-512.png": 512, "icons/zarn-maskable-512.png": 512}

# The page's service worker once it controls the page, and the builds its caches keep.
KEPT = """
const done = arguments[arguments.length - 1];
const controlled = !!navigator.serviceWorker.controller;
caches.keys().then((names) => done([controlled,
  names.filter((name) => name.startsWith('zarn-build-')).sort()]));
"""
# A mark the changed build's zarn_page.js sets, and what a page of the first build reads.
MARK = "window.zarnBuildMark = 'second';\n"
READ_MARK = "return window.zarnBuildMark || 'first'"
OFFLINE = {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1}
ONLINE = dict(OFFLINE, offline=False)


def kept(page):
    return page.driver.execute_async_script(KEPT)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def check_installable(page, site):
    manifest = page.driver.execute_cdp_cmd("Page.getAppManifest", {})
    page.check("the manifest read without errors", [], manifest.get("errors"))
    data = json.loads(manifest.get("data") or "{}")
    # Installed, the page turns with the phone, as in a tab.
    page.check("the manifest: name, display, orientation",
               ("THE ZARN", "fullscreen", "any"),
               (data.get("name"), data.get("display"), data.get("orientation")))
    icons = {icon["src"].split("?v=")[0]: (icon["sizes"], icon.get("purpose", "any"))
             for icon in data.get("icons", [])}
    page.check("the manifest's icons, one for a home screen's mask",
               {"icons/zarn-192.png": ("192x192", "any"), "icons/zarn-512.png": ("512x512", "any"),
                "icons/zarn-maskable-512.png": ("512x512", "maskable")}, icons)
    page.check("nothing keeps the page from being installed", [],
               page.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
               .get("installabilityErrors"))
    page.check("the tab's icon", "icons/zarn-32.png", page.script(
        "return document.querySelector('link[rel=icon]').getAttribute('href')").split("?")[0])
    page.check("each icon a PNG of its size", {name: (size, size) for name, size in
                                               ICON_SIZES.items()},
               {name: png_size(os.path.join(site, name)) for name in ICON_SIZES})


def play_a_match(page, name):
    page.wait_text(name + "_title", 10, TITLE, ink=LIGHT_GREY)
    page.type_text("1")
    page.wait_row(name + "_name1", 5, 11, CURSOR_MARK, ink=LIGHT_GREY)
    page.enter()
    page.wait_row(name + "_name2", 5, 15, CURSOR_MARK, ink=LIGHT_GREY)
    page.enter()
    page.wait_row(name + "_go", 8, 22, match_row("joueur 1", "joueur 2", "go"), ink=LIGHT_GREY,
                  regions=TRACKS)
    page.type_text(" " * 50)
    check_win(page, 1, 1)


def rebuild(site, change):
    """A file of the copy changed, and its service worker listed again as the build does."""
    change()
    subprocess.run([sys.executable, SITE_VERSION, site], check=True, capture_output=True)


def append(site, name, text):
    with open(os.path.join(site, name), "a") as f:
        f.write(text)


# The signalling server's host in the site's configuration, as the page reads it.
CONFIG_HOST = """
const done = arguments[arguments.length - 1];
fetch('zarn-site.json', { cache: 'no-store' }).then((response) => response.json()).then(
  (config) => done(config.signalling.host), () => done(null));
"""


def configure(site, host):
    with open(os.path.join(site, "zarn-site.json"), "w") as f:
        json.dump({"signalling": {"host": host, "port": 443, "path": "/", "secure": True},
                   "iceServers": []}, f)


def config_host(page):
    return page.driver.execute_async_script(CONFIG_HOST)


def site_names(site):
    return sorted(os.path.relpath(os.path.join(folder, name), site).replace(os.sep, "/")
                  for folder, _, names in os.walk(site) for name in names)


def check_fetched_once(page, browser, site):
    """What a first visit fetched from the network, the worker's fetches included: each file of
    the site once (the worker takes those the page loaded from the browser's cache), the page
    itself by its address."""
    fetched = {}
    total = 0
    for _, url, size in browser.transfers(page.url):
        name = url[len(page.url):].split("?", 1)[0] or "index.html"
        fetched[name] = fetched.get(name, 0) + 1
        total += size
    page.log("a first visit: %d files fetched, %d bytes on the wire" % (len(fetched), total))
    page.check("a first visit fetches each file of the site once",
               {name: 1 for name in site_names(site) if name != "zarn-site.json"},
               {name: count for name, count in fetched.items() if name != "zarn-site.json"})


def offline_and_updates(page, server, site):
    with Browser(page.driver) as browser:
        page.open()
        page.wait_text("title", 10, TITLE, ink=LIGHT_GREY)
        check_installable(page, site)
        wait_until(lambda: kept(page)[0], KEPT_WITHIN_S)
        first = kept(page)
        page.check("the page controlled by its worker, one build kept", (True, 1),
                   (first[0], len(first[1])))
        check_fetched_once(page, browser, site)
    for host in ("first.invalid", "second.invalid"):
        configure(site, host)
        page.check("the site's configuration as its host edited it last", host, config_host(page))

    page.driver.execute_cdp_cmd("Network.enable", {})
    page.driver.execute_cdp_cmd("Network.emulateNetworkConditions", OFFLINE)
    server.stop()
    page.driver.refresh()
    play_a_match(page, "offline")
    page.check("offline: the first build", "first", page.script(READ_MARK))
    page.check("offline: the site's configuration last read", "second.invalid",
               config_host(page))

    rebuild(site, lambda: append(site, "zarn_page.js", MARK))
    server.start()
    page.driver.execute_cdp_cmd("Network.emulateNetworkConditions", ONLINE)
    page.driver.refresh()
    page.wait_text("second_title", 10, TITLE, ink=LIGHT_GREY)
    page.check("one reload with the network: the new build runs", "second",
               page.script(READ_MARK))
    wait_until(lambda: kept(page)[1] != first[1] and len(kept(page)[1]) == 1, KEPT_WITHIN_S)
    second = kept(page)
    page.check("the new build kept, the old one gone", (True, 1, False),
               (second[0], len(second[1]), second[1] == first[1]))

    # Listed, then changed again before the server is done: the listing and the file disagree.
    rebuild(site, lambda: append(site, "zarn_page.js", "// third\n"))
    append(site, "zarn_page.js", "window.zarnBuildMark = 'mixed';\n")
    page.driver.refresh()
    page.wait_text("half_updated_title", 10, TITLE, ink=LIGHT_GREY)
    page.check("a server half-way through an update: the page stays on its build",
               ("second", second[1]), (page.script(READ_MARK), kept(page)[1]))
    play_a_match(page, "half_updated")


def on_a_copy_of_the_site(test):
    """`test(page, server, site)` on a copy of the built site that it may change, served by a
    server it may stop; the test's verdict."""
    built = built_site()
    if built is None:
        return SKIPPED
    scratch = tempfile.mkdtemp(prefix="zarn-site-")
    site = os.path.join(scratch, "site")
    shutil.copytree(built, site)
    server = SiteServer(site).start()
    page = BrowserPage(site, os.environ["ZARN_E2E_OUTPUT"], os.environ["ZARN_SCREEN_READER"],
                       server=server)
    try:
        with page:
            test(page, server, site)
    finally:
        if server.server is not None:
            server.stop()
        shutil.rmtree(scratch, ignore_errors=True)
    return verdict(page)


def main():
    return on_a_copy_of_the_site(offline_and_updates)


if __name__ == "__main__":
    sys.exit(main())
