#!/usr/bin/env python3
"""The test summary (scripts/lib/test_summary.py) on result files as the
test programs write them: skips are counted by reason, and the last line
says whether the tests of the real start folder ran on it."""
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts" / "lib"))
import test_summary  # noqa: E402

HEAD = '<?xml version="1.0" encoding="UTF-8"?>\n<testsuites name="AllTests">\n'
ABSENT = '<properties><property name="real_folder" value="absent"/></properties>'


def case(name, result="completed", skip=None, real_absent=False, failure=False):
    inner = ""
    if skip is not None:
        inner += f'<skipped message="a_test.cpp:12&#x0A;{skip}"><![CDATA[a_test.cpp:12\n{skip}]]></skipped>'
    if failure:
        inner += '<failure message="a_test.cpp:3&#x0A;wrong" type=""/>'
    if real_absent:
        inner += ABSENT
    return f'<testcase name="{name}" status="run" result="{result}" classname="S">{inner}</testcase>\n'


class SummaryTest(unittest.TestCase):
    def setUp(self):
        self.dir = Path(tempfile.mkdtemp())

    def tearDown(self):
        shutil.rmtree(self.dir)

    def write(self, name, cases):
        (self.dir / name).write_text(HEAD + '<testsuite name="S">\n' + "".join(cases) + "</testsuite></testsuites>\n",
                                     encoding="utf-8")

    def test_skips_by_reason_and_the_real_folder_in_the_last_line(self):
        no_folder = "no real start folder (this build made none)"
        self.write("a_tests.xml", [
            case("One", "skipped", no_folder, real_absent=True),
            case("Two", "skipped", no_folder, real_absent=True),
            case("Three", "skipped", "fortunes-bg is not installed"),
            case("Four"),
        ])
        self.write("b_tests.xml", [case("Fixture", real_absent=True), case("Five", failure=True)])
        lines = test_summary.summary(str(self.dir))
        self.assertEqual(lines[0], "3 tests skipped:")
        self.assertEqual(lines[1], f"     2  {no_folder}  (e.g. S.One)")
        self.assertEqual(lines[2], "     1  fortunes-bg is not installed  (e.g. S.Three)")
        self.assertEqual(lines[-1], "3 tests ran, 3 skipped, 1 failed. NO REAL START FOLDER: of the tests that "
                                    "check it, 2 skipped, 1 ran on a small fixture in its place "
                                    "(scripts/test runs them on build/data_real).")

    def test_a_run_on_the_real_folder_says_so(self):
        self.write("a_tests.xml", [case("One"), case("Two", "skipped", "")])
        lines = test_summary.summary(str(self.dir))
        self.assertEqual(lines, ["1 test skipped:", "     1  no reason given  (e.g. S.Two)",
                                 "1 test ran, 1 skipped; every test of the real start folder ran on it."])

    def test_no_results_no_summary(self):
        self.assertEqual(test_summary.summary(str(self.dir)), [])


if __name__ == "__main__":
    unittest.main()
