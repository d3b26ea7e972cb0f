#!/usr/bin/env python3
"""Checks the lesson's helper program multiplier, which draws how a hardware
multiplier forms a product, against a model of its own written here in
Python's whole numbers: its --json object for the significands and integers
of the product explorer's tables of cases (web/test/cases.json and
boundary_cases.json) and for drawn pairs of every width from 2 to 64, the
properties that the lesson states of it, its drawing of a 4-bit product, and
what it refuses.

usage: check_multiplier.py MULTIPLIER
"""

import json
import math
import os
import random
import struct
import subprocess
import sys
import unittest

from check_helpers import parse

MULTIPLIER = None
CASES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "test")

DADDA = [2, 3, 4, 6, 9, 13, 19, 28, 42, 63]


def bit(value, position, width):
    return (value >> position) & 1 if 0 <= position < width else 0


def row_text(value, width):
    return format(value % 2 ** (2 * width), f"0{2 * width}b")


def reduced(columns, target):
    """One level of Dadda's reduction of columns of bits, each listed from
    the top: (the next level's columns, full adders, half adders)."""
    following, carries_in, full_adders, half_adders = [], [], 0, 0
    for column in columns:
        height = len(column) + len(carries_in)
        full = half = 0
        while height - 2 * full - half > target:
            if height - 2 * full - half - target >= 2:
                full += 1
            else:
                half += 1
        groups = [column[3 * adder:3 * adder + 3] for adder in range(full)]
        groups += [column[3 * full + 2 * adder:3 * full + 2 * adder + 2] for adder in range(half)]
        assert 3 * full + 2 * half <= len(column)
        following.append(column[3 * full + 2 * half:] + [sum(group) % 2 for group in groups] + carries_in)
        carries_in = [sum(group) // 2 for group in groups]
        full_adders, half_adders = full_adders + full, half_adders + half
    assert not carries_in
    return following, full_adders, half_adders


def expected(width, a, b):
    """What multiplier --json WIDTH A B prints, as Python's json reads it."""
    digits = [-2 * bit(b, 2 * i + 1, width) + bit(b, 2 * i, width) + bit(b, 2 * i - 1, width)
              for i in range(width // 2 + 1)]
    columns = [[bit(a, column - row, width) & bit(b, row, width) for row in range(width) if 0 <= column - row < width]
               for column in range(2 * width)]
    levels = []
    for target in reversed([height for height in DADDA if height < width]):
        columns, full, half = reduced(columns, target)
        rows = ["".join(str(column[row]) if row < len(column) else "0" for column in reversed(columns))
                for row in range(max(map(len, columns)))]
        levels.append({"rows": rows, "full_adders": full, "half_adders": half})
    return {
        "width": width,
        "array": [row_text(a << i if bit(b, i, width) else 0, width) for i in range(width)],
        "booth": {"digits": digits, "rows": [row_text(digit * a << 2 * i, width) for i, digit in enumerate(digits)]},
        "levels": levels,
        "product": format(a * b, "x"),
    }


def significand(value):
    """The 53-bit significand of a finite double other than zero, the hidden
    1 put back for a normal one."""
    bits = struct.unpack("<Q", struct.pack("<d", value))[0]
    fraction, exponent = bits & (2**52 - 1), (bits >> 52) & 0x7FF
    return fraction | (2**52 if exponent else 0)


def readable(text):
    """A case's operand as a double, or None for text that is no number."""
    try:
        return parse(text.lower())
    except ValueError:
        return None


def table_pairs():
    """The significands and the 32-bit integers of the page's tables of cases."""
    significands, integers = [], []
    for name in ("cases.json", "boundary_cases.json"):
        with open(os.path.join(CASES, name), encoding="utf-8") as file:
            for case in json.load(file):
                a, b = readable(case["a"]), readable(case["b"])
                if all(value is not None and math.isfinite(value) and value != 0 for value in (a, b)):
                    significands.append((significand(a), significand(b)))
                i, j = int(case["i"]), int(case["j"])
                if all(-2**31 <= value < 2**31 for value in (i, j)):
                    integers.append((i % 2**32, j % 2**32))
    return significands, integers


def run(*arguments):
    return subprocess.run([MULTIPLIER, *arguments], capture_output=True, text=True, check=False)


class MultiplierTest(unittest.TestCase):
    def check_json(self, width, a, b):
        result = run("--json", str(width), format(a, "x"), format(b, "x"))
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        printed = json.loads(result.stdout)
        self.assertEqual(list(printed), ["width", "array", "booth", "levels", "product"])
        self.assertEqual(printed, expected(width, a, b))
        # What the lesson says of it, apart from the model above.
        product = a * b
        for level in [{"rows": printed["array"]}] + printed["levels"]:
            self.assertEqual(sum(int(row, 2) for row in level["rows"]), product)
            self.assertTrue(all(len(row) == 2 * width for row in level["rows"]))
        self.assertEqual([len(level["rows"]) for level in printed["levels"]],
                         sorted((height for height in DADDA if height < width), reverse=True))
        self.assertEqual(sum(int(row, 2) for row in printed["booth"]["rows"]) % 2 ** (2 * width), product)
        self.assertEqual(sum(digit * 4**i for i, digit in enumerate(printed["booth"]["digits"])), b)
        if width > 2:
            self.assertEqual(sum(level["full_adders"] for level in printed["levels"]), (width - 1) * (width - 3))
            self.assertEqual(sum(level["half_adders"] for level in printed["levels"]), width - 1)
        return printed

    def test_the_significands_of_the_pages_cases(self):
        significands, _ = table_pairs()
        self.assertGreater(len(significands), 30)
        for a, b in significands:
            with self.subTest(a=hex(a), b=hex(b)):
                self.check_json(53, a, b)

    def test_the_integers_of_the_pages_cases_wrap_in_the_low_columns(self):
        _, integers = table_pairs()
        self.assertGreater(len(integers), 30)
        for a, b in integers:
            with self.subTest(a=hex(a), b=hex(b)):
                product = int(self.check_json(32, a, b)["product"], 16)
                signed = [value - 2**32 if value >= 2**31 else value for value in (a, b)]
                self.assertEqual(product % 2**32, (signed[0] * signed[1]) % 2**32)

    def test_drawn_pairs_of_every_width(self):
        generator = random.Random(35)
        for width in range(2, 65):
            for a, b in [(generator.getrandbits(width), generator.getrandbits(width)), (2**width - 1, 2**width - 1)]:
                with self.subTest(width=width, a=hex(a), b=hex(b)):
                    self.check_json(width, a, b)

    def test_draws_a_4_bit_product(self):
        result = run("4", "b", "d")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertEqual(result.stdout.splitlines(), [
            "A = b and B = d, 4 bits each; A x B has 8 columns",
            "the array: row i is A shifted i places if bit i of B is 1, else zeros",
            "      1011  bit 0 of B",
            "     0000   bit 1 of B",
            "    1011    bit 2 of B",
            "   1011     bit 3 of B",
            "Booth's radix-4 digits of B, least significant first: 1 -1 1",
            "the rows they select, digit i x A x 4^i in two's complement, 3 digits for 4 bits:",
            "  00001011  +1 x A x 4^0",
            "  11010100  -1 x A x 4^1",
            "  10110000  +1 x A x 4^2",
            "Dadda's reduction of the array, 4 rows:",
            "level 1: 3 rows, 0 full adders, 2 half adders",
            "   1111011",
            "    00100",
            "    0011",
            "level 2: 2 rows, 3 full adders, 1 half adder",
            "   1111111",
            "   001000",
            "2 levels, 3 full adders and 3 half adders in all",
            "the final add of the two rows:",
            "  10001111",
            "product 8f",
            "trailing zeros: 0 of A and 0 of B, so the product's bits below column c are all 0 exactly for c up to 0",
        ])

    def test_tells_the_trailing_zeros(self):
        self.assertEqual(run("8", "28", "30").stdout.splitlines()[-2:], [
            "product 780",
            "trailing zeros: 3 of A and 4 of B, so the product's bits below column c are all 0 exactly for c up to 7",
        ])
        self.assertEqual(run("8", "0", "30").stdout.splitlines()[-1],
                         "A or B is zero, and so is every bit of the product")

    def test_reads_lines_of_operands(self):
        pairs = [(1, 2), (0xFF, 0xFE), (0, 0x80)]
        result = subprocess.run([MULTIPLIER, "--json-lines", "8"], input="".join(f"{a:x} {b:x}\n" for a, b in pairs),
                                capture_output=True, text=True, check=False)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertEqual([json.loads(line) for line in result.stdout.splitlines()],
                         [expected(8, a, b) for a, b in pairs])
        for text, message in [("1 2\n3\n", "multiplier: line 2 is not two operands in hex: 3\n"),
                              ("1 100\n", "multiplier: B does not fit in 8 bits: 100\n"),
                              ("1 2", "multiplier: the last line has no line feed: 1 2\n")]:
            with self.subTest(text=text):
                result = subprocess.run([MULTIPLIER, "--json-lines", "8"], input=text, capture_output=True, text=True,
                                        check=False)
                self.assertEqual((result.returncode, result.stderr), (2, message))

    def test_reads_hex_with_or_without_0x(self):
        self.assertEqual(run("--json", "64", "0xFFFFFFFFFFFFFFFF", "1").returncode, 0)
        self.assertEqual(json.loads(run("--json", "8", "0XfF", "ff").stdout)["product"], "fe01")

    def test_refuses_what_it_cannot_read(self):
        usage = ("usage: multiplier WIDTH A B\n       multiplier --json WIDTH A B\n"
                 "       multiplier --json-lines WIDTH\n")
        cases = [
            ([], usage),
            (["4", "b"], usage),
            (["--json", "4", "b"], usage),
            (["--text", "4", "b", "d"], usage),
            (["--json-lines"], usage),
            (["--json-lines", "1"], "multiplier: the width must be a whole number from 2 to 64: 1\n"),
            (["1", "1", "1"], "multiplier: the width must be a whole number from 2 to 64: 1\n"),
            (["65", "1", "1"], "multiplier: the width must be a whole number from 2 to 64: 65\n"),
            (["8x", "1", "1"], "multiplier: the width must be a whole number from 2 to 64: 8x\n"),
            (["", "1", "1"], "multiplier: the width must be a whole number from 2 to 64: \n"),
            (["8", "xyz", "1"], "multiplier: A is not a number in hex: xyz\n"),
            (["8", "1", "-1"], "multiplier: B is not a number in hex: -1\n"),
            (["8", "0x", "1"], "multiplier: A is not a number in hex: 0x\n"),
            (["8", "1", ""], "multiplier: B is not a number in hex: \n"),
            (["8", "100", "1"], "multiplier: A does not fit in 8 bits: 100\n"),
            (["64", "1", "10000000000000000"], "multiplier: B does not fit in 64 bits: 10000000000000000\n"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                result = run(*arguments)
                self.assertEqual((result.returncode, result.stdout, result.stderr), (2, "", message))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: check_multiplier.py MULTIPLIER")
    MULTIPLIER = sys.argv[1]
    unittest.main(argv=[sys.argv[0]])
