"""adsr555-calc's lab sheet as a student and a teacher get it: printed to
PDF by a real browser (headless Chromium) on A4, the corrigé in three pages
at most with every section, the measurements on a page of their own to write
on, the student's sheet in two; no table split across pages, the
schematic's labels at least 2,5 mm high on paper, no number parted from its
unit; well-formed for a validator (tidy), readable with styles off, holding
the very figures of `parts` and `tolerance` for the same script, and with a
real NE555 simulated over the envelope (or why it is not)."""

import html.parser
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

CALC = sys.argv.pop(1)
WORKED_EXAMPLE = "r3r4=10k\nr5=1k\ndecay_min=200m\nc=0.00001\ngenerate\n"
SECTIONS = [
    "1. Le cahier des charges",
    "2. Le calcul, pas à pas",
    "3. Le schéma et la liste des pièces",
    "4. Ce que le montage donnera",
    "5. Mesures",
]
STUDENT_SECTIONS = [
    "1. Le cahier des charges",
    "2. Le calcul, à toi de jouer",
    "3. Le schéma et la liste des pièces",
    "4. Mesures",
]
ENVIRONMENT = dict(os.environ, SOURCE_DATE_EPOCH="1797120000")  # 13/12/2026
MM_PER_POINT = 25.4 / 72
# DejaVu Sans, which prints the figures' text: a word's box in the PDF runs
# from its ascent to its descent, 1.164 times the letters' size.
DEJAVU_BOX_PER_SIZE = 0.928 + 0.236


def calc(script):
    return subprocess.run([CALC], input=script.encode(), capture_output=True, env=ENVIRONMENT)


def french(text):
    """The numbers of a French text: '0,5163 s' gives 0.5163."""
    return [float(n.replace(",", ".")) for n in re.findall(r"\d+(?:,\d+)?", text)]


class Page(html.parser.HTMLParser):
    """The headings, the table rows (cells as text) and the pictures' names."""

    def __init__(self):
        super().__init__()
        self.headings, self.rows, self.header_cells, self.pictures = [], [], 0, []
        self.tables, self.svg_texts = [], {}
        self._text, self._row, self._in, self._svg, self._svg_text = None, None, [], None, None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag in ("h1", "h2", "td", "th"):
            self._text = ""
        if tag == "tr":
            self._row = []
        if tag == "th":
            self.header_cells += 1
        if tag in ("svg", "img"):
            self.pictures.append(attrs.get("aria-label") or attrs.get("alt"))
            self._svg = attrs.get("aria-label")
            self.svg_texts[self._svg] = {"viewBox": attrs.get("viewbox"), "texts": []}
        if tag == "text" and self._svg:
            self._svg_text = [float(attrs["font-size"]), ""]
        if tag == "table":
            self.tables.append([])
        self._in.append(tag)

    def handle_endtag(self, tag):
        if tag == "svg":
            self._svg = None
        if tag == "text" and self._svg_text:
            self.svg_texts[self._svg]["texts"].append(tuple(self._svg_text))
            self._svg_text = None
        if tag in ("h1", "h2"):
            self.headings.append(self._text.strip())
        if tag in ("td", "th") and self._row is not None:
            self._row.append(self._text.strip())
        if tag == "tr":
            self.rows.append(self._row)
            if self.tables:
                self.tables[-1].append(self._row)
            self._row = None
        if self._in:
            self._in.pop()

    def handle_data(self, data):
        if self._svg_text is not None:
            self._svg_text[1] += data
        if self._text is not None and "style" not in self._in and self._svg is None:
            self._text += data


def print_pdf(path, profile):
    pdf = path + ".pdf"
    subprocess.run(
        ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
         "--no-first-run", "--disable-background-networking", "--disable-component-update",
         "--disable-sync", "--user-data-dir=" + profile,
         "--no-pdf-header-footer", "--print-to-pdf=" + pdf, "file://" + path],
        check=True, capture_output=True, timeout=120)
    return pdf


def page_count(pdf):
    info = subprocess.run(["pdfinfo", pdf], check=True, capture_output=True, text=True).stdout
    return int(re.search(r"Pages:\s+(\d+)", info).group(1))


def page_texts(pdf):
    return [subprocess.run(["pdftotext", "-f", str(n), "-l", str(n), pdf, "-"], check=True,
                           capture_output=True, text=True).stdout
            for n in range(1, page_count(pdf) + 1)]


def words_on_pages(pdf):
    """Every word of the PDF with its page and its box, in points."""
    xhtml = subprocess.run(["pdftotext", "-bbox", pdf, "-"], check=True, capture_output=True,
                           text=True).stdout
    words, page = [], 0
    for line in xhtml.splitlines():
        if "<page " in line:
            page += 1
        found = re.search(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                          r'yMax="([\d.]+)">(.*)</word>', line)
        if found:
            x0, y0, x1, y1 = (float(v) for v in found.groups()[:4])
            words.append((page, html.unescape(found.group(5)), y0, y1))
    return words


def kilo_ohms(ohms):
    """A resistance as the sheet writes it: '910 Ω', '7,5 kΩ'."""
    text = f"{ohms / 1000:g}\u00a0kΩ" if ohms >= 1000 else f"{ohms:g}\u00a0Ω"
    return text.replace(".", ",")


def squeezed(text):
    return re.sub(r"\s+", "", text)


# The sheets printed: each version, of the exact parts (which offer a robust
# design at their top) and of the robust design itself, with the pages each
# may take.
PRINTED = {
    "corrige": ("parts\ntolerance\n", "corrige", 3),
    "eleve": ("parts\ntolerance\n", "eleve", 2),
    "robuste-corrige": ("design\n", "corrige", 3),
    "robuste-eleve": ("design\n", "eleve", 2),
}


class Printed(unittest.TestCase):
    """Both versions through Chromium: their pages, their tables, their labels."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.sheets = {}
        for name, (steps, version, _) in PRINTED.items():
            path = os.path.join(cls.folder.name, name + ".html")
            run = calc(WORKED_EXAMPLE + steps + "report html=" + path + " version=" + version +
                       "\n")
            assert run.returncode == 0, run.stderr
            with open(path, encoding="utf-8") as sheet:
                page = Page()
                page.feed(sheet.read())
            pdf = print_pdf(path, os.path.join(cls.folder.name, "profile"))
            cls.sheets[name] = (path, page, pdf, page_texts(pdf))

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_fit_their_pages(self):
        for name, (_, version, most) in PRINTED.items():
            path, page, pdf, pages = self.sheets[name]
            self.assertLessEqual(len(pages), most, name)
            self.assertEqual(page.headings[1:],
                             SECTIONS if version == "corrige" else STUDENT_SECTIONS)
            checked = subprocess.run(["tidy", "-errors", "-quiet", path], capture_output=True,
                                     text=True)
            self.assertEqual((checked.returncode, checked.stderr), (0, ""), name)
            # The corrigé's measurements still start a page of their own.
            if version == "corrige":
                self.assertEqual(pages[-1].lstrip().splitlines()[0], "5. Mesures", name)

    def test_say_first_what_to_build(self):
        # The exact parts make about one good build in a hundred: the first
        # page's top says so and names the robust design, which says nothing
        # of the kind.
        for name, offers in (("corrige", True), ("eleve", True), ("robuste-corrige", False),
                             ("robuste-eleve", False)):
            first = self.sheets[name][3][0]
            top = first[:first.index("1. Le cahier des charges")]
            self.assertEqual("À lire d'abord" in top, offers, name)
            self.assertEqual("Monteplutôtlespiècesrobustes" in squeezed(top), offers, name)

    def test_no_table_is_split_across_pages(self):
        for version, (_, page, _, pages) in self.sheets.items():
            for table in page.tables:
                # The first words of each row's longest cell (a cell may wrap, and
                # the PDF's text then interleaves columns): all on one page.
                needles = [squeezed(" ".join(max(row, key=len).split()[:3]))
                           for row in table if any(row)]
                on = [n for n, text in enumerate(pages) if needles[0] in squeezed(text)]
                self.assertTrue(on, (version, needles[0]))
                whole = [n for n in on if all(needle in squeezed(pages[n]) for needle in needles)]
                self.assertTrue(whole, (version, table[0], [needles]))

    def test_schematic_labels_stand_at_least_2_5_mm_high(self):
        for version, (_, page, pdf, pages) in self.sheets.items():
            schematic = page.svg_texts["Schéma du montage"]
            # By the figure's scale: printed across the page's 180 mm.
            width = float(schematic["viewBox"].split()[2])
            for size, text in schematic["texts"]:
                self.assertGreaterEqual(size * 180 / width, 2.5, (version, text))
            # On the paper: every word of the labels, where the schematic is printed.
            labels = {word for _, text in schematic["texts"] for word in text.split()}
            sheet_page = next(n for n, text in enumerate(pages, 1) if "Schéma du montage" in text
                              and "VCC" in text)
            words = [(word, top, bottom) for n, word, top, bottom in words_on_pages(pdf)
                     if n == sheet_page]
            # Above its caption: the envelope plot under it has small words of its own.
            caption = next(top for i, (word, top, _) in enumerate(words)
                           if [w for w, _, _ in words[i:i + 3]] == ["Le", "montage", "avec"])
            found = [(word, (bottom - top) * MM_PER_POINT / DEJAVU_BOX_PER_SIZE)
                     for word, top, bottom in words if word in labels and top < caption]
            self.assertGreater(len(found), 60, version)
            for word, height in found:
                self.assertGreaterEqual(height, 2.5, (version, word))

    def test_the_corriges_breadboard_plan_names_every_part_legibly(self):
        # Printed across the page's 180 mm, by the figure's scale: the names
        # at least 2,5 mm high, but R3+R4's, written on its potentiometer's
        # narrow body, at least 2 mm. The student's sheet has no room for it.
        parts = {"C1", "C2", "C3", "C4", "D1", "D2", "D3", "D4", "Q1", "R1", "R2", "R3+R4", "R5",
                 "R6", "R7", "R8", "R9", "R10", "R11", "R12", "R1 ∥", "R6 ∥", "R8 ∥", "NE555"}
        for name, (_, version, _) in PRINTED.items():
            page = self.sheets[name][1]
            if version == "eleve":
                self.assertNotIn("Plan de câblage", page.svg_texts, name)
                continue
            plan = page.svg_texts["Plan de câblage"]
            width = float(plan["viewBox"].split()[2])
            heights = {text: size * 180 / width for size, text in plan["texts"]}
            self.assertLessEqual(parts, set(heights), name)
            for part in parts:
                self.assertGreaterEqual(heights[part], 2 if part == "R3+R4" else 2.5,
                                        (name, part))

    def test_never_parts_a_number_from_its_unit(self):
        for version, (path, _, _, pages) in self.sheets.items():
            for text in pages:
                self.assertIsNone(re.search(r"\d(k?Ω|µF|nF)", text), version)
            # The PDF's text gives a no-break space back as a space: the page holds it.
            with open(path, encoding="utf-8") as sheet:
                page = re.sub(r"<style>.*</style>", "", sheet.read(), flags=re.S)
            self.assertIsNone(re.search(r"\d (k?Ω|µF|nF|s|V|W|%)(?![A-Za-z])", page), version)
            self.assertIsNone(re.search(r"</mn><(mi|mo)>[^<]*(Ω|F|s|V)</", page), version)


class LabSheet(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.path = os.path.join(cls.folder.name, "fiche.html")
        cls.run_ = calc(WORKED_EXAMPLE + "parts\ntolerance\nreport html=" + cls.path + "\n")
        with open(cls.path, encoding="utf-8") as sheet:
            cls.html = sheet.read()
        cls.page = Page()
        cls.page.feed(cls.html)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def row(self, first_cell, cells):
        return next(r for r in self.page.rows if r and r[0] == first_cell and len(r) == cells)

    def test_prints_on_three_a4_pages_at_most_with_every_section(self):
        pdf = os.path.join(self.folder.name, "fiche.pdf")
        subprocess.run(
            ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
             "--no-first-run", "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--user-data-dir=" + os.path.join(self.folder.name, "profile"),
             "--no-pdf-header-footer", "--print-to-pdf=" + pdf, "file://" + self.path],
            check=True, capture_output=True, timeout=120)
        info = subprocess.run(["pdfinfo", pdf], check=True, capture_output=True, text=True).stdout
        pages = int(re.search(r"Pages:\s+(\d+)", info).group(1))
        self.assertLessEqual(pages, 3)
        last = subprocess.run(["pdftotext", "-f", str(pages), "-l", str(pages), pdf, "-"],
                              check=True, capture_output=True, text=True).stdout
        self.assertEqual(last.lstrip().splitlines()[0], "5. Mesures")
        self.assertRegex(info, r"Page size:\s+59[45](\.\d+)? x 84[12](\.\d+)? pts \(A4\)")
        text = subprocess.run(["pdftotext", "-layout", pdf, "-"], check=True, capture_output=True,
                              text=True).stdout
        for section in SECTIONS + ["Fiche de TP", "13/12/2026", "Mesuré"]:
            self.assertIn(section, text)

    def test_is_well_formed_and_readable_with_styles_off(self):
        checked = subprocess.run(["tidy", "-errors", "-quiet", self.path], capture_output=True,
                                 text=True)
        self.assertEqual(checked.returncode, 0, checked.stderr)
        self.assertEqual(checked.stderr, "")
        self.assertEqual(self.page.headings[1:], SECTIONS)
        self.assertGreater(self.page.header_cells, 20)
        bands = [p for p in self.page.pictures if re.match(r"[\d,]+\s[kM]?Ω : ", p)]
        self.assertEqual(len(bands), 9)  # the resistors' rows
        self.assertEqual([p for p in self.page.pictures if p not in bands][:2],
                         ["Schéma du montage", "Enveloppe ADSR, note tenue 1,3\u00a0s"])
        self.assertTrue(self.page.pictures[-1].startswith("Où placer les curseurs : attack"))
        for forbidden in ("<script", "http://", "https://", "<link"):
            self.assertNotIn(forbidden, self.html.replace("http://www.w3.org/", ""))
        self.assertEqual(self.html.count("<math display=\"block\">"), 13)

    def test_holds_the_figures_of_parts_and_tolerance(self):
        self.assertEqual(self.run_.returncode, 0, self.run_.stderr)
        events = [json.loads(line) for line in self.run_.stdout.decode().splitlines()]
        stages = {e["stage"]: e for e in events if "stage" in e}
        monte = next(e["monte_carlo"] for e in events if "monte_carlo" in e)
        for label, name in (("Attack", "attack"), ("Decay", "decay"), ("Sustain", "sustain"),
                            ("Release", "release")):
            row = self.row(label, 5)  # the table of what the build gives
            obtained = french(row[2])
            for shown, exact in zip(obtained, stages[name]["achieved"]):
                self.assertAlmostEqual(shown, exact, delta=abs(exact) * 6e-4, msg=label)
        share = re.search(r"([\d,]+)\u00a0% tiennent tout le cahier", self.html).group(1)
        self.assertIn("(entre 0,886 et 1,29\u00a0% à 95\u00a0% de confiance)", self.html)
        self.assertAlmostEqual(float(share.replace(",", ".")), monte["covers_share"] * 100, 2)
        # The formulas' 555's window, beside the bench's NE555.
        window = french(self.row("Attack, potards au maximum", 4)[2])
        for shown, exact in zip(window, monte["stages"]["attack"]["max"].values()):
            self.assertAlmostEqual(shown, exact, delta=exact * 6e-4)
        bought = {e["part"]: e["chosen"] for e in events if "chosen" in e}
        for part, value in bought.items():
            ohms = f"{value / 1000:g}".replace(".", ",") + "\u00a0kΩ"
            self.assertIn(ohms, self.html, part)

    def test_after_a_robust_design_holds_its_parts(self):
        path = os.path.join(self.folder.name, "robuste.html")
        run = calc(WORKED_EXAMPLE + "design\nparts\nreport html=" + path + "\n")
        self.assertEqual(run.returncode, 0, run.stderr)
        events = [json.loads(line) for line in run.stdout.decode().splitlines()]
        pots = {e["part"]: e["pot"] for e in events if "pot" in e and "part" in e}
        with open(path, encoding="utf-8") as sheet:
            page = Page()
            html = sheet.read()
            page.feed(html)
        self.assertIn("conception robuste", html)
        listed = {r[4]: r[2] for r in page.rows if r and len(r) == 5 and r[1].startswith("Potard")}
        self.assertEqual(listed.get("R6"), f"{pots['r6'] / 1000:g}\u00a0kΩ")
        # The working's exact values lead to the parts bought, each of them.
        chosen = {e["part"]: e["chosen"] for e in events if "chosen" in e and "exact" in e}
        link = re.search(r"Calculé → acheté : ([^<]*)\.</p>", html).group(1)
        for part in ("r2", "r7", "r9"):
            bought = (f"{chosen[part] / 1000:g}\u00a0kΩ" if chosen[part] >= 1000 else
                      f"{chosen[part]:g}\u00a0Ω").replace(".", ",")
            self.assertRegex(link, part.upper() + r" [\d,]+\u00a0k?Ω → " + re.escape(bought))

    def test_names_first_the_robust_design_that_design_makes(self):
        # The student's sheet of the exact parts names, at its top, the parts
        # `design` chooses with its defaults; the corrigé leads to them from
        # the working.
        path = os.path.join(self.folder.name, "eleve.html")
        run = calc(WORKED_EXAMPLE + "report html=" + path + " version=eleve\ndesign\n")
        self.assertEqual(run.returncode, 0, run.stderr)
        events = [json.loads(line) for line in run.stdout.decode().splitlines()]
        robust = next(e["robust"] for e in events if "robust" in e)
        with open(path, encoding="utf-8") as sheet:
            box = re.search(r'<p class="verdict-first">(.*?)</p>', sheet.read()).group(1)
        self.assertIn(f"{robust['before']['covers_share'] * 100:g}".replace(".", ",") +
                      "\u00a0% seulement des vrais montages", box)
        self.assertIn(f"que {robust['covers_share'] * 100:g}".replace(".", ",") +
                      "\u00a0% des montages tiennent", box)
        for e in events:
            if "chosen" in e:
                self.assertIn(e["part"].upper() + " " + kilo_ohms(e["chosen"]), box)
            elif "parallel" in e:
                self.assertIn(e["part"].upper() + " : potard " + kilo_ohms(e["pot"]) + " ∥ " +
                              kilo_ohms(e["parallel"]), box)
        self.assertIn("Calculé → acheté : R2 1606\u00a0Ω → " + kilo_ohms(
            next(e["chosen"] for e in events if e.get("part") == "r2")), self.html)

    def test_draws_a_simulated_ne555_or_says_why_not(self):
        legend = "Tirets : simulation ngspice, NE555 bipolaire"
        self.assertIn(legend, self.html)
        self.assertIn("En tirets : le même montage simulé par ngspice avec un vrai NE555", self.html)
        self.assertNotIn("non disponible", self.html)
        # Without ngspice's library: the formulas' plot, and why, on three pages still.
        path = os.path.join(self.folder.name, "sans-ngspice.html")
        missing = os.path.join(self.folder.name, "nowhere", "libngspice.so")
        run = subprocess.run([CALC], input=(WORKED_EXAMPLE + "report html=" + path + "\n").encode(),
                             capture_output=True, env=dict(ENVIRONMENT, ADSR555_NGSPICE=missing))
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(path, encoding="utf-8") as sheet:
            html = sheet.read()
        self.assertIn("Simulation d'un vrai NE555 non disponible pour cette fiche. Pas de "
                      "simulation : la bibliothèque de ngspice (" + missing + ") est introuvable.",
                      html)
        self.assertNotIn(legend, html)
        self.assertLessEqual(self.printed_pages(path), 3)

    def printed_pages(self, path):
        pdf = path + ".pdf"
        subprocess.run(
            ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
             "--no-first-run", "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--user-data-dir=" + os.path.join(self.folder.name, "profile"),
             "--no-pdf-header-footer", "--print-to-pdf=" + pdf, "file://" + path],
            check=True, capture_output=True, timeout=120)
        info = subprocess.run(["pdfinfo", pdf], check=True, capture_output=True, text=True).stdout
        return int(re.search(r"Pages:\s+(\d+)", info).group(1))

    def test_refuses_what_gives_no_sheet_and_writes_nothing_half(self):
        before = calc("report html=" + os.path.join(self.folder.name, "x.html") + "\n")
        self.assertEqual(before.returncode, 0)
        self.assertIn("Pas de valeurs, pas de pièces", before.stdout.decode())
        self.assertFalse(os.path.exists(os.path.join(self.folder.name, "x.html")))
        nowhere = os.path.join(self.folder.name, "nowhere", "fiche.html")
        refused = calc(WORKED_EXAMPLE + "report html=" + nowhere + "\n")
        self.assertEqual(refused.returncode, 2)
        self.assertEqual(refused.stderr.decode(),
                         "adsr555-calc: <stdin>:6: cannot write " + nowhere +
                         ": No such file or directory\n")
        self.assertEqual(os.listdir(self.folder.name).count("nowhere"), 0)
        malformed = calc(WORKED_EXAMPLE + "report E24\n")
        self.assertEqual(malformed.returncode, 2)
        self.assertIn("html=FILE is missing", malformed.stderr.decode())
        for arguments, complaint in (
                ("version=prof", "\"version=prof\" is not a version of the sheet: corrige|eleve"),
                ("version=eleve version=corrige", "version= is given twice")):
            wrong = calc(WORKED_EXAMPLE + "report html=x.html " + arguments + "\n")
            self.assertEqual(wrong.returncode, 2)
            self.assertIn(complaint, wrong.stderr.decode())


if __name__ == "__main__":
    unittest.main()
