#!/usr/bin/env python3
"""The summary of a test run: what ran, what was skipped and why.

ctest counts a test program that passes as passed, whatever its tests
skipped. Each GoogleTest program writes its results into REPORT_DIR
(GTEST_OUTPUT=xml:REPORT_DIR/, set by run_tests in scripts/lib/common.sh);
this reads them and prints how many tests ran, how many were skipped, with
each reason and how often it was given, and, as the last line, whether the
tests on the real start folder (build/data_real) ran: a test that asked for
the folder and found none carries the property real_folder="absent"
(tests/kit/real_folder.h), whether it skipped or ran on a small fixture in
its place.

Usage: test_summary.py REPORT_DIR
Prints nothing and ends with 0 when REPORT_DIR holds no results.
"""
import collections
import os
import sys
import xml.etree.ElementTree as ET


def properties(case):
    """The properties a test recorded (as attributes in older GoogleTest
    versions, as <property> elements in newer ones)."""
    found = dict(case.attrib)
    for p in case.iter("property"):
        found[p.get("name")] = p.get("value")
    return found


def skip_reason(case):
    """The reason a skipped test gave: its message after the first line,
    which names the place of the skip."""
    skipped = case.find("skipped")
    text = "" if skipped is None else (skipped.get("message") or skipped.text or "")
    reason = " ".join(text.split("\n", 1)[1].split()) if "\n" in text else ""
    return reason or "no reason given"


def read_reports(folder):
    cases = []
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".xml"):
            continue
        try:
            root = ET.parse(os.path.join(folder, name)).getroot()
        except ET.ParseError as e:
            print(f"test summary: {name} cannot be read ({e})", file=sys.stderr)
            continue
        for suite in root.iter("testsuite"):
            for case in suite.iter("testcase"):
                cases.append((suite.get("name", "?") + "." + case.get("name", "?"), case))
    return cases


def summary(folder):
    """The summary's lines (empty when there are no results)."""
    cases = read_reports(folder)
    if not cases:
        return []
    ran = skipped = failed = 0
    reasons = collections.Counter()
    examples = {}
    without_real = collections.Counter()  # "skipped" / "ran on a fixture"
    for name, case in cases:
        if case.get("status") == "notrun":
            continue
        is_skip = case.get("result") == "skipped" or case.find("skipped") is not None
        if properties(case).get("real_folder") == "absent":
            without_real["skipped" if is_skip else "ran on a small fixture in its place"] += 1
        if is_skip:
            skipped += 1
            reason = skip_reason(case)
            reasons[reason] += 1
            examples.setdefault(reason, name)
        else:
            ran += 1
            if case.find("failure") is not None:
                failed += 1
    lines = []
    if skipped:
        lines.append(f"{skipped} test{'s' if skipped != 1 else ''} skipped:")
        for reason, n in sorted(reasons.items(), key=lambda r: (-r[1], r[0])):
            lines.append(f"  {n:4}  {reason}  (e.g. {examples[reason]})")
    total = f"{ran} test{'s' if ran != 1 else ''} ran, {skipped} skipped"
    if failed:
        total += f", {failed} failed"
    if without_real:
        how = ", ".join(f"{n} {what}" for what, n in sorted(without_real.items(), key=lambda w: w[0] != "skipped"))
        lines.append(f"{total}. NO REAL START FOLDER: of the tests that check it, {how} "
                     "(scripts/test runs them on build/data_real).")
    else:
        lines.append(f"{total}; every test of the real start folder ran on it.")
    return lines


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    if not os.path.isdir(sys.argv[1]):
        return 0
    for line in summary(sys.argv[1]):
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
