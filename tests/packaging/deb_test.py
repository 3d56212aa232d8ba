#!/usr/bin/env python3
"""Builds the Debian package from a build tree as a maintainer would
(cpack -G DEB) and checks it as apt and a user meet it: its name and control
fields, the run-time dependencies the programs really have, exactly the
installed files, and the calculator run from the unpacked package.

usage: deb_test.py CPACK BUILD_DIR WORK_DIR VERSION [unittest options]
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from user_guide_files import installed_guide_files  # noqa: E402
from worked_example import WORKED_EXAMPLE_OUTPUT, WORKED_EXAMPLE_SCRIPT  # noqa: E402

APP_ID = "org.adsr555.adsr555"
CPACK = BUILD_DIR = WORK_DIR = VERSION = None


def run(command, stdin=""):
    return subprocess.run(command, input=stdin, capture_output=True, text=True)


def package_names(relation_field):
    """The package names of a Depends-like field, alternatives included."""
    return {re.split(r"[\s(:]", alternative.strip(), 1)[0]
            for relation in relation_field.split(",")
            for alternative in relation.split("|")}


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(WORK_DIR, ignore_errors=True)
        os.makedirs(WORK_DIR)
        made = run([CPACK, "-G", "DEB", "--config", os.path.join(BUILD_DIR, "CPackConfig.cmake"),
                    "-B", WORK_DIR])
        if made.returncode != 0:
            raise AssertionError("cpack failed:\n" + made.stdout + made.stderr)
        cls.packages = glob.glob(os.path.join(WORK_DIR, "*.deb"))
        cls.architecture = run(["dpkg", "--print-architecture"]).stdout.strip()
        cls.deb = os.path.join(WORK_DIR, f"adsr555_{VERSION}_{cls.architecture}.deb")
        cls.root = os.path.join(WORK_DIR, "root")
        unpacked = run(["dpkg-deb", "-x", cls.deb, cls.root])
        if unpacked.returncode != 0:
            raise AssertionError("dpkg-deb -x failed:\n" + unpacked.stderr)

    def field(self, name):
        result = run(["dpkg-deb", "-f", self.deb, name])
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout.strip()

    def test_is_named_as_debian_names_packages(self):
        self.assertEqual(self.packages, [self.deb])
        self.assertEqual(self.field("Package"), "adsr555")
        self.assertEqual(self.field("Version"), VERSION)
        self.assertEqual(self.field("Architecture"), self.architecture)
        self.assertEqual(self.field("Section"), "electronics")
        self.assertRegex(self.field("Maintainer"), r"^[^<>]+ <[^<>@\s]+@[^<>@\s]+>$")
        self.assertIn("555", self.field("Description"))

    def test_depends_on_the_libraries_the_programs_are_linked_with(self):
        depends = package_names(self.field("Depends"))
        self.assertLessEqual({"libc6", "libstdc++6", "libqt6widgets6", "libqt6gui6",
                              "libqt6core6", "libopenmpt0", "libsdl2-2.0-0"}, depends)
        self.assertNotIn("libasan8", depends)
        self.assertFalse({d for d in depends if d.endswith("-dev")}, "build-only packages")
        self.assertEqual(package_names(self.field("Recommends")), {"fonts-wine"})

    def test_apt_can_install_it_here(self):
        # A simulation: it resolves the dependencies as `apt install ./the.deb`
        # does, without touching the machine.
        result = run(["apt-get", "install", "--simulate", "--no-install-recommends", self.deb])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertRegex(result.stdout, r"(?m)^Inst adsr555 ")

    def test_holds_exactly_the_installed_files(self):
        listing = run(["dpkg-deb", "-c", self.deb]).stdout.splitlines()
        files = {line.split()[-1].removeprefix("./") for line in listing if line.startswith("-")}
        expected = {
            "usr/bin/adsr555",
            "usr/bin/adsr555-calc",
            f"usr/share/applications/{APP_ID}.desktop",
            f"usr/share/metainfo/{APP_ID}.metainfo.xml",
            f"usr/share/mime/packages/{APP_ID}.xml",
            "usr/share/man/man1/adsr555-calc.1",
            "usr/share/doc/adsr555/copyright",
        } | {f"usr/share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in (16, 32, 64, 128)}
        expected |= {f"usr/{file}" for file in installed_guide_files()}
        self.assertEqual(files, expected)
        for line in listing:
            self.assertRegex(line, r"^\S+ root/root ", "files owned by root")

    def test_programs_are_stripped(self):
        for program in ("adsr555", "adsr555-calc"):
            sections = run(["readelf", "-S", "-W", os.path.join(self.root, "usr/bin", program)])
            self.assertEqual(sections.returncode, 0, sections.stderr)
            self.assertNotIn(".debug_info", sections.stdout, program)

    def test_unpacked_calculator_generates_the_worked_example(self):
        calc = os.path.join(self.root, "usr/bin/adsr555-calc")
        result = run([calc], stdin=WORKED_EXAMPLE_SCRIPT)
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (0, WORKED_EXAMPLE_OUTPUT, ""))
        self.assertEqual(run([calc, "--version"]).stdout, f"adsr555-calc {VERSION}\n")


if __name__ == "__main__":
    CPACK, BUILD_DIR, WORK_DIR, VERSION = sys.argv[1:5]
    unittest.main(argv=[sys.argv[0], *sys.argv[5:]], verbosity=2)
