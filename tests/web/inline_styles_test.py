#!/usr/bin/python3
"""The page's style sheets written into it by the build (cmake/inline_styles.py), on a page made
here: a sheet it marks data-inline stands in its link's place; one it does not mark keeps its
link."""

import os
import shutil
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake",
                      "inline_styles.py")
PAGE = ('<head><link rel="stylesheet" href="a.css" data-inline>\n'
        '<link rel="stylesheet" href="b.css"></head>')
SHEETS = {"a.css": "p { color: red; }\n", "b.css": "p { color: blue; }\n"}
WANTED = ('<head><style>\n/* a.css */\np { color: red; }\n</style>\n'
          '<link rel="stylesheet" href="b.css"></head>')


def main():
    folder = tempfile.mkdtemp(prefix="zarn-inline-styles-")
    try:
        for name, text in dict(SHEETS, **{"index.html": PAGE}).items():
            with open(os.path.join(folder, name), "w") as f:
                f.write(text)
        out = os.path.join(folder, "out.html")
        status = subprocess.run([sys.executable, SCRIPT, os.path.join(folder, "index.html"),
                                 out]).returncode
        with open(out) as f:
            written = f.read() if status == 0 else None
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    if written != WANTED:
        print("FAIL: the page as written\n  expected: %r\n  actual:   %r" % (WANTED, written))
        return 1
    print("ok: the marked sheet written in, the other linked")
    return 0


if __name__ == "__main__":
    sys.exit(main())
