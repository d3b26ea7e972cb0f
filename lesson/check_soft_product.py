#!/usr/bin/env python3
"""Checks the lesson's soft_polsmos2 apart from any machine's multiplication.

  check_soft_product.py SOFT_PRODUCT
      the helper program soft_product: its products of a table of cases and
      of random pairs, read and printed in hex, against Python's exact
      arithmetic rounded by the rules of IEEE 754, with NaNs as x86 makes them;
      what it prints for two operands; what it refuses.
  check_soft_product.py --integer-only COMPILER NM SOURCE
      the routine's translation unit: it names no floating-point type, and
      it compiles with GCC for x86-64 with
      -mgeneral-regs-only, which refuses every floating-point register,
      into an object that calls none of the compiler's routines for doubles (__muldf3 and the
      like, or ARM's __aeabi_dmul).
"""

import math
import os
import random
import re
import struct
import subprocess
import sys
import tempfile
import unittest
from fractions import Fraction

from check_helpers import DOUBLE_CASES, parse, to_double

SOFT_PRODUCT = None
INTEGER_ONLY = None

QUIET_BIT = 1 << 51
X86_DEFAULT_NAN = 0xFFF8000000000000


def bits(value):
    return struct.unpack("<Q", struct.pack("<d", value))[0]


def double(value_bits):
    return struct.unpack("<d", struct.pack("<Q", value_bits))[0]


def expected_bits(first, second):
    """The product's bits by IEEE 754's rules, a NaN as x86 makes it: the
    first NaN operand quieted, and for infinity times zero x86's default NaN."""
    a, b = double(first), double(second)
    if math.isnan(a) or math.isnan(b):
        return (first if math.isnan(a) else second) | QUIET_BIT
    sign = -1.0 if (first ^ second) >> 63 else 1.0
    if math.isinf(a) or math.isinf(b):
        return X86_DEFAULT_NAN if a == 0 or b == 0 else bits(sign * math.inf)
    product = to_double(Fraction(a) * Fraction(b))
    return bits(product if product != 0 else sign * 0.0)


HEX_CASES = [(bits(parse(first)), bits(parse(second))) for _, first, second in DOUBLE_CASES] + [
    (0x7FF0000000000001, 0x3FF0000000000000),  # a signaling NaN, quieted
    (0x3FF0000000000000, 0xFFF80000DEADBEEF),  # a NaN's sign and payload kept
    (0x7FF4000000000123, 0xFFF8000000000456),  # two NaNs: the first one
    (0x8000000000000000, 0x7FF0000000000000),  # zero times infinity
    (0x0010000000000001, 0x3FE0000000000000),  # a subnormal tie, to even below
    (0x0010000000000003, 0x3FE0000000000000),  # a subnormal tie, to even above
    (0x3FF6A09E667F3BCC, 0x3FF6A09E667F3BCD),  # rounding carries into the exponent
]


def random_pairs(count):
    """Random bits, and pairs whose exponents add up to near -1074, -1022 or
    1023, where subnormal products and overflow are."""
    generator = random.Random(29)
    pairs = []
    for _ in range(count):
        aim = generator.choice([-1074, -1022, 1023]) + generator.randint(-4, 4)
        first_exponent = generator.randint(max(-1022, aim - 1023), min(1023, aim + 1022))
        second_exponent = aim - first_exponent
        pair = []
        for exponent in (first_exponent, second_exponent):
            fraction = generator.getrandbits(52)
            sign = generator.getrandbits(1) << 63
            if exponent < -1022:
                pair.append(sign | ((1 << 52 | fraction) >> (-1022 - exponent)))
            else:
                pair.append(sign | (exponent + 1023) << 52 | fraction)
        pairs.append(tuple(pair))
    return pairs + [(generator.getrandbits(64), generator.getrandbits(64)) for _ in range(count // 4)]


def run(*arguments, stdin=""):
    return subprocess.run([SOFT_PRODUCT, *arguments], input=stdin, capture_output=True, text=True, check=False)


class SoftProductTest(unittest.TestCase):
    def test_hex_products_agree_with_exact_arithmetic(self):
        pairs = HEX_CASES + random_pairs(4000)
        result = run("--hex", stdin="".join(f"{first:016x} {second:016x}\n" for first, second in pairs))
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        printed = result.stdout.splitlines()
        self.assertEqual(len(printed), len(pairs))
        for (first, second), line in zip(pairs, printed):
            with self.subTest(first=f"{first:016x}", second=f"{second:016x}"):
                self.assertEqual(line, f"{expected_bits(first, second):016x}")

    def test_shows_both_products(self):
        result = run("21.2", "412.123")
        product = bits(to_double(Fraction(21.2) * Fraction(412.123)))
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertEqual(result.stdout.splitlines(), [
            f"first         {bits(21.2):016x}  {21.2:.17g}",
            f"second        {bits(412.123):016x}  {412.123:.17g}",
            f"soft_polsmos2 {product:016x}  {double(product):.17g}",
            f"polsmos2      {product:016x}  {double(product):.17g}",
            "the same bits",
        ])

    def test_reads_out_of_range_text_as_strtod_does(self):
        cases = [("1e400", "inf"), ("-1e400", "-inf"), ("1e-400", "0"), ("-1e-400", "-0")]
        for text, value in cases:
            with self.subTest(text=text):
                result = run(text, "2")
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                self.assertEqual(result.stdout.splitlines()[0],
                                 f"{text} is out of a double's range: strtod reads it as {value}")

    def test_refuses_what_it_cannot_read(self):
        usage = "usage: soft_product FIRST SECOND\n       soft_product --hex\n"
        cases = [
            (["abc", "1"], "soft_product: not a number: abc\n"),
            (["1", "2x"], "soft_product: not a number: 2x\n"),
            (["1"], usage),
            (["--hex", "1"], "soft_product: not a number: --hex\n"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                result = run(*arguments)
                self.assertEqual((result.returncode, result.stdout, result.stderr), (2, "", message))

    def test_refuses_a_line_that_is_not_two_doubles_bits(self):
        good = "3ff0000000000000 4000000000000000"
        bad_lines = [
            "3ff 4000000000000000",
            "3ff000000000000g 4000000000000000",
            "3ff0000000000000  4000000000000000",
            "3ff00000000000000 400000000000000",
            "+3ff000000000000 4000000000000000",
            "3ff0000000000000",
            "",
        ]
        for line in bad_lines:
            with self.subTest(line=line):
                result = run("--hex", stdin=f"{good}\n{line}\n{good}\n")
                message = f"soft_product: line 2 is not two doubles' bits, 16 hex digits each: {line}\n"
                self.assertEqual((result.returncode, result.stdout, result.stderr), (2, "4000000000000000\n", message))
        result = run("--hex", stdin=good)
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (2, "", f"soft_product: the last line has no line feed: {good}\n"))


# The routines of GCC's runtime library for doubles are named __<op>df3 and
# the like, ARM's __aeabi_d<op>.
DOUBLE_HELPER = re.compile(r"^(__\w*df\w*|__aeabi_d\w*)$")


class IntegerOnlyTest(unittest.TestCase):
    def compile(self, source, directory):
        compiler, _, _ = INTEGER_ONLY
        output = os.path.join(directory, "routine.o")
        result = subprocess.run([compiler, "-std=c++20", "-O2", "-mgeneral-regs-only", "-c", source, "-o", output],
                                capture_output=True, text=True, check=False)
        return result, output

    def test_the_flag_refuses_a_double_multiplication(self):
        with tempfile.TemporaryDirectory() as directory:
            source = os.path.join(directory, "multiply.cpp")
            with open(source, "w", encoding="utf-8") as file:
                file.write("double multiply(double a, double b) { return a * b; }\n")
            result, _ = self.compile(source, directory)
            self.assertNotEqual(result.returncode, 0, "-mgeneral-regs-only let a double multiplication through")

    def test_the_routine_needs_no_floating_point(self):
        _, nm, source = INTEGER_ONLY
        with tempfile.TemporaryDirectory() as directory:
            result, output = self.compile(source, directory)
            self.assertEqual(result.returncode, 0, f"{source} uses a floating-point register:\n{result.stderr}")
            undefined = subprocess.run([nm, "-u", output], capture_output=True, text=True, check=True).stdout.split()
            helpers = [name for name in undefined if DOUBLE_HELPER.match(name)]
            self.assertEqual(helpers, [], f"{source} calls the compiler's routines for doubles")

    def test_the_routine_names_no_floating_point_type(self):
        _, _, source = INTEGER_ONLY
        with open(source, encoding="utf-8") as file:
            code = re.sub(r"//.*", "", file.read())
        self.assertEqual(re.findall(r"\b(?:float|double)\b", code), [], f"{source} names a floating-point type")


if __name__ == "__main__":
    arguments = sys.argv[1:]
    if len(arguments) == 4 and arguments[0] == "--integer-only":
        INTEGER_ONLY = arguments[1:]
        tests = "IntegerOnlyTest"
    elif len(arguments) == 1:
        SOFT_PRODUCT = arguments[0]
        tests = "SoftProductTest"
    else:
        sys.exit("usage: check_soft_product.py SOFT_PRODUCT | --integer-only COMPILER NM SOURCE")
    unittest.main(argv=[sys.argv[0], tests])
