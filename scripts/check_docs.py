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
      `HASH`, `COMMAND`" right under the heading). A paragraph whose
      figures are limits or settings, not measurements, says so with the
      comment <!-- limits -->.
      The stamp is the figure's own: in a paragraph, list item or row, a
      figure stands before the stamp that covers it or in its sentence (a
      figure in a later sentence carries another figure's). Where ROOT is a git checkout,
      a stamp's commit is in its history and the stamp's command is one
      the tree held at that commit (its program's source or script, and
      each benchmark a --benchmark_filter names); a stamp that names only
      options takes its program from its paragraph or table caption.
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
    Each stamp: its end, its commits and its other code spans."""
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
        if commits and any(p[2] is None for p in run):
            out.append({"end": run[-1][1], "commits": commits,
                        "commands": [c.strip("`") for c in spans if not COMMIT.fullmatch(c)]})
    return out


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


def piece_problems(piece, caption, history):
    """The problems of one paragraph, list item or table row that carries
    stamps of its own or under its caption."""
    problems = []
    own = stamps_of(piece)
    fallback = [c for s in own + stamps_of(caption) for c in s["commands"]] + \
        [c.strip("`") for c in CODE_SPAN.findall(piece + caption)]
    if history.on:
        for stamp in own + (stamps_of(caption) if caption else []):
            problems += command_problems(stamp, fallback, history)
    if own:
        # After the last stamp, the sentence that holds it is still its own.
        rest = piece[max(s["end"] for s in own):]
        end = SENTENCE_END.search(rest)
        late = figures_of(rest[end.end():]) if end else []
        if late:
            problems.append(f"figures {', '.join(late[:4])} stand after the last stamp: it is another figure's")
    return problems


def check_figures(root):
    root = Path(root)
    history = History(root)
    problems = []
    for md in [root / "README.md"] + sorted((root / "docs").rglob("*.md")):
        text = FENCE.sub("", md.read_text(encoding="utf-8"))
        starts = [m.start() for m in HEADING.finditer(text)]
        for a, z in zip([0] + starts, starts + [len(text)]):
            section = text[a:z]
            body = section.split("\n", 1)[1] if HEADING.match(section) else section
            parts = pieces(body)
            first = parts[0][0].lstrip() if parts else ""
            covered = first.startswith("Figures:") and stamped(first)
            for piece, caption in parts:
                line = text.count("\n", 0, a + section.find(piece.strip()[:40])) + 1
                where = f"{md.relative_to(root)}:{line}: "
                if covered or "<!-- limits -->" in piece:
                    continue
                if stamped(piece) or (caption and stamped(caption)):
                    problems += [where + p for p in piece_problems(piece, caption if stamped(caption) else "",
                                                                   history)]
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
