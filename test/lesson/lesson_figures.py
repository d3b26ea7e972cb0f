#!/usr/bin/env python3
"""Draws the lesson's figures of stage 3's product, 21.2 x 412.123, as SVG files in doc/figures/, from what the
lesson's double_bits prints for it: the fields of the two operands and of the product; the cut of the
significands' product, the kept bits over the dropped ones, with the last kept bits and the guard, round and
sticky bits under a lens; and the gap between the two doubles around the exact product, with the product to
scale. Every bit and number of a figure is double_bits' own. `write` writes the figures; `check` fails, naming
each, when a figure in the folder is not what double_bits draws now.

usage: lesson_figures.py DOUBLE_BITS write|check FOLDER
"""

import pathlib
import re
import subprocess
import sys
from html import escape

OPERANDS = ("21.2", "412.123")
STYLE = """<style>
.drawing text { font: 13px ui-monospace, "DejaVu Sans Mono", monospace; fill: #1a1a1a; }
.drawing .words { font-family: system-ui, sans-serif; }
.drawing .sign { fill: #a3152d; }
.drawing .exponent { fill: #146c2e; }
.drawing .fraction { fill: #0b4f9c; }
.drawing .one { fill: #0b4f9c; }
.drawing .zero { fill: #ffffff; stroke: #0b4f9c; stroke-width: 0.5; }
.drawing .guard, .drawing .round, .drawing .sticky { stroke: #1a1a1a; stroke-width: 1.5; }
.drawing .sticky { stroke-dasharray: 3 2; }
.drawing .cut, .drawing .exact { stroke: #a3152d; stroke-width: 2; fill: #a3152d; }
.drawing .line { stroke: #1a1a1a; stroke-width: 2; }
.drawing .end { fill: #ffffff; stroke: #1a1a1a; stroke-width: 2; }
.drawing .chosen { fill: #1a1a1a; }
.drawing .bit { font-size: 18px; font-weight: bold; }
.drawing .one + .bit { fill: #ffffff; }
@media (forced-colors: active) {
  .drawing text, .drawing .sign, .drawing .exponent, .drawing .fraction, .drawing .bit { fill: CanvasText; }
  .drawing .one, .drawing .chosen, .drawing .cut, .drawing .exact { fill: CanvasText; }
  .drawing .zero, .drawing .end { fill: Canvas; stroke: CanvasText; }
  .drawing .line, .drawing .guard, .drawing .round, .drawing .sticky, .drawing .cut { stroke: CanvasText; }
  .drawing .one + .bit { fill: Canvas; }
}
</style>"""


def product_of(double_bits):
    """What double_bits prints for the operands, read into the figures' facts."""
    text = subprocess.run([double_bits, *OPERANDS], check=True, capture_output=True, text=True).stdout
    fields = re.findall(r"sign (\d), exponent ([01]+) = 1023 ([+-] \d+), fraction ([01]+)", text)
    normalised = re.search(r"= 1\.([01]+)\|([01]+) x 2\^(-?\d+)  normalised", text)
    decision = re.search(r"after \|, (.*)", text).group(1)
    place = float(re.search(r"the exact product lies ([\d.]+) of a step above the double below", text).group(1))
    below, above = (re.search(rf"^{name} += (\S+)", text, re.MULTILINE).group(1) for name in ("below", "above"))
    chosen = "below" if re.search(r"^below .*chosen$", text, re.MULTILINE) else "above"
    if len(fields) != 3 or normalised is None:
        sys.exit(f"lesson_figures.py: double_bits printed no fields or cut for {' x '.join(OPERANDS)}:\n{text}")
    return {"fields": fields, "kept": "1" + normalised.group(1), "dropped": normalised.group(2),
            "top": int(normalised.group(3)), "decision": decision, "place": place, "below": below,
            "above": above, "chosen": chosen}


def svg(name, title, width, height, body):
    """A figure's file, its title named by an id of its own, so that a page can hold several."""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" class="drawing" viewBox="0 0 {width} {height}" role="img" '
            f'aria-labelledby="{name}-title">\n<title id="{name}-title">{escape(title)}</title>\n{STYLE}\n'
            + "\n".join(body) + "\n</svg>\n")


def text(x, y, words, css="", anchor="start"):
    return f'<text x="{x}" y="{y}" class="{css}" text-anchor="{anchor}">{escape(words)}</text>'


def fields_figure(product):
    names = ("21.2", "412.123", "the product")
    body = [text(100, 14, "sign", "words sign", "middle"), text(120, 14, "exponent", "words exponent"),
            text(220, 14, "fraction, the bits after 1.", "words fraction")]
    for row, (name, (sign, exponent, exponent_words, fraction)) in enumerate(zip(names, product["fields"])):
        y = 38 + row * 44
        body += [text(8, y, name, "words"), text(100, y, sign, "sign", "middle"), text(120, y, exponent, "exponent"),
                 text(220, y, fraction, "fraction"), text(120, y + 17, f"1023 {exponent_words}", "words exponent")]
    title = ("The fields of 21.2, of 412.123 and of their product: sign, exponent stored as 1023 plus e, and "
             f"fraction; the product's exponent is 1023 {product['fields'][2][2]}.")
    return svg("stage3-fields", title, 660, 170, body)


def cut_figure(product):
    kept, dropped = product["kept"], product["dropped"]
    width = 10
    body = [text(8, 14, f"kept, {len(kept)} bits: 1.f", "words")]
    for row, (bits, y) in enumerate(((kept, 20), (dropped, 38))):
        for index, bit in enumerate(bits):
            role = "" if row == 0 else (["guard", "round"][index] if index < 2 else "sticky")
            body.append(f'<rect x="{8 + index * width}" y="{y}" width="{width - 1}" height="12" '
                        f'class="{"one" if bit == "1" else "zero"} {role}"/>')
    body.append(f'<line x1="8" y1="35" x2="{8 + len(kept) * width}" y2="35" class="cut"/>')
    ones = dropped[2:].count("1")
    body.append(text(8, 66, f"dropped, {len(dropped)} bits: G, R, then {len(dropped) - 2} for S, {ones} of them 1",
                     "words"))
    sticky = "1" if ones else "0"
    lens = [(bit, "", "") for bit in kept[-4:]]
    lens += [(dropped[0], "guard", "G"), (dropped[1], "round", "R"), (sticky, "sticky", "S")]
    for index, (bit, role, name) in enumerate(lens):
        x = 8 + index * 46 + (16 if role else 0)
        body += [f'<rect x="{x}" y="80" width="38" height="38" rx="4" class="{"one" if bit == "1" else "zero"} '
                 f'{role}"/>', text(x + 19, 106, bit, "bit", "middle")]
        if name:
            body.append(text(x + 19, 136, name, "words", "middle"))
    body.append('<line x1="196" y1="74" x2="196" y2="124" class="cut"/>')
    body.append(text(8, 160, product["decision"], "words"))
    title = (f"The cut of the significands' product: {len(kept)} bits kept, {len(dropped)} dropped; guard "
             f"{dropped[0]}, round {dropped[1]}, sticky {sticky} ({ones} of the {len(dropped) - 2} bits below are "
             f"1): {product['decision']}.")
    return svg("stage3-cut", title, 560, 172, body)


def gap_figure(product):
    left, right, y = 40, 620, 40
    exact = left + (right - left) * product["place"]
    body = [f'<line x1="{left}" y1="{y}" x2="{right}" y2="{y}" class="line"/>',
            f'<line x1="{(left + right) / 2}" y1="{y - 10}" x2="{(left + right) / 2}" y2="{y + 10}" class="line" '
            'stroke-dasharray="2 2"/>',
            f'<path d="M {exact} {y - 5} l -7 -14 h 14 z" class="exact"/>',
            text(exact, y - 24, f"exact, {product['place']} of a step up", "words", "middle")]
    # Each end's exact value on a line of its own, so that the two never overlap.
    for end, x, anchor, line in (("below", left, "start", 0), ("above", right, "end", 1)):
        css = "end chosen" if product["chosen"] == end else "end"
        words = f"the double {end}{', chosen' if product['chosen'] == end else ''}: "
        body += [f'<circle cx="{x}" cy="{y}" r="7" class="{css}"/>',
                 text(x, y + 28 + 20 * line, words + product[end], "words", anchor)]
    title = (f"The gap between the two doubles around the exact product, 2^{product['top'] - 52} wide: the exact "
             f"product lies {product['place']} of a step above the double below, nearer to it, and the double "
             f"{product['chosen']} is chosen.")
    return svg("stage3-gap", title, 660, 96, body)


FIGURES = {"stage3-fields.svg": fields_figure, "stage3-cut.svg": cut_figure, "stage3-gap.svg": gap_figure}


def main(arguments):
    if len(arguments) != 3 or arguments[1] not in ("write", "check"):
        sys.exit(__doc__.split("\n\n")[1])
    double_bits, action, folder = arguments[0], arguments[1], pathlib.Path(arguments[2])
    product = product_of(double_bits)
    stale = []
    for name, draw in FIGURES.items():
        drawn = draw(product)
        if action == "write":
            folder.mkdir(parents=True, exist_ok=True)
            (folder / name).write_text(drawn, encoding="utf-8")
        elif not (folder / name).exists() or (folder / name).read_text(encoding="utf-8") != drawn:
            stale.append(name)
    if stale:
        sys.exit(f"lesson_figures.py: {', '.join(stale)} in {folder} differ from what double_bits draws now; "
                 f"write them again: python3 test/lesson/lesson_figures.py {double_bits} write {folder}")


if __name__ == "__main__":
    main(sys.argv[1:])
