#!/usr/bin/python3
"""Writes the web page (index.html) with each style sheet it marks `data-inline` written into it
in place of its link: a request fewer before the program can start, on a network where each
costs a round trip. The sheet stays a file of its own in the tree.
Usage: inline_styles.py PAGE_IN PAGE_OUT"""

import os
import re
import sys

LINK = re.compile(r'<link rel="stylesheet" href="([^"?#]+)" data-inline>')


def inlined(page, folder):
    def sheet(match):
        with open(os.path.join(folder, match.group(1))) as css:
            return "<style>\n/* %s */\n%s</style>" % (match.group(1), css.read())
    return LINK.sub(sheet, page)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    source, target = sys.argv[1], sys.argv[2]
    with open(source) as page:
        text = inlined(page.read(), os.path.dirname(os.path.abspath(source)))
    with open(target, "w") as out:
        out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
