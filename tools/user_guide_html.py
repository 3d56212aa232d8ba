#!/usr/bin/env python3
"""The user guide as the page F1 opens in the browser: docs/user-guide.md
turned into HTML by Python-Markdown (Debian's python3-markdown), its
headings given the ids the program's windows ask for (each window's section:
shell/user_guide.cpp), its screenshots where they are beside it in docs/.

  /usr/bin/python3 tools/user_guide_html.py docs/user-guide.md docs/guide.html
                                                   (writes the page)
  /usr/bin/python3 tools/user_guide_html.py docs/user-guide.md --check docs/guide.html
                                                   (fails if it is not current)
"""

import sys

import markdown

STYLE = """body { font-family: sans-serif; max-width: 46em; margin: 2em auto; padding: 0 1em;
       line-height: 1.45; color: #202020; }
img { max-width: 100%; }
table { border-collapse: collapse; }
td, th { border: 1px solid #c0c0c0; padding: 0.3em; vertical-align: top; }
code { background: #f0f0f0; padding: 0 0.2em; }
:target { background: #fff3c0; }"""


def page(source):
    body = markdown.markdown(source, extensions=["tables", "toc"], output_format="html")
    return ("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>adsr555 : le guide</title>\n<style>\n" + STYLE + "\n</style>\n</head>\n"
            "<body>\n" + body + "\n</body>\n</html>\n")


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        html = page(f.read())
    if sys.argv[2] == "--check":
        with open(sys.argv[3], encoding="utf-8") as f:
            if f.read() != html:
                print("%s is not current: run /usr/bin/python3 tools/user_guide_html.py %s %s"
                      % (sys.argv[3], sys.argv[1], sys.argv[3]), file=sys.stderr)
                sys.exit(1)
        return
    with open(sys.argv[2], "w", encoding="utf-8", newline="\n") as f:
        f.write(html)


if __name__ == "__main__":
    main()
