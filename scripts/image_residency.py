#!/usr/bin/env python3
"""Where a program's resident memory goes at its peak, by image section.

usage: scripts/image_residency.py COMMAND [ARGS...]

Runs the command (its output thrown away) and samples it while it runs:
at each new high of its resident set, the pages of its mappings are read
from /proc (smaps for each mapping, pagemap for the data images), and the
breakdown of the highest sample is printed: each image section's size and
resident MiB, then the other mappings. The images' own section tables are
read from the files (foundation/data_image.h gives the layout).

The file cache decides how much of an image a touch maps: a page and its
neighbours when the file was read a page at a time, a run of up to 2 MB
when it was written or read in large blocks. Say which state the figure
was taken in.
"""
import os
import re
import struct
import subprocess
import sys
import time

PAGE = os.sysconf("SC_PAGE_SIZE")
MIB = 1024 * 1024


def sections(path):
    """The (offset, size) of every section of the image at `path`."""
    with open(path, "rb") as f:
        head = f.read(64)
        if head[:8] != b"WBIMAGE\0":
            return []
        sources, count = struct.unpack_from("<II", head, 32)
        at = 64
        for _ in range(sources):
            f.seek(at)
            (n,) = struct.unpack("<I", f.read(4))
            at += 20 + n
        f.seek(at)
        table = f.read(24 * count)
    return [struct.unpack_from("<QQ", table, 24 * i) for i in range(count)]


def sample(pid, tables):
    """(resident KB, image rows, other rows) of the process now."""
    with open(f"/proc/{pid}/smaps") as f:
        smaps = f.read()
    others, images, total, current = {}, {}, 0, None
    for line in smaps.splitlines():
        m = re.match(r"^([0-9a-f]+)-([0-9a-f]+) \S+ ([0-9a-f]+) \S+ \S+\s*(.*)$", line)
        if m:
            current = (int(m[1], 16), int(m[2], 16), int(m[3], 16), m[4] or "[anonymous]")
        elif line.startswith("Rss:") and current:
            kb = int(line.split()[1])
            total += kb
            name = current[3]
            if name.endswith(".wbimage"):
                images.setdefault(name, []).append(current)
            else:
                others[name] = others.get(name, 0) + kb
    rows = {}
    with open(f"/proc/{pid}/pagemap", "rb") as pagemap:
        for name, maps in images.items():
            if name not in tables:
                tables[name] = sections(name)
            for lo, hi, offset, _ in maps:
                pagemap.seek(lo // PAGE * 8)
                entries = pagemap.read((hi - lo) // PAGE * 8)
                if len(entries) < (hi - lo) // PAGE * 8:
                    raise ProcessLookupError  # unmapped while read: the run is ending
                present = [entries[8 * i + 7] >> 7 for i in range((hi - lo) // PAGE)]
                for number, (start, size) in enumerate(tables[name]):
                    a, z = max(start, offset), min(start + size, offset + hi - lo)
                    if z <= a:
                        continue
                    pages = sum(present[(a - offset) // PAGE:(z - offset + PAGE - 1) // PAGE])
                    key = (os.path.basename(name), number)
                    was = rows.get(key, (0, 0))
                    rows[key] = (was[0] + size, was[1] + pages * PAGE)
    return total, rows, others


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    child = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    tables, best = {}, (0, {}, {})
    while child.poll() is None:
        try:
            with open(f"/proc/{child.pid}/status") as f:
                m = re.search(r"VmRSS:\s+(\d+)", f.read())
            if m and int(m[1]) > best[0]:
                now = sample(child.pid, tables)
                if now[0] > best[0]:
                    best = now
        except (OSError, ValueError):
            pass
        time.sleep(0.005)
    total, rows, others = best
    print(f"peak sampled: {total / 1024:.1f} MiB (exit status {child.returncode})")
    for (name, number), (size, resident) in sorted(rows.items()):
        print(f"  {name:16} section {number:3}  {size / MIB:7.2f} MiB  resident {resident / MIB:7.2f} MiB")
    for name, kb in sorted(others.items(), key=lambda r: -r[1])[:8]:
        print(f"  {name[-50:]:50}  resident {kb / 1024:7.2f} MiB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
