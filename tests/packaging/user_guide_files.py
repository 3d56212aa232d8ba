"""The user guide as it is installed: the page F1 opens and the files it
links to (its pictures, its sound, the calculator's page), read from the
page with an HTML parser, under share/doc/adsr555."""

import os
from html.parser import HTMLParser

GUIDE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "guide.html")
GUIDE_FOLDER = "share/doc/adsr555"


class _Links(HTMLParser):
    def __init__(self):
        super().__init__()
        self.links = set()

    def handle_starttag(self, tag, attributes):
        for name, value in attributes:
            if name in ("src", "href") and value and ":" not in value:
                self.links.add(value.split("#", 1)[0])


def guide_links(page_file=GUIDE):
    """The files, relative to the page, that the page shows or links to."""
    parser = _Links()
    with open(page_file, encoding="utf-8") as file:
        parser.feed(file.read())
    return parser.links - {"", "guide.html"}


def installed_guide_files():
    """The guide's files as an installed tree holds them, from its top."""
    return {f"{GUIDE_FOLDER}/guide.html"} | {f"{GUIDE_FOLDER}/{link}" for link in guide_links()}
