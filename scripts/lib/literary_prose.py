#!/usr/bin/env python3
"""Bulgarian literary prose that no list of the start folder is made from:
the story and dialogue of Wesnoth's Bulgarian catalogues (the units' lore,
the tutorial's talk, the scenarios' tales), read from the package
wesnoth-1.16-data, which is only downloaded, never installed (its
catalogues live under /usr/share/games, which the build never reads).

  literary_prose.py OUT ARCHIVE...

ARCHIVE: a .deb. OUT gets one message a line (UTF-8; a verse keeps its
lines, one a line): messages of five
Bulgarian words or more that end a sentence (or a quotation) and hold no
placeholder a program fills in; the markup of emphasis (<i>, <b>) is taken
away, other markup drops the message; each message once. Beside OUT go
OUT's two halves, the messages in turn: OUT with ".dev" (the half the
rules may be worked on) and ".test" (the half the goals are read on).

The campaigns' catalogues (the packages wesnoth-1.16-<campaign>, each a
story told in scenes) go to a folder beside OUT, OUT with ".campaigns", one
file a campaign, each a text of its own that no rule was worked on; a
message the four catalogues above hold is left out there.
"""
import io
import pathlib
import re
import subprocess
import sys
import tarfile

# The catalogues of story and dialogue; the others are the game's interface
# and its rules.
CATALOGUES = ('wesnoth-units.mo', 'wesnoth-tutorial.mo', 'wesnoth-multiplayer.mo', 'wesnoth-anl.mo')
# The interface's catalogues, in any package.
INTERFACE = ('wesnoth.mo', 'wesnoth-editor.mo', 'wesnoth-help.mo', 'wesnoth-lib.mo', 'wesnoth-wc.mo')
WORD = re.compile(r'[А-Яа-яЁёЍѝ]+')
EMPHASIS = re.compile(r'</?(?:i|b|big|small)>')


def catalogues(path, wanted=lambda name: name in CATALOGUES):
    """(name, bytes) of the Bulgarian catalogues in a .deb that `wanted` takes."""
    data = subprocess.run(['dpkg-deb', '--fsys-tarfile', str(path)], check=True,
                          capture_output=True).stdout
    with tarfile.open(fileobj=io.BytesIO(data)) as tar:
        for member in sorted(tar.getmembers(), key=lambda m: m.name):
            name = pathlib.PurePosixPath(member.name)
            if '/locale/bg/' in member.name and name.suffix == '.mo' and wanted(name.name):
                yield name.name, tar.extractfile(member).read()


def campaign(name):
    return name.startswith('wesnoth-') and name not in CATALOGUES and name not in INTERFACE


def translations(mo):
    """The translated texts of a catalogue, in its order."""
    text = subprocess.run(['msgunfmt', '--no-wrap', '-'], input=mo, check=True,
                          capture_output=True).stdout.decode('utf-8', 'replace')
    current, inside = [], False
    for line in text.splitlines() + ['']:
        if line.startswith('msgstr'):
            inside, current = True, [line[line.index('"'):]]
        elif inside and line.startswith('"'):
            current.append(line)
        elif inside:
            inside = False
            yield ''.join(eval(part) for part in current)  # C strings of the .po


def messages(value):
    value = EMPHASIS.sub('', value).replace('\\n', '\n')
    for paragraph in re.split(r'\n\s*\n', value):
        # A verse keeps its lines: each begins with a capital after the
        # line before, as the catalogue writes it.
        paragraph = '\n'.join(' '.join(line.split()) for line in paragraph.split('\n') if line.strip())
        if re.search(r'[{}$%&\\<>|]', paragraph):
            continue
        if len(WORD.findall(paragraph)) < 5 or not re.search(r'[.!?…"»”]$', paragraph):
            continue
        yield paragraph


def words_of(part):
    return sum(len(WORD.findall(v)) for v in part)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    seen, out, stories = set(), [], {}
    for archive in sys.argv[2:]:
        for _, mo in catalogues(pathlib.Path(archive)):
            for value in translations(mo):
                for m in messages(value):
                    if m not in seen and WORD.search(m):
                        seen.add(m)
                        out.append(m)
    for archive in sys.argv[2:]:
        for name, mo in catalogues(pathlib.Path(archive), campaign):
            story = stories.setdefault(name[len('wesnoth-'):-len('.mo')], [])
            for value in translations(mo):
                for m in messages(value):
                    if m not in seen and WORD.search(m):
                        seen.add(m)
                        story.append(m)
    target = pathlib.Path(sys.argv[1])
    halves = {'.dev': out[0::2], '.test': out[1::2]}
    target.write_text('\n'.join(out) + '\n', encoding='utf-8')
    for suffix, half in halves.items():
        pathlib.Path(str(target) + suffix).write_text('\n'.join(half) + '\n', encoding='utf-8')
    for name, part in [('all', out)] + list(halves.items()):
        print(f'{target} {name}: {len(part)} messages, {words_of(part)} Bulgarian words')
    folder = pathlib.Path(str(target) + '.campaigns')
    folder.mkdir(exist_ok=True)
    for name, story in sorted(stories.items()):
        if story:
            (folder / (name + '.txt')).write_text('\n'.join(story) + '\n', encoding='utf-8')
    told = [m for story in stories.values() for m in story]
    print(f'{folder}: {len(stories)} campaigns, {len(told)} messages, {words_of(told)} Bulgarian words')


if __name__ == '__main__':
    main()
