#!/usr/bin/env python3
"""What the zip for Windows users holds: the two programs as built, the
README that tells what the program does (the context menu, the dialogs it
opens, the tooltips, the calculator's commands, running without sound), and
the licences of what the programs contain.

  zip_contents.py ZIP BUILD_DIR
"""

import os
import sys
import zipfile

README = "LISEZMOI - README.txt"
# What the README must speak of, in French and in English.
README_WORDS = [
    "clic droit", "right click",
    "« Pièces normalisées… »", "« Courbe de l'enveloppe… »", "« Schéma du montage… »",
    "« Fiche de TP… »",
    "infobulle", "tooltip",
    "set SDL_AUDIODRIVER=dummy", "adsr555-sans-son.cmd",
    "Extraire tout", "Extract All", "%APPDATA%\\adsr555",
] + ["%s (" % command for command in
     ("parts", "tolerance", "design", "envelope", "schematic", "report")] + ["netlist", "simulate",
                                                                           "measure"]
LICENCES = ["adsr555.txt", "libopenmpt.txt", "SDL2.txt", "ngspice.txt", "libzip.txt", "zlib.txt",
            "mingw-w64.txt"]


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    archive, build = argv[1], argv[2]
    name = os.path.basename(archive)[:-len(".zip")]
    faults = []
    with zipfile.ZipFile(archive) as z:
        names = set(z.namelist())
        launcher = "%s/adsr555-sans-son.cmd" % name
        if launcher not in names:
            faults.append("no %s" % launcher)
        elif b"SDL_AUDIODRIVER=dummy\r\n" not in z.read(launcher):
            faults.append("%s does not start the program without sound, in Windows lines" %
                          launcher)
        for program in ("adsr555.exe", "adsr555-calc.exe"):
            inside = "%s/%s" % (name, program)
            if inside not in names:
                faults.append("no %s" % inside)
            elif z.read(inside) != open(os.path.join(build, program), "rb").read():
                faults.append("%s is not the one built" % inside)
        text = z.read("%s/%s" % (name, README)).decode("utf-8-sig") if \
            "%s/%s" % (name, README) in names else ""
        if not text:
            faults.append("no %s" % README)
        elif "\r\n" not in text or "\n" in text.replace("\r\n", ""):
            faults.append("%s has not Windows line ends throughout" % README)
        for words in README_WORDS:
            if text and words not in text:
                faults.append("%s says nothing of %r" % (README, words))
        for licence in LICENCES:
            if "%s/licences/%s" % (name, licence) not in names:
                faults.append("no licences/%s" % licence)
    for fault in faults:
        print("FAIL: the zip: " + fault)
    if faults:
        sys.exit(1)
    print("the zip: both programs, the launcher without sound, the README and %d licences" %
          len(LICENCES))


if __name__ == "__main__":
    main(sys.argv)
