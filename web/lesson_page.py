#!/usr/bin/env python3
"""Writes LESSON.md as lesson.html beside the product explorer, so that the page's links to the lesson's stages
open at their headings, from the build tree and from the unpacked download alike.

usage: lesson_page.py LESSON.md lesson.html

It reads the Markdown that LESSON.md uses, and no more: headings, with the ids that GitHub gives them; paragraphs;
flat lists, numbered or not; tables; fenced code; and inline code, bold, italics and links. A link to another file
of the repository, which the page does not ship, is kept as its text.
"""

import html
import re
import sys

FENCE = re.compile(r"^(\s*)```")
HEADING = re.compile(r"^(#{1,6}) (.*)$")
ITEM = re.compile(r"^(?:[-*]|(\d+)\.) (.*)$")
INLINE = re.compile(r"`([^`]+)`|\*\*(.+?)\*\*|(?<![\w*])\*([^*\s][^*]*?)\*(?!\w)|\[([^\]]+)\]\(([^)]+)\)")


def inline(text):
    def replace(match):
        code, bold, italic, label, target = match.groups()
        if code is not None:
            return f"<code>{html.escape(code)}</code>"
        if bold is not None:
            return f"<strong>{inline(bold)}</strong>"
        if italic is not None:
            return f"<em>{inline(italic)}</em>"
        if target.startswith(("#", "https://")):
            return f'<a href="{html.escape(target)}">{inline(label)}</a>'
        return inline(label)

    parts, last = [], 0
    for match in INLINE.finditer(text):
        parts += [html.escape(text[last:match.start()]), replace(match)]
        last = match.end()
    return "".join(parts) + html.escape(text[last:])


def slug(text, taken):
    """GitHub's id for a heading: its words in lower case, joined by hyphens, without punctuation, and -1, -2...
    after an id already taken."""
    plain = re.sub(r"[`*]|\[([^\]]*)\]\([^)]*\)", r"\1", text).lower()
    base = re.sub(r"[^\w\- ]", "", plain).replace(" ", "-")
    name = base if base not in taken else f"{base}-{taken[base]}"
    taken[base] = taken.get(base, 0) + 1
    return name


def convert(lines):
    out, paragraph, list_tag, ids = [], [], None, {}

    def flush_paragraph():
        if paragraph:
            out.append(f"<p>{inline(' '.join(paragraph))}</p>")
            paragraph.clear()

    def close_list():
        nonlocal list_tag
        flush_paragraph()
        if list_tag:
            out.append(f"</li></{list_tag}>")
            list_tag = None

    index = 0
    while index < len(lines):
        line = lines[index]
        fence = FENCE.match(line)
        if fence:
            flush_paragraph()
            if not fence.group(1):
                close_list()
            indent = len(fence.group(1))
            end = next(k for k in range(index + 1, len(lines)) if lines[k].strip() == "```")
            code = "\n".join(text[indent:] for text in lines[index + 1:end])
            out.append(f"<pre><code>{html.escape(code)}</code></pre>")
            index = end + 1
            continue
        heading, item = HEADING.match(line), ITEM.match(line)
        if heading:
            close_list()
            level, text = len(heading.group(1)), heading.group(2)
            out.append(f'<h{level} id="{slug(text, ids)}">{inline(text)}</h{level}>')
        elif line.startswith("|"):
            close_list()
            rows = []
            while index < len(lines) and lines[index].startswith("|"):
                rows.append([cell.strip() for cell in lines[index].strip().strip("|").split("|")])
                index += 1
            out.append("<table><tr>" + "".join(f"<th>{inline(cell)}</th>" for cell in rows[0]) + "</tr>")
            out += ["<tr>" + "".join(f"<td>{inline(cell)}</td>" for cell in row) + "</tr>" for row in rows[2:]]
            out.append("</table>")
            continue
        elif item:
            tag = "ol" if item.group(1) else "ul"
            flush_paragraph()
            out.append("</li><li>" if list_tag == tag else (f"</li></{list_tag}>" if list_tag else "") + f"<{tag}><li>")
            list_tag = tag
            paragraph.append(item.group(2))
        elif not line.strip():
            flush_paragraph()
        elif list_tag and not line.startswith(" ") and not paragraph:
            close_list()
            paragraph.append(line.strip())
        else:
            paragraph.append(line.strip())
        index += 1
    close_list()
    return out


def main(arguments):
    if len(arguments) != 2:
        sys.exit("usage: lesson_page.py LESSON.md lesson.html")
    with open(arguments[0], encoding="utf-8") as file:
        lines = file.read().splitlines()
    title = HEADING.match(lines[0]).group(2)
    body = "\n".join(convert(lines))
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
{body}
</main>
</body>
</html>
""")


if __name__ == "__main__":
    main(sys.argv[1:])
