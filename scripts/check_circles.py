#!/usr/bin/env python3
"""Checks that no new circle of modules comes in.

A module is a header and its source (x.h, x.cpp; an internal header
x_internal.h is the module's own). Module A uses module B when a file of A
includes B's header. A circle is a set of modules each of which uses the
others, directly or through the rest: most often a file split in two whose
halves include each other, where each half should be split by what it does
so that one uses the other and not back.

Fails for a circle that the list of known circles (one a line: its modules,
sorted, blank-separated; "#" starts a comment) does not hold as it is, and
for a listed circle that is no longer there, so that the list shrinks as
circles are mended.

Usage: check_circles.py ROOT KNOWN_LIST
       check_circles.py ROOT --print    (every circle, in the list's form)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def module_of(path):
    stem = os.path.splitext(path)[0]
    return stem[: -len("_internal")] if stem.endswith("_internal") else stem


def uses(root):
    """Each module and the modules it uses."""
    graph = {}
    for dirpath, dirnames, filenames in os.walk(root):
        rel_dir = os.path.relpath(dirpath, root)
        # Build folders and hidden ones are no sources.
        dirnames[:] = sorted(d for d in dirnames if not d.startswith(("build", ".")))
        for name in sorted(filenames):
            if not name.endswith((".h", ".cpp")):
                continue
            rel = os.path.normpath(os.path.join(rel_dir, name))
            module = module_of(rel)
            used = graph.setdefault(module, set())
            with open(os.path.join(dirpath, name), encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if m and m.group(1).endswith(".h") and os.path.isfile(os.path.join(root, m.group(1))):
                        target = module_of(m.group(1))
                        if target != module:
                            used.add(target)
    return graph


def circles(graph):
    """The strongly connected sets of more than one module (Tarjan's walk,
    without recursion), each sorted, in sorted order."""
    index, low, on_stack, stack, out = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in graph:
                    continue
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                members = []
                while True:
                    m = stack.pop()
                    on_stack.discard(m)
                    members.append(m)
                    if m == node:
                        break
                if len(members) > 1:
                    out.append(" ".join(sorted(members)))
    return sorted(out)


def known(path):
    with open(path, encoding="utf-8") as f:
        return {line.split("#", 1)[0].strip() for line in f} - {""}


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    root = sys.argv[1]
    found = circles(uses(root))
    if sys.argv[2] == "--print":
        print("\n".join(found))
        return 0
    listed = known(sys.argv[2])
    errors = [f"a new circle of modules (each includes the others' headers): {c}" for c in found if c not in listed]
    errors += [f"listed circle no longer there (take it off {sys.argv[2]}): {c}" for c in sorted(listed - set(found))]
    for e in errors:
        print(e)
    if errors:
        return 1
    print(f"{len(found)} known circles of modules, no new one")
    return 0


if __name__ == "__main__":
    sys.exit(main())
