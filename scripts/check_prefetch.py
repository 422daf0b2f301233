#!/usr/bin/env python3
"""Checks that every prefetch goes through platform::fetch_ahead.

GCC takes a function that holds nothing but __builtin_prefetch for a pure
one and drops the calls to it, since no one uses their result: the
prefetch is gone without a word. fetch_ahead (platform/large_memory.h)
keeps it. Fails on a __builtin_prefetch or _mm_prefetch anywhere else in
the sources.

Usage: check_prefetch.py SOURCE_ROOT
"""
import os
import re
import sys

PREFETCH = re.compile(r"\b(__builtin_prefetch|_mm_prefetch)\s*\(")
ALLOWED = {os.path.join("platform", "large_memory.h")}
SKIPPED = {".git", "node_modules"}  # and every build folder


def main():
    root = sys.argv[1]
    errors = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d not in SKIPPED and not d.startswith("build")]
        for name in files:
            if not name.endswith((".h", ".cpp", ".hpp", ".cc")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root)
            if rel in ALLOWED:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    if PREFETCH.search(line):
                        errors.append(f"{rel}:{number}: a prefetch outside platform::fetch_ahead")
    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
