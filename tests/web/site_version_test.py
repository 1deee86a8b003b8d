#!/usr/bin/python3
"""The build's listing of the web site for its service worker (cmake/site_version.py), on small
sites made here: the page's names of site files followed by their hashes; the worker's marked
line filled in with every other file (a sub-folder's too) and its SHA-256, and the digits of a
hash the names carry; the manifest's icons named with their hashes, the manifest listed as
rewritten; the same files give
the same page and worker, run after run; a change of any one file, of the worker's own code, or
a new file, gives a new version, where the site's configuration (zarn-site.json, which its host
edits) is in no listing and changes none; a site past the size limit fails, its worker left as it
was; a worker without its one marked line fails; the page's decoded size of a file it names
(data-NAME-bytes after data-NAME) filled in, run after run."""

import hashlib
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake",
                      "site_version.py")
WORKER = "// the worker\nconst SITE = { version: 'unbuilt', files: {} };\nself.x = 1;\n"
FILES = {"index.html": b'<link href="icons/zarn-32.png"><script src="zarn.js" data-x="other.js">',
         "zarn.js": b"var a;", "icons/zarn-32.png": b"\x89PNG"}
LIMIT_BYTES = 400 * 1024

failures = 0
sites = []


def check(what, expected, actual):
    global failures
    if expected == actual:
        print("ok: %s" % what)
    else:
        failures += 1
        print("FAIL: %s\n  expected: %r\n  actual:   %r" % (what, expected, actual))


def make_site(files, worker=WORKER):
    site = tempfile.mkdtemp(prefix="zarn-site-version-")
    sites.append(site)
    for name, data in files.items():
        os.makedirs(os.path.dirname(os.path.join(site, name)), exist_ok=True)
        with open(os.path.join(site, name), "wb") as f:
            f.write(data)
    with open(os.path.join(site, "service_worker.js"), "w") as f:
        f.write(worker)
    return site


def run(site):
    return subprocess.run([sys.executable, SCRIPT, site], capture_output=True, text=True)


def worker_of(site):
    with open(os.path.join(site, "service_worker.js")) as f:
        return f.read()


def listed(site):
    """The version and the files the worker's marked line holds."""
    for line in worker_of(site).split("\n"):
        if line.startswith("const SITE = "):
            return json.loads(line[len("const SITE = "):].rstrip(";"))
    return None


def version_after(files, worker=WORKER):
    site = make_site(files, worker)
    run(site)
    return listed(site)["version"]


def checks():
    site = make_site(FILES)
    check("a site listed", 0, run(site).returncode)
    first = worker_of(site)
    with open(os.path.join(site, "index.html"), "rb") as f:
        page = f.read()
    short = {name: hashlib.sha256(data).hexdigest()[:12] for name, data in FILES.items()}
    check("the page names each site file with its hash, and nothing else",
          ('<link href="icons/zarn-32.png?v=%s"><script src="zarn.js?v=%s" data-x="other.js">'
           % (short["icons/zarn-32.png"], short["zarn.js"])).encode(), page)
    check("every file but the worker, with its SHA-256, the page as it now is",
          dict({name: hashlib.sha256(data).hexdigest() for name, data in FILES.items()},
               **{"index.html": hashlib.sha256(page).hexdigest()}),
          listed(site)["files"])
    check("the rest of the worker as it was", ["// the worker", "self.x = 1;", ""],
          [line for line in first.split("\n") if not line.startswith("const SITE = ")])
    run(site)
    check("run again on the same files: the same worker", first, worker_of(site))
    with open(os.path.join(site, "index.html"), "rb") as f:
        check("run again on the same files: the same page", page, f.read())

    check("the digits of a hash the page's names carry, for the worker", 12,
          listed(site)["hashDigits"])

    manifest = json.dumps({"icons": [{"src": "icons/zarn-32.png", "sizes": "32x32"}]}).encode()
    named = make_site(dict(FILES, **{"manifest.json": manifest,
                                     "index.html": b'<link rel="manifest" href="manifest.json">'}))
    run(named)
    with open(os.path.join(named, "manifest.json"), "rb") as f:
        rewritten = f.read()
    with open(os.path.join(named, "index.html"), "rb") as f:
        named_page = f.read()
    check("the manifest's icons named with their hashes",
          ["icons/zarn-32.png?v=%s" % short["icons/zarn-32.png"]],
          [icon["src"] for icon in json.loads(rewritten)["icons"]])
    digest = hashlib.sha256(rewritten).hexdigest()
    check("the manifest listed and named by the page as rewritten",
          (digest, b'<link rel="manifest" href="manifest.json?v=%s">' % digest[:12].encode()),
          (listed(named)["files"]["manifest.json"], named_page))
    run(named)
    with open(os.path.join(named, "manifest.json"), "rb") as f:
        check("run again: the same manifest", rewritten, f.read())

    base = listed(site)["version"]
    changes = [
        ("a file changed", dict(FILES, **{"zarn.js": b"var b;"}), WORKER),
        ("a file in a sub-folder changed", dict(FILES, **{"icons/zarn-32.png": b"\x89PNG!"}),
         WORKER),
        ("a file added", dict(FILES, **{"manifest.json": b"{}"}), WORKER),
        ("the worker's code changed", FILES, WORKER.replace("self.x = 1", "self.x = 2")),
    ]
    for what, files, worker in changes:
        check(what + ": a new version", True, version_after(files, worker) != base)

    configured = make_site(dict(FILES, **{"zarn-site.json": b'{"signalling": null}'}))
    run(configured)
    check("the site's configuration: not listed, the version as without it", (False, base),
          ("zarn-site.json" in listed(configured)["files"], listed(configured)["version"]))

    noise = random.Random(1).randbytes(LIMIT_BYTES + 1)  # does not compress
    big = make_site(dict(FILES, **{"zarn.wasm": noise}))
    result = run(big)
    check("past the size limit: the build fails, the worker untouched", (1, WORKER),
          (result.returncode, worker_of(big)))
    check("past the size limit: the message says so", True,
          "more than its limit" in result.stderr)

    sized = make_site(dict(FILES, **{
        "index.html": b'<script src="l.js" data-wasm="zarn.wasm" data-wasm-bytes="0">',
        "l.js": b"", "zarn.wasm": bytes(1234)}))
    for time in ("first", "second"):
        run(sized)
        with open(os.path.join(sized, "index.html"), "rb") as f:
            check("the file's size in the page, run a %s time" % time, True,
                  b'data-wasm-bytes="1234">' in f.read())

    unmarked = make_site(FILES, worker="self.x = 1;\n")
    check("a worker without its marked line fails", True, run(unmarked).returncode != 0)


def main():
    try:
        checks()
    finally:
        for site in sites:
            shutil.rmtree(site, ignore_errors=True)
    if failures:
        print("%d check(s) failed" % failures)
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
