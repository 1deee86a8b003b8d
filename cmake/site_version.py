#!/usr/bin/python3
"""Fills in the web site's service worker (service_worker.js in SITE_DIR) with the site's files,
each with its SHA-256, and the version that names the cache they are kept in: a hash of all of
them and of the worker's code, so that any change of any file makes a new version; run again on
the same files, it writes the same worker. Fails, with nothing written, where the
site's files gzipped one by one (as a server sends them) add up to more than the size limit.
The page (index.html) and the manifest's icons first have each file they name carry its own hash
(`zarn.js?v=HASH`), so that no cache of the browser's, its memory of the page before a reload
included, can hand a page the file of another build under the same name, and so that the worker,
asking for each file by the same name, finds the one the page has just loaded in the browser's
cache instead of fetching it again.
Usage: site_version.py SITE_DIR"""

import gzip
import hashlib
import json
import os
import re
import sys

WORKER = "service_worker.js"
# The site's configuration, which its host edits: read from the network at every visit, never
# part of a build.
CONFIG = "zarn-site.json"
# The line of the worker that the build fills in.
MARK = "const SITE = "
SIZE_LIMIT_BYTES = 400 * 1024
PAGE = "index.html"
MANIFEST = "manifest.json"
# An attribute of the page naming a file, with the hash it carried last time if any.
REFERENCE = re.compile(r'((?:src|href|data-[a-z]+)=")([^"?#]+)(?:\?v=[0-9a-f]*)?(")')
REFERENCE_HASH_DIGITS = 12
# A file's size as the browser decodes it, after the attribute naming the file: data-NAME="FILE"
# data-NAME-bytes="SIZE", for a loading bar where the server compresses the file.
DECODED_SIZE = re.compile(r'(data-([a-z]+)="([^"?#]+)[^"]*"\s+data-\2-bytes=")[0-9]*(")')


def site_files(site):
    """The files of the site but the worker and the configuration, by their path from the site's
    folder."""
    names = []
    for folder, _, files in os.walk(site):
        for name in files:
            path = os.path.relpath(os.path.join(folder, name), site).replace(os.sep, "/")
            if path not in (WORKER, CONFIG):
                names.append(path)
    return sorted(names)


def read(site, name):
    with open(os.path.join(site, name), "rb") as f:
        return f.read()


def with_file_hashes(page, digests):
    """The page with every site file it names followed by that file's hash."""
    def versioned(match):
        name = match.group(2)
        if name not in digests:
            return match.group(0)
        return "%s%s?v=%s%s" % (match.group(1), name, digests[name][:REFERENCE_HASH_DIGITS],
                                match.group(3))
    return REFERENCE.sub(versioned, page)


def with_file_sizes(page, site):
    """The page with the size of each file it gives one for filled in."""
    def sized(match):
        path = os.path.join(site, match.group(3))
        if not os.path.isfile(path):
            return match.group(0)
        return "%s%d%s" % (match.group(1), os.path.getsize(path), match.group(4))
    return DECODED_SIZE.sub(sized, page)


def with_icon_hashes(manifest, digests):
    """The manifest with each of its icons followed by that icon's hash."""
    data = json.loads(manifest)
    for icon in data.get("icons", []):
        name = icon["src"].split("?", 1)[0]
        if name in digests:
            icon["src"] = "%s?v=%s" % (name, digests[name][:REFERENCE_HASH_DIGITS])
    return json.dumps(data, indent=2, ensure_ascii=False) + "\n"


def filled_in(worker_text, site_line):
    lines = worker_text.split("\n")
    marked = [i for i, line in enumerate(lines) if line.startswith(MARK)]
    if len(marked) != 1:
        raise ValueError("%s: no single line starting with %r" % (WORKER, MARK))
    lines[marked[0]] = site_line
    return "\n".join(lines)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    site = sys.argv[1]
    files = {}
    for name in site_files(site):
        files[name] = hashlib.sha256(read(site, name)).hexdigest()
    rewritten = {}
    if MANIFEST in files:
        rewritten[MANIFEST] = with_icon_hashes(read(site, MANIFEST).decode(), files).encode()
        files[MANIFEST] = hashlib.sha256(rewritten[MANIFEST]).hexdigest()
    if PAGE in files:
        rewritten[PAGE] = with_file_hashes(with_file_sizes(read(site, PAGE).decode(), site),
                                           files).encode()
        files[PAGE] = hashlib.sha256(rewritten[PAGE]).hexdigest()
    listing = "".join("%s %s\n" % (digest, name) for name, digest in files.items())
    # The worker's own code counts too, all but the line filled in here.
    worker_code = filled_in(read(site, WORKER).decode(), MARK)
    listing += "%s %s\n" % (hashlib.sha256(worker_code.encode()).hexdigest(), WORKER)
    version = hashlib.sha256(listing.encode()).hexdigest()[:16]
    site_line = MARK + json.dumps({"version": version, "files": files,
                                   "hashDigits": REFERENCE_HASH_DIGITS}, indent=None) + ";"
    worker = filled_in(worker_code, site_line)

    gzipped = len(gzip.compress(worker.encode(), 9))
    gzipped += sum(len(gzip.compress(rewritten.get(name) or read(site, name), 9)) for name in files)
    if gzipped > SIZE_LIMIT_BYTES:
        print("site_version.py: the site is %d bytes gzipped, more than its limit of %d"
              % (gzipped, SIZE_LIMIT_BYTES), file=sys.stderr)
        return 1
    for name, data in rewritten.items():
        with open(os.path.join(site, name), "wb") as out:
            out.write(data)
    with open(os.path.join(site, WORKER), "w") as out:
        out.write(worker)
    print("site version %s: %d files, %d KB gzipped (at most %d KB)"
          % (version, len(files) + 1, round(gzipped / 1024), SIZE_LIMIT_BYTES // 1024))
    return 0


if __name__ == "__main__":
    sys.exit(main())
