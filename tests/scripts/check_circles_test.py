#!/usr/bin/env python3
"""The module circle check (scripts/check_circles.py) on trees of its own
making: two modules whose files include each other's headers are a new
circle, reported unless listed; a listed circle that is gone is reported
too; a module's internal header that includes its public one, and a chain
that goes one way, are no circle.

  check_circles_test.py CHECK_CIRCLES_PY
"""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv.pop(1) if len(sys.argv) > 1 else str(
    pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_circles.py")

# A pass split in two whose halves include each other, through a third.
SPLIT = {
    "p/pass.h": "", "p/pass.cpp": '#include "p/pass.h"\n#include "p/hooks.h"\n',
    "p/hooks.h": "", "p/hooks.cpp": '#include "p/hooks.h"\n#include "p/governed.h"\n',
    "p/governed.h": "", "p/governed.cpp": '#include "p/pass.h"\n',
}


class CircleCheckTest(unittest.TestCase):
    def run_check(self, files, listed):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            for name, text in files.items():
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_text(text, encoding="utf-8")
            (root / "known.txt").write_text(listed, encoding="utf-8")
            r = subprocess.run([sys.executable, CHECK, str(root), str(root / "known.txt")],
                               capture_output=True, text=True)
            return r.returncode, r.stdout

    def test_a_new_circle_is_reported_with_all_its_modules(self):
        code, out = self.run_check(SPLIT, "")
        self.assertEqual(code, 1)
        self.assertIn("a new circle of modules (each includes the others' headers): p/governed p/hooks p/pass", out)

    def test_a_listed_circle_passes_and_a_mended_one_must_leave_the_list(self):
        code, out = self.run_check(SPLIT, "# known\np/governed p/hooks p/pass  # a reason\n")
        self.assertEqual(code, 0, out)
        mended = dict(SPLIT, **{"p/governed.cpp": '#include "p/governed.h"\n'})
        code, out = self.run_check(mended, "p/governed p/hooks p/pass\n")
        self.assertEqual(code, 1)
        self.assertIn("listed circle no longer there (take it off", out)
        self.assertIn("): p/governed p/hooks p/pass", out)

    def test_an_internal_header_and_a_one_way_chain_are_no_circle(self):
        files = {"m/table.h": "", "m/table_internal.h": '#include "m/table.h"\n',
                 "m/table.cpp": '#include "m/table.h"\n#include "m/table_internal.h"\n',
                 "m/image.cpp": '#include "m/table_internal.h"\n',
                 "n/user.h": '#include "m/table.h"\n', "n/user.cpp": '#include "n/user.h"\n',
                 "build/n/user.cpp": '#include "m/table.h"\n'}
        code, out = self.run_check(files, "")
        self.assertEqual(code, 0, out)
        self.assertIn("0 known circles of modules, no new one", out)


if __name__ == "__main__":
    unittest.main()
