#!/usr/bin/env python3
"""Checks what the docs' prose states of a number format against the lesson's
registry of formats, `soft_product --list formats`: a format's widths, bias,
range, largest and smallest numbers, its encodings of numbers, NaNs and
infinities, whether it has infinities and a saturating mode, and how many
pairs it has; and the counts that the docs give of the narrow formats' drawn
pairs (given as NAME=VALUE, the variables that the tests run them with) and
of the practice's problems (from web/practice.js, run in Node.js).

A statement is found by the words of its quantity (QUANTITIES), not by its
sentence, so that a true rewording passes and a false number fails. Its
format is the one that the statement names; else one of those that its
sentence names; else the one named last before it. Each kind
of statement in EXPECTED must be found in its document, so that the check
cannot pass by finding nothing.

usage: check_format_facts.py [--list] ROOT SOFT_PRODUCT NODE soft_formats_native=N soft_formats_emulated=N
(--list prints every statement found.)
"""

import glob
import html
import json
import math
import os
import re
import subprocess
import sys
import unittest
from fractions import Fraction

# The documents whose prose is read, from the top of the repository.
DOCUMENTS = ["LESSON.md", "README.md", "doc/*.md", "doc/*.in", "web/index.html"]

# The names that the docs give the formats.
NAMES = {"binary16": "binary16", "bfloat16": "bfloat16", "binary32": "binary32", "binary64": "binary64",
         "e4m3": "e4m3", "e5m2": "e5m2", "double": "binary64", "doubles": "binary64", "float": "binary32",
         "floats": "binary32"}
NAME = (r"`?(?<![\w-])(?<!long )(?:binary16|bfloat16|binary32|binary64|e4m3|e5m2|doubles?|floats?)(?![\w-])"
        r"(?! round)`?")
# Formats by their width: "the 8-bit formats", "a 16-bit format", "the 16- and 32-bit formats"; or two names
# with "both". A statement of a group holds for each of its formats.
GROUP = rf"(?:the |an? )?\d+-(?: and \d+-)?bit formats?\b|{NAME} and {NAME} both"
# Formats that the registry does not hold, whose statements it cannot check.
OTHER = r"\bx87\b|\blong double\b"
MENTION = rf"(?:{GROUP}|{NAME}|{OTHER})"

POWER = r"2\^-?\d+"
NUMBER = r"\d{1,3}(?:,\d{3})+(?!\d)|\d+(?:\.\d+)?(?:e-?\d+)?"
TERM = rf"(?:{POWER}|{NUMBER})"
VALUE = rf"(?<![\w.^-]){TERM}(?: [-+] {TERM})?(?![\w^]|\.\d)"
WORDS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven", "twelve",
         "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"]
COUNT = rf"(?:\d+|{'|'.join(WORDS)})"


def value(name):
    return rf"(?P<{name}>{VALUE})"


def significand_and_value(name="value"):
    """A value, or a binary significand times a power of two that equals it:
    1.110 × 2^8 = 448."""
    return rf"(?:(?P<sig>1\.[01]+) × 2\^(?P<exp>-?\d+) = )?{value(name)}"


NUMBER_WORD = r"(?:number|value|double|float)s?"
OWNER = rf"(?:(?P<fmt2>{NAME})'s |its |the )"
NEGATION = r"(?P<neg>does not |doesn't |do not |don't |cannot |can't |never |will not |won't |not |no |without (?:a )?)"

# Each quantity, the kind of statement that its words make, and what they
# capture: the value stated, and a format where the words name one (fmt...).
QUANTITIES = [
    ("largest", rf"\blargest(?: (?P<fmt>{MENTION}))?(?: finite)?(?: (?:number|value)s?)?(?: of its sign)?(?:,| is| =) "
                rf"{significand_and_value()}"),
    ("largest", rf"{significand_and_value()},? (?:is )?{OWNER}?largest(?: (?P<fmt>{NAME}))?(?: finite)?"
                rf"(?: (?:number|value)s?)?"),
    ("largest", rf"(?:\bit|(?P<fmt>{NAME})|, and) (?:would |only )*reach(?:es)? (?:only |up to )*"
                rf"{significand_and_value()}(?P<ieee> with IEEE 754's rules)?"),
    ("largest below", rf"\blargest (?:(?P<fmt>{NAME})|{NUMBER_WORD}),? just below (?P<bound>{POWER})"),
    ("largest midpoint", rf"(?<!below )(?<!above ){value('value')}, halfway between the largest "
                         rf"(?:(?P<fmt>{NAME})|{NUMBER_WORD}) and (?P<bound>{POWER})"),
    ("smallest normal", rf"\bsmallest normal (?:(?P<fmt>{NAME})|{NUMBER_WORD}),? (?:is )?{value('value')}"),
    ("smallest normal", rf"{value('value')},? (?:is )?{OWNER}?smallest normal\b(?: (?P<fmt>{NAME}))?"),
    ("smallest subnormal", rf"\bsmallest subnormal (?:(?P<fmt>{NAME})|{NUMBER_WORD}),? (?:is )?{value('value')}"),
    ("smallest subnormal", rf"{value('value')},? (?:is )?{OWNER}?smallest subnormal\b(?: (?P<fmt>{NAME}))?"),
    ("subnormal exponent", r"\b0\.f × 2\^(?P<x>-?\d+)"),
    ("emax", r"\bexponents? (?:is |lies )?above (?P<x>-?\d+)\b"),
    ("emin", r"\bexponents? (?:is |lies )?below (?P<x>-?\d+)\b"),
    ("bias", r"\bstored as e \+ (?P<x>\d+)\b"),
    ("bias", r"\bstores (?P<x>\d+) \+ e\b"),
    ("bias", r"\bbias(?:,| is| of) (?P<x>\d+)\b"),
    ("width", rf"\b(?P<x>\d+) bits in the (?:IEEE 754 )?(?P<fmt>{NAME}) format"),
    ("width", rf"(?P<fmt>{MENTION}) (?:is|are) (?P<x>\d+) bits\b(?! of)"),
    ("width", r"\btakes? (?P<x>\d+) bits\b(?! of)"),
    ("width", r"\bcut to (?P<x>\d+) bits\b"),
    ("exponent bits", r"\b(?P<x>\d+)-bit exponents?\b"),
    ("exponent bits", r"\b(?P<x>\d+) bits of exponent\b"),
    ("exponent bits", r"\band (?P<x>\d+) of exponent\b"),
    ("fraction bits", r"\b(?P<x>\d+)-bit fractions?\b"),
    ("fraction bits", r"\b(?P<x>\d+) bits of fraction\b"),
    ("precision", r"\b(?P<x>\d+)-bit significands?\b"),
    ("precision", r"\b(?P<x>\d+) bits of significand\b"),
    ("precision", r"\bp = (?P<x>\d+)\b"),
    ("precision", r"\bholds? (?P<x>\d+) significant bits\b"),
    ("NaN's fields", r"\bS\.(?P<e>[01]+)\.(?P<f>[01]+)(?: is| for)? (?:a |the )?NaN\b"),
    ("NaN", r"\bNaNs?,? (?:is )?`(?P<hex>[0-9a-f]{2,16})`"),
    ("NaN", rf"\bNaN\b[^.;\x01\x02]*? is `(?P<hex>[0-9a-f]{{2,16}})` in (?P<fmt>{NAME})"),
    ("NaN", r"`(?P<hex>[0-9a-f]{2,16})`,? (?:is )?(?:a |the )?(?:quiet |signalling )?NaN\b"),
    ("infinity", r"\binfinity,? (?:is )?`(?P<hex>[0-9a-f]{2,16})`"),
    ("infinity", r"`(?P<hex>[0-9a-f]{2,16})`,? (?:is )?(?:an |the )?infinity\b"),
    ("encoding", rf"`(?P<hex>[0-9a-f]{{2,16}})`, {value('value')}"),
    ("saturates", rf"(?:(?P<fmt>{MENTION}) )?{NEGATION}?(?<![\w-])saturat(?:es?|ing)\b(?!=)"),
    ("has infinity", r"(?:\b(?P<neg>has no|with no|no|without)|\bwith|\bhas|\bkeeps|\bits) infinit(?:y|ies)\b"),
    ("pairs", rf"\bevery pair of (?P<fmt>{MENTION}), {value('value')} of them"),
    ("pairs", rf"(?P<fmt>{MENTION})(?:'s|, whose) {value('value')} pairs\b"),
    ("pairs", rf"{value('value')} pairs of (?P<fmt>{MENTION})"),
    ("drawn pairs", rf"\b(?P<native>{NUMBER}) drawn pairs of the \d+-(?: and \d+-)?bit (?:ones|formats)"
                    rf"(?:[^.;\x01\x02]*?\b(?P<emulated>{NUMBER})(?: pairs)? (?:when run )?under an emulator)?"),
    ("practice share", rf"\b(?P<num>{COUNT}) (?:problems? )?in (?P<den>{COUNT}) (?:problems )?(?:are|is) "
                       r"(?P<what>of the classes that learners get wrong|hard|easy)\b"),
    ("practice share", r"\b(?P<pct>\d+(?:\.\d+)?) ?% of (?:the )?problems (?:are )?(?P<what>hard|easy)\b"),
    ("practice most", r"\b(?P<word>most|half|all|few) of them (?:are )?(?:cases|problems) that "
                      r"(?:are easy to get wrong|learners get wrong)"),
    ("record limit", rf"(?:localStorage|record)\b[^.;\x01\x02]*?\bthe last (?P<value>{NUMBER})\b"),
]
# The kinds that need no format.
COUNTS = {"drawn pairs", "practice share", "practice most", "record limit"}

# What each document must be found to state, so that the check cannot pass
# by finding nothing: a kind, with the format it must be found of.
EXPECTED = {
    "LESSON.md": [("largest", "binary16"), ("largest", "e4m3"), ("largest, as IEEE 754's rules would have it", "e4m3"),
                  ("largest below", "binary64"), ("subnormal exponent", "binary64"), ("saturates", "e5m2"),
                  ("saturates", "e4m3"), ("smallest normal", "binary64"), ("smallest normal", "binary16"),
                  ("smallest normal", "e5m2"), ("smallest subnormal", "binary64"), ("bias", "binary64"),
                  ("width", "binary64"), ("width", "bfloat16"), ("precision", "binary64"),
                  ("exponent bits", "binary64"), ("has infinity", "e4m3"), ("has infinity", "e5m2"),
                  ("NaN's fields", "e4m3"), ("NaN", "binary16"), ("encoding", "e5m2"), ("encoding", "e4m3"),
                  ("pairs", "e4m3"), ("pairs", "binary16"), ("emax", "binary64")],
    "doc/building.md": [("drawn pairs", None), ("pairs", "e5m2"), ("pairs", "bfloat16"), ("practice share", None),
                        ("record limit", None)],
    "web/index.html": [("bias", "binary64"), ("subnormal exponent", "binary64"), ("saturates", "e4m3"),
                       ("largest midpoint", "binary64")],
}

SECTION, PARAGRAPH = "\x01", "\x02"
SUPERSCRIPTS = str.maketrans("⁰¹²³⁴⁵⁶⁷⁸⁹⁻⁺", "0123456789-+")


class Format:
    """A format as the registry lists it, with what follows from it."""

    def __init__(self, fields):
        self.name = fields["name"]
        for key in ("width", "precision", "exponent_bits", "bias", "emin", "emax", "smallest_subnormal_exponent",
                    "hex_digits"):
            setattr(self, key, int(fields[key]))
        self.has_infinity = fields["has_infinity"] == "true"
        self.has_saturating_mode = fields["has_saturating_mode"] == "true"
        self.largest_bits = int(fields["largest"], 16)
        self.largest_significand = fields["largest_significand"]
        self.infinity = None if fields["infinity"] == "none" else int(fields["infinity"], 16)
        self.nan = int(fields["nan"], 16)
        self.largest = self.decode(self.largest_bits)
        self.largest_exponent = self.field(self.largest_bits) - self.bias
        if binary(self.largest_significand) * Fraction(2) ** self.largest_exponent != self.largest:
            raise ValueError(f"{self.name}: the registry's largest_significand {self.largest_significand} is not "
                             f"that of its largest, {self.largest_bits:x}")

    def field(self, bits):
        return (bits >> (self.precision - 1)) & ((1 << self.exponent_bits) - 1)

    def decode(self, bits):
        """A number of the format from its bits: a Fraction, "infinity" or
        "NaN"; above the largest number, what is not an infinity is a NaN."""
        if bits >> self.width:
            return None
        magnitude = bits & ((1 << (self.width - 1)) - 1)
        sign = -1 if bits >> (self.width - 1) else 1
        if magnitude == self.infinity:
            return "infinity"
        if magnitude > self.largest_bits:
            return "NaN"
        fraction = magnitude & ((1 << (self.precision - 1)) - 1)
        field = self.field(magnitude)
        significand = fraction if field == 0 else fraction | (1 << (self.precision - 1))
        exponent = max(field, 1) - self.bias - (self.precision - 1)
        return sign * significand * Fraction(2) ** exponent

    def rounded(self, number):
        """A positive number rounded to the format, to nearest, ties to even."""
        exponent = number.numerator.bit_length() - number.denominator.bit_length()
        exponent -= Fraction(2) ** exponent > number
        step = Fraction(2) ** (max(exponent, self.emin) - self.precision + 1)
        steps = number / step
        whole = math.floor(steps)
        if steps - whole > Fraction(1, 2) or (steps - whole == Fraction(1, 2) and whole % 2):
            whole += 1
        return whole * step


def binary(text):
    """1.110 as the number it writes in binary."""
    whole, _, fraction = text.partition(".")
    return int(whole + fraction, 2) / Fraction(2 ** len(fraction))


def value_of(text):
    """A stated value: 65504, 65,504, 2^-1022, 2^1024 - 2^970, 2.2250738585072014e-308."""
    parts = re.split(r" ([-+]) ", text)
    total = term(parts[0])
    for sign, part in zip(parts[1::2], parts[2::2]):
        total += term(part) if sign == "+" else -term(part)
    return total


def term(text):
    if text.startswith("2^"):
        return Fraction(2) ** int(text[2:])
    return Fraction(text.replace(",", ""))


def shown(number):
    """A number as the messages write it."""
    if isinstance(number, str) or number is None:
        return str(number)
    if number > 0 and number.numerator & (number.numerator - 1) == 0 and number.denominator & (
            number.denominator - 1) == 0:
        return f"2^{number.numerator.bit_length() - number.denominator.bit_length()}"
    if number.denominator == 1 and number > 10 ** 15:
        top = number.numerator.bit_length()
        below = 2 ** top - number.numerator
        if below & (below - 1) == 0:
            return f"2^{top} - 2^{below.bit_length() - 1}"
    if number.denominator == 1:
        return f"{number.numerator:,}"
    return str(float(number))


def stated(text, truth, form):
    """Whether a value's text states the number truth: exactly, or, for a long
    decimal, as the number of the format that it reads back to."""
    number = value_of(text)
    if number == truth:
        return True
    digits = re.sub(r"e.*|\D", "", text.split(" ")[0])
    return len(digits.lstrip("0")) >= 10 and number > 0 and form.rounded(number) == truth


def registry(soft_product):
    """The formats that soft_product lists, by name."""
    listing = subprocess.run([soft_product, "--list", "formats"], capture_output=True, text=True, check=True).stdout
    formats = {}
    for line in listing.splitlines():
        fields = dict(field.split("=", 1) for field in line.split())
        formats[fields["name"]] = Format(fields)
    if not formats:
        raise ValueError(f"{soft_product} --list formats lists no format")
    return formats


# The prose of each kind of document, as lines of text: code left out, a
# SECTION mark where a heading starts one and a PARAGRAPH mark where a
# paragraph, a list item or a block of the page starts.
def keep_lines(match):
    return "\n" * match.group().count("\n")


def markdown_lines(source):
    code = False
    for line in source.splitlines():
        stripped = line.strip()
        if stripped.startswith(("```", "~~~")):
            code = not code
            yield PARAGRAPH
        elif code or not stripped:
            yield PARAGRAPH
        elif stripped.startswith("#"):
            yield SECTION + stripped.lstrip("#")
        elif re.match(r"(?:[-*+]|\d+\.) ", stripped) or stripped.startswith(("|", "<")):
            yield PARAGRAPH + stripped
        else:
            yield stripped


def html_lines(source):
    source = re.sub(r"<(script|style)\b.*?</\1>|<!--.*?-->", keep_lines, source, flags=re.S | re.I)
    source = re.sub(r"<h[1-6]\b[^>]*>", lambda match: SECTION + keep_lines(match), source, flags=re.I)
    blocks = r"p|li|ul|ol|tr|td|th|table|div|section|form|fieldset|legend|details|summary|label|option|select|button"
    source = re.sub(rf"</?(?:{blocks}|br|h[1-6])\b[^>]*>", lambda match: PARAGRAPH + keep_lines(match), source,
                    flags=re.I)
    source = re.sub(r"</?code\b[^>]*>", lambda match: "`" + keep_lines(match), source, flags=re.I)
    source = re.sub(r"<[^>]*>", keep_lines, source)
    return [html.unescape(line) for line in source.splitlines()]


def roff_lines(source):
    example = False
    for line in source.splitlines():
        if line.startswith(".EX"):
            example = True
        if example or line.startswith(('.\\"', "'")):
            example = example and not line.startswith(".EE")
            yield PARAGRAPH
            continue
        line = re.sub(r"\\f[BIRP]|\\&", "", line).replace("\\-", "-").replace("\\(lq", '"').replace("\\(rq", '"')
        macro = re.match(r"\.(\w+) ?(.*)", line)
        if macro:
            yield (SECTION if macro[1] in ("SH", "SS") else PARAGRAPH) + (
                macro[2] if macro[1] in ("SH", "SS", "B", "I", "BR", "IR", "RB", "BI", "IB", "RI") else "")
        else:
            yield line


def clean(line):
    """A line of prose as the patterns read it: links without their
    addresses, no emphasis, powers of two as 2^n, ASCII minus signs."""
    line = re.sub(r"\]\([^)\s]*\)", "", line).replace("[", "").replace("]", "").replace("**", "")
    line = re.sub(r"[⁰¹²³⁴⁵⁶⁷⁸⁹⁻⁺]+", lambda match: "^" + match.group().translate(SUPERSCRIPTS), line)
    line = line.replace("\u2212", "-").replace("\u00a0", " ").replace("\u2009", " ").replace("\u202f", " ")
    return re.sub(r"\s+", " ", line).strip()


class Prose:
    """A document's prose joined into one text, with the line that each
    offset comes from."""

    def __init__(self, path, lines):
        self.path = path
        self.starts, pieces, offset = [], [], 0
        for line in lines:
            piece = clean(line) + " "
            self.starts.append(offset)
            pieces.append(piece)
            offset += len(piece)
        self.text = "".join(pieces)
        self.mentions = [(match.start(), match.end(), match.group()) for match in
                         re.finditer(MENTION, self.text, re.I)]

    def line(self, offset):
        low, high = 0, len(self.starts)
        while high - low > 1:
            middle = (low + high) // 2
            low, high = (middle, high) if self.starts[middle] <= offset else (low, middle)
        return low + 1

    def sentence(self, start, end):
        """The bounds of the sentence (or the clause, at a semicolon) that
        holds the span."""
        before = [match.end() for match in re.finditer(r"[.?!;](?= )|[\x01\x02]", self.text[:start])]
        after = re.search(r"[.?!;](?= )|[\x01\x02]", self.text[end:])
        return (before[-1] if before else 0), (end + after.start() if after else len(self.text))

    def formats_near(self, start, end, formats):
        """The formats that a statement at start..end is about, each list a
        choice of one of them: those that its sentence names, else the one of
        the registry named last before it."""
        first, last = self.sentence(start, end)
        named = [text for begin, finish, text in self.mentions if first <= begin and finish <= last]
        if named:
            return [formats_named(text, formats) for text in named]
        before = [text for begin, finish, text in self.mentions
                  if begin < first and not re.fullmatch(OTHER, text.strip("`"), re.I)]
        return [formats_named(before[-1], formats)] if before else []


def formats_named(text, formats):
    """The formats a mention names: one, or each of a group's."""
    text = text.strip("`").lower()
    if re.fullmatch(OTHER, text):
        return []
    widths = re.match(r"(?:the |an? )?(\d+)-(?: and (\d+)-)?bit", text)
    if widths:
        return sorted((form for form in formats.values() if str(form.width) in widths.groups()),
                      key=lambda form: form.name)
    if text.endswith(" both"):
        return sorted({formats[NAMES[name.strip("`").lower()]] for name in re.findall(NAME, text, re.I)},
                      key=lambda form: form.name)
    return [formats[NAMES[text]]]


def read_documents(root):
    documents = []
    for pattern in DOCUMENTS:
        for path in sorted(glob.glob(os.path.join(root, pattern))):
            with open(path, encoding="utf-8") as file:
                source = file.read()
            if path.endswith(".html"):
                lines = html_lines(source)
            elif path.endswith((".md", ".md.in")):
                lines = list(markdown_lines(source))
            elif re.match(r"\.\w", source):
                lines = list(roff_lines(source))
            else:
                continue
            documents.append(Prose(os.path.relpath(path, root), lines))
    return documents


class Facts:
    """What the code defines: the registry's formats, the tests' counts and
    what web/practice.js draws."""

    def __init__(self, formats, counts, practice):
        self.formats, self.counts, self.practice = formats, counts, practice


def truth(kind, match, form):
    """Whether a statement of one format holds, and what holds instead."""
    groups = match.groupdict()
    x = int(groups["x"]) if groups.get("x") else None
    if kind == "largest, as IEEE 754's rules would have it":
        # With IEEE 754's rules the top exponent field holds no numbers.
        largest = (2 - Fraction(2) ** (1 - form.precision)) * Fraction(2) ** form.bias
        return stated(groups["value"], largest, form), f"{shown(largest)} with IEEE 754's rules"
    if kind == "largest":
        right = stated(groups["value"], form.largest, form)
        if groups.get("sig"):
            right = right and binary(groups["sig"]) == binary(form.largest_significand) and int(
                groups["exp"]) == form.largest_exponent
        return right, (f"{form.largest_significand} × 2^{form.largest_exponent} = {shown(form.largest)} "
                       f"({form.largest_bits:0{form.hex_digits}x})")
    if kind in ("largest below", "largest midpoint"):
        bound = Fraction(2) ** (form.largest_exponent + 1)
        right = value_of(groups["bound"]) == bound
        if kind == "largest midpoint":
            middle = (form.largest + bound) / 2
            right = right and value_of(groups["value"]) == middle
            return right, f"{shown(middle)} is halfway between {shown(form.largest)} and {shown(bound)}"
        return right, f"the largest, {shown(form.largest)}, is just below {shown(bound)}"
    if kind == "smallest normal":
        return stated(groups["value"], Fraction(2) ** form.emin, form), f"2^{form.emin}"
    if kind == "smallest subnormal":
        smallest = Fraction(2) ** form.smallest_subnormal_exponent
        return stated(groups["value"], smallest, form), shown(smallest)
    if kind in ("subnormal exponent", "emin"):
        return x == form.emin, f"emin {form.emin}: a subnormal number is 0.f × 2^{form.emin}"
    widths = {"emax": form.emax, "bias": form.bias, "width": form.width, "exponent bits": form.exponent_bits,
              "fraction bits": form.precision - 1, "precision": form.precision}
    if kind in widths:
        return x == widths[kind], f"{kind} {widths[kind]}"
    if kind == "NaN's fields":
        fraction_bits = form.precision - 1
        fraction = form.nan & ((1 << fraction_bits) - 1)
        fields = (f"{form.field(form.nan):0{form.exponent_bits}b}", f"{fraction:0{fraction_bits}b}")
        return (groups["e"], groups["f"]) == fields, f"its NaN {form.nan:0{form.hex_digits}x}, S.{'.'.join(fields)}"
    if kind in ("NaN", "infinity", "encoding"):
        decoded = form.decode(int(groups["hex"], 16))
        if kind == "encoding":
            return (not isinstance(decoded, str) and stated(groups["value"], decoded, form)), shown(decoded)
        return decoded == kind, f"{groups['hex']} is {shown(decoded)}"
    if kind == "saturates":
        return (not groups.get("neg")) == form.has_saturating_mode, (
            "it has a saturating mode" if form.has_saturating_mode else "it has no saturating mode")
    if kind == "has infinity":
        return (not groups.get("neg")) == form.has_infinity, (
            "it has infinities" if form.has_infinity else "it has no infinity")
    if kind == "pairs":
        pairs = Fraction(2) ** (2 * form.width)
        return stated(groups["value"], pairs, form), f"{shown(pairs)} = {int(pairs):,} pairs"
    raise ValueError(kind)


def count_truth(kind, match, facts):
    """Whether a statement of a count holds, and what holds instead."""
    groups = match.groupdict()
    if kind == "drawn pairs":
        wanted = {"native": facts.counts["soft_formats_native"], "emulated": facts.counts["soft_formats_emulated"]}
        right = all(value_of(groups[name]) == wanted[name] for name in wanted if groups.get(name))
        return right, f"the tests draw {wanted['native']:,} pairs, {wanted['emulated']:,} under an emulator"
    practice = facts.practice
    if kind == "record limit":
        limit = practice["recordLimit"]
        return value_of(groups["value"]) == limit, f"web/practice.js keeps the last {limit} (RECORD_LIMIT)"
    hard = Fraction(sum(kind != "easy" for kind in practice["draw"]), len(practice["draw"]))
    if kind == "practice most":
        share = {"most": hard > Fraction(1, 2), "half": hard == Fraction(1, 2), "all": hard == 1,
                 "few": hard < Fraction(1, 4)}[groups["word"].lower()]
        return share, f"web/practice.js draws {hard.numerator} hard problems in {hard.denominator}"
    if groups.get("pct"):
        share = Fraction(groups["pct"]) / 100
    else:
        share = Fraction(word_count(groups["num"]), word_count(groups["den"]))
    if groups["what"] == "easy":
        share = 1 - share
    easy = 1 - hard
    return share == hard, (f"web/practice.js draws {hard.numerator} hard problems in {hard.denominator}, "
                           f"{easy.numerator} easy in {easy.denominator} (its table DRAW of {len(practice['draw'])})")


def spelled(number):
    """A count as the docs write it: in words up to twenty."""
    return WORDS[number] if number < len(WORDS) else str(number)


def word_count(text):
    return int(text) if text.isdigit() else WORDS.index(text.lower())


def statements(document, facts):
    """Each statement that the document makes: (kind, format or None, line,
    the words, whether it holds, what holds)."""
    found = []
    for kind, pattern in QUANTITIES:
        for match in re.finditer(pattern, document.text, re.I):
            at = next((match.start(name) for name in ("value", "x", "native", "num", "pct", "hex", "e", "bound")
                       if match.groupdict().get(name)), match.start())
            words = match.group().strip()
            line = document.line(at)
            if kind in COUNTS:
                kind_found, names, (right, holds) = kind, None, count_truth(kind, match, facts)
            else:
                kind_found, names, right, holds = statement_of_a_format(document, kind, match, facts.formats)
            found.append((kind_found, names, line, words, right, holds))
    return found


def statement_of_a_format(document, kind, match, formats):
    """(kind, the format it holds of, whether it holds, what holds): a
    statement holds of the format its words name, or of one of the formats
    its sentence names (of each of a group's). A format's bits in hex are of
    a format with as many digits: one named so, or the only one."""
    named = [formats_named(text, formats) for name, text in match.groupdict().items()
             if name.startswith("fmt") and text]
    choices = named or document.formats_near(match.start(), match.end(), formats)
    digits = len(match.groupdict().get("hex") or "")
    if digits:
        widest = [[form] for form in formats.values() if form.hex_digits == digits]
        choices = [group for group in choices if group and all(form.hex_digits == digits for form in group)] or (
            widest if len(widest) == 1 else [])
    if kind == "largest" and match.groupdict().get("ieee"):
        kind = "largest, as IEEE 754's rules would have it"
    if not choices:
        return kind, None, False, "it names no format of that many hex digits" if digits else (
            "it names no format, and none is named before it")
    tried = []
    for group in choices:
        if not group:
            continue
        verdicts = [truth(kind, match, form) for form in group]
        if all(right for right, _ in verdicts):
            return kind, ", ".join(form.name for form in group), True, None
        tried.extend(f"{form.name}: {holds}" for form, (right, holds) in zip(group, verdicts) if not right)
    if [] in choices:
        # Of a format that the registry does not hold, such as x87's.
        return kind, "a format not in the registry", True, None
    return kind, "/".join(item.split(":")[0] for item in tried), False, "; ".join(tried)


def practice_facts(node, root):
    """What web/practice.js draws: its table of classes, the classes of
    seeds 1 to 20,000, and its record's limit."""
    script = r"""
const fs = require('fs');
const vm = require('vm');
const file = process.argv[1];
const practice = require(file);
const table = fs.readFileSync(file, 'utf8').match(/const DRAW = (\[[^\]]*\]);/);
const drawn = {};
for (let seed = 1; seed <= Number(process.argv[2]); seed += 1) {
    const kind = practice.kindOf(seed);
    drawn[kind] = (drawn[kind] || 0) + 1;
}
console.log(JSON.stringify({ draw: table ? vm.runInNewContext(table[1]) : null, drawn, classes: practice.CLASSES,
    recordLimit: practice.RECORD_LIMIT }));
"""
    if not node or not os.access(node, os.X_OK):
        raise SystemExit(f"Node.js is missing ({node!r}): install Debian's nodejs")
    seeds = 20000
    output = subprocess.run([node, "-e", script, os.path.join(root, "web", "practice.js"), str(seeds)],
                            capture_output=True, text=True, check=True).stdout
    practice = json.loads(output)
    draw = practice["draw"]
    if not draw or not set(draw) <= set(practice["classes"]) or "easy" not in practice["classes"]:
        raise SystemExit(f"web/practice.js: no table DRAW of its classes {practice['classes']} found")
    # The table is what the problems are drawn from: the share of easy ones
    # among the seeds' problems lies within 4.5 standard deviations of it.
    easy = Fraction(draw.count("easy"), len(draw))
    observed = Fraction(practice["drawn"].get("easy", 0), seeds)
    deviation = math.sqrt(easy * (1 - easy) / seeds)
    if abs(observed - easy) > 4.5 * deviation:
        raise SystemExit(f"web/practice.js: {float(observed):.2%} of seeds 1 to {seeds} are easy, not the "
                         f"{float(easy):.2%} of its table DRAW")
    return practice


def check(documents, facts, expected=EXPECTED):
    """The failures: each statement that does not hold, and each expected one
    not found."""
    failures, seen = [], set()
    for document in documents:
        for kind, names, line, words, right, holds in statements(document, facts):
            for name in (names or "").split(", "):
                seen.add((document.path, kind, name or None))
            if not right:
                about = f" of {names}" if names else ""
                failures.append(f"{document.path}:{line}: states{about} \"{words}\" ({kind}); true: {holds}")
    for path, kinds in expected.items():
        for kind, name in kinds:
            if (path, kind, name) not in seen:
                failures.append(f"{path}: states no {kind}{' of ' + name if name else ''}, which it should")
    return failures


class TheChecker(unittest.TestCase):
    """The patterns on sentences written from the registry: each true one,
    in either wording, holds, and each with a number made false fails."""

    facts = None

    def failures(self, sentence):
        document = Prose("sentence", list(markdown_lines(sentence)))
        return [item for item in statements(document, self.facts) if not item[4]], statements(document, self.facts)

    def assert_holds(self, sentence, kind):
        failing, found = self.failures(sentence)
        self.assertEqual([], failing, sentence)
        self.assertIn(kind, [item[0] for item in found], sentence)

    def assert_fails(self, sentence):
        failing, _ = self.failures(sentence)
        self.assertNotEqual([], failing, sentence)

    def test_the_largest_number_in_either_wording(self):
        largest = shown(self.facts.formats["binary16"].largest)
        wrong = shown(self.facts.formats["binary16"].largest + 32)
        for sentence in ("300 × 300 is past binary16's largest number, {}.", "The largest binary16 number is {}.",
                         "{} is the largest binary16 number.", "binary16 reaches {}."):
            self.assert_holds(sentence.format(largest), "largest")
            self.assert_fails(sentence.format(wrong))

    def test_a_significand_times_a_power(self):
        form = self.facts.formats["e4m3"]
        right = f"E4M3 reaches {form.largest_significand} × 2^{form.largest_exponent} = {shown(form.largest)}."
        self.assert_holds(right, "largest")
        self.assert_fails(right.replace(form.largest_significand, form.largest_significand[:-1] + "1").replace(
            shown(form.largest), shown(binary(form.largest_significand[:-1] + "1") * 2 ** form.largest_exponent)))

    def test_powers_in_superscript_and_with_a_caret(self):
        emin = self.facts.formats["binary64"].emin
        superscript = str(emin).translate(str.maketrans("-0123456789", "⁻⁰¹²³⁴⁵⁶⁷⁸⁹"))
        for sentence in ("A double's subnormal number is 0.f × 2{}.", "the smallest normal double, 2{}"):
            kind = "subnormal exponent" if "0.f" in sentence else "smallest normal"
            self.assert_holds(sentence.format(superscript), kind)
            self.assert_holds(sentence.format(f"^{emin}"), kind)
            self.assert_fails(sentence.format(f"^{emin - 1}"))

    def test_saturation_and_its_opposite(self):
        self.assert_holds("E5M2 saturates its infinities too.", "saturates")
        self.assert_fails("E5M2 does not saturate its infinities.")
        self.assert_holds("binary16 never saturates.", "saturates")

    def test_a_format_named_before(self):
        bias = self.facts.formats["binary64"].bias
        self.assert_holds(f"# A double\nA double is stored so.\n\n- The exponent is stored with its bias, {bias}.",
                          "bias")
        self.assert_fails(f"# A double\nA double is stored so.\n\n- The exponent is stored with its bias, {bias + 1}.")
        failing, _ = self.failures(f"# Numbers\nThe exponent's bias is {bias}.")
        self.assertIn("names no format", failing[0][5])

    def test_the_practice_mix(self):
        draw = self.facts.practice["draw"]
        hard = Fraction(sum(kind != "easy" for kind in draw), len(draw))
        easy = 1 - hard
        self.assert_holds(f"{spelled(hard.numerator).capitalize()} problems in {spelled(hard.denominator)} are of "
                          f"the classes that learners get wrong", "practice share")
        self.assert_holds(f"{spelled(easy.numerator)} in {spelled(easy.denominator)} is easy", "practice share")
        self.assert_holds(f"{float(hard) * 100:g} % of problems are hard", "practice share")
        self.assert_fails(f"{spelled(hard.numerator)} problems in {spelled(hard.denominator)} are easy")
        self.assert_fails(f"{spelled(hard.numerator - 1)} problems in {spelled(hard.denominator)} are of the "
                          f"classes that learners get wrong")


def main(arguments):
    listing = arguments[:1] == ["--list"]
    arguments = arguments[listing:]
    if len(arguments) < 3:
        sys.exit(__doc__.strip().splitlines()[-2])
    root, soft_product, node, *pairs = arguments
    counts = {name: int(number) for name, number in (pair.split("=", 1) for pair in pairs)}
    for name in ("soft_formats_native", "soft_formats_emulated"):
        if name not in counts:
            sys.exit(f"{name}=VALUE is missing")
    facts = Facts(registry(soft_product), counts, practice_facts(node, root))
    TheChecker.facts = facts
    documents = read_documents(root)
    if listing:
        for document in documents:
            for kind, names, line, words, right, holds in statements(document, facts):
                print(f"{document.path}:{line}: {kind} of {names}: \"{words}\" {'holds' if right else holds}")
    failures = check(documents, facts)
    for failure in failures:
        print(failure, file=sys.stderr)
    checker = unittest.main(argv=[sys.argv[0]], exit=False)
    return 1 if failures or not checker.result.wasSuccessful() else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
