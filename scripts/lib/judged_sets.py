#!/usr/bin/env python3
"""Scores the judged sets of bench/data/judged on a start folder, through
the report run of the text pane as a user gets it (wbdev --pane).

  judged_sets.py WBDEV START_FOLDER [--show]

hyphenated_words.txt and numerals.txt: a right word must raise no line, a
wrong one must be reported with the judged spelling first (a wrong one
without a judged spelling must only be reported). verb_sentences.txt: the
checks "да before a word that is no verb" and "preposition before a verb"
must report exactly the judged words. Prints each set's score and, with
--show, every miss.
"""
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
JUDGED = ROOT / 'bench' / 'data' / 'judged'
HEADINGS = ('да пред неглагол', 'предлог пред глагол')


def rows(name):
    for line in (JUDGED / name).read_text(encoding='utf-8').splitlines():
        if line.strip() and not line.startswith('#'):
            yield line.split('\t')


def pane_report(wbdev, start, text):
    """The pane report of one text, as text (UTF-8)."""
    with tempfile.TemporaryDirectory() as tmp:
        src = pathlib.Path(tmp) / 'in'
        src.mkdir()
        (src / 'text.txt').write_bytes(text.replace('\n', '\r\n').encode('cp1251'))
        out = pathlib.Path(tmp) / 'out'
        subprocess.run([wbdev, '--pane', '--start', start, '--results', str(out), str(src)],
                       check=True, capture_output=True)
        return (out / 'pane_reports.txt').read_bytes().decode('cp1251').replace('\r\n', '\n').replace('\r', '\n')


def word_lines(report, word):
    """The report's lines about the word: those that begin with it."""
    return [l for l in report.split('\n') if l == word or l.startswith(word + ' ')]


def score_words(wbdev, start, name, show):
    good = total = 0
    for fields in rows(name):
        word, verdict = fields[0], fields[1]
        first = fields[2] if len(fields) > 2 else ''
        report = pane_report(wbdev, start, f'Това е {word} дума.\n')
        lines = [l for l in word_lines(report, word) if ' -> ' in l]
        if verdict == 'right':
            ok = not lines
        else:
            suggested = lines[0].split(' -> ', 1)[1] if lines else ''
            ok = bool(lines) and (not first or suggested.split(' | ')[0].split(' (')[0] == first)
        total += 1
        good += ok
        if show and not ok:
            print(f'  miss: {word} ({verdict}{", " + first if first else ""}): {lines or "no line"}')
    print(f'{name}: {good} of {total} as judged')


def score_sentences(wbdev, start, name, show):
    good = total = 0
    for sentence, expected in rows(name):
        report = pane_report(wbdev, start, sentence + '\n')
        found, inside = [], False
        for line in report.split('\n'):
            if any(h in line for h in HEADINGS):
                inside = True
            elif inside and line.strip() and ' -> ' in line:
                found.append(line.split(' -> ')[0])
            elif inside and not line.strip():
                inside = False
        ok = found == ([] if expected == 'none' else [expected])
        total += 1
        good += ok
        if show and not ok:
            print(f'  miss: {sentence} (expected {expected}): {found}')
    print(f'{name}: {good} of {total} as judged')


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    wbdev, start, show = sys.argv[1], sys.argv[2], '--show' in sys.argv[3:]
    score_words(wbdev, start, 'hyphenated_words.txt', show)
    score_words(wbdev, start, 'numerals.txt', show)
    score_sentences(wbdev, start, 'verb_sentences.txt', show)


if __name__ == '__main__':
    main()
