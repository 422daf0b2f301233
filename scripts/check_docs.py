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


def check_figures(root):
    root = Path(root)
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
                if covered or "<!-- limits -->" in piece or stamped(piece) or (caption and stamped(caption)):
                    continue
                found = figures_of(piece)
                if found:
                    line = text.count("\n", 0, a + section.find(piece.strip()[:40])) + 1
                    problems.append(f"{md.relative_to(root)}:{line}: figures {', '.join(found[:4])} "
                                    "carry no date, commit and command")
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
