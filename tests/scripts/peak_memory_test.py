#!/usr/bin/env python3
"""scripts/peak_memory on commands of known size: the memory of forked
children counts, pages they share with their parent count once, and the
command's exit status comes back."""
import re
import subprocess
import sys
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "peak_memory"

# Holds `mib` MiB of its own (touched) for a second, in `procs` processes:
# the parent fills it, then forks; each child writes its own copy when
# `write` is set, else only reads the shared pages.
HOLD = """
import os, sys, time
mib, procs, write = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3] == "1"
block = bytearray(mib << 20)
for i in range(0, len(block), 4096):
    block[i] = 1
kids = []
for _ in range(procs - 1):
    pid = os.fork()
    if pid == 0:
        if write:
            for i in range(0, len(block), 4096):
                block[i] = 1
        time.sleep(1.2)
        os._exit(0)
    kids.append(pid)
time.sleep(1.2)
for k in kids:
    os.waitpid(k, 0)
"""


def run(*args):
    r = subprocess.run([sys.executable, str(SCRIPT), *args], capture_output=True, text=True, timeout=60)
    m = re.search(r"peak memory (\d+\.\d+) GiB .* largest process (\d+\.\d+) GiB", r.stdout)
    return r, (float(m.group(1)), float(m.group(2))) if m else None


class PeakMemoryTest(unittest.TestCase):
    def test_children_count_and_shared_pages_count_once(self):
        cases = [  # (MiB, processes, children write) -> expected summed GiB
            (200, 1, False, 200 / 1024),
            (200, 3, True, 3 * 200 / 1024),   # each child its own copy
            (200, 3, False, 200 / 1024),      # shared, counted once
        ]
        for mib, procs, write, want in cases:
            with self.subTest(mib=mib, procs=procs, write=write):
                r, figures = run(sys.executable, "-c", HOLD, str(mib), str(procs), "1" if write else "0")
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertIsNotNone(figures, r.stdout)
                peak, largest = figures
                self.assertGreater(peak, want * 0.85)
                self.assertLess(peak, want * 1.25 + 0.05)
                self.assertGreater(largest, 200 / 1024 * 0.85)

    def test_exit_status_and_errors(self):
        r, figures = run(sys.executable, "-c", "import sys; sys.exit(3)")
        self.assertEqual(r.returncode, 3)
        self.assertIsNotNone(figures)
        r, _ = run("/nonexistent/program")
        self.assertEqual(r.returncode, 127)
        self.assertIn("/nonexistent/program", r.stderr)
        r, _ = run()
        self.assertEqual(r.returncode, 2)
        self.assertIn("usage", r.stderr)


if __name__ == "__main__":
    unittest.main()
