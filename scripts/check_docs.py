#!/usr/bin/env python3
"""Checks of the documents, run by ctest.

  check_docs.py links ROOT
      Every relative link and image of ROOT/README.md and ROOT/docs/**/*.md
      resolves to a file or folder (and a "#anchor" to a heading).
  check_docs.py man-lint PAGE...
      groff reads each manual page without a single warning.
  check_docs.py man-options PAGE (--program PROGRAM | --sources FILE...)
      Every option the program accepts appears in PAGE, and every option
      that PAGE sets in bold is accepted. PROGRAM prints the accepted names,
      one a line; with --sources they are the "--name" literals the parser's
      sources compare their arguments with.
  check_docs.py figures ROOT
      Every measured figure of ROOT/README.md and ROOT/docs/**/*.md (a
      share, a ratio, a rate, a time or a size) says when, on which code and
      by which command it was taken: its paragraph, list item or table row
      holds a stamp (a date, a commit in backticks and a command in
      backticks), or the caption right before its table does, or its
      section's stamp line does ("Figures: DATE, commit
      `HASH`, `COMMAND`" right under the heading). A sentence whose figures
      are limits or settings, not measurements, says so with the comment
      <!-- limits --> in it or right after its end.
      The stamp is the figure's own: in a paragraph, list item or row, a
      figure stands before the stamp that covers it or in its sentence (a
      figure in a later sentence carries another figure's). A stamp that
      names only options takes its program from its paragraph or table
      caption.
      Each figure is in the recorded output of its stamp's command: a file
      of ROOT/docs/dev/runs/ (scripts/record_run writes them) whose "date:"
      and "commit:" lines are the stamp's and which holds a "$ COMMAND"
      section of that command, its output below it; the figure is one of
      the output's numbers as written or rounded to the figure's decimals.
      Where ROOT is a git checkout, a stamp's commit is in its history and
      the stamp's command is one the tree held at that commit (its
      program's source or script, and each benchmark a --benchmark_filter
      names).
"""
import re
import subprocess
import sys
from pathlib import Path

LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE = re.compile(r"^\s*\[[^\]]+\]:\s*<?(\S+?)>?(?:\s+.*)?$", re.M)
FENCE = re.compile(r"^(```|~~~).*?^\1", re.M | re.S)
CODE_SPAN = re.compile(r"`[^`\n]*`")


def anchor_of(heading):
    """The anchor a Markdown renderer gives a heading (GitHub's rule)."""
    text = re.sub(r"[`*_]", "", heading.strip().lower())
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(md_file):
    text = FENCE.sub("", md_file.read_text(encoding="utf-8"))
    return {anchor_of(m.group(1)) for m in re.finditer(r"^#{1,6}\s+(.*?)\s*#*\s*$", text, re.M)}


def link_targets(md_file):
    text = FENCE.sub("", md_file.read_text(encoding="utf-8"))
    text = CODE_SPAN.sub("", text)
    for m in LINK.finditer(text):
        yield m.group(1)
    for m in REFERENCE.finditer(text):
        yield m.group(1)


def check_links(root):
    root = Path(root)
    files = [root / "README.md"] + sorted((root / "docs").rglob("*.md"))
    problems = []
    for md in files:
        if not md.is_file():
            problems.append(f"{md.relative_to(root)}: missing")
            continue
        for target in link_targets(md):
            if re.match(r"^[a-z][a-z0-9+.-]*:", target, re.I):
                continue  # an address or mailto: is not ours to check
            path, _, fragment = target.partition("#")
            dest = (md.parent / path).resolve() if path else md
            where = f"{md.relative_to(root)}: {target}"
            if not dest.exists():
                problems.append(f"{where}: no such file")
            elif root.resolve() not in (dest, *dest.parents):
                problems.append(f"{where}: outside the repository")
            elif fragment and dest.suffix == ".md" and fragment not in anchors(dest):
                problems.append(f"{where}: no heading with that anchor")
    return problems


FIGURE = re.compile(r"(?<![\w.,-])\d(?:[\d,.]*\d)?\s?(?:%|×|MB/s|MB|MiB|GB|GiB|ms|µs|s)(?![\w/])")
DATE = re.compile(r"\b20\d\d-\d\d-\d\d\b")
COMMIT = re.compile(r"`[0-9a-f]{7,40}`")
HEADING = re.compile(r"^#{1,6} ", re.M)


def stamped(text):
    spans = CODE_SPAN.findall(text)
    return bool(DATE.search(text)) and any(COMMIT.fullmatch(c) for c in spans) and \
        any(not COMMIT.fullmatch(c) for c in spans)


def figures_of(text):
    return FIGURE.findall(CODE_SPAN.sub("", text))


def pieces(section):
    """Paragraphs, list items and table rows of a section, each with the
    paragraph before it when it is a table's row (a table's caption stamps
    its rows)."""
    out = []
    before = ""
    for para in re.split(r"\n\s*\n", section):
        if para.lstrip("\n").startswith("    "):
            continue  # an indented example
        table = para.lstrip().startswith("|")
        for p in re.split(r"\n(?=\s*(?:[-*] |\d+\. |\|))", para):
            if p.strip():
                out.append((p, before if table else ""))
        before = para
    return out


STAMP_GAP = 100  # the most characters between two parts of one stamp
SENTENCE_END = re.compile(r"(?<![\s.][a-z])[.!?]\)?(?=\s+\S|\s*$)")  # not after e.g., i.e.


def stamps_of(text):
    """The stamps of a text: runs of dates and code spans, each part within
    STAMP_GAP characters of the one before, that hold a date and a commit.
    Each stamp: its end, its dates, its commits and its other code spans."""
    parts = sorted([(m.start(), m.end(), None) for m in DATE.finditer(text)] +
                   [(m.start(), m.end(), m.group(0)) for m in CODE_SPAN.finditer(text)])
    runs, run = [], []
    for part in parts:
        if run and part[0] - run[-1][1] > STAMP_GAP:
            runs.append(run)
            run = []
        run.append(part)
    if run:
        runs.append(run)
    out = []
    for run in runs:
        spans = [p[2] for p in run if p[2] is not None]
        commits = [c.strip("`") for c in spans if COMMIT.fullmatch(c)]
        dates = [text[p[0]:p[1]] for p in run if p[2] is None]
        if commits and dates:
            out.append({"end": run[-1][1], "dates": dates, "commits": commits,
                        "commands": [c.strip("`") for c in spans if not COMMIT.fullmatch(c)]})
    return out


ENV_ASSIGNMENT = re.compile(r"^[A-Z_][A-Z0-9_]*=")


# Programs that run the command after them, with how many of their own
# words come first (env, taskset -c CPUS, timeout SECONDS).
WRAPPERS = {"env": 0, "taskset": 2, "timeout": 1}


def command_words(command):
    """A command's words without the environment settings and the wrappers
    (env, taskset, timeout) before it."""
    words = command.split()
    while words:
        if ENV_ASSIGNMENT.match(words[0]):
            words.pop(0)
        elif words[0] in WRAPPERS and len(words) > WRAPPERS[words[0]] + 1:
            del words[:WRAPPERS[words[0]] + 1]
        else:
            break
    return words


def runs_command(stamp_command, recorded):
    """Whether a recorded command is the run of a stamp's command: the same
    program (by its file name), with every other word the stamp names. A
    stamp's command of options only matches any command holding them."""
    want, have = command_words(stamp_command), command_words(recorded)
    if not want or not have:
        return False
    if not want[0].startswith("-"):
        if want[0].rsplit("/", 1)[-1] != have[0].rsplit("/", 1)[-1]:
            return False
        want = want[1:]
    return all(w in have[1:] for w in want)


RUNS_DIR = Path("docs") / "dev" / "runs"


def read_run(path):
    """A recorded run: its "key: value" header lines (up to the first blank
    line), then the commands, each a "$ COMMAND" line with its output below."""
    head, sections = {}, []
    lines = path.read_text(encoding="utf-8", errors="replace").split("\n")
    k = 0
    while k < len(lines) and lines[k].strip():
        key, _, value = lines[k].partition(":")
        head[key.strip()] = value.strip()
        k += 1
    for line in lines[k:]:
        if line.startswith("$ "):
            sections.append([line[2:].strip(), []])
        elif sections:
            sections[-1][1].append(line)
    return {"path": path, "date": head.get("date", ""), "commit": head.get("commit", ""),
            "sections": [(c, "\n".join(out)) for c, out in sections]}


def recorded_runs(root):
    folder = Path(root) / RUNS_DIR
    return [read_run(f) for f in sorted(folder.glob("*.txt"))] if folder.is_dir() else []


OUTPUT_NUMBER = re.compile(r"(?<![\d.])\d+(?:,\d{3})*(?:\.\d+)?|(?<![\d.])\d+(?:\.\d+)?")


def numbers_of(output):
    """Every number an output prints, with and without thousands' commas."""
    found = set()
    for m in OUTPUT_NUMBER.finditer(output):
        for text in {m.group(0), m.group(0).replace(",", "")} | set(m.group(0).split(",")):
            try:
                found.add(float(text.replace(",", "")))
            except ValueError:
                pass
    return found


# A size may be quoted from the bytes an output prints ("du -sb").
BYTES_IN = {"MB": 1e6, "MiB": 2 ** 20, "GB": 1e9, "GiB": 2 ** 30}


def figure_in(figure, numbers):
    """Whether a figure ("24.6 MB", "2,557 s") is one of the numbers as
    written or rounded to as many decimals as the figure shows; a size, also
    a number of bytes so rounded in the figure's unit."""
    text = re.match(r"[\d,.]*\d", figure).group(0).replace(",", "")
    value = float(text)
    decimals = len(text.split(".", 1)[1]) if "." in text else 0
    unit = figure[len(re.match(r"[\d,.]*\d", figure).group(0)):].strip()
    scales = [1.0] + ([BYTES_IN[unit]] if unit in BYTES_IN else [])
    return any(abs(round(n / scale, decimals) - value) < 10 ** -(decimals + 3) for n in numbers for scale in scales)


def same_commit(a, b):
    return bool(a) and bool(b) and (a.startswith(b) or b.startswith(a))


def output_problems(stamp, figures, fallback, runs):
    """What is wrong with the figures a stamp covers against the recorded
    runs of its command (empty: each is in one)."""
    if not figures:
        return []
    candidates = [run for run in runs if any(same_commit(run["commit"], c) for c in stamp["commits"])
                  and run["date"] in stamp["dates"]]
    # A command of the tree, an option of one, or another program whose run
    # is recorded (du, cat).
    recorded = {command_words(c)[0].rsplit("/", 1)[-1] for run in candidates for c, _ in run["sections"]
                if command_words(c)}
    own = [c for c in stamp["commands"] if program_source(c) or c.startswith("-") or
           (command_words(c) and command_words(c)[0] in recorded and not program_source(c) and " " in c)]
    programs = [c for c in own if not c.startswith("-")]
    options = [c for c in own if c.startswith("-")]
    named = programs or [c for c in fallback if program_source(c)]
    named = list(dict.fromkeys(named + options))
    if named == options:
        return [f"figures {', '.join(figures[:4])}: their stamp names no command whose run is recorded"]
    matching = []
    for run in candidates:
        # The run of one of the commands the stamp names, with every option
        # it names; the figures are in the output of those it ran.
        sections = [(c, out) for c, out in run["sections"] if any(runs_command(n, c) for n in named)]
        if sections and all(any(runs_command(o, c) for c, _ in run["sections"]) for o in options):
            matching.append((run, sections))
    what = " and ".join(f"`{n}`" for n in named)
    if not matching:
        return [f"no recorded run of {what} at commit {' or '.join(stamp['commits'])} on "
                f"{' or '.join(stamp['dates'])} in {RUNS_DIR}/"]
    numbers = set()
    for _, sections in matching:
        for _, out in sections:
            numbers |= numbers_of(out)
    missing = [f for f in figures if not figure_in(f, numbers)]
    if missing:
        files = ", ".join(str(run["path"].name) for run, _ in matching)
        return [f"figures {', '.join(missing[:4])} are not in the recorded output of {what} ({files})"]
    return []


def program_source(command):
    """The file of the tree that a command's program is made from (or is),
    by its first word; None when it names no program of the tree."""
    word = command.split()[0] if command.split() else ""
    name = word.rsplit("/", 1)[-1]
    if word.startswith("scripts/"):
        return word
    if "." in name:
        return None  # a source or data file, not a command
    if word.startswith(("build/bench/", "bench/")) or name.endswith("_bench"):
        return f"bench/{name}.cpp"
    if word.startswith(("build/tools/", "tools/")) and "." not in name:
        return f"tools/{name}.cpp"
    return {"wbdev": "devtools/app/main.cpp", "murcli": "murcli/app/main.cpp",
            "build_start_folder": "tools/build_start_folder.cpp", "check_forms": "tools/check_forms.cpp",
            "check_stress_lists": "tools/check_stress_lists.cpp"}.get(name)


class History:
    """The commits and files of ROOT's git history, when ROOT is a checkout."""

    def __init__(self, root):
        self.root = root
        self.on = subprocess.run(["git", "-C", str(root), "rev-parse", "--is-inside-work-tree"],
                                 capture_output=True, text=True).stdout.strip() == "true"
        self.texts = {}

    def has_commit(self, commit):
        return subprocess.run(["git", "-C", str(self.root), "cat-file", "-e", commit + "^{commit}"],
                              capture_output=True).returncode == 0

    def text(self, commit, path):
        """The file at the commit; None when it had none."""
        if (commit, path) not in self.texts:
            r = subprocess.run(["git", "-C", str(self.root), "show", f"{commit}:{path}"], capture_output=True)
            self.texts[(commit, path)] = r.stdout.decode("utf-8", "replace") if r.returncode == 0 else None
        return self.texts[(commit, path)]


def command_problems(stamp, fallback, history):
    """What a stamp's commits and command say against the history (empty
    when they hold). `fallback`: the commands of its paragraph and caption,
    for a stamp that names only options."""
    problems = []
    for commit in stamp["commits"]:
        if not history.has_commit(commit):
            problems.append(f"commit {commit} is not in the history")
    if problems:
        return problems
    commands = [c for c in stamp["commands"] if program_source(c)] or [c for c in fallback if program_source(c)]
    if not commands:
        return [f"the stamp of {', '.join(stamp['commits'])} names no command of the tree"]
    # A stamp may name several commands (a caption names each row's): one
    # that the tree held at the commit, with every benchmark it names, is
    # the figure's.
    first_problems = None
    for command in commands:
        found = command_at(command, stamp["commits"], history)
        if not found:
            return []
        if first_problems is None:
            first_problems = found
    return first_problems


def command_at(command, commits, history):
    """What is wrong with a command at any of the commits (empty: nothing)."""
    source = program_source(command)
    held = [c for c in commits if history.text(c, source) is not None]
    if not held:
        return [f"`{command}`: {source} is not in commit {' or '.join(commits)}"]
    filters = re.search(r"--benchmark_filter=(\S+)", command)
    for name in filters.group(1).split("|") if filters else []:
        if not any(name in history.text(c, source) for c in held):
            return [f"`{command}`: no benchmark {name} in {source} at commit {held[0]}"]
    return []


def covered_figures(piece, own):
    """The figures each of a piece's own stamps covers (those after the stamp
    before it, up to it; for the last, up to the end of its sentence), and
    the figures after that, which none covers."""
    out, start = [], 0
    for k, stamp in enumerate(own):
        end = stamp["end"]
        if k == len(own) - 1:
            end_of_sentence = SENTENCE_END.search(piece[end:])
            end = end + end_of_sentence.end() if end_of_sentence else len(piece)
        out.append((stamp, figures_of(piece[start:end])))
        start = end
    return out, figures_of(piece[start:])


def piece_problems(piece, caption, history, runs, context=""):
    """The problems of one paragraph, list item or table row that carries
    stamps of its own or under its caption (`caption`: the stamped text
    above it; `context`: its table's caption, stamped or not, whose
    commands a row's options run with)."""
    problems = []
    own = stamps_of(piece)
    heads = stamps_of(caption) if caption else []
    fallback = [c for s in own + heads for c in s["commands"]] + \
        [c.strip("`") for c in CODE_SPAN.findall(piece + caption + context)]
    if history.on:
        for stamp in own + heads:
            problems += command_problems(stamp, fallback, history)
    if own:
        assigned, late = covered_figures(piece, own)
        if late:
            problems.append(f"figures {', '.join(late[:4])} stand after the last stamp: it is another figure's")
        for stamp, figures in assigned:
            problems += output_problems(stamp, figures, fallback, runs)
    elif heads:
        # A row under its caption: the figures are the output of one of the
        # caption's stamps.
        found = [output_problems(stamp, figures_of(piece), fallback, runs) for stamp in heads]
        if all(found):
            problems += found[0]
    return problems


LIMITS = "<!-- limits -->"


def without_limits(piece):
    """The piece without the sentences marked as limits or settings: the
    marker stands in its sentence, or right after the sentence's end."""
    if LIMITS not in piece:
        return piece
    ends = [0] + [m.end() for m in SENTENCE_END.finditer(piece)] + [len(piece)]
    dropped = set()
    for m in re.finditer(re.escape(LIMITS), piece):
        k = max(i for i in range(len(ends) - 1) if ends[i] <= m.start())
        if k > 0 and not piece[ends[k]:m.start()].strip():
            k -= 1  # right after a sentence's end: that sentence's
        dropped.add(k)
    return "".join(piece[ends[i]:ends[i + 1]] for i in range(len(ends) - 1) if i not in dropped)


def check_figures(root):
    root = Path(root)
    history = History(root)
    runs = recorded_runs(root)
    problems = []
    for md in [root / "README.md"] + sorted((root / "docs").rglob("*.md")):
        text = FENCE.sub("", md.read_text(encoding="utf-8"))
        starts = [m.start() for m in HEADING.finditer(text)]
        for a, z in zip([0] + starts, starts + [len(text)]):
            section = text[a:z]
            body = section.split("\n", 1)[1] if HEADING.match(section) else section
            parts = pieces(body)
            first = parts[0][0].lstrip() if parts else ""
            heading_stamp = first if first.startswith("Figures:") and stamps_of(first) else ""
            for k, (piece, caption) in enumerate(parts):
                line = text.count("\n", 0, a + section.find(piece.strip()[:40])) + 1
                where = f"{md.relative_to(root)}:{line}: "
                if heading_stamp and k == 0:
                    continue
                piece = without_limits(piece)
                stamp_caption = caption if caption and stamps_of(caption) else heading_stamp
                if stamps_of(piece) or stamp_caption:
                    problems += [where + p for p in piece_problems(piece, stamp_caption, history, runs, caption)]
                    continue
                found = figures_of(piece)
                if found:
                    problems.append(where + f"figures {', '.join(found[:4])} carry no date, commit and command")
    return problems


def check_man_lint(pages):
    problems = []
    for page in pages:
        run = subprocess.run(["groff", "-ww", "-man", "-z", page], capture_output=True, text=True)
        if run.returncode != 0 or run.stderr.strip() or run.stdout.strip():
            problems.append(f"{page}: groff says:\n{run.stderr}{run.stdout}")
    return problems


def plain_man_text(source):
    """The page's text with the escapes that options are written with undone."""
    text = re.sub(r"\\f(\[[^\]]*\]|\(..|.)", "", source)
    return text.replace("\\-", "-").replace("\\(dq", '"').replace("\\e", "\\").replace("\\&", "")


# A foreign-voice slot option stands in the page once, with N for the slot.
def generic(name):
    return re.sub(r"^--voice[1-9]-", "--voiceN-", name)


MACRO_ARG = re.compile(r'"((?:[^"]|"")*)"|(\S+)')
# Which arguments of a font macro are bold: every one, the even or the odd.
BOLD_ARGS = {"B": lambda i: True, "BI": lambda i: i % 2 == 0, "BR": lambda i: i % 2 == 0,
             "IB": lambda i: i % 2 == 1, "RB": lambda i: i % 2 == 1}


def bold_options(source):
    """Options the page sets in bold: the bold arguments of the font macros
    and the words of \\fB...\\f spans in text lines."""
    words = []
    for m in re.finditer(r"^\.(B|BI|BR|IB|RB)\s+(.*)$", source, re.M):
        args = [a if a is not None and a != "" else b for a, b in MACRO_ARG.findall(m.group(2))]
        for i, arg in enumerate(args):
            if BOLD_ARGS[m.group(1)](i):
                words += plain_man_text(arg).split()
    for line in source.splitlines():
        if not line.startswith("."):
            words += [w for m in re.finditer(r"\\fB(.*?)\\f", line) for w in plain_man_text(m.group(1)).split()]
    return {w.rstrip(",.;") for w in words if re.match(r"^--?[a-z?]", w)}


def names_from_sources(files):
    names = set()
    for f in files:
        names.update(re.findall(r'"(--[a-z][a-z0-9-]*)"', Path(f).read_text(encoding="utf-8")))
    return names


def check_man_options(page, accepted):
    source = Path(page).read_text(encoding="utf-8")
    text = plain_man_text(source)
    accepted = {generic(n) for n in accepted}
    problems = []
    for name in sorted(accepted):
        if not re.search(r"(?<![\w-])" + re.escape(name) + r"(?![\w-])", text):
            problems.append(f"{page}: accepted option {name} is not in the page")
    for name in sorted(bold_options(source) - accepted):
        problems.append(f"{page}: {name} is in the page but not accepted")
    if not accepted:
        problems.append(f"{page}: no accepted option found: the check reads nothing")
    return problems


def main(argv):
    if len(argv) >= 2 and argv[0] == "links":
        problems = check_links(argv[1])
    elif len(argv) >= 2 and argv[0] == "figures":
        problems = check_figures(argv[1])
    elif len(argv) >= 2 and argv[0] == "man-lint":
        problems = check_man_lint(argv[1:])
    elif len(argv) >= 4 and argv[0] == "man-options" and argv[2] in ("--program", "--sources"):
        if argv[2] == "--program":
            names = subprocess.run([argv[3]], capture_output=True, text=True, check=True).stdout.split()
        else:
            names = names_from_sources(argv[3:])
        problems = check_man_options(argv[1], set(names))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
