#!/usr/bin/env python3
"""The goal figures of the benchmarks: which program and benchmark give each
one, its goal, and the peer it is compared with. scripts/bench runs the
programs (Google Benchmark JSON into a results folder) and calls this to
print one table.

  bench_table.py programs FILTER...   the programs to run for the filter
                                      (none given: every program)
  bench_table.py table RESULTS FILTER...   the table from RESULTS/<program>.json
  bench_table.py markdown RESULTS FILTER...   the same table in Markdown, for
                                      docs/dev/benchmarks.md, with the date
                                      of the results and the machine
"""
import json
import os
import re
import sys

# Each figure: a short name, what it measures, the program, the benchmark
# (full name), the value read from it, the goal, and optionally a peer (a
# benchmark of the same run) whose value divides the figure.
#   value: "items_per_second", "real_time" (in ms), "counter:<name>", or
#          "ms_per:<counter>" (real time over the counter, as the time per
#          second of audio where the two sides speak a little apart).
#   goal:  (">=" or "<=" or "<", number, unit); on the ratio when
#          "goal_on_ratio" is set.
FIGURES = [
    dict(name="check-alarms",
         what="report checks, the worst check's lines per 1,000 words of held-out prose",
         program="real_folder_report_bench", bench="BM_CheckAlarms/1/iterations:1",
         value="counter:worst_per_1000", goal=("<=", 2, "per 1,000")),
    dict(name="stress-unknown",
         what="unknown-word stress with suggestions",
         program="unknown_context_stress_bench",
         bench="BM_GuessUnknownWithSuggestions",
         value="items_per_second", goal=(">=", 100000, "words/s")),
    dict(name="context-worst",
         what="context stress look-up, worst case",
         program="unknown_context_stress_bench",
         bench="BM_ContextStressPairList",
         value="items_per_second", goal=(">=", 1000000, "tokens/s")),
    dict(name="store-memory",
         what="word-list store, peak heap / text",
         program="store_bench", bench="BM_load_store/min_time:3.000",
         value="counter:peak_x_text", goal=("<", 2, "x")),
    dict(name="store-load",
         what="word-list store load / plain read",
         program="store_bench", bench="BM_load_store/min_time:3.000",
         value="real_time", goal=("<=", 10, "x"), goal_on_ratio=True,
         peer="BM_plain_read_of_the_same_files/min_time:3.000"),
    dict(name="qt-pane",
         what="Qt pane, 100,000 coloured lines",
         program="qt_pane_bench",
         bench="BM_AppendColouredLines<platform::QtRichPane>/100000",
         value="real_time", goal=("<=", 1000, "ms"),
         peer="BM_AppendColouredLines<platform::MemoryRichPane>/100000"),
    dict(name="murcli-start",
         what="murcli start to the first engine call",
         program="murcli_input_bench",
         bench="BM_ProgramStartToFirstEngineCall",
         value="real_time", goal=("<=", 20, "ms")),
    dict(name="murcli-engine",
         what="murcli engine path / libespeak-ng, per audio second (20 KB)",
         program="murcli_speech_bench", bench="EnginePath/iterations:3",
         value="ms_per:audio_s", goal=("<=", 1.1, "x"), goal_on_ratio=True,
         peer="DirectEspeak/iterations:3"),
    dict(name="murcli-wav",
         what="murcli 100 KB to WAV / espeak-ng program, per audio second",
         program="murcli_speech_bench", bench="MurcliWav/102400/iterations:2",
         value="ms_per:audio_s", goal=("<=", 1.1, "x"), goal_on_ratio=True,
         peer="EspeakWav/102400/iterations:2"),
    dict(name="aligner-located",
         what="aligner, clicks located on their message (300 held out)",
         program="aligner_bench", bench="BM_LocateAccuracy/iterations:1",
         value="counter:located_%", goal=(">=", 80, "%")),
    dict(name="aligner-by-place",
         what="aligner, the same with the word's-place option",
         program="aligner_bench", bench="BM_LocateAccuracyByPlace/iterations:1",
         value="counter:located_%", goal=(">=", 80, "%")),
    dict(name="start-folder",
         what="start folder build (ratio: reading its inputs once)",
         program="start_folder_bench", bench="BM_BuildStartFolder/iterations:1",
         value="counter:seconds", goal=("<=", 15, "s"),
         peer_counter="read_seconds"),
    dict(name="undo-step",
         what="main window, one undo step back to an analysed text, 100,000 words, every check (median)",
         program="qt_undo_bench",
         bench="BM_UndoOneStepRealFolder/100000/iterations:1/repeats:5_median",
         value="real_time", goal=("<", 50, "ms"),
         peer="BM_UndoOneStepRealFolderOnThePanes/100000/iterations:1"),
]

TIME_TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def selected(filters):
    if not filters:
        return FIGURES
    return [f for f in FIGURES
            if any(x in f["name"] or x in f["program"] or x in f["what"] for x in filters)]


def programs(bench_dir, filters):
    """Every program of bench_dir the filter names (by figure or program)."""
    names = sorted(n for n in os.listdir(bench_dir)
                   if n.endswith("_bench") and os.access(os.path.join(bench_dir, n), os.X_OK))
    if not filters:
        return names
    wanted = {f["program"] for f in selected(filters)}
    wanted |= {n for n in names if any(x in n for x in filters)}
    return [n for n in names if n in wanted]


def load(results, program):
    path = os.path.join(results, program + ".json")
    try:
        with open(path) as f:
            data = json.load(f)
    except (OSError, ValueError):
        return None
    return {b["name"]: b for b in data.get("benchmarks", [])}


def value_of(entry, how):
    if entry is None:
        return None
    if entry.get("error_occurred"):
        return None
    if how == "items_per_second":
        return entry.get("items_per_second")
    if how == "real_time":
        return entry["real_time"] * TIME_TO_MS[entry.get("time_unit", "ns")]
    if how.startswith("counter:"):
        return entry.get(how[len("counter:"):])
    if how.startswith("ms_per:"):
        per = entry.get(how[len("ms_per:"):])
        return value_of(entry, "real_time") / per if per else None
    raise ValueError(how)


def show(v, unit):
    if v is None:
        return "-"
    if unit == "words/s" or unit == "tokens/s":
        return f"{v / 1000:.1f}k {unit}" if v < 1e6 else f"{v / 1e6:.2f}M {unit}"
    if unit == "x":
        return f"{v:.2f}x"
    return f"{v:.3g} {unit}" if v < 100 else f"{v:.0f} {unit}"


def met(v, goal):
    op, limit, _ = goal
    return {">=": v >= limit, "<=": v <= limit, "<": v < limit}[op]


def print_rows(rows, markdown):
    if markdown:
        for k, r in enumerate(rows):
            print("| " + " | ".join(c.replace("|", "\\|") for c in r) + " |")
            if k == 0:
                print("|" + "---|" * len(r))
        return
    widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
    for k, r in enumerate(rows):
        print("  ".join(c.ljust(widths[i]) for i, c in enumerate(r)).rstrip())
        if k == 0:
            print("  ".join("-" * w for w in widths))


def taken_line(results):
    """When and where the results were taken: the newest result file's date."""
    import datetime
    import platform
    stamps = [os.path.getmtime(os.path.join(results, n)) for n in os.listdir(results) if n.endswith(".json")]
    when = datetime.datetime.fromtimestamp(max(stamps)).strftime("%Y-%m-%d") if stamps else "-"
    return f"Taken {when} on {platform.node()} ({os.cpu_count()} cores); the load column is the 1-minute load average."


def table(results, filters, markdown=False):
    loads = {}
    try:
        with open(os.path.join(results, "loads.txt")) as f:
            for line in f:
                prog, value = line.split()
                loads[prog] = value
    except OSError:
        pass
    rows = [("figure", "measured", "goal", "met", "ratio", "load")]
    failed = False
    for f in selected(filters):
        runs = load(results, f["program"])
        entry = runs.get(f["bench"]) if runs else None
        v = value_of(entry, f["value"])
        unit = f["goal"][2]
        ratio = None
        if f.get("peer") and runs:
            p = value_of(runs.get(f["peer"]), f["value"])
            if v is not None and p:
                ratio = v / p
        elif f.get("peer_counter") and entry:
            p = entry.get(f["peer_counter"])
            if v is not None and p:
                ratio = v / p
        judged = ratio if f.get("goal_on_ratio") else v
        if f.get("goal_on_ratio"):
            unit_shown = "ms/s audio" if f["value"].startswith("ms_per:") else "ms"
            measured = show(v, unit_shown) if v is not None else "-"
        else:
            measured = show(v, unit)
        if entry is None:
            verdict = "no run"
        elif entry.get("error_occurred"):
            verdict = "skipped: " + entry.get("error_message", "")
        elif judged is None:
            verdict = "no figure"
        else:
            verdict = "yes" if met(judged, f["goal"]) else "NO"
        failed = failed or verdict != "yes"
        op, limit, _ = f["goal"]
        goal = f"{op} {show(limit, unit)}"
        rows.append((f"{f['name']}: {f['what']}", measured, goal, verdict,
                     "-" if ratio is None else f"{ratio:.2f}x",
                     loads.get(f["program"], "-")))
    if markdown:
        print(taken_line(results))
        print()
    print_rows(rows, markdown)
    return 1 if failed else 0


def main(argv):
    if len(argv) >= 3 and argv[1] == "programs":
        for name in programs(argv[2], argv[3:]):
            print(name)
        return 0
    if len(argv) >= 3 and argv[1] in ("table", "markdown"):
        return table(argv[2], argv[3:], markdown=argv[1] == "markdown")
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
