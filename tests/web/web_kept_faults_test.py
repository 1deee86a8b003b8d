#!/usr/bin/python3
"""The files the page's service worker keeps, gone wrong, in headless Chromium on a copy of the
built site. A kept file damaged on the disk (zarn.wasm: garbage of the same length, or cut short;
index.html emptied), found by the worker's next start: with no network the page says which file
it cannot load, in its one sentence; with the network the file is fetched again, kept whole, and
the page plays. Then a disk with room for one build only (the origin's quota just above what one
build takes): a new build replaces the old one, never the old build played on silently; and with
room for none, the new build plays from the network.
Environment: ZARN_WEB_SITE, ZARN_SCREEN_READER, ZARN_E2E_OUTPUT."""

import hashlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_page import LIGHT_GREY, wait_until  # noqa: E402
from web_offline_test import (KEPT_WITHIN_S, MARK, OFFLINE, ONLINE, READ_MARK, append,  # noqa: E402
                              kept, on_a_copy_of_the_site, rebuild)
from web_play_test import TITLE  # noqa: E402

CANNOT_START = "\u00a0: le jeu ne peut pas démarrer."
SAID_WITHIN_S = 10

# A kept file of a build damaged as a disk's fault would: every byte changed, the first half
# only, or nothing left. Answers the file's length before.
DAMAGE = """
const [build, name, how, done] = arguments;
(async () => {
  const cache = await caches.open(build);
  const url = new URL(name, location.href).href;
  const whole = await cache.match(url);
  const bytes = new Uint8Array(await whole.arrayBuffer());
  const damaged = how === 'garbage' ? bytes.map((byte, i) => byte ^ (0x5a + i) & 0xff)
    : how === 'cut' ? bytes.slice(0, bytes.length >> 1) : new Uint8Array(0);
  await cache.put(url, new Response(damaged, { headers: whole.headers }));
  done(bytes.length);
})();
"""
# The SHA-256 of a kept file of a build, or null where there is none.
KEPT_DIGEST = """
const [build, name, done] = arguments;
(async () => {
  const kept = await (await caches.open(build)).match(new URL(name, location.href).href);
  if (!kept) return done(null);
  const digest = await crypto.subtle.digest('SHA-256', await kept.arrayBuffer());
  done(Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join(''));
})();
"""
# The page's sentence, where it says one.
SENTENCE = """
const status = document.getElementById('status');
const text = document.getElementById('status-text');
return status && text && status.getAttribute('role') === 'alert' ? text.textContent : null;
"""
STORAGE_USE = """
const done = arguments[arguments.length - 1];
navigator.storage.estimate().then((estimate) => done(estimate.usage));
"""

NO_NETWORK = "n'a pas pu être chargé (pas de réseau)"
# Each case: its name, the file, its damage, the sentence with no network.
CASES = [
    ("wasm_garbage", "zarn.wasm", "garbage", "Le fichier zarn.wasm " + NO_NETWORK + CANNOT_START),
    ("wasm_cut", "zarn.wasm", "cut", "Le fichier zarn.wasm " + NO_NETWORK + CANNOT_START),
    ("page_emptied", "index.html", "empty",
     "Le fichier index.html gardé pour jouer hors ligne est abîmé, et le réseau ne répond pas"
     + CANNOT_START),
]


def file_digest(site, name):
    with open(os.path.join(site, name), "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def restart_worker(page):
    """The worker stopped, as between two runs of the browser: its next start finds the disk as
    it is."""
    page.driver.execute_cdp_cmd("ServiceWorker.enable", {})
    page.driver.execute_cdp_cmd("ServiceWorker.stopAllWorkers", {})


def set_network(page, server, up):
    page.driver.execute_cdp_cmd("Network.emulateNetworkConditions", ONLINE if up else OFFLINE)
    if up:
        server.start()
    else:
        server.stop()


def the_one_build(page):
    wait_until(lambda: kept(page)[0] and len(kept(page)[1]) == 1, KEPT_WITHIN_S)
    controlled, builds = kept(page)
    page.check("the page controlled by its worker, one build kept", (True, 1),
               (controlled, len(builds)))
    return builds[0] if builds else None


def damaged_file(page, server, site, build, case):
    name, file, how, sentence = case
    length = page.driver.execute_async_script(DAMAGE, build, file, how)
    page.check(name + ": the kept file damaged", True, length > 0)
    restart_worker(page)

    # The browser's own copy would mend it with no network: gone too, as it may be.
    page.driver.execute_cdp_cmd("Network.clearBrowserCache", {})
    set_network(page, server, False)
    page.driver.refresh()
    said = wait_until(lambda: page.script(SENTENCE) is not None, SAID_WITHIN_S)
    with open(os.path.join(page.output_dir, name + "_offline.png"), "wb") as shot:
        shot.write(page.screenshot_png())
    page.check(name + ": with no network, the sentence naming the file", sentence,
               page.script(SENTENCE) if said else None)

    set_network(page, server, True)
    page.driver.refresh()
    page.wait_text(name + "_mended_title", 10, TITLE, ink=LIGHT_GREY)
    # Kept as the worker answers the page; the browser may make the write seen a little later.
    good = file_digest(site, file)
    wait_until(lambda: page.driver.execute_async_script(KEPT_DIGEST, build, file) == good,
               SAID_WITHIN_S)
    page.check(name + ": with the network, the file kept whole again", good,
               page.driver.execute_async_script(KEPT_DIGEST, build, file))


def new_build_on_a_full_disk(page, site, first):
    """Room for one build: the next replaces it. Room for none: the next plays from the network."""
    usage = page.driver.execute_async_script(STORAGE_USE)
    origin = page.url.rstrip("/")
    page.driver.execute_cdp_cmd("Storage.overrideQuotaForOrigin",
                                {"origin": origin, "quotaSize": usage * 3 // 2})
    rebuild(site, lambda: append(site, "zarn_page.js", MARK))
    page.driver.refresh()
    page.wait_text("full_disk_title", 10, TITLE, ink=LIGHT_GREY)
    page.check("room for one build: the new build runs", "second", page.script(READ_MARK))
    second = the_one_build(page)
    page.check("room for one build: the new build kept in place of the old", True,
               second is not None and second != first)

    page.driver.execute_cdp_cmd("Storage.overrideQuotaForOrigin",
                                {"origin": origin, "quotaSize": usage // 2})
    rebuild(site, lambda: append(site, "zarn_page.js", "window.zarnBuildMark = 'third';\n"))
    page.driver.refresh()
    page.wait_text("no_room_title", 10, TITLE, ink=LIGHT_GREY)
    page.check("room for no build: the new build runs, from the network", "third",
               page.script(READ_MARK))
    page.driver.execute_cdp_cmd("Storage.overrideQuotaForOrigin", {"origin": origin})


def kept_faults(page, server, site):
    page.open()
    page.wait_text("title", 10, TITLE, ink=LIGHT_GREY)
    build = the_one_build(page)
    page.driver.execute_cdp_cmd("Network.enable", {})
    for case in CASES:
        damaged_file(page, server, site, build, case)
    new_build_on_a_full_disk(page, site, build)


def main():
    return on_a_copy_of_the_site(kept_faults)


if __name__ == "__main__":
    sys.exit(main())
