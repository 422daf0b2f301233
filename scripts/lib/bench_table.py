#!/usr/bin/env python3
"""The goal figures of the benchmarks: which program and benchmark give each
one, its goal, and the peer it is compared with. scripts/bench runs the
programs (Google Benchmark JSON into a results folder) and calls this to
print one table.

  bench_table.py programs FILTER...   the programs to run for the filter
                                      (none given: every program)
  bench_table.py table RESULTS FILTER...   the table from RESULTS/<program>.json;
                                      each retake of a row after the run
                                      (RESULTS/<program>.retake-N.json, by
                                      scripts/bench --retake) is listed
                                      beside the row with its load, and
                                      the verdict stays the run's
  bench_table.py markdown RESULTS FILTER...   the same table in Markdown, for
                                      docs/dev/benchmarks.md, with the date
                                      of the results and the machine
  bench_table.py instructions PROGRAM   the benchmarks of PROGRAM whose
                                      instructions are counted, and the
                                      function counted ("BENCH TOGGLE" lines)
  bench_table.py save-instructions RESULTS PROGRAM BENCH CALLGRIND_OUT
                                      the count into RESULTS
"""
import json
import os
import re
import sys

# Each figure: a short name, what it measures, the program, the benchmark
# (full name), the value read from it, the goal, and what it is compared
# with in the same run: a peer benchmark of the same program ("peer") or a
# counter of the figure's own benchmark ("peer_counter"), named by
# "beside" (the plain read of the same input, or a peer program doing the
# same work). The ratio is the figure over the peer's value of the same
# kind ("ratio_value" when the figure's own value is not of that kind).
#   value: "items_per_second", "bytes_per_second" (in MB/s), "real_time"
#          (in ms), "counter:<name>", or "ms_per:<counter>" (real time over
#          the counter).
#   goal:  (">=" or "<=" or "<", number, unit); on the ratio when
#          "goal_on_ratio" is set; None for a row of detail beside a goal
#          row (no verdict; "beside_counters" lists more counters of its
#          benchmark to show beside it).
FIGURES = [
    dict(name="check-alarms",
         what="report checks, the worst check's lines per 1,000 words of held-out prose",
         program="real_folder_report_bench", bench="BM_CheckAlarms/1/iterations:1",
         value="counter:worst_per_1000", goal=("<=", 2, "per 1,000"),
         beside="none (a count of alarms)"),
    dict(name="check-alarms-literary",
         what="report checks, the worst check's lines per 1,000 words of literary prose (story and dialogue, "
              "the half no rule was worked on)",
         program="real_folder_report_bench", bench="BM_CheckAlarms/3/iterations:1",
         value="counter:worst_per_1000", goal=("<=", 1, "per 1,000"),
         beside="none (a count of alarms)"),
    dict(name="stress-unknown",
         what="unknown-word stress with suggestions: every word the word forms lack and as many real misspellings, "
              "once (fixed work, the median of 5 takes)",
         program="unknown_context_stress_bench",
         bench="BM_GuessEveryMixedWordOnce/iterations:1/repeats:5_median",
         value="items_per_second", goal=(">=", 100000, "words/s"),
         peer="BM_PlainReadEveryMixedWordOnce/repeats:5_median", beside="plain read of the same words",
         beside_counters=[("in_no_list_pct", "% in no list")]),
    dict(name="stress-unknown-instructions",
         what="the same guesses, instructions a word (callgrind, one pass), as detail",
         program="unknown_context_stress_bench",
         bench="BM_GuessEveryMixedWordCounted/iterations:1/instructions",
         value="counter:per_word", goal=None, unit_shown="instructions",
         beside="instructions of the pass", beside_counters=[("instructions", "instructions")]),
    dict(name="stress-unknown-timed",
         what="the same words guessed by the benchmark's own iterations (the row until 2026-12-17), as detail",
         program="unknown_context_stress_bench",
         bench="BM_GuessMixedWithSuggestions",
         value="items_per_second", goal=None, unit_shown="words/s",
         peer="BM_PlainReadMixedWords", beside="plain read of the same words"),
    dict(name="stress-unknown-lacked",
         what="unknown-word stress with suggestions, the words the word forms lack alone (the row until 2026-12-15), as detail",
         program="unknown_context_stress_bench",
         bench="BM_GuessUnknownWithSuggestions",
         value="items_per_second", goal=None, unit_shown="words/s",
         peer="BM_PlainReadUnknownWords", beside="plain read of the same words",
         beside_counters=[("in_no_list_pct", "% in no list")]),
    dict(name="context-worst",
         what="context stress look-up, worst case (a scattered order)",
         program="unknown_context_stress_bench",
         bench="BM_ContextStressPairListScattered",
         value="items_per_second", goal=(">=", 1000000, "tokens/s"),
         peer="BM_PlainWalkScattered", beside="plain walk, same order"),
    dict(name="store-memory",
         what="word-list store, peak heap / text",
         program="store_bench", bench="BM_load_store/min_time:3.000",
         value="counter:peak_x_text", goal=("<", 2, "x"),
         beside="the text itself (the figure is the ratio)"),
    dict(name="store-load",
         what="word-list store load / plain read",
         program="store_bench", bench="BM_load_store/min_time:3.000",
         value="real_time", goal=("<=", 10, "x"), goal_on_ratio=True,
         peer="BM_plain_read_of_the_same_files/min_time:3.000", beside="plain read of the files"),
    dict(name="qt-pane",
         what="Qt pane, 100,000 coloured lines",
         program="qt_pane_bench",
         bench="BM_AppendColouredLines<platform::QtRichPane>/100000",
         value="real_time", goal=("<=", 1000, "ms"),
         peer="BM_AppendColouredLinesPlainQt/100000", beside="the same lines by a bare QTextEdit"),
    dict(name="murcli-start",
         what="murcli start to the first audio sample on a pipe (-t LINE -o)",
         program="murcli_input_bench",
         bench="BM_ProgramStartToFirstEngineCall/iterations:60/manual_time",
         value="counter:ms", goal=("<=", 20, "ms"),
         peer_counter="peer_ms", beside="espeak-ng --stdout, same line and voice, in turn (medians of 60)"),
    dict(name="murcli-engine",
         what="murcli engine path / libespeak-ng, per audio second (20 KB)",
         program="murcli_speech_bench", bench="EnginePair/iterations:4/manual_time",
         value="counter:ms_per_audio_s", goal=("<=", 1.1, "x"), goal_on_ratio=True,
         peer_counter="peer_ms_per_audio_s", beside="libespeak-ng direct, same text, in turn",
         unit_shown="ms/s audio"),
    dict(name="murcli-wav",
         what="murcli 100 KB to WAV / espeak-ng program, per audio second",
         program="murcli_speech_bench", bench="WavPair/102400/iterations:5/manual_time",
         value="counter:ms_per_audio_s", goal=("<=", 1.1, "x"), goal_on_ratio=True,
         peer_counter="peer_ms_per_audio_s", beside="espeak-ng -w, same text, in turn (medians of 5 rounds)",
         unit_shown="ms/s audio"),
    dict(name="aligner-located",
         what="aligner, clicks located on their message (300 held out)",
         program="aligner_bench", bench="BM_LocateAccuracy/iterations:1",
         value="counter:located_%", goal=(">=", 80, "%"), beside="none (a share of clicks)"),
    dict(name="aligner-by-place",
         what="aligner, the same with the word's-place option",
         program="aligner_bench", bench="BM_LocateAccuracyByPlace/iterations:1",
         value="counter:located_%", goal=(">=", 80, "%"), beside="none (a share of clicks)"),
    dict(name="start-folder-no-pack",
         what="start folder build without its recorded pack (--no-pack)",
         program="start_folder_bench", bench="BM_BuildStartFolder/0/iterations:1",
         value="counter:seconds", goal=("<=", 15, "s"),
         peer_counter="read_seconds", beside="reading its inputs once"),
    dict(name="start-folder-pack",
         what="start folder build with its recorded pack (the folder users get), as detail",
         program="start_folder_bench", bench="BM_BuildStartFolder/1/iterations:1",
         value="counter:seconds", goal=None, unit_shown="s",
         peer_counter="read_seconds", beside="reading its inputs once"),
    dict(name="undo-step",
         what="main window, one undo step back to an analysed text, 100,000 words, every check (median)",
         program="qt_undo_bench",
         bench="BM_UndoOneStepRealFolder/100000/iterations:1/repeats:5_median",
         value="real_time", goal=("<", 50, "ms"),
         peer="BM_PlainUndoOneStepRealFolder/100000/iterations:1/repeats:5_median",
         beside="the editor's undo alone (no run)"),
    dict(name="typing",
         what="the running program, real words typed letter by letter at the end of 5,000 words, real time on "
              "(Xvfb, xdotool on a Bulgarian layout, real folder), its CPU per key",
         program="program_typing_bench", bench="BM_ProgramTyping/iterations:1",
         value="counter:cpu_ms_per_key", goal=("<=", 16, "ms"),
         ratio_value="counter:cpu_ms_per_key", peer_counter="small_text_cpu_ms_per_key",
         beside="the same keys in a 50-word text (input, layout, painting), CPU", peer_unit="ms a key",
         beside_counters=[("a_keys_cpu_ms_per_key", "ms a key typing \"а\" five times and a space")]),
    dict(name="typing-long-off",
         what="real words typed at the end of 200,000 words of varied real prose, real time off (the text opened "
              "as a file), CPU per key",
         program="program_typing_bench", bench="BM_ProgramTypingLongOff/iterations:1",
         value="counter:cpu_ms_per_key", goal=("<=", 16, "ms"),
         ratio_value="counter:cpu_ms_per_key", peer_counter="small_text_cpu_ms_per_key",
         beside="the same keys in a 50-word text, CPU", peer_unit="ms a key"),
    dict(name="typing-long-on",
         what="the same text and keys, real time on, 10 a second: a key to its character on the screen "
              "(median; xdotool's end to the typed character shown)",
         program="program_typing_bench", bench="BM_ProgramTypingLongOn/iterations:1",
         value="counter:key_to_screen_median_ms", goal=("<=", 50, "ms"),
         beside="none (a time from outside)",
         beside_counters=[("key_to_screen_max_ms", "ms the slowest key (2,000: not shown in 2 s)"),
                          ("keys_over_2s", "keys not shown in 2 s"),
                          ("final_report_ms", "ms from the last key to the final text's report"),
                          ("cpu_ms_per_key", "ms CPU a key"),
                          ("first_change_median_ms", "ms to the first changed pixel (median)")]),
    dict(name="typing-memory",
         what="the running program's resident memory (VmRSS of /proc/<pid>/status) after 1,000 keys of real words "
              "typed at the end of {words} words of varied real text, real time on (Xvfb, xdotool, real folder)",
         program="program_typing_bench", bench="BM_ProgramTypingMemory/5000/iterations:1",
         value="counter:keys_rss_mib", goal=("<=", 160, "MiB"),
         peer_counter="open_rss_mib", beside="the same program with the text open and analysed, before the keys",
         beside_counters=[("growth_pct", "% growth over the keys"), ("keys_hwm_mib", "MiB peak")]),
    dict(name="typing-memory-long",
         what="the same program's resident memory growth over 1,000 keys typed at the end of {words} words of "
              "varied real text, from the text open and analysed",
         program="program_typing_bench", bench="BM_ProgramTypingMemory/170000/iterations:1",
         value="counter:growth_pct", goal=("<=", 10, "%"),
         beside="resident memory with the text open, after the keys, and the peak",
         beside_counters=[("open_rss_mib", "MiB open"), ("keys_rss_mib", "MiB after the keys"),
                          ("keys_hwm_mib", "MiB peak")]),
    dict(name="keystroke",
         what="main window, a key typed in 5,000 words (real folder, offscreen, in the process: no X input, no painting), CPU per key, as detail",
         program="qt_keystroke_bench", bench="BM_KeystrokeRealFolder/5000/iterations:10",
         value="counter:cpu_ms_per_key", goal=None, unit_shown="ms",
         ratio_value="counter:cpu_ms_per_key", peer_counter="plain_key_cpu_ms",
         beside="the editor's key alone (no run), CPU", peer_unit="ms a key"),
    dict(name="start-main-window",
         what="wordbench exec to its main window mapped (Xvfb, seen as an X event), real folder, from its images",
         program="start_outside_bench", bench="BM_StartToMainWindow/iterations:7/manual_time",
         value="counter:main_window_ms", goal=("<=", 500, "ms"),
         peer_counter="cat_ms",
         beside="cat of the files the start opens before its main window is mapped, in turn (medians of 7)"),
    dict(name="start-main-window-x",
         what="the same over cat of those files",
         program="start_outside_bench", bench="BM_StartToMainWindow/iterations:7/manual_time",
         value="counter:main_window_ms", goal=("<=", 3, "x"), goal_on_ratio=True,
         peer_counter="cat_ms",
         beside="cat of the files the start opens before its main window is mapped, in turn (medians of 7)"),
    dict(name="start-window",
         what="wordbench start to its first window (the splash), real folder, timed inside the program "
              "(its clock starts after the libraries and QApplication are up), as detail",
         program="startup_bench", bench="BM_start_to_windows_real_folder/iterations:5/manual_time",
         value="counter:first_window_ms", goal=None, unit_shown="ms",
         beside="none (the data loads after it)"),
    dict(name="start-windows",
         what="wordbench start to the edition's windows, all data loaded, real folder, timed inside the program "
              "(from after the libraries and QApplication), as detail",
         program="startup_bench", bench="BM_start_to_windows_real_folder/iterations:5/manual_time",
         value="counter:windows_ms", goal=None, unit_shown="ms",
         peer_counter="plain_read_ms", beside="cat of the files the start reads (its images, or its lists)"),
    dict(name="start-main-window-qt",
         what="the same beside a bare Qt program mapping one window (the floor under any Qt program's start), as detail",
         program="start_outside_bench", bench="BM_StartToMainWindow/iterations:7/manual_time",
         value="counter:main_window_ms", goal=None, unit_shown="ms",
         peer_counter="bare_qt_ms", beside="bench/qt_bare_window.cpp, in turn (medians of 7)"),
    dict(name="pane-batch",
         what="wbdev --pane exec to exit, {words} words of varied real text, real folder",
         program="start_outside_bench", bench="BM_PaneBatch/iterations:5/manual_time",
         value="counter:pane_ms", goal=("<=", 1.5, "x"), goal_on_ratio=True,
         peer_counter="hunspell_ms", beside="hunspell -l with hunspell-bg, same text, in turn (medians of 5)"),
    dict(name="pane-batch-memory",
         what="wbdev --pane peak memory, the same run",
         program="start_outside_bench", bench="BM_PaneBatch/iterations:5/manual_time",
         value="counter:peak_mib", goal=("<=", 100, "MiB"),
         peer_counter="hunspell_peak_mib", beside="hunspell -l peak memory, same text"),
    dict(name="pane-batch-memory-read-back",
         what="the same after the images were dropped from the file cache and read back by one run (the state after a restart), as detail",
         program="start_outside_bench", bench="BM_PaneBatch/iterations:5/manual_time",
         value="counter:peak_read_back_mib", goal=None, unit_shown="MiB",
         peer_counter="hunspell_peak_mib", beside="hunspell -l peak memory, same text"),
    dict(name="first-sound",
         what="reading run, the first press after start to the first word, 2,000 words of fortunes-bg, real folder",
         program="reading_run_bench", bench="BM_ReadAloud/fortunes/iterations:3",
         value="counter:first_press_ms", goal=("<", 100, "ms"),
         beside="none (the pack is mapped, not read)"),
    dict(name="syllables",
         what="reading run, words read by syllables (hyphen parts and Latin words included), fortunes-bg",
         program="reading_run_bench", bench="BM_ReadAloud/fortunes/iterations:3",
         value="counter:syllable_pct", goal=("<=", 15, "%"),
         beside="none (a share of words)"),
    dict(name="syllables-held-out",
         what="reading run, words read by syllables (hyphen parts and Latin words included), held-out program prose",
         program="reading_run_bench", bench="BM_ReadAloud/held_out/iterations:3",
         value="counter:syllable_pct", goal=("<=", 12, "%"),
         beside="none (a share of words)"),
    dict(name="syllables-everyday",
         what="reading run, words read by syllables (hyphen parts and Latin words included), held-out everyday prose (bench/data)",
         program="reading_run_bench", bench="BM_ReadAloud/everyday/iterations:3",
         value="counter:syllable_pct", goal=("<=", 12, "%"),
         beside="none (a share of words)"),
    dict(name="syllables-everyday-2",
         what="reading run, words read by syllables (hyphen parts and Latin words included), a second held-out everyday prose (bench/data), written before the pack's joins",
         program="reading_run_bench", bench="BM_ReadAloud/everyday_2/iterations:3",
         value="counter:syllable_pct", goal=("<=", 12, "%"),
         beside="none (a share of words)"),
    dict(name="folder-stats",
         what="folder statistics, the command wbdev --start (real folder) --results R FOLDER, 50 MB of varied real text",
         program="folder_stats_command_bench", bench="BM_FolderStatisticsCommand/iterations:5/manual_time",
         value="counter:MB_per_s", goal=(">=", 50, "MB/s"),
         peer_counter="wc_MB_per_s", beside="wc -w (LC_ALL=C) over the same files, in turn (medians of 5)"),
    dict(name="folder-stats-wc",
         what="folder statistics, the same command's time / wc -w's",
         program="folder_stats_command_bench", bench="BM_FolderStatisticsCommand/iterations:5/manual_time",
         value="counter:ms", goal=("<=", 3, "x"), goal_on_ratio=True,
         peer_counter="wc_ms", beside="wc -w (LC_ALL=C) over the same files, in turn (medians of 5)"),
    dict(name="folder-stats-split",
         what="folder statistics, the same command: its start (start folder loaded), as detail",
         program="folder_stats_command_bench", bench="BM_FolderStatisticsCommand/iterations:5/manual_time",
         value="counter:start_ms", goal=None, unit_shown="ms",
         beside="walk, then the word sets written (wbdev --times)",
         beside_counters=[("walk_ms", "ms"), ("write_ms", "ms")]),
    dict(name="folder-stats-walk",
         what="folder statistics in the process (walker, mode 0), 50 files of varied real text, as detail",
         program="devtools_bulk_bench", bench="BM_FolderStatistics/workers:0/min_time:2.000/real_time",
         value="bytes_per_second", goal=None, unit_shown="MB/s",
         peer="BM_WcWords/min_time:2.000/real_time", beside="wc -w (LC_ALL=C) over the same files"),
]

TIME_TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

# Benchmarks whose instructions scripts/bench counts under valgrind
# --tool=callgrind after the program's run: (program, benchmark, the
# function whose calls are counted). The count goes into
# RESULTS/<program>.instructions.json as "<benchmark>/iterations:1/
# instructions", with "per_word" over the benchmark's "words" counter.
INSTRUCTIONS = [
    ("unknown_context_stress_bench", "BM_GuessEveryMixedWordCounted", "*guess_every_mixed_word*"),
]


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
    runs = None
    for path in (os.path.join(results, program + ".json"), os.path.join(results, program + ".instructions.json")):
        try:
            with open(path) as f:
                data = json.load(f)
        except (OSError, ValueError):
            continue
        runs = runs or {}
        runs.update({b["name"]: b for b in data.get("benchmarks", [])})
    return runs


def callgrind_totals(path):
    """The instructions a callgrind output file counts (its "totals" or
    "summary" line)."""
    with open(path) as f:
        for line in f:
            if line.startswith(("totals:", "summary:")):
                return int(line.split()[1])
    return None


def save_instructions(results, program, bench, out_file):
    """RESULTS/<program>.instructions.json from a callgrind output file and
    the benchmark's "words" counter of the program's own results."""
    runs = load(results, program) or {}
    counted = runs.get(bench + "/iterations:1") or {}
    total = callgrind_totals(out_file)
    words = counted.get("words")
    entry = {"name": bench + "/iterations:1/instructions", "instructions": total,
             "per_word": total / words if total and words else None}
    if total is None:
        entry.update(error_occurred=True, error_message="no callgrind count")
    with open(os.path.join(results, program + ".instructions.json"), "w") as f:
        json.dump({"benchmarks": [entry]}, f)


def value_of(entry, how):
    if entry is None:
        return None
    if entry.get("error_occurred"):
        return None
    if how == "items_per_second":
        return entry.get("items_per_second")
    if how == "bytes_per_second":
        v = entry.get("bytes_per_second")
        return v / 1e6 if v is not None else None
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
    if unit == "MB/s":
        return f"{v:.1f} MB/s"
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
    stamps = [os.path.getmtime(os.path.join(results, n)) for n in os.listdir(results)
              if n.endswith(".json") and ".retake-" not in n]
    when = datetime.datetime.fromtimestamp(max(stamps)).strftime("%Y-%m-%d") if stamps else "-"
    return f"Taken {when} on {platform.node()} ({os.cpu_count()} cores); the load column is the 1-minute load average."


def peer_value(f, runs, entry):
    """The value beside the figure: its peer's, or its own counter's."""
    how = f.get("ratio_value", f["value"])
    if f.get("peer") and runs:
        return value_of(runs.get(f["peer"]), how)
    if f.get("peer_counter") and entry and not entry.get("error_occurred"):
        return entry.get(f["peer_counter"])
    return None


def what_of(f, entry):
    """The row's text; "{words}" is the words the run was given (a text made
    from installed packages holds what the machine's packages hold)."""
    words = entry.get("words") if entry and not entry.get("error_occurred") else None
    return f["what"].replace("{words}", f"{words:,.0f}" if words else "up to 100,000")


def shown_unit(f):
    if f.get("unit_shown"):
        return f["unit_shown"]
    return "ms" if f.get("goal_on_ratio") else f["goal"][2]


def retake_files(results, program):
    """The retakes of a program after the run, in the order they were taken
    (RESULTS/<program>.retake-N.json)."""
    found = []
    for name in os.listdir(results):
        m = re.fullmatch(re.escape(program) + r"\.retake-(\d+)\.json", name)
        if m:
            found.append((int(m.group(1)), name[:-len(".json")]))
    return [name for _, name in sorted(found)]


def retakes(results, f, loads, unit):
    """The figure of each retake of a row, with its load: they stand beside
    the row's own figure and never change its verdict."""
    out = []
    for name in retake_files(results, f["program"]):
        try:
            with open(os.path.join(results, name + ".json")) as fp:
                runs = {b["name"]: b for b in json.load(fp).get("benchmarks", [])}
        except (OSError, ValueError):
            continue
        v = value_of(runs.get(f["bench"]), f["value"])
        if v is not None:
            out.append(f"{show(v, unit)} (load {loads.get(name, '-')})")
    return out


def table(results, filters, markdown=False):
    loads = {}
    try:
        with open(os.path.join(results, "loads.txt")) as f:
            for line in f:
                prog, value = line.split()
                loads[prog] = value
    except OSError:
        pass
    rows = [("figure", "measured", "goal", "met", "beside it, same run", "ratio", "load")]
    failed = False
    for f in selected(filters):
        runs = load(results, f["program"])
        entry = runs.get(f["bench"]) if runs else None
        v = value_of(entry, f["value"])
        unit = shown_unit(f)
        p = peer_value(f, runs, entry)
        mine = value_of(entry, f["ratio_value"]) if f.get("ratio_value") else v
        ratio = mine / p if mine is not None and p else None
        judged = ratio if f.get("goal_on_ratio") else v
        if f["goal"] is None:
            verdict = "-" if entry is not None and not entry.get("error_occurred") else "no run"
        elif entry is None:
            verdict = "no run"
        elif entry.get("error_occurred"):
            verdict = "skipped: " + entry.get("error_message", "")
        elif judged is None:
            verdict = "no figure"
        else:
            verdict = "yes" if met(judged, f["goal"]) else "NO"
        failed = failed or verdict not in ("yes", "-")
        if f["goal"] is None:
            goal = "detail"
        else:
            op, limit, goal_unit = f["goal"]
            goal = f"{op} {show(limit, goal_unit)}"
        beside = f["beside"]
        if p is not None:
            beside += ": " + show(p, f.get("peer_unit", unit))
        if f.get("beside_counters") and entry is not None:
            beside += ": " + ", ".join(show(entry.get(c), u) for c, u in f["beside_counters"])
        taken_again = retakes(results, f, loads, unit)
        if taken_again:
            beside += "; taken again after the run: " + ", ".join(taken_again)
        rows.append((f"{f['name']}: {what_of(f, entry)}", show(v, unit), goal, verdict, beside,
                     "-" if ratio is None else f"{ratio:.3g}x",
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
    if len(argv) == 3 and argv[1] == "instructions":
        for program, bench, toggle in INSTRUCTIONS:
            if program == argv[2]:
                print(bench, toggle)
        return 0
    if len(argv) == 6 and argv[1] == "save-instructions":
        save_instructions(argv[2], argv[3], argv[4], argv[5])
        return 0
    if len(argv) >= 3 and argv[1] in ("table", "markdown"):
        return table(argv[2], argv[3:], markdown=argv[1] == "markdown")
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
