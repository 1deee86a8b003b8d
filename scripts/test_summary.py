#!/usr/bin/python3
"""The end of `make test`: each skipped test with the line it gave for its skip, then one line
of what ran and passed, from CTest's JUnit report.
    test_summary.py JUNIT_XML FUZZ_SECONDS"""

import sys
import xml.etree.ElementTree as ElementTree


def skip_reason(case):
    out = case.find("system-out")
    lines = (out.text or "").splitlines() if out is not None else []
    reasons = [line for line in lines if line.startswith("SKIP")]
    return "; ".join(reasons) if reasons else "(no reason given)"


def main():
    report, fuzz_seconds = sys.argv[1], sys.argv[2]
    cases = list(ElementTree.parse(report).getroot().iter("testcase"))
    skipped = [case for case in cases if case.get("status") == "notrun"]
    for case in skipped:
        print("skipped: %s: %s" % (case.get("name"), skip_reason(case)))
    print("make test: lint, tidy, %d tests%s, clang build and unit tests, fuzz %s s a target: "
          "all passed" % (len(cases), " (%d skipped)" % len(skipped) if skipped else "",
                          fuzz_seconds))


if __name__ == "__main__":
    main()
