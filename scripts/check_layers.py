#!/usr/bin/env python3
"""Checks that the libraries form honest layers.

Reads the library list that CMake writes (target, folder, linked libraries,
in definition order) and fails when
  - a library links one defined after it (the order is lowest first), or
  - a file of a library includes a header of a library it does not link,
    directly or through others (a library above it or beside it).
Every library is checked, those of tests/, bench/ and tools/ too (the test
kit, the set-up tools' libraries).

Usage: check_layers.py SOURCE_ROOT LIBRARIES_TXT
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def main():
    root, listing = sys.argv[1], sys.argv[2]
    order, folder_of, links = [], {}, {}
    with open(listing, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) < 2:
                continue
            name, folder = parts[0], parts[1].rstrip("/")
            order.append(name)
            folder_of[name] = "" if folder == "." else folder
            links[name] = parts[2:]

    errors = []
    position = {name: i for i, name in enumerate(order)}
    for name in order:
        for dep in links[name]:
            if dep not in position:
                continue
            if position[dep] > position[name]:
                errors.append(f"{name} links {dep}, which is defined after it")

    def closure(name):
        seen, todo = set(), [name]
        while todo:
            for dep in links.get(todo.pop(), []):
                if dep not in seen:
                    seen.add(dep)
                    todo.append(dep)
        return seen

    # A file belongs to the library of the deepest folder that holds it.
    by_folder = {folder: name for name, folder in folder_of.items()}

    def owner(path):
        folder = os.path.dirname(path)
        while True:
            if folder in by_folder:
                return by_folder[folder]
            if not folder:
                return None
            folder = os.path.dirname(folder)

    for name in order:
        folder = folder_of[name]
        if not folder:
            continue
        allowed = closure(name) | {name}
        base = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(base):
            rel_dir = os.path.relpath(dirpath, root)
            # Subfolders that are libraries of their own are checked as such.
            dirnames[:] = [d for d in dirnames
                           if os.path.join(rel_dir, d) not in by_folder]
            for fn in sorted(filenames):
                if not fn.endswith((".h", ".cpp", ".in")):
                    continue
                rel = os.path.join(rel_dir, fn)
                with open(os.path.join(dirpath, fn), encoding="utf-8",
                          errors="replace") as f:
                    for number, text in enumerate(f, 1):
                        m = INCLUDE.match(text)
                        if not m:
                            continue
                        target = owner(m.group(1))
                        if target is None or target in allowed:
                            continue
                        errors.append(
                            f"{rel}:{number}: includes \"{m.group(1)}\" of "
                            f"{target}, which {name} does not link")

    for e in errors:
        print(e)
    if errors:
        print(f"{len(errors)} layer error(s)")
        return 1
    print(f"{len(order)} libraries, layers sound")
    return 0


if __name__ == "__main__":
    sys.exit(main())
