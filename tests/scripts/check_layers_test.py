#!/usr/bin/env python3
"""scripts/check-layers.py against small trees with planted faults, and against a scratch copy
of this tree's sources with a loop and an upward include planted in it.

Usage: tests/scripts/check_layers_test.py [SOURCE_DIR]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CHECKER = "scripts/check-layers.py"


def run_checker(root):
    """The checker's exit code and printed lines for the tree at `root`."""
    done = subprocess.run([sys.executable, os.path.join(SOURCE_DIR, CHECKER), root], capture_output=True,
                          text=True, check=False)
    return done.returncode, done.stdout.splitlines()


def write_tree(root, files):
    """`files` maps a path inside the tree to the names it includes."""
    for rel, includes in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write("#pragma once\n" if rel.endswith(".h") else "")
            out.writelines(f'#include "{name}"\n' for name in includes)
            out.write("#include <vector>\n")


# A small tree that keeps every rule: downward includes, a module's source including its
# header, a test beside the sources, a file outside the tree's folders that is never found.
CLEAN = {
    "engine/Forward.h": [],
    "engine/core/Geometry.h": ["engine/Forward.h"],
    "engine/core/Runtime.h": ["engine/core/Geometry.h"],
    "engine/core/Runtime.cpp": ["engine/core/Runtime.h", "SDL.h"],
    "engine/display/Group.h": ["engine/core/Geometry.h"],
    "engine/display/Group.cpp": ["engine/display/Group.h", "engine/core/Runtime.h"],
    "engine/system/Engine.h": ["engine/display/Group.h", "engine/core/Runtime.h"],
    "services/local/Queue.h": ["engine/core/Geometry.h"],
    "services/desktop/Client.cpp": ["services/local/Queue.h"],
    "services/web/Client.cpp": ["services/local/Queue.h"],
    "game/game/Board.h": ["engine/display/Group.h", "services/local/Queue.h"],
    "app/Main.cpp": ["game/game/Board.h", "engine/system/Engine.h"],
    "tests/support/Fixture.h": ["engine/system/Engine.h"],
    "tests/game/BoardTest.cpp": ["support/Fixture.h", "Helpers.h", "game/game/Board.h"],
    "tests/game/Helpers.h": ["../support/Fixture.h"],
}


class PlantedFaults(unittest.TestCase):
    def test_a_tree_that_keeps_the_rules_passes(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            self.assertEqual(run_checker(root), (0, []))

    def test_each_planted_fault_fails_and_is_named(self):
        cases = [
            ("an include runs upward", {"engine/core/Geometry.h": ["engine/ui/Button.h"], "engine/ui/Button.h": []},
             ["engine/core/Geometry.h:2: includes engine/ui/Button.h from engine/ui, which is above engine/core"]),
            ("two sets of one rank", {"services/web/Client.cpp": ["services/desktop/Client.h"],
                                      "services/desktop/Client.h": []},
             ["services/web/Client.cpp:1: includes services/desktop/Client.h from services/desktop, "
              "which stands beside services/web (folders of one rank include none of each other)"]),
            ("a folder without a rank", {"engine/extra/Thing.h": ["engine/core/Geometry.h"]},
             ["engine/extra/Thing.h: its folder engine/extra has no rank (add it to RANKS in "
              "scripts/check-layers.py)"]),
            ("a ranked file reaches into the tests", {"app/Main.cpp": ["tests/support/Fixture.h"]},
             ["app/Main.cpp:1: includes tests/support/Fixture.h, which is outside the ranked folders"]),
            ("two headers of one folder", {"engine/core/Geometry.h": ["engine/core/Runtime.h"]},
             ["include loop engine/core/Geometry -> engine/core/Runtime -> engine/core/Geometry: "
              "engine/core/Geometry.h:2 includes engine/core/Runtime.h; "
              "engine/core/Runtime.h:2 includes engine/core/Geometry.h"]),
            # Neither header includes the other: the two modules' sources close the loop.
            ("two modules through their sources",
             {"game/game/Line.h": [], "game/game/Line.cpp": ["game/game/Line.h", "game/game/Box.h"],
              "game/game/Box.h": [], "game/game/Box.cpp": ["game/game/Box.h", "game/game/Line.h"]},
             ["include loop game/game/Box -> game/game/Line -> game/game/Box: "
              "game/game/Box.cpp:2 includes game/game/Line.h; game/game/Line.cpp:2 includes game/game/Box.h"]),
            ("two test headers by relative names", {"tests/support/Fixture.h": ["../game/Helpers.h"]},
             ["include loop tests/game/Helpers -> tests/support/Fixture -> tests/game/Helpers: "
              "tests/game/Helpers.h:2 includes ../support/Fixture.h; "
              "tests/support/Fixture.h:2 includes ../game/Helpers.h"]),
            ("a header that includes itself", {"engine/core/Geometry.h": ["Geometry.h"]},
             ["include loop engine/core/Geometry -> engine/core/Geometry: engine/core/Geometry.h:2 "
              "includes Geometry.h"]),
        ]
        for name, planted, expected in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                write_tree(root, {**CLEAN, **planted})
                self.assertEqual(run_checker(root), (1, expected))

    def test_a_long_loop_names_every_module_in_it(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {**CLEAN, "engine/core/Geometry.h": ["engine/core/Runtime.h"],
                              "engine/core/Runtime.h": ["engine/core/Clock.h"],
                              "engine/core/Clock.h": ["engine/core/Geometry.h"]})
            code, lines = run_checker(root)
        self.assertEqual(code, 1)
        self.assertEqual(lines, [
            "include loop engine/core/Clock -> engine/core/Geometry -> engine/core/Runtime -> engine/core/Clock: "
            "engine/core/Clock.h:2 includes engine/core/Geometry.h; engine/core/Geometry.h:2 includes "
            "engine/core/Runtime.h; engine/core/Runtime.h:2 includes engine/core/Clock.h "
            "[3 modules in one loop: engine/core/Clock, engine/core/Geometry, engine/core/Runtime]"])


    def test_the_declared_tangle_passes_only_as_declared(self):
        tangle = {
            "engine/display/DisplayObject.h": [],
            "engine/display/DisplayObject.cpp": ["engine/display/Group.h", "engine/display/Stage.h",
                                                 "engine/display/ObjectRef.h"],
            "engine/display/Group.h": ["engine/display/DisplayObject.h"],
            "engine/display/ObjectRef.h": ["engine/display/DisplayObject.h"],
            "engine/display/ObjectRef.cpp": ["engine/display/Stage.h"],
            "engine/display/Stage.h": ["engine/display/Group.h", "engine/display/ObjectRef.h"],
        }
        cases = [
            ("as declared", {}, (0, [])),
            ("one module more", {"engine/display/Image.h": ["engine/display/DisplayObject.h"],
                                 "engine/display/Image.cpp": ["engine/display/Stage.h"],
                                 "engine/display/Stage.h": ["engine/display/Group.h", "engine/display/ObjectRef.h",
                                                            "engine/display/Image.h"]},
             (1, ["declared tangle engine/display/DisplayObject, engine/display/Group, engine/display/ObjectRef, "
                  "engine/display/Stage is no longer one loop: take it out of TANGLES in scripts/check-layers.py",
                  "include loop engine/display/DisplayObject -> engine/display/Group -> engine/display/DisplayObject: "
                  "engine/display/DisplayObject.cpp:1 includes engine/display/Group.h; engine/display/Group.h:2 "
                  "includes engine/display/DisplayObject.h [5 modules in one loop: engine/display/DisplayObject, "
                  "engine/display/Group, engine/display/Image, engine/display/ObjectRef, engine/display/Stage]"])),
            ("no loop left", {"engine/display/DisplayObject.cpp": [], "engine/display/ObjectRef.cpp": []},
             (1, ["declared tangle engine/display/DisplayObject, engine/display/Group, engine/display/ObjectRef, "
                  "engine/display/Stage is no longer one loop: take it out of TANGLES in scripts/check-layers.py"])),
        ]
        for name, changed, expected in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                write_tree(root, {**CLEAN, **tangle, **changed})
                self.assertEqual(run_checker(root), expected)


class ThisTree(unittest.TestCase):
    """The tree's own sources, copied, with two faults planted in the copy."""

    def copy_sources(self, root):
        for top in ("engine", "services", "game", "app", "tests"):
            shutil.copytree(os.path.join(SOURCE_DIR, top), os.path.join(root, top),
                            ignore=shutil.ignore_patterns("node_modules", "*.png", "*.ogg", "*.mp3", "*.json"))

    def plant(self, root, rel, include):
        with open(os.path.join(root, rel), encoding="utf-8") as source:
            lines = source.read().splitlines(keepends=True)
        lines.insert(1, f'#include "{include}"\n')
        with open(os.path.join(root, rel), "w", encoding="utf-8") as out:
            out.writelines(lines)

    def test_planted_faults_are_found_among_the_real_files(self):
        with tempfile.TemporaryDirectory() as root:
            self.copy_sources(root)
            _, before = run_checker(root)
            self.plant(root, "engine/core/Result.h", "engine/core/Handle.h")
            self.plant(root, "engine/core/Handle.h", "engine/core/Result.h")
            self.plant(root, "engine/core/Geometry.h", "engine/ui/Button.h")
            code, after = run_checker(root)
        self.assertEqual(code, 1)
        added = [line for line in after if line not in before]
        self.assertIn("engine/core/Geometry.h:2: includes engine/ui/Button.h from engine/ui, which is above engine/core",
                      added)
        self.assertTrue(any(line.startswith("include loop engine/core/Handle -> engine/core/Result -> engine/core/Handle:")
                            for line in added), added)


if __name__ == "__main__":
    if len(sys.argv) > 1:
        SOURCE_DIR = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
