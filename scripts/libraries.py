#!/usr/bin/env python3
"""Renders the library graph the build writes (build/libraries.txt, one line
per library: target, folder, linked wb_ libraries) as a Markdown table,
highest layer first: a library's layer is one above the highest it links.

  scripts/libraries.py [build/libraries.txt]
"""
import sys
from pathlib import Path


def read_graph(path):
    graph = {}
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        if line.strip():
            target, folder, *links = line.split()
            graph[target] = (folder, links)
    return graph


def layers(graph):
    layer = {}

    def of(target, seen=()):
        if target in seen:
            raise ValueError("a cycle: " + " -> ".join(seen + (target,)))
        if target not in layer:
            links = graph[target][1]
            for link in links:
                if link not in graph:
                    raise ValueError(f"{target} links {link}, which the list lacks")
            layer[target] = 1 + max((of(l, seen + (target,)) for l in links), default=-1)
        return layer[target]

    for target in graph:
        of(target)
    return layer


def render(graph):
    layer = layers(graph)
    order = sorted(graph, key=lambda t: (-layer[t], graph[t][0]))
    lines = ["| layer | folder | library | links |", "|---:|---|---|---|"]
    for t in order:
        folder, links = graph[t]
        shown = ", ".join(graph[l][0] for l in sorted(links, key=lambda l: (-layer[l], graph[l][0])))
        lines.append(f"| {layer[t]} | `{folder}/` | `{t}` | {shown or '(a leaf)'} |")
    return "\n".join(lines)


def main(argv):
    path = argv[0] if argv else "build/libraries.txt"
    try:
        print(render(read_graph(path)))
    except (OSError, ValueError) as e:
        print(f"libraries.py: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
