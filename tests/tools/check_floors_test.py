#!/usr/bin/env python3
"""tools/check-floors.py: the project's own tree passes, and small trees that
break a rule are caught, each with the file that breaks it."""

import os
import subprocess
import sys
import tempfile

checker, project = sys.argv[1], sys.argv[2]


def check(root):
    run = subprocess.run([sys.executable, checker, root], capture_output=True, text=True)
    return run.returncode, run.stdout


def tree(files):
    root = tempfile.mkdtemp(prefix="floors-")
    for path, text in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), "w") as out:
            out.write(text)
    return root


failures = []


def expect(name, files, code, words):
    got_code, output = check(tree(files))
    if got_code != code or any(w not in output for w in words):
        failures.append(f"{name}: exit {got_code}, printed:\n{output}")


code, output = check(project)
if code != 0:
    failures.append("the project's tree:\n" + output)

expect("downward includes named from the top, and a plain name within the platform layer",
       {"engine/a.h": '#include "codepage/cp1252.h"\n#include "resources/resource_ids.h"\n',
        "engine/a.cpp": '#include "engine/a.h"\n',
        "codepage/cp1252.h": "", "resources/resource_ids.h": "",
        "tools/d.cpp": '#include "engine/a.h"\n#include "platform/win32.h"\n',
        "platform/win32.h": "", "platform/x.cpp": '#include "win32.h"\n'}, 0, [])
expect("a project file named by its plain name outside the platform layer",
       {"engine/a.h": "", "engine/a.cpp": '#include "a.h"\n',
        "calc/run.cpp": '#include "formulas.h"\n', "engine/formulas.h": ""},
       1, ['engine/a.cpp includes "a.h"', '"engine/a.h"', 'calc/run.cpp includes "formulas.h"'])
expect("an include up a floor",
       {"engine/a.cpp": '#include "platform/win32.h"\n', "platform/win32.h": ""},
       1, ["engine/a.cpp includes platform/win32.h"])
expect("an include across one floor",
       {"shell/a.cpp": '#include "calc/run.h"\n', "calc/run.h": ""},
       1, ["shell/a.cpp includes calc/run.h"])
expect("a circle of modules",
       {"platform/x.h": "", "platform/x.cpp": '#include "x.h"\n#include "y.h"\n',
        "platform/y.h": "", "platform/y.cpp": '#include "y.h"\n#include "z.h"\n',
        "platform/z.h": '#include "x.h"\n'},
       1, ["circle", "platform/x", "platform/y", "platform/z"])

expect("a front end that reaches the engine through the session",
       {"calc/run.cpp": '#include "session/s.h"\n', "session/s.h": '#include "engine/a.h"\n',
        "engine/a.h": ""}, 0, [])
expect("a front end that includes from the engine itself",
       {"calc/run.cpp": '#include "session/s.h"\n#include "engine/a.h"\n',
        "session/s.h": '#include "engine/a.h"\n', "engine/a.h": ""},
       1, ["calc/run.cpp includes engine/a.h"])

print("\n".join(failures) if failures else "ok")
sys.exit(1 if failures else 0)
