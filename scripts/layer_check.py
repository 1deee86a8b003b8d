#!/usr/bin/env python3
"""Checks that the folders of src/ form layers: each folder includes only from itself and the
layers below it, and the include graph between folders (sub-folders counted apart) has no cycle.

Usage: layer_check.py [SRC_DIR] [--graph]   (--graph prints the folder graph)
"""
import re
import sys
from pathlib import Path

# Bottom first. Folders on one line are peers: none includes from another.
LAYERS = [
    ["machine"],
    ["errors"],
    ["screen"],
    ["draw", "sound", "keyboard"],
    ["game"],
    ["program"],
    ["."],  # main.cpp
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_of(relative: Path) -> str:
    return relative.parent.as_posix() if relative.parent != Path(".") else "."


def top_of(folder: str) -> str:
    return folder.split("/", 1)[0]


def include_graph(src: Path) -> dict:
    graph = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(src)
        source = folder_of(relative)
        for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if not (src / included).is_file():
                continue  # a header of the build or of a library
            target = folder_of(Path(included))
            graph.setdefault(source, {}).setdefault(target, []).append(
                f"{relative.as_posix()} includes {included}")
    return graph


def find_cycle(graph: dict):
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for target in graph.get(node, {}):
            if target == node:
                continue
            if state.get(target) == "open":
                return stack[stack.index(target):] + [target]
            if target not in state:
                cycle = visit(target)
                if cycle:
                    return cycle
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            cycle = visit(node)
            if cycle:
                return cycle
    return None


def main(argv) -> int:
    args = [a for a in argv[1:] if not a.startswith("--")]
    src = Path(args[0]) if args else Path(__file__).resolve().parent.parent / "src"
    rank = {folder: i for i, line in enumerate(LAYERS) for folder in line}
    graph = include_graph(src)
    if "--graph" in argv:
        for source in sorted(graph):
            targets = sorted(t for t in graph[source] if t != source)
            print(f"{source} -> {', '.join(targets) if targets else '(nothing)'}")

    problems = []
    for source, targets in sorted(graph.items()):
        if top_of(source) not in rank:
            problems.append(f"src/{source} is in no layer; add it to LAYERS in {Path(__file__).name}")
            continue
        for target, why in sorted(targets.items()):
            if top_of(target) == top_of(source) or top_of(target) not in rank:
                continue
            if rank[top_of(target)] >= rank[top_of(source)]:
                problems.append(f"{top_of(source)} may not include from {top_of(target)}: {why[0]}")
    cycle = find_cycle(graph)
    if cycle:
        steps = [graph[a][b][0] for a, b in zip(cycle, cycle[1:])]
        problems.append("cycle " + " -> ".join(cycle) + ": " + "; ".join(steps))

    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
