#!/usr/bin/env python3
"""Writes LESSON.md as lesson.html beside the product explorer, so that the page's links to the lesson's stages
open at their headings, from the build tree and from the unpacked download alike. The headings get the ids that
GitHub gives them. A link to another file of the repository, which the page does not ship, is kept as its text.

usage: lesson_page.py LESSON.md lesson.html
"""

import html
import re
import sys

from markdown_it import MarkdownIt
from mdit_py_plugins.anchors import anchors_plugin


def main(arguments):
    if len(arguments) != 2:
        sys.exit("usage: lesson_page.py LESSON.md lesson.html")
    with open(arguments[0], encoding="utf-8") as file:
        lesson = file.read()
    body = MarkdownIt("commonmark").enable("table").use(anchors_plugin, max_level=6).render(lesson)
    body = re.sub(r'<a href="(?!#|https://)[^"]*">(.*?)</a>', r"\1", body, flags=re.DOTALL)
    title = re.match(r"# (.*)", lesson).group(1)
    with open(arguments[1], "w", encoding="utf-8") as file:
        file.write(f"""<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{html.escape(title)}</title>
<link rel="stylesheet" href="explorer.css">
</head>
<body>
<main>
<p><a href="index.html">The product explorer</a></p>
{body}</main>
</body>
</html>
""")


if __name__ == "__main__":
    main(sys.argv[1:])
