#!/usr/bin/env python3
"""Mends the places where a word pair's key or value, now a 32-bit text
handle, does not convert on its own: reads it as a pointer with .get().

  ninja -C build -k 0 > build.log 2>&1; scripts/handle_get_fix.py build.log

Every source line a gcc error names (or a template error is "required
from") with a TextRef in it gets .get() after each `.key` / `->key` /
`.value` / `->value` on it that has none; a call cut over several lines is
searched up to its semicolon. Run it and build again until the build is
clean; the places printed at the end need a look by hand (a member of
another type on a mended line will then fail to compile, and is named)."""
import collections
import re
import sys

ROOT = re.escape(str(__import__('pathlib').Path(__file__).resolve().parent.parent))
err = re.compile(r'^(' + ROOT + r'/[^:]+):(\d+):(\d+): error: (.*)$')
here = re.compile(r'^(' + ROOT + r'/[^:]+):(\d+):(\d+):   required from here')
field = re.compile(r'(\.|->)(key|value)\b(?!\s*\(|\.get\(\))')

log = open(sys.argv[1], errors='replace').read().splitlines()
todo = collections.defaultdict(set)
for i, l in enumerate(log):
    h = here.match(l)
    if h and 'TextRef' in ''.join(log[max(0, i - 3):i]):
        todo[h.group(1)].add(int(h.group(2)))
        continue
    m = err.match(l)
    if m and 'TextRef' in m.group(4):
        todo[m.group(1)].add(int(m.group(2)))

for path, lines in sorted(todo.items()):
    src = open(path).read().split('\n')
    changed = False
    for ln in sorted(lines):
        done = False
        for k in range(ln - 1, min(ln + 5, len(src))):
            new = field.sub(r'\1\2.get()', src[k])
            if new != src[k]:
                src[k] = new
                changed = done = True
            if done or src[k].rstrip().endswith(';'):
                break
        if not done and '.get()' not in ''.join(src[ln - 1:ln + 5]):
            print(f'look by hand: {path}:{ln}')
    if changed:
        open(path, 'w').write('\n'.join(src))
