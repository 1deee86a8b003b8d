#!/usr/bin/env python3
"""Checks that the folders of src/ form layers: each folder includes only from itself and the
folders src/layers.txt says it may use, the include graph between folders has no cycle, the
libraries of the platform (SDL, X11, emscripten) are included only by the machine that owns
them, and HACKING.md's tree of the layers lists exactly the folders of the table.

Usage: layer_check.py [SRC_DIR] [--graph]   (--graph prints the folder graph)
"""
import re
import sys
from pathlib import Path


def read_table(table: Path):
    """The folders of src/layers.txt, bottom first, each with the folders it may use."""
    uses = {}
    problems = []
    for line in table.read_text(encoding="utf-8").splitlines():
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        folder, *others = words
        for other in others:
            if other not in uses:
                problems.append(f"{table.name}: {folder} uses {other}, not on a line before it")
        uses[folder] = set(others)
    return uses, problems


def allowed_uses(table: dict) -> dict:
    allowed = dict(table)
    allowed["."] = set(table)  # main.cpp and web_main.cpp put a machine and the program together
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


def problems_of(table: dict, graph: dict, system: list) -> list:
    allowed = allowed_uses(table)
    problems = [f"src/layers.txt names {folder}, which has no sources" for folder in table
                if folder not in graph]
    for source, targets in sorted(graph.items()):
        if source not in allowed:
            problems.append(f"src/{source} is in no layer; add it to src/layers.txt")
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


def tree_of(doc: Path) -> set:
    """The folders of the tree in the doc's section "Layers": a name ending in / at the start of
    a line, or on the first line a few such names, and those indented by two under the last."""
    text = doc.read_text(encoding="utf-8")
    section = text.split("\n## Layers\n", 1)[1]
    block = section.split("```\n", 2)[1]
    folders = set()
    parent = ""
    for line in block.splitlines():
        indent = len(line) - len(line.lstrip(" "))
        names = []
        for word in line.split():
            if not word.endswith("/"):
                break
            names.append(word[:-1])
        if indent == 0:
            parent = names[-1] if names else ""
            folders.update(names)
        elif indent == 2 and names and parent:
            folders.add(f"{parent}/{names[0]}")
    return folders


def tree_problems(doc: Path, table: dict) -> list:
    """The doc's tree lists exactly the folders of the table, and the folders that hold them."""
    wanted = set(table)
    for folder in table:
        wanted.update(str(parent) for parent in Path(folder).parents if str(parent) != ".")
    listed = tree_of(doc)
    return ([f"{doc.name}'s tree of the layers misses {f}" for f in sorted(wanted - listed)] +
            [f"{doc.name}'s tree of the layers lists {f}, not in src/layers.txt"
             for f in sorted(listed - wanted)])


def main(argv) -> int:
    args = [a for a in argv[1:] if not a.startswith("--")]
    src = Path(args[0]) if args else Path(__file__).resolve().parent.parent / "src"
    graph, system = read_includes(src)
    if "--graph" in argv:
        for source in sorted(graph):
            targets = sorted(t for t in graph[source] if t != source)
            print(f"{source} -> {', '.join(targets) if targets else '(nothing)'}")
    table, problems = read_table(src / "layers.txt")
    problems += problems_of(table, graph, system)
    problems += tree_problems(src.parent / "HACKING.md", table)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
