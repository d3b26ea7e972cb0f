#!/usr/bin/env python3
"""Writes LESSON.md as lesson.html beside the product explorer, with the machines page (doc/machines.md) after it,
so that the page's links to the lesson's stages open at their headings, from the build tree and from the unpacked
download alike. The lesson's headings get the ids that GitHub gives them, and the machines page's the same ids
after "machines-". A link to the explorer (web/index.html?a=...) opens the page beside lesson.html, a link
between the two documents stays within lesson.html, and a link to another file of the repository, which the page
does not ship, is kept as its text.

usage: lesson_page.py LESSON.md doc/machines.md lesson.html
"""

import html
import re
import sys

from markdown_it import MarkdownIt
from mdit_py_plugins.anchors import anchors_plugin
from mdit_py_plugins.anchors.index import slugify

MACHINES_PREFIX = "machines-"


def render(markdown, prefix=""):
    return (MarkdownIt("commonmark").enable("table")
            .use(anchors_plugin, max_level=6, slug_func=lambda title: prefix + slugify(title)).render(markdown))


def local_links(body, targets):
    """Rewrites each link's address by the first of targets, (pattern, replacement), that matches it whole; a
    link that none matches, and that leads out of lesson.html to anything but the web, is kept as its text."""
    def rewrite(link):
        address, text = link.group(1), link.group(2)
        for pattern, replacement in targets:
            if re.fullmatch(pattern, address):
                return f'<a href="{re.sub(pattern, replacement, address)}">{text}</a>'
        return link.group(0) if address.startswith(("#", "https://")) else text
    return re.sub(r'<a href="([^"]*)">(.*?)</a>', rewrite, body, flags=re.DOTALL)


def main(arguments):
    if len(arguments) != 3:
        sys.exit("usage: lesson_page.py LESSON.md doc/machines.md lesson.html")
    with open(arguments[0], encoding="utf-8") as file:
        lesson = file.read()
    with open(arguments[1], encoding="utf-8") as file:
        machines = file.read()
    title = re.search(r"^# (.*)", lesson, re.MULTILINE).group(1)
    machines_title = re.search(r"^# (.*)", machines, re.MULTILINE).group(1)
    lesson_top = slugify(title)
    machines_top = MACHINES_PREFIX + slugify(machines_title)
    lesson_body = local_links(render(lesson), [
        (r"web/index\.html(.*)", r"index.html\1"),
        (r"doc/machines\.md", f"#{machines_top}"),
        (r"doc/machines\.md#(.*)", rf"#{MACHINES_PREFIX}\1"),
    ])
    machines_body = local_links(render(machines, MACHINES_PREFIX), [
        (r"#(.*)", rf"#{MACHINES_PREFIX}\1"),
        (r"\.\./LESSON\.md", f"#{lesson_top}"),
        (r"\.\./LESSON\.md#(.*)", r"#\1"),
    ])
    with open(arguments[2], "w", encoding="utf-8") as file:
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
<p><a href="index.html">The product explorer</a> · <a href="#{machines_top}">{html.escape(machines_title)}</a></p>
{lesson_body}<hr>
{machines_body}</main>
</body>
</html>
""")


if __name__ == "__main__":
    main(sys.argv[1:])
