#!/usr/bin/env python3
"""Fails when an #include runs from a folder to one of a higher or the same rank, when a
source folder has no rank, or when files include each other in a loop anywhere in the tree.

Every folder of engine/, services/, game/ and app/ that holds sources has a rank (RANKS
below, bottom to top). A file may include the files of its own folder and of any folder of a
lower rank; folders of one rank stand side by side and include none of each other. The loop
check covers every source file of the tree (the tests, benchmarks, fuzz targets and tools
too) and takes a header and its source file (X.h and X.cpp) as one module: a chain of
includes that leads from a module back to itself is named include by include. The only loop
allowed is a declared tangle (TANGLES below), exactly as declared.

Quoted includes are looked up as the compiler does: beside the including file, then from the
top of the tree, then from tests/ (the tests' include folder).

Usage: scripts/check-layers.py [SOURCE_DIR]
"""
import os
import re
import sys

RANKS = {
    # The engine: declarations, the vocabulary (geometry, results, handles, the clock, the
    # content area and the narrow view of the running engine, Runtime), input, the platform,
    # sound, the display tree, drawing, what runs on the clock, the widgets, and at the top the
    # Engine that owns every part and runs the frame loop.
    "engine": 0,
    "engine/core": 1,
    "engine/input": 2,
    "engine/platform": 3,
    "engine/platform/desktop": 4,
    "engine/platform/web": 4,
    "engine/audio": 5,
    "engine/display": 6,
    "engine/render": 7,
    "engine/anim": 7,
    "engine/ui": 8,
    "engine/system": 9,
    "engine/system/web": 10,
    # The outside services: the interfaces and the run's set, the clients the desktop and the
    # page share (HTTP transport, queues, signing, stores, panels), then each build's own set.
    "services": 20,
    "services/local": 21,
    "services/desktop": 22,
    "services/headless": 22,
    "services/web": 22,
    # The game's kinds of module, the board, controls, popups and libs, scenes.
    "game/core": 30,
    "game/save": 31,
    "game/online": 32,
    "game/media": 32,
    "game/game": 40,
    "game/controls": 50,
    "game/popups": 60,
    "game/libs": 60,
    "game/scenes": 70,
    # The composition root and the page's program.
    "app": 80,
    "app/web": 81,
}
# Modules that include each other by design, with the reason: a loop of exactly these passes.
# Any other loop fails, and so does an entry here whose modules no longer form one loop.
TANGLES = {
    frozenset({"engine/display/DisplayObject", "engine/display/Group", "engine/display/ObjectRef",
               "engine/display/Stage"}):
    "the display tree: an object reaches its parent group, the stage that keeps it until the "
    "frame ends and the table of weak references to it, and each of those holds objects",
}
RANKED_TOPS = ("engine", "services", "game", "app")
# Include folders after the including file's own: the top of the tree, then the tests'.
INCLUDE_ROOTS = ("", "tests")
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".c", ".inl")
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def skipped(name):
    """Folders that hold no sources of the tree: hidden ones, build trees, package folders."""
    return name.startswith(".") or name.startswith("build") or name in ("node_modules", "__pycache__")


def source_files(root):
    """Every source file of the tree, as a path from the top with forward slashes."""
    found = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not skipped(d))
        for name in sorted(files):
            if name.endswith(SOURCE_ENDINGS):
                found.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return found


def folder_of(rel):
    return rel.rsplit("/", 1)[0] if "/" in rel else ""


def is_ranked_area(rel):
    return rel.split("/", 1)[0] in RANKED_TOPS


def includes_of(root, rel, known):
    """(line number, written name, resolved file or None) for each quoted include of `rel`."""
    found = []
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            written = match.group(1)
            resolved = None
            for base in (folder_of(rel),) + INCLUDE_ROOTS:
                candidate = os.path.normpath(os.path.join(base, written)).replace(os.sep, "/")
                if candidate in known:
                    resolved = candidate
                    break
            found.append((number, written, resolved))
    return found


def layer_problems(rel, includes):
    """The rank rules for one file of the ranked area."""
    problems = []
    here = folder_of(rel)
    if here not in RANKS:
        return [f"{rel}: its folder {here or '.'} has no rank (add it to RANKS in scripts/check-layers.py)"]
    for number, written, target in includes:
        if target is None:
            continue
        there = folder_of(target)
        if there == here:
            continue
        if not is_ranked_area(target):
            problems.append(f"{rel}:{number}: includes {written}, which is outside the ranked folders")
        elif there not in RANKS:
            continue  # reported once, for the file itself
        elif RANKS[there] > RANKS[here]:
            problems.append(f"{rel}:{number}: includes {written} from {there}, which is above {here}")
        elif RANKS[there] == RANKS[here]:
            problems.append(f"{rel}:{number}: includes {written} from {there}, which stands beside {here} "
                            "(folders of one rank include none of each other)")
    return problems


def strongly_connected(graph):
    """Tarjan's components of the include graph, without recursion (chains can be long)."""
    index, low, on_stack, stack, components = {}, {}, set(), [], []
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
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                components.append(sorted(component))
    return components


def module_of(rel):
    """A header and the source file of the same name are one module."""
    return os.path.splitext(rel)[0]


def loop_through(graph, start, members):
    """The shortest chain of modules from `start` back to itself inside one component."""
    previous = {start: None}
    queue = [start]
    for node in queue:
        for child in sorted(graph[node]):
            if child == start:
                chain = [node]
                while previous[chain[-1]] is not None:
                    chain.append(previous[chain[-1]])
                return list(reversed(chain)) + [start]
            if child in members and child not in previous:
                previous[child] = node
                queue.append(child)
    return [start, start]


def loop_problems(graph, witness):
    """Each loop of modules, one line naming the includes that close it."""
    problems = []
    components = strongly_connected(graph)
    for tangle in sorted(TANGLES, key=sorted):
        if tangle <= set(graph) and sorted(tangle) not in components:
            problems.append(f"declared tangle {', '.join(sorted(tangle))} is no longer one loop: "
                            "take it out of TANGLES in scripts/check-layers.py")
    for component in components:
        first = component[0]
        if len(component) == 1 and first not in graph[first]:
            continue
        if frozenset(component) in TANGLES:
            continue
        chain = loop_through(graph, first, set(component))
        steps = "; ".join(witness[(a, b)] for a, b in zip(chain, chain[1:]))
        more = f" [{len(component)} modules in one loop: {', '.join(component)}]" if len(component) > 2 else ""
        problems.append(f"include loop {' -> '.join(chain)}: {steps}{more}")
    return problems


def check(root):
    files = source_files(root)
    known = set(files)
    graph = {module_of(rel): set() for rel in files}
    witness = {}  # (module, module) -> the first include that joins them
    problems = []
    for rel in files:
        includes = includes_of(root, rel, known)
        for number, written, target in includes:
            if target is None:
                continue
            edge = (module_of(rel), module_of(target))
            if edge[0] != edge[1] or rel == target:
                graph[edge[0]].add(edge[1])
                witness.setdefault(edge, f"{rel}:{number} includes {written}")
        if is_ranked_area(rel):
            problems += layer_problems(rel, includes)
    return problems + loop_problems(graph, witness)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    problems = check(root)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
