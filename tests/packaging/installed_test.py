#!/usr/bin/env python3
"""Checks an installed tree (cmake --install ... --prefix PREFIX) as a Linux
desktop and its users see it: the files and nothing else, the menu entry and
the AppStream metadata as their validators judge them, real icons of the right
sizes, a man page that renders cleanly and agrees with the program, and the
installed calculator answering from where it was installed.

usage: installed_test.py PREFIX VERSION SOURCE_DIR [unittest options]
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_check import png_header  # noqa: E402
from user_guide_files import GUIDE_FOLDER, guide_links, installed_guide_files  # noqa: E402
from worked_example import WORKED_EXAMPLE_OUTPUT, WORKED_EXAMPLE_SCRIPT  # noqa: E402

APP_ID = "org.adsr555.adsr555"
ICON_SIZES = (16, 32, 64, 128)
SCREENSHOTS = ("main.png", "level2.png", "about.png")
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"

PREFIX = VERSION = SOURCE_DIR = None


def path(relative):
    return os.path.join(PREFIX, relative)


def run(command, stdin=""):
    return subprocess.run(command, input=stdin, capture_output=True, text=True)


def calc(*arguments, stdin=""):
    return run([path("bin/adsr555-calc"), *arguments], stdin)


def desktop_entry():
    """The [Desktop Entry] group of the installed menu entry, as a dict."""
    entry = {}
    with open(path(f"share/applications/{APP_ID}.desktop"), encoding="utf-8") as file:
        for line in file:
            line = line.rstrip("\n")
            if "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                entry[key] = value
    return entry


def rendered_man_page():
    # No hyphenation, so that every word can be searched for whole.
    result = run(["groff", "-man", "-rHY=0", "-Tutf8", "-P-cbou", path("share/man/man1/adsr555-calc.1")])
    if result.returncode != 0:
        raise AssertionError(result.stderr)
    return result.stdout


class InstalledTree(unittest.TestCase):
    def test_holds_exactly_the_programs_and_their_desktop_files(self):
        expected = {
            "bin/adsr555",
            "bin/adsr555-calc",
            f"share/applications/{APP_ID}.desktop",
            f"share/metainfo/{APP_ID}.metainfo.xml",
            f"share/mime/packages/{APP_ID}.xml",
            "share/man/man1/adsr555-calc.1",
            "share/doc/adsr555/copyright",
        } | {f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in ICON_SIZES}
        expected |= installed_guide_files()
        found = set()
        for folder, _, files in os.walk(PREFIX):
            found |= {os.path.relpath(os.path.join(folder, f), PREFIX) for f in files}
        self.assertEqual(found, expected)
        for program in ("bin/adsr555", "bin/adsr555-calc"):
            self.assertTrue(os.access(path(program), os.X_OK), program)

    def test_version_block_carries_the_project_version(self):
        with open(os.path.join(SOURCE_DIR, "resources/adsr555.rc"), encoding="utf-8") as file:
            script = file.read()
        numbers = VERSION.split(".") + ["0"]
        for key in ("FILEVERSION", "PRODUCTVERSION"):
            found = re.search(rf"^{key}\s+(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)", script, re.M)
            self.assertIsNotNone(found, key)
            self.assertEqual(list(found.groups()), numbers, key)


class MenuEntry(unittest.TestCase):
    def test_passes_desktop_file_validate_without_a_remark(self):
        result = run(["desktop-file-validate", path(f"share/applications/{APP_ID}.desktop")])
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))

    def test_is_french_and_lists_under_education_and_electronics(self):
        entry = desktop_entry()
        self.assertEqual(entry["Type"], "Application")
        for key in ("Name[fr]", "Comment[fr]", "GenericName[fr]"):
            self.assertTrue(entry.get(key), key)
        self.assertIn("à 555", entry["Comment[fr]"])
        self.assertLessEqual({"Education", "Electronics"}, set(entry["Categories"].split(";")))

    def test_starts_the_installed_program_with_the_installed_icon(self):
        entry = desktop_entry()
        self.assertEqual(entry["Exec"], "adsr555 %f")
        self.assertTrue(os.access(path("bin/" + entry["Exec"].split()[0]), os.X_OK))
        self.assertEqual(entry["MimeType"], "application/x-adsr555-design;")
        self.assertEqual(entry["StartupWMClass"], "adsr555")
        self.assertEqual(entry["Icon"], APP_ID)
        for n in ICON_SIZES:
            self.assertTrue(os.path.isfile(path(f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png")))


class DesignFileType(unittest.TestCase):
    def test_the_desktop_knows_a_design_file_by_its_name_and_its_first_line(self):
        with tempfile.TemporaryDirectory() as data:
            packages = os.path.join(data, "mime", "packages")
            os.makedirs(packages)
            shutil.copy(path(f"share/mime/packages/{APP_ID}.xml"), packages)
            result = run(["update-mime-database", os.path.join(data, "mime")])
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            with open(os.path.join(data, "mime", "globs2"), encoding="utf-8") as file:
                self.assertIn("application/x-adsr555-design:*.adsr555", file.read())
            with open(os.path.join(data, "mime", "magic"), "rb") as file:
                self.assertIn(b"# adsr555 : cahier des charges", file.read())


class Icons(unittest.TestCase):
    def test_are_whole_rgba_pngs_of_their_folder_size(self):
        for n in ICON_SIZES:
            with self.subTest(size=n):
                with open(path(f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png"), "rb") as file:
                    width, height, depth, colour, interlace = png_header(file.read())
                self.assertEqual((width, height, depth, colour, interlace), (n, n, 8, 6, 0))


class AppStreamMetadata(unittest.TestCase):
    def setUp(self):
        self.file = path(f"share/metainfo/{APP_ID}.metainfo.xml")
        self.component = ElementTree.parse(self.file).getroot()

    def test_passes_appstreamcli_validate(self):
        result = run(["appstreamcli", "validate", "--no-net", "--pedantic", "--no-color", self.file])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertNotRegex(result.stdout, r"(?m)^[EWI]:", "remarks of the validator")

    def test_gives_the_programs_own_licence(self):
        self.assertEqual(self.component.findtext("project_license"), "MIT")
        with open(path("share/doc/adsr555/copyright"), encoding="utf-8") as file:
            copyright = file.read()
        self.assertIn("License: MIT\n Permission is hereby granted", copyright)
        self.assertIn("Copyright: 2026 Les Héros du Jour\n", copyright)

    def test_names_this_release_and_the_menu_entry(self):
        self.assertEqual(self.component.findtext("id"), APP_ID)
        releases = [r.get("version") for r in self.component.iter("release")]
        self.assertEqual(releases, [VERSION])
        self.assertEqual(self.component.findtext("launchable"), f"{APP_ID}.desktop")
        self.assertTrue(os.path.isfile(path(f"share/applications/{APP_ID}.desktop")))
        binaries = {b.text for b in self.component.iter("binary")}
        self.assertEqual(binaries, {"adsr555", "adsr555-calc"})

    def test_describes_the_program_in_french_and_english(self):
        description = self.component.find("description")
        for language in (None, "fr"):
            with self.subTest(language=language):
                paragraphs = [p for p in description if p.get(XML_LANG) == language]
                self.assertGreaterEqual(len(paragraphs), 2)
                text = " ".join("".join(p.itertext()) for p in paragraphs)
                self.assertIn("555", text)
        summaries = {s.get(XML_LANG) for s in self.component.findall("summary")}
        self.assertEqual(summaries, {None, "fr"})

    def test_shows_the_screenshots_of_the_readme(self):
        images = [i.text.strip() for i in self.component.iter("image")]
        self.assertEqual([i.rsplit("/", 1)[1] for i in images], list(SCREENSHOTS))
        for name in SCREENSHOTS:
            with self.subTest(screenshot=name):
                with open(os.path.join(SOURCE_DIR, "docs/screenshots", name), "rb") as file:
                    png_header(file.read())


class UserGuide(unittest.TestCase):
    def test_is_the_page_of_the_sources_and_every_link_of_it_is_there(self):
        installed = path(f"{GUIDE_FOLDER}/guide.html")
        with open(installed, "rb") as page, \
                open(os.path.join(SOURCE_DIR, "docs/guide.html"), "rb") as source:
            self.assertEqual(page.read(), source.read())
        links = guide_links(installed)
        self.assertIn("screenshots/main.png", links)
        for link in links:
            with self.subTest(link=link):
                self.assertTrue(os.path.isfile(path(f"{GUIDE_FOLDER}/{link}")))
                if link.endswith(".png"):
                    with open(path(f"{GUIDE_FOLDER}/{link}"), "rb") as file:
                        png_header(file.read())


class InstalledCalculator(unittest.TestCase):
    def test_version(self):
        result = calc("--version")
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (0, f"adsr555-calc {VERSION}\n", ""))

    def test_help_goes_to_standard_output(self):
        for option in ("--help", "-h"):
            with self.subTest(option=option):
                result = calc(option)
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                self.assertTrue(result.stdout.startswith("usage: adsr555-calc [SCRIPT]\n"))
                self.assertIn("--version", result.stdout)

    def test_generates_the_worked_example(self):
        result = calc(stdin=WORKED_EXAMPLE_SCRIPT)
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (0, WORKED_EXAMPLE_OUTPUT, ""))


class ManPage(unittest.TestCase):
    def test_renders_without_a_warning(self):
        result = run(["groff", "-man", "-ww", "-Tutf8", "-z", path("share/man/man1/adsr555-calc.1")])
        self.assertEqual((result.returncode, result.stderr), (0, ""))

    def test_carries_the_version(self):
        with open(path("share/man/man1/adsr555-calc.1"), encoding="utf-8") as file:
            title = file.readline()
        self.assertRegex(title, r'^\.TH ADSR555\\-CALC 1 "\d{4}-\d\d-\d\d" "adsr555 '
                         + re.escape(VERSION) + '"')

    def test_says_what_the_program_says(self):
        page = rendered_man_page()
        help_text = calc("--help").stdout
        for option in re.findall(r"(?<![\w-])(--?[a-z][a-z-]*)", help_text):
            self.assertIn(option, page)
        self.assertIn(calc("--version").stdout.strip(), page)
        # The program lists its own commands and fields when refusing a script.
        commands = re.search(r"the commands are ([a-z0-9 ]+),", calc(stdin="nosuch\n").stderr)
        fields = re.search(r"the fields are ([a-z0-9_ ]+)", calc(stdin="nosuch=1\n").stderr)
        for word in commands.group(1).split() + fields.group(1).split():
            self.assertRegex(page, rf"(?<![\w]){word}(?![\w])")
        # The worked example, as printed.
        self.assertIn(WORKED_EXAMPLE_OUTPUT, page.replace("       ", ""))
        exit_status = page.split("EXIT STATUS", 1)[1].split("EXAMPLES", 1)[0]
        self.assertRegex(exit_status, r"(?s)\b0\b.*\b1\b.*\b2\b")


if __name__ == "__main__":
    PREFIX, VERSION, SOURCE_DIR = sys.argv[1:4]
    unittest.main(argv=[sys.argv[0], *sys.argv[4:]], verbosity=2)
