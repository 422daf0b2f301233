#!/usr/bin/env python3
"""Bulgarian prose that no check of the report was tuned on: the whole
sentences of Firefox's and Thunderbird's Bulgarian language packs
(firefox-esr-l10n-bg, thunderbird-l10n-bg), read from the packages'
language-pack archives. The packages are only downloaded, never installed,
so no list of the start folder is made from them.

  held_out_prose.py OUT ARCHIVE...

ARCHIVE: a .deb, or a language-pack .xpi. OUT gets one message a line
(UTF-8): messages of eight Bulgarian words or more that end a sentence and
hold no placeholder or markup a program fills in; each message once.
"""
import io
import pathlib
import re
import subprocess
import sys
import tarfile
import zipfile

ENTRY = re.compile(r'\s*(?:<!ENTITY\s+\S+\s+"(.*)">|[.\w-]+\s*=\s*(.*))$')
WORD = re.compile(r'[А-Яа-яЁёЍѝ]+')


def xpis(path):
    """The language-pack archives of a .deb (or the .xpi itself), as zips."""
    if path.suffix == '.xpi':
        yield zipfile.ZipFile(path)
        return
    data = subprocess.run(['dpkg-deb', '--fsys-tarfile', str(path)], check=True,
                          capture_output=True).stdout
    with tarfile.open(fileobj=io.BytesIO(data)) as tar:
        for member in sorted(tar.getmembers(), key=lambda m: m.name):
            if member.name.endswith('.xpi'):
                yield zipfile.ZipFile(io.BytesIO(tar.extractfile(member).read()))


def messages(text):
    for line in text.splitlines():
        if line.lstrip().startswith('#'):
            continue
        m = ENTRY.match(line)
        if not m:
            continue
        value = (m.group(1) or m.group(2) or '').strip()
        # Placeholders, entities and escapes: a program fills them in, so
        # the message is no finished sentence.
        if re.search(r'[{}$%&\\]|<[^>]*>', value):
            continue
        if len(WORD.findall(value)) < 8 or not re.search(r'[.!?]$', value):
            continue
        yield value


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    seen, out = set(), []
    for archive in sys.argv[2:]:
        for z in xpis(pathlib.Path(archive)):
            for name in sorted(z.namelist()):
                if not name.endswith(('.ftl', '.properties', '.dtd')):
                    continue
                for value in messages(z.read(name).decode('utf-8', 'replace')):
                    if value not in seen:
                        seen.add(value)
                        out.append(value)
    pathlib.Path(sys.argv[1]).write_text('\n'.join(out) + '\n', encoding='utf-8')
    words = sum(len(WORD.findall(v)) for v in out)
    print(f'{sys.argv[1]}: {len(out)} messages, {words} Bulgarian words')


if __name__ == '__main__':
    main()
