#!/usr/bin/env python3
"""Checks the lesson's helper programs double_bits and int_bits on tables of
cases, against values that Python works out on its own: exact products from
fractions and whole numbers, rounded here to a double (or wrapped to 32 bits)
by the rules of IEEE 754 and two's complement, not by the machine.

usage: check_helpers.py DOUBLE_BITS INT_BITS
"""

import math
import struct
import subprocess
import sys
import unittest
from decimal import Decimal
from fractions import Fraction

DOUBLE_BITS = INT_BITS = None

LARGEST = (2 - Fraction(1, 2**52)) * Fraction(2) ** 1023


def rounded(exact, significant_bits, lowest_exponent=None):
    """The number nearest to the positive fraction `exact` that has
    `significant_bits` bits and whose last bit weighs no less than
    2^lowest_exponent, ties to even."""
    exponent = exact.numerator.bit_length() - exact.denominator.bit_length()
    if Fraction(2) ** exponent > exact:
        exponent -= 1
    step_exponent = exponent - significant_bits + 1
    if lowest_exponent is not None:
        step_exponent = max(step_exponent, lowest_exponent)
    step = Fraction(2) ** step_exponent
    return round(exact / step) * step  # round() of a Fraction goes to even


def to_double(exact):
    """IEEE 754's double for an exact rational, rounded once, to nearest."""
    magnitude = rounded(abs(exact), 53, -1074)
    value = math.inf if magnitude > LARGEST else float(magnitude)
    return -value if exact < 0 else value


def x87_double(exact):
    """The double that x87 gives: rounded to 64 bits first, then to a double."""
    twice = to_double(rounded(abs(exact), 64))
    return -twice if exact < 0 else twice


def expected_product(first, second):
    """(product, whether x87 gives the same double, or None where nothing is
    rounded), from IEEE 754's rules for special operands and exact
    arithmetic for the others."""
    negative = (math.copysign(1, first) < 0) != (math.copysign(1, second) < 0)
    sign = -1.0 if negative else 1.0
    if math.isnan(first) or math.isnan(second):
        return math.nan, None
    if math.isinf(first) or math.isinf(second):
        return (math.nan if first == 0 or second == 0 else sign * math.inf), None
    if first == 0 or second == 0:
        return sign * 0.0, None
    exact = Fraction(first) * Fraction(second)
    once = to_double(exact)
    if once == 0:
        return sign * 0.0, None
    return once, x87_double(exact) == once


def parse(text):
    return float.fromhex(text) if "0x" in text else float(text)


def fields(value):
    bits = struct.unpack("<Q", struct.pack("<d", value))[0]
    return f"{bits >> 63:01b}", f"{(bits >> 52) & 0x7FF:011b}", f"{bits & (2**52 - 1):052b}"


def run(program, *arguments):
    return subprocess.run([program, *arguments], capture_output=True, text=True, check=False)


def value_line(lines, name):
    """The value that double_bits prints on the line `name = value`."""
    matches = [line.split("= ", 1)[1] for line in lines if line.startswith(f"{name:<9}= ")]
    if len(matches) != 1:
        raise AssertionError(f"expected one line '{name} = ...', found {len(matches)}")
    return matches[0]


def same_double(printed, expected):
    if math.isnan(expected):
        return printed in ("nan", "-nan")
    if math.isinf(expected):
        return printed == ("inf" if expected > 0 else "-inf")
    return Decimal(printed) == Decimal(expected) and printed.startswith("-") == (math.copysign(1, expected) < 0)


# name, first, second: the operands as typed.
DOUBLE_CASES = [
    ("mulshow3", "21.2", "412.123"),
    ("tie_to_even", "3", "1.0000000000000007"),
    ("x87_rounds_differently", "1.4895342926674515", "1.7680525435438577"),
    ("negative", "-21.2", "412.123"),
    ("two_negatives_tie", "-3", "-1.0000000000000007"),
    ("exact", "1.5", "-2.25"),
    ("overflow", "1e308", "10"),
    ("negative_overflow", "-1e308", "10"),
    ("overflow_by_rounding", "9.480751908109177e+153", "1.8961503816218352e+154"),
    ("largest_by_a_product", "1.3407807929942596e154", "1.3407807929942597e154"),
    ("largest_times_one", "1.7976931348623157e308", "1"),
    ("underflow_to_zero", "1e-200", "1e-200"),
    ("underflow_to_minus_zero", "-1e-200", "1e-200"),
    ("exact_subnormal", "2.2250738585072014e-308", "0.5"),
    ("rounded_subnormal", "1e-300", "1e-10"),
    ("subnormal_rounds_up_to_normal", "2.2250738585072014e-308", "0.9999999999999999"),
    ("half_the_smallest_subnormal_ties_to_zero", "0x1p-538", "0x1p-537"),
    ("above_half_the_smallest_subnormal_rounds_up", "0x1.8p-538", "0x1p-537"),
    ("subnormal_operand", "5e-324", "3"),
    ("subnormal_times_large", "4.9406564584124654e-320", "1e300"),
    ("two_subnormals", "5e-324", "5e-324"),
    ("zero", "0", "412.123"),
    ("minus_zero", "-0", "412.123"),
    ("zero_times_subnormal", "0", "5e-324"),
    ("infinity", "inf", "-2"),
    ("infinity_times_zero", "inf", "0"),
    ("two_infinities", "-inf", "-inf"),
    ("nan", "nan", "1"),
]


class DoubleBitsTest(unittest.TestCase):
    def test_products_agree_with_exact_arithmetic(self):
        for name, first_text, second_text in DOUBLE_CASES:
            with self.subTest(name, first=first_text, second=second_text):
                result = run(DOUBLE_BITS, first_text, second_text)
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                lines = result.stdout.splitlines()
                first, second = parse(first_text), parse(second_text)
                product, x87_same = expected_product(first, second)
                for label, operand in (("first", first), ("second", second)):
                    self.assertTrue(same_double(value_line(lines, label), operand), label)
                printed = value_line(lines, "product")
                self.assertTrue(same_double(printed, product), f"product {printed}, expected {product!r}")
                if not math.isnan(product):
                    sign, exponent, fraction = fields(product)
                    field_lines = [line for line in lines if line.startswith(f"  sign {sign}, exponent {exponent} =")]
                    self.assertTrue(any(line.endswith(f"fraction {fraction}") for line in field_lines),
                                    "the product's fields")
                self.assertNotIn("polsmos2 returns another double", result.stdout)
                self.assertRegex(lines[-1], "^polsmos2 returns this (same double|NaN)")
                x87_lines = [line for line in lines if line.startswith("x87 would")]
                if x87_same is not None and x87_lines:
                    self.assertTrue(x87_lines[0].endswith("the same double" if x87_same else "the other one"),
                                    x87_lines[0])

    def test_says_what_rounding_did(self):
        cases = [
            ("21.2", "412.123", "after |, less than one half of the last place: rounded down"),
            ("3", "1.0000000000000007", "a tie, rounded down, to the even last bit"),
            ("-3", "-1.0000000000000007", "a tie, rounded down, to the even last bit"),
            ("-21.2", "412.123", "after |, less than one half of the last place: rounded up"),
            ("1e308", "10", "the product overflows to infinity"),
            ("1e-200", "1e-200", "the product underflows to zero"),
            ("1e-300", "1e-10", "subnormal: below 2^-1022, only 45 significant bits are kept"),
            ("0x1p-1073", "0.5", "subnormal: below 2^-1022, only 1 significant bit is kept"),
            ("0x1.8p-538", "0x1p-537", "subnormal: below 2^-1022, and below 2^-1074 too: no significant bit is "
                                       "kept, and the product rounds to 0 or to 2^-1074"),
            ("0x1p-538", "0x1p-537", "a tie, rounded down, to the even last bit"),
            ("inf", "0", "an invalid operation, whose product is a NaN"),
        ]
        for first, second, expected in cases:
            with self.subTest(first=first, second=second):
                self.assertIn(expected, run(DOUBLE_BITS, first, second).stdout)

    def test_reads_out_of_range_text_as_strtod_does(self):
        note = "{} is out of a double's range: strtod reads it as {}"
        cases = [
            ("1e400", "1", [note.format("1e400", "inf")], math.inf),
            ("1", "-1e400", [note.format("-1e400", "-inf")], -math.inf),
            ("1e-400", "3", [note.format("1e-400", "0")], 0.0),
            ("-1e-400", "3", [note.format("-1e-400", "-0")], -0.0),
            ("1e400", "1e-400", [note.format("1e400", "inf"), note.format("1e-400", "0")], math.nan),
        ]
        for first, second, notes, product in cases:
            with self.subTest(first=first, second=second):
                result = run(DOUBLE_BITS, first, second)
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                lines = result.stdout.splitlines()
                self.assertEqual(lines[:len(notes)], notes)
                self.assertTrue(same_double(value_line(lines, "product"), product))

    def test_refuses_what_is_not_a_double(self):
        cases = [
            (["abc", "1"], "double_bits: not a number: abc\n"),
            (["1", ""], "double_bits: not a number: \n"),
            (["1.5x", "1"], "double_bits: not a number: 1.5x\n"),
            (["1"], "usage: double_bits FIRST SECOND\n"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                result = run(DOUBLE_BITS, *arguments)
                self.assertEqual((result.returncode, result.stdout, result.stderr), (2, "", message))


def int_lines(first, second):
    """The lines int_bits must print, worked out with Python's whole numbers."""
    def bits32(value):
        return f"{value % 2**32:032b}"

    def meaning(value):
        return str(value) if value >= 0 else f"{value} signed, {value % 2**32} unsigned"

    def bits64(value):
        text = f"{value % 2**64:064b}"
        return f"{text[:32]} {text[32:]}"

    signed = first * second
    unsigned = (first % 2**32) * (second % 2**32)
    wrapped = (signed + 2**31) % 2**32 - 2**31
    padding = " " * 33
    return [
        f"first            {padding}{bits32(first)}  {meaning(first)}",
        f"second           {padding}{bits32(second)}  {meaning(second)}",
        f"signed product   {bits64(signed)}  {signed}",
        f"unsigned product {bits64(unsigned)}  {unsigned}",
        f"polsmos          {padding}{bits32(wrapped)}  {meaning(wrapped)}",
    ]


INT_CASES = [
    (-20, 34), (22, 100), (0, 0), (-1, -1), (65536, 65536), (46341, 46341), (2147483647, 2),
    (2147483647, 2147483647), (-2147483648, -1), (-2147483648, -2147483648), (-2147483648, 2147483647),
]


class IntBitsTest(unittest.TestCase):
    def test_bits_agree_with_whole_numbers(self):
        for first, second in INT_CASES:
            with self.subTest(first=first, second=second):
                result = run(INT_BITS, str(first), str(second))
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                self.assertEqual(result.stdout.splitlines(), int_lines(first, second))

    def test_reads_a_plus_sign(self):
        self.assertEqual(run(INT_BITS, "+5", "+2147483647").stdout.splitlines(), int_lines(5, 2147483647))

    def test_refuses_what_is_not_a_32_bit_integer(self):
        outside = "is outside the 32-bit range, -2147483648 to 2147483647"
        cases = [
            (["2147483648", "1"], f"int_bits: 2147483648 {outside}\n"),
            (["1", "-2147483649"], f"int_bits: -2147483649 {outside}\n"),
            (["1", "+-5"], "int_bits: not a 32-bit integer: +-5\n"),
            (["1.5", "1"], "int_bits: not a 32-bit integer: 1.5\n"),
            ([" 5", "1"], "int_bits: not a 32-bit integer:  5\n"),
            (["", "1"], "int_bits: not a 32-bit integer: \n"),
            (["1", "2", "3"], "usage: int_bits FIRST SECOND\n"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                result = run(INT_BITS, *arguments)
                self.assertEqual((result.returncode, result.stdout, result.stderr), (2, "", message))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.splitlines()[-1].strip())
    DOUBLE_BITS, INT_BITS = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
