#!/usr/bin/env python3
"""Writes LESSON.md as lesson.html beside the product explorer, with the machines page (doc/machines.md) after it,
so that the page's links to the lesson's stages open at their headings, from the build tree and from the unpacked
download alike. The lesson's headings get the ids that GitHub gives them, and the machines page's the same ids
after "machines-"; the machines page's headings go one level down, so that it is a part of the lesson, with one
title. The lesson's list of contents becomes the page's nav, with the machines page as its appendix. The
lesson's figures, which web/lesson_figures.cjs draws with the page's own code (FIGURES.json), are written into
the page where LESSON.md asks for them. A link to the explorer
(web/index.html?a=...) opens the page beside lesson.html, a link between the two documents stays within
lesson.html, and a link to another file of the repository, which the page does not ship, is kept as its text.
Each code block and each table may scroll sideways on a narrow screen, so each can be focused, to scroll it by
keyboard: a table in a region named by the heading above it; a table many screens long is folded.

usage: lesson_page.py LESSON.md doc/machines.md FIGURES.json lesson.html
"""

import html
import json
import re
import sys

from markdown_it import MarkdownIt
from mdit_py_plugins.anchors import anchors_plugin
from mdit_py_plugins.anchors.index import slugify

MACHINES_PREFIX = "machines-"
# A table of more rows than this, many screens long, is folded, with its number of rows to open it by.
LONG_TABLE = 40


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


def one_level_down(body):
    """The headings of a document that follows another's title, each one level down."""
    return re.sub(r"<(/?)h([1-5])\b", lambda tag: f"<{tag.group(1)}h{int(tag.group(2)) + 1}", body)


def with_contents(body, appendix):
    """The lesson's list of contents as the page's nav of its parts, with the appendix, (anchor, title), last."""
    anchor, title = appendix
    entry = f'<li><a href="#{anchor}">Appendix: {html.escape(title)}, each target\'s listing</a></li>\n'
    listed = re.search(r'<h2 id="contents">Contents</h2>\n<ol>\n(.*?)</ol>\n', body, flags=re.DOTALL)
    if listed is None:
        sys.exit("lesson_page.py: LESSON.md has no list of contents under ## Contents")
    nav = ('<nav class="contents" aria-labelledby="contents">\n<h2 id="contents">Contents</h2>\n<ol>\n'
           f'{listed.group(1)}{entry}</ol>\n</nav>\n')
    return body[:listed.start()] + nav + body[listed.end():]


def with_figures(body, figures):
    """Each line of the lesson that asks for a figure, <!-- figure: ... -->, replaced by the figure that
    lesson_figures.cjs drew for it, in order, with its label as its caption."""
    drawn = iter(figures)

    def figure(_):
        one = next(drawn, None)
        if one is None:
            sys.exit("lesson_page.py: LESSON.md asks for more figures than lesson_figures.cjs drew")
        return (f'<figure class="lesson-figure {one["kind"]}-figure">\n{one["svg"]}\n'
                f'<figcaption>{html.escape(one["label"])}</figcaption>\n</figure>\n')
    return re.sub(r"<!-- figure: [^>]*-->\n", figure, body)


def scrollable(body):
    """Each code block focusable, and each table in a focusable region named by the heading above it."""
    body = body.replace("<pre>", '<pre tabindex="0">')
    parts = []
    heading = "A table"
    for part in re.split(r"(<h[1-6] id=\"[^\"]*\">.*?</h[1-6]>|<table>.*?</table>)", body, flags=re.DOTALL):
        title = re.fullmatch(r"<h[1-6] id=\"[^\"]*\">(.*?)</h[1-6]>", part, flags=re.DOTALL)
        if title:
            heading = re.sub(r"<[^>]+>", "", title.group(1))
        if part.startswith("<table>"):
            part = (f'<div class="table-scroll" tabindex="0" role="region" aria-label="{html.escape(heading)}: '
                    f'a table">{part}</div>')
            rows = part.count("<tr>") - 1
            if rows > LONG_TABLE:
                part = f"<details>\n<summary>The table, {rows} rows</summary>\n{part}</details>"
        parts.append(part)
    return "".join(parts)


def main(arguments):
    if len(arguments) != 4:
        sys.exit("usage: lesson_page.py LESSON.md doc/machines.md FIGURES.json lesson.html")
    with open(arguments[0], encoding="utf-8") as file:
        lesson = file.read()
    with open(arguments[1], encoding="utf-8") as file:
        machines = file.read()
    with open(arguments[2], encoding="utf-8") as file:
        figures = json.load(file)
    title = re.search(r"^# (.*)", lesson, re.MULTILINE).group(1)
    machines_title = re.search(r"^# (.*)", machines, re.MULTILINE).group(1)
    lesson_top = slugify(title)
    machines_top = MACHINES_PREFIX + slugify(machines_title)
    lesson_body = local_links(with_figures(render(lesson), figures), [
        (r"web/index\.html(.*)", r"index.html\1"),
        (r"doc/machines\.md", f"#{machines_top}"),
        (r"doc/machines\.md#(.*)", rf"#{MACHINES_PREFIX}\1"),
    ])
    machines_body = local_links(one_level_down(render(machines, MACHINES_PREFIX)), [
        (r"#(.*)", rf"#{MACHINES_PREFIX}\1"),
        (r"\.\./LESSON\.md", f"#{lesson_top}"),
        (r"\.\./LESSON\.md#(.*)", r"#\1"),
    ])
    lesson_body = with_contents(scrollable(lesson_body), (machines_top, machines_title))
    with open(arguments[3], "w", encoding="utf-8") as file:
        file.write(f"""<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{html.escape(title)}</title>
<link rel="stylesheet" href="explorer.css">
</head>
<body class="lesson">
<main>
<p><a href="index.html">The product explorer</a> · <a href="#{machines_top}">{html.escape(machines_title)}</a></p>
{lesson_body}<hr>
{scrollable(machines_body)}</main>
</body>
</html>
""")


if __name__ == "__main__":
    main(sys.argv[1:])
