#!/usr/bin/env python3
"""The benchmark table (scripts/lib/bench_table.py) on results of its own
making: a row's figure and verdict are its run's own, and the takes after
the run stand beside it with their loads."""
import contextlib
import io
import json
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts" / "lib"))
import bench_table  # noqa: E402


def result(path, cpu_ms_per_key):
    bench = {"name": "BM_ProgramTyping/iterations:1", "cpu_ms_per_key": cpu_ms_per_key,
             "small_text_cpu_ms_per_key": 6.0, "a_keys_cpu_ms_per_key": 17.3}
    path.write_text(json.dumps({"benchmarks": [bench]}))


class RetakeTest(unittest.TestCase):
    def setUp(self):
        self.results = Path(tempfile.mkdtemp())

    def tearDown(self):
        shutil.rmtree(self.results)

    def typing_row(self):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            bench_table.table(str(self.results), ["typing"])
        return next(line for line in out.getvalue().splitlines() if line.startswith("typing:"))

    def test_retakes_stand_beside_the_runs_figure_and_never_change_its_verdict(self):
        result(self.results / "program_typing_bench.json", 16.3)
        result(self.results / "program_typing_bench.retake-1.json", 11.7)
        result(self.results / "program_typing_bench.retake-2.json", 15.0)
        (self.results / "loads.txt").write_text(
            "program_typing_bench 1.58\nprogram_typing_bench.retake-1 0.10\nprogram_typing_bench.retake-2 0.40\n")
        row = self.typing_row()
        self.assertIn("16.3 ms", row)
        self.assertRegex(row, r"<= 16 ms\s+NO\s")
        self.assertIn("taken again after the run: 11.7 ms (load 0.10), 15 ms (load 0.40)", row)
        self.assertRegex(row, r"1\.58$")

    def test_a_run_without_retakes_shows_none(self):
        result(self.results / "program_typing_bench.json", 14.0)
        row = self.typing_row()
        self.assertRegex(row, r"<= 16 ms\s+yes\s")
        self.assertNotIn("taken again", row)


if __name__ == "__main__":
    unittest.main()
