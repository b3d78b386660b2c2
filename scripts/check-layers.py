#!/usr/bin/env python3
"""Fails when an #include runs from a lower layer to a higher one, or when folders of the
game include each other in a circle.

Layers, bottom to top: engine, services, the game's kinds of module (core, then save, then
online and media), the board (game/game), controls, popups and libs, scenes, and app, the
composition root. A file may include its own layer and any layer below it.

Usage: scripts/check-layers.py [SOURCE_DIR]
"""
import os
import re
import sys

RANKS = {
    "engine": 0,
    "services": 10,
    "game/core": 20,
    "game/save": 21,
    "game/online": 22,
    "game/media": 22,
    "game/game": 30,
    "game/controls": 40,
    "game/popups": 50,
    "game/libs": 50,
    "game/scenes": 60,
    "app": 70,
}
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def area(path):
    """The layer a file belongs to (its first one or two folders), or None outside them."""
    parts = path.split("/")
    for n in (2, 1):
        key = "/".join(parts[:n])
        if len(parts) > n and key in RANKS:
            return key
    return None


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    problems = []
    edges = {}
    for top in ("engine", "services", "game", "app"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                rel = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                here = area(rel)
                if here is None:
                    problems.append(f"{rel}: in no layer (add its folder to scripts/check-layers.py)")
                    continue
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        there = area(match.group(1)) if match else None
                        if there is None:
                            continue
                        if RANKS[there] > RANKS[here]:
                            problems.append(f"{rel}:{number}: includes {match.group(1)} from the higher layer {there}")
                        if there != here and here.startswith("game/") and there.startswith("game/"):
                            edges.setdefault(here, set()).add(there)

    # A circle among the game's folders (two of one rank including each other).
    def reaches(start, goal, seen):
        for nxt in edges.get(start, ()):
            if nxt == goal or (nxt not in seen and (seen.add(nxt) or reaches(nxt, goal, seen))):
                return True
        return False

    for here in sorted(edges):
        if reaches(here, here, set()):
            problems.append(f"{here}: its includes lead back to it ({', '.join(sorted(edges[here]))})")

    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
