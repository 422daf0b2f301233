#!/usr/bin/env python3
"""Splits a recording of bench/program_typing.sh (WB_TYPING_PERF=DIR) by
what the samples were doing: the analysis run, the panes' copies, the Qt
document's layout, painting, X input, waiting, other threads.

Usage: bench/typing_perf_split.py DIR/big.perf [KEYS]

Each sample of the main thread goes to the first class (in the order of
CLASSES) one of whose names appears in its stack; the rest are "other".
A sample of another thread is counted by the thread's name. With KEYS,
the samples a key are printed too (at perf record's -F 2000, 2 samples
make a millisecond). A recording of another build resolves the program's
names from the binary now at its path: split it before rebuilding.
"""
import collections
import subprocess
import sys

# (class, stack frames that place a sample in it), searched in this order:
# a paint or layout called from the run counts as the run's.
CLASSES = [
    ("copies: read back", ["PaneMirror::catch_up"]),
    ("copies: written back", ["PaneMirror::write_back", "PaneMirror::give_back"]),
    ("run: analysis", ["translate_text", "run_by_mode"]),
    ("painting", ["QWidgetRepaintManager", "QWidgetPrivate::drawWidget", "QBackingStore::flush"]),
    ("layout", ["QTextDocumentLayout", "QTextLine::layout_helper", "QTextEngine::shapeText"]),
    ("pane (typed key, caret, scroll)", ["QtRichPane", "PaneCore"]),
    ("X input", ["QXcbConnection", "xcb_", "QGuiApplicationPrivate::process"]),
    ("waiting (poll)", ["__poll", "do_sys_poll"]),
]


def samples(path):
    out = subprocess.run(["perf", "script", "-i", path, "-F", "comm,tid,ip,sym"],
                         capture_output=True, text=True, check=True).stdout
    for block in out.split("\n\n"):
        lines = [line.strip() for line in block.strip().split("\n") if line.strip()]
        if not lines:
            continue
        head = lines[0].split()
        frames = [line.split(None, 1)[1] if len(line.split(None, 1)) > 1 else "?" for line in lines[1:]]
        yield head[0], int(head[1]) if len(head) > 1 and head[1].isdigit() else 0, frames


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    keys = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    all_samples = list(samples(sys.argv[1]))
    # The main thread is the one whose thread id is the process's: the
    # lowest of those named after the program.
    main_tid = min((tid for comm, tid, _ in all_samples if comm == "wordbench"), default=None)
    counts = collections.Counter()
    for comm, tid, frames in all_samples:
        if tid != main_tid:
            counts["thread " + comm] += 1
            continue
        stack = "\n".join(frames)
        counts[next((name for name, marks in CLASSES if any(m in stack for m in marks)), "other")] += 1
    total = sum(counts.values())
    if not total:
        print("no samples", file=sys.stderr)
        return 1
    for name, n in counts.most_common():
        per_key = f"  {n / keys:6.1f} a key" if keys else ""
        print(f"{name:34s} {n:6d} {100 * n / total:5.1f}%{per_key}")
    print(f"{'all':34s} {total:6d}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
