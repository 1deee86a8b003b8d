#!/usr/bin/env python3
"""Checks that the folders of src/ form layers: each folder includes only from itself and the
folders it may use, the include graph between folders has no cycle, and the libraries of the
platform (SDL, X11, emscripten) are included only by the machine that owns them.

Usage: layer_check.py [SRC_DIR] [--graph]   (--graph prints the folder graph)
"""
import re
import sys
from pathlib import Path

# The program's layers, bottom first. A folder may use the folders of the lines before its own;
# folders on one line are peers and do not use one another.
PROGRAM_LAYERS = [
    ["base"],
    ["pc"],
    ["errors"],
    ["screen"],
    ["draw", "sound", "keyboard"],
    ["game"],
    ["program"],
]

# The machines know the PC they give and the general parts below it, never the program, and
# another machine only where it builds on it.
MACHINES = {
    "machines/keys": [],
    "machines/picture": [],
    "machines/threaded": [],
    "machines/headless": [],
    "machines/posix": ["machines/threaded"],
    "machines/sdl": ["machines/keys", "machines/picture", "machines/threaded", "machines/posix"],
    "machines/web": ["machines/keys", "machines/picture"],
}


# The desktop program around its machine (the command line, the window remembered): what
# main.cpp puts together for the desktop, beside the program.
DESKTOP = {"desktop": ["machines/sdl"]}


def allowed_uses() -> dict:
    allowed = {}
    below = []
    for line in PROGRAM_LAYERS:
        for folder in line:
            allowed[folder] = set(below)
        below += line
    for machine, others in MACHINES.items():
        allowed[machine] = {"base", "pc", *others}
    for folder, others in DESKTOP.items():
        allowed[folder] = {"base", *others}
    allowed["."] = set(allowed)  # main.cpp and web_main.cpp put a machine and the program together
    return allowed


# A library of the platform, by the include that names it, and the one folder that may use it.
PLATFORM_LIBRARIES = [
    ("SDL", re.compile(r"^SDL2?(/|_|\.h)"), "machines/sdl"),
    ("X11", re.compile(r"^X11/"), "machines/sdl"),
    ("emscripten", re.compile(r"^emscripten(/|\.h)"), "machines/web"),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.MULTILINE)


def folder_of(relative: Path) -> str:
    return relative.parent.as_posix() if relative.parent != Path(".") else "."


def read_includes(src: Path):
    """The project's includes as a folder graph, and the angle-bracket includes of each file."""
    graph = {}
    system = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(src)
        source = folder_of(relative)
        graph.setdefault(source, {})
        for bracket, included in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if bracket == "<":
                system.append((relative.as_posix(), source, included))
                continue
            if not (src / included).is_file():
                continue  # a header of the build
            graph[source].setdefault(folder_of(Path(included)), []).append(
                f"{relative.as_posix()} includes {included}")
    return graph, system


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


def problems_of(src: Path, graph: dict, system: list) -> list:
    allowed = allowed_uses()
    problems = []
    for source, targets in sorted(graph.items()):
        if source not in allowed:
            problems.append(f"src/{source} is in no layer; add it to {Path(__file__).name}")
            continue
        for target, why in sorted(targets.items()):
            if target != source and target not in allowed[source]:
                problems.append(f"{source} may not include from {target}: {why[0]}")
    for file, folder, included in system:
        for library, names_it, owner in PLATFORM_LIBRARIES:
            if names_it.search(included) and folder != owner:
                problems.append(f"only {owner} may use {library}: {file} includes <{included}>")
    cycle = find_cycle(graph)
    if cycle:
        steps = [graph[a][b][0] for a, b in zip(cycle, cycle[1:])]
        problems.append("cycle " + " -> ".join(cycle) + ": " + "; ".join(steps))
    return problems


def main(argv) -> int:
    args = [a for a in argv[1:] if not a.startswith("--")]
    src = Path(args[0]) if args else Path(__file__).resolve().parent.parent / "src"
    graph, system = read_includes(src)
    if "--graph" in argv:
        for source in sorted(graph):
            targets = sorted(t for t in graph[source] if t != source)
            print(f"{source} -> {', '.join(targets) if targets else '(nothing)'}")
    problems = problems_of(src, graph, system)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
