#!/usr/bin/env python3
"""Checks that the project's #include lines run down its floors.

Each folder stands on a floor; a file may include from its own folder and from
the floors below, never from its own floor's other folders nor from above. A
header and its source file make one module, and no module may reach itself
again through the modules it includes (a circle of files that need each
other is one piece in disguise). A few folders skip a floor below them
altogether (SKIPPED_FLOORS). Every #include of a project file names it
from the top of the tree ("engine/formulas.h"), but in the platform layer
and the Windows build's part of it, which name their own headers bare: the
Windows build puts its own win32.h in the place of the layer's, and there a
name from the top would find that one. Prints what breaks a rule; exits 1 if
anything does.

  tools/check-floors.py [source-root]          check
  tools/check-floors.py --circles [source-root] also list the circles that
                                                the folders still hold
"""

import os
import re
import sys

# From the ground up. docs/architecture.md draws the same.
FLOORS = [
    ["codepage", "wording", "resfile", "files", "trace"],  # plain C++, no dependency
    ["resources"],  # the resource script, its numbers, the compiled file
    ["engine"],  # the calculation, keyed by the dialogs' control numbers
    ["simulator", "synth", "capture"],  # the circuit simulated, the envelope heard, a scope's capture read
    ["diagnosis"],  # a captured envelope fitted and the part that is off
    ["session", "documents"],  # the state both front ends share; what the user reads as a file or a table
    ["platform", "musiclib"],  # our Win32 layer on Qt 6; the background music
    ["windows"],  # the Windows build's own part of the platform layer
    ["shell", "calc", "tools"],  # the program's dialogs; adsr555-calc; the project's scripts
    ["tests", "bench", "fuzz", "packaging"],  # may look at every floor
]
SOURCE_SUFFIXES = (".h", ".cpp", ".c")
# Floors that some folders above them skip: the front ends render the
# session's analysis with the documents and never call the engine themselves,
# so that the dialogs and adsr555-calc cannot tell the student different
# things. The engine's records reach them through the session's headers.
SKIPPED_FLOORS = {"engine": {"calc", "shell"}}
# Folders whose files name their own headers bare (see above).
BARE_NAMES = {"platform", "windows"}
# Folders whose module circles are known and not yet broken; anywhere else a
# circle is an error.
KNOWN_CIRCLES = {"engine", "musiclib", "calc"}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def floor_of(folder):
    for number, folders in enumerate(FLOORS):
        if folder in folders:
            return number
    return None


def source_files(root):
    for folder in (f for floor in FLOORS for f in floor):
        for directory, subdirectories, names in os.walk(os.path.join(root, folder)):
            subdirectories[:] = sorted(d for d in subdirectories if not d.startswith("build"))
            for name in sorted(names):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(directory, name), root)


def resolve(root, including, name, by_basename):
    """The project file an #include names, as the compiler finds it: beside
    the including file, from the top of the tree, or by plain name through a
    folder's own include directory (its own folder's first)."""
    for candidate in (os.path.normpath(os.path.join(os.path.dirname(including), name)), name):
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    if "/" not in name:
        anywhere = by_basename.get(name, [])
        same_folder = [f for f in anywhere if f.split("/")[0] == including.split("/")[0]]
        if len(same_folder) == 1:
            return same_folder[0]
        if len(anywhere) == 1:  # through another folder's include directory
            return anywhere[0]
    return None


def include_graph(root):
    """The project files each file includes, and the includes that name a
    project file otherwise than from the top of the tree."""
    files = list(source_files(root))
    by_basename = {}
    for f in files:
        by_basename.setdefault(os.path.basename(f), []).append(f)
    graph, misnamed = {}, []
    for f in files:
        with open(os.path.join(root, f), encoding="utf-8", errors="replace") as text:
            names = [m.group(1) for m in map(INCLUDE.match, text) if m]
        graph[f] = []
        for name in names:
            target = resolve(root, f, name, by_basename)
            if not target:
                continue
            graph[f].append(target)
            own_header = f.split("/")[0] in BARE_NAMES and target.split("/")[0] == f.split("/")[0]
            if target != name and not own_header:
                misnamed.append(f'{f} includes "{name}": name it from the top, "{target}"')
    return graph, misnamed


def wrong_way_includes(graph):
    problems = []
    for f, targets in graph.items():
        here = f.split("/")[0]
        for t in targets:
            there = t.split("/")[0]
            if here != there and floor_of(there) >= floor_of(here):
                problems.append(f"{f} includes {t}: {there}/ is not below {here}/")
            elif here in SKIPPED_FLOORS.get(there, ()):
                problems.append(f"{f} includes {t}: {here}/ skips {there}/, it asks the session")
    return problems


def module_circles(graph):
    module = lambda path: os.path.splitext(path)[0]
    modules = {}
    for f, targets in graph.items():
        modules.setdefault(module(f), set()).update(module(t) for t in targets if module(t) != module(f))
    # Tarjan's strongly connected components, iteratively.
    index, low, stack, on_stack, circles = {}, {}, [], set(), []
    counter = 0
    for start in sorted(modules):
        if start in index:
            continue
        work = [(start, iter(sorted(modules[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in modules:
                    continue
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(modules[child]))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    circles.append(sorted(component))
    return circles


def main(arguments):
    list_circles = "--circles" in arguments
    paths = [a for a in arguments if not a.startswith("--")]
    root = paths[0] if paths else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    graph, misnamed = include_graph(root)
    problems = wrong_way_includes(graph) + misnamed
    for circle in module_circles(graph):
        folder = circle[0].split("/")[0]
        line = "circle of modules that include each other: " + " ".join(circle)
        if folder not in KNOWN_CIRCLES:
            problems.append(line)
        elif list_circles:
            print("known " + line)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
