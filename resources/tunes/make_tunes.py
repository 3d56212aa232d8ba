#!/usr/bin/env python3
"""Composes the calculator's two background tunes and writes them as modules.

    main.mod   - resource 138, a 4-channel ProTracker module ("M.K."), cheerful
                 chiptune in C major that plays behind the main dialog.
    level2.it  - resource 2210, an Impulse Tracker module (compatible with 2.00),
                 a D-minor boss theme that plays while "Niveau 2 !" is open.

Each plays an intro once and then loops back past it, about a minute and a
half a loop; both are mixed to the same loudness (near -14 LUFS), with
headroom below full scale and no DC in any sample that loops.

Every sound is synthesised here (single-cycle waves for the tonal instruments,
sine sweeps and noise with envelopes for the drums), the noise comes from a
seeded generator, and nothing depends on the clock or the machine, so running
this script again gives the same bytes:

    python3 resources/tunes/make_tunes.py [output-directory]

The output directory defaults to the folder of this script.

The pieces, beside this script: notation.py (notes and the step language the
scores are written in), synthesis.py (the sounds), mod_writer.py and
it_writer.py (the two file formats), and one score per tune, main_tune.py and
level2_tune.py.
"""


import os
import sys

# The score modules beside this script, read without leaving compiled copies
# in the source tree.
sys.dont_write_bytecode = True

from level2_tune import make_level2_it
from main_tune import make_main_mod

TUNES = {"main.mod": make_main_mod, "level2.it": make_level2_it}


def main(argv):
    out_dir = argv[1] if len(argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out_dir, exist_ok=True)
    for file_name, make in TUNES.items():
        with open(os.path.join(out_dir, file_name), "wb") as f:
            f.write(make())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
