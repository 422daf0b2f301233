#!/usr/bin/env python3
"""The layer check (scripts/check_layers.py) on a tree of its own making:
a library that includes a header of one it does not link is reported,
wherever it lies (tests/, bench/ and tools/ included), and one that links
a library defined after it; a library that includes only what it links
passes.

  check_layers_test.py CHECK_LAYERS_PY
"""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv.pop(1) if len(sys.argv) > 1 else str(
    pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_layers.py")


class LayerCheckTest(unittest.TestCase):
    def run_check(self, files, listing):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            for name, text in files.items():
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_text(text, encoding="utf-8")
            (root / "libraries.txt").write_text(listing, encoding="utf-8")
            r = subprocess.run([sys.executable, CHECK, str(root), str(root / "libraries.txt")],
                               capture_output=True, text=True)
            return r.returncode, r.stdout

    def test_an_include_of_a_library_not_linked_is_reported_in_every_folder(self):
        listing = ("wb_low low\nwb_high high wb_low\nwb_kit tests/kit wb_low\n"
                   "wb_tool tools/thing wb_low\nwb_bench bench/lib wb_low\n")
        for folder in ("tests/kit", "tools/thing", "bench/lib"):
            with self.subTest(folder=folder):
                files = {"low/low.h": "", "high/high.h": '#include "low/low.h"\n',
                         f"{folder}/a.h": '#include "low/low.h"\n#include "high/high.h"\n'}
                code, out = self.run_check(files, listing)
                self.assertEqual(code, 1)
                self.assertIn(f'{folder}/a.h:2: includes "high/high.h" of wb_high', out)

    def test_a_link_to_a_later_library_is_reported(self):
        code, out = self.run_check({"low/low.h": ""}, "wb_kit tests/kit wb_low\nwb_low low\n")
        self.assertEqual(code, 1)
        self.assertIn("wb_kit links wb_low, which is defined after it", out)

    def test_what_is_linked_passes(self):
        files = {"low/low.h": "", "high/high.h": '#include "low/low.h"\n',
                 "tests/kit/forms/a.cpp": '#include "high/high.h"\n#include "low/low.h"\n'}
        listing = "wb_low low\nwb_high high wb_low\nwb_kit tests/kit wb_low\nwb_forms tests/kit/forms wb_kit wb_high\n"
        code, out = self.run_check(files, listing)
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
