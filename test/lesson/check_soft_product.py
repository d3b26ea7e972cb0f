#!/usr/bin/env python3
"""Checks the lesson's soft_polsmos2 apart from any machine's multiplication.

  check_soft_product.py SOFT_PRODUCT
      the helper program soft_product: its products of a table of cases and
      of random pairs, read and printed in hex, and the exceptions they raise,
      against Python's exact arithmetic rounded by the rules of IEEE 754, with
      NaNs and exceptions as x86-64 makes them; what it prints for two
      operands, and their trace; what it refuses.
  check_soft_product.py --integer-only COMPILER NM SOURCE
      the routine's translation unit: it names no floating-point type, and
      it compiles with GCC for x86-64 with
      -mgeneral-regs-only, which refuses every floating-point register,
      into an object that calls none of the compiler's routines for doubles (__muldf3 and the
      like, or ARM's __aeabi_dmul).
"""

import itertools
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

from check_helpers import DOUBLE_CASES, parse, rounded, to_double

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


def expected_flags(first, second):
    """The exceptions that x86-64 raises: invalid for a signalling NaN operand
    or infinity times zero; overflow, always inexact; underflow for an inexact
    result that is tiny after rounding, below 2^-1022 once rounded to 53 bits
    with no bound on the exponent."""
    a, b = double(first), double(second)
    if math.isnan(a) or math.isnan(b):
        signalling = [x for x in (first, second) if math.isnan(double(x)) and not x & QUIET_BIT]
        return ["invalid"] if signalling else []
    if math.isinf(a) or math.isinf(b):
        return ["invalid"] if a == 0 or b == 0 else []
    exact = abs(Fraction(a) * Fraction(b))
    product = abs(to_double(exact))
    if math.isinf(product):
        return ["overflow", "inexact"]
    if Fraction(product) == exact:
        return []
    tiny = rounded(exact, 53) < Fraction(2) ** -1022
    return ["underflow", "inexact"] if tiny else ["inexact"]


HEX_CASES = [(bits(parse(first)), bits(parse(second))) for _, first, second in DOUBLE_CASES] + [
    (0x7FF0000000000001, 0x3FF0000000000000),  # a signaling NaN, quieted
    (0x3FF0000000000000, 0xFFF80000DEADBEEF),  # a NaN's sign and payload kept
    (0x7FF4000000000123, 0xFFF8000000000456),  # two NaNs: the first one
    (0x8000000000000000, 0x7FF0000000000000),  # zero times infinity
    (0x0010000000000001, 0x3FE0000000000000),  # a subnormal tie, to even below
    (0x0010000000000003, 0x3FE0000000000000),  # a subnormal tie, to even above
    (0x3FF6A09E667F3BCC, 0x3FF6A09E667F3BCD),  # rounding carries into the exponent
    (0x0010000000000000, 0x3FEFFFFFFFFFFFFF),  # tiny after rounding, rounded up to 2^-1022: underflow
    (0x000FFFFFFFFFFFFF, 0x3FF0000000000001),  # tiny before rounding only: no underflow
    (0x0010000000000000, 0x3FE0000000000000),  # tiny and exact: no underflow
    (0xFFF4000000000000, 0x0000000000000000),  # a signalling NaN times zero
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

    def test_hex_flags_agree_with_exact_arithmetic(self):
        pairs = HEX_CASES + random_pairs(4000)
        result = run("--hex", "--flags", stdin="".join(f"{first:016x} {second:016x}\n" for first, second in pairs))
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        printed = result.stdout.splitlines()
        self.assertEqual(len(printed), len(pairs))
        for (first, second), line in zip(pairs, printed):
            with self.subTest(first=f"{first:016x}", second=f"{second:016x}"):
                flags = " ".join(expected_flags(first, second)) or "none"
                self.assertEqual(line, f"{expected_bits(first, second):016x} {flags}")

    def test_trace_of_one_pair_is_its_hex_trace_line(self):
        """--trace A B shows, step by step, the fields of the one line that
        --hex --trace prints for the same bits, and ends with the product."""
        for first, second in [(3.0, 1.0000000000000007), (2.2250738585072014e-308, 0.9999999999999999),
                              (1e308, 10.0), (math.inf, 0.0), (5e-324, 0.75)]:
            with self.subTest(first=first, second=second):
                shown = run("--trace", repr(first), repr(second))
                line = run("--hex", "--trace", stdin=f"{bits(first):016x} {bits(second):016x}\n")
                self.assertEqual((shown.returncode, shown.stderr, line.returncode, line.stderr), (0, "", 0, ""))
                fields = dict(field.split("=") for field in line.stdout.split())
                steps = [step for step in shown.stdout.splitlines() if step.startswith("Step: ")]
                from_steps = {}
                for step in steps:
                    name, _, variables = step.removeprefix("Step: ").partition(". ")
                    key = name.rstrip(".").lower().replace(",", "").replace(" ", "-")
                    for variable in variables.split():
                        if "=" in variable:
                            from_steps[f"{key}.{variable.split('=')[0]}"] = variable.split("=")[1]
                product = expected_bits(bits(first), bits(second))
                flags = ",".join(expected_flags(bits(first), bits(second))) or "none"
                self.assertEqual(fields, {**from_steps, "result": f"{product:016x}", "flags": flags})
                last_lines = shown.stdout.splitlines()[-2:]
                self.assertEqual([last_lines[0].split("  ")[0], last_lines[1]],
                                 [f"soft_polsmos2 {product:016x}", f"exceptions    {flags.replace(',', ' ')}"])

    def test_trace_follows_the_steps_of_a_tie(self):
        """3 x (1 + 3 x 2^-52): the significands' product, 1.1000…0100|1 x 2^1,
        lies half a step above an even last bit, so the routine keeps it."""
        product = (3 << 51) * (1 << 52 | 3)
        normalised = product << 1
        result = run("--trace", "3", "1.0000000000000007")
        self.assertEqual(result.stdout.splitlines()[2:13], [
            "Step: Signs. sign=0",
            "Step: Special operands. none",
            "Step: Exponents. exponent=1",
            f"Step: Significands multiplied. product={product:027x}",
            f"Step: Normalise. product={normalised:027x} exponent=1",
            f"Step: Cut. bits={normalised >> 42:016x}",
            f"Step: Below the range. tiny=0 bits={normalised >> 42:016x} exponent=1",
            f"Step: Guard, round and sticky. kept={normalised >> 53:014x} guard=1 round=0 sticky=0",
            f"Step: Round. kept={normalised >> 53:014x} exponent=1",
            "Step: Above the range. none",
            f"Step: Encode. stored_exponent={1023 + 1}",
        ])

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
        usage = ("usage: soft_product [--trace] FIRST SECOND\n"
                 "       soft_product --hex [--flags | --trace] [--machine NAME] [--format NAME [--saturate]]\n"
                 "       soft_product --list formats|machines\n")
        cases = [
            (["abc", "1"], "soft_product: not a number: abc\n"),
            (["1", "2x"], "soft_product: not a number: 2x\n"),
            (["1"], usage),
            (["--hex", "1"], usage),
            (["--trace", "1"], usage),
            (["--trace", "1", "x"], "soft_product: not a number: x\n"),
            (["--flags", "1", "2"], usage),
            (["--machine", "x87", "1", "2"], usage),
            (["--hex", "--flags", "--trace"], usage),
            (["--hex", "--hex"], usage),
            (["--hex", "--bits"], usage),
            (["--hex", "--flags", "--machine"], usage),
            (["--hex", "--machine", "x87", "--machine", "x87"], usage),
            (["--hex", "--flags", "--machine", "linux-arm64", "linux-s390x"], usage),
            (["--format", "binary16", "1", "2"], usage),
            (["--saturate", "1", "2"], usage),
            (["--hex", "--format"], usage),
            (["--hex", "--format", "e4m3", "--format", "e4m3"], usage),
            (["--hex", "--format", "binary16", "--saturate"],
             "soft_product: --saturate is for the formats with a saturating mode, e4m3, e5m2, not binary16\n"),
            (["--hex", "--saturate"],
             "soft_product: --saturate is for the formats with a saturating mode, e4m3, e5m2, not binary64\n"),
            (["--list"], usage),
            (["--list", "targets"], "soft_product: --list: no list named 'targets': the names are formats, machines\n"),
            (["--hex", "--format", "binary8"],
             "soft_product: no format named 'binary8': the names are binary16, bfloat16, binary32, binary64, e4m3, "
             "e5m2\n"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                result = run(*arguments)
                self.assertEqual((result.returncode, result.stdout, result.stderr), (2, "", message))

    def test_lists_each_format_with_what_follows_from_its_widths(self):
        """Each format's derived fields, worked out here from its precision
        and exponent width as IEEE 754 and the OCP 8-bit formats define
        them: a format without infinities keeps its top exponent for
        numbers, and only its all-ones significand for its NaN."""
        listed = run("--list", "formats")
        self.assertEqual((listed.returncode, listed.stderr), (0, ""))
        formats = [dict(field.split("=", 1) for field in line.split()) for line in listed.stdout.splitlines()]
        self.assertEqual([f["name"] for f in formats], ["binary16", "bfloat16", "binary32", "binary64", "e4m3", "e5m2"])
        for fields in formats:
            with self.subTest(format=fields["name"]):
                p, k = int(fields["precision"]), int(fields["exponent_bits"])
                infinity = fields["has_infinity"] == "true"
                bias = 2 ** (k - 1) - 1
                emax = bias if infinity else bias + 1
                largest_significand = Fraction(2) - Fraction(1, 2 ** (p - 1 if infinity else p - 2))
                digits = int(fields["hex_digits"])
                largest_bits = int(fields["largest"], 16)
                fraction = largest_bits & ((1 << (p - 1)) - 1)
                self.assertEqual(int(fields["width"]), 1 + k + p - 1)
                self.assertEqual((int(fields["bias"]), int(fields["emin"]), int(fields["emax"])),
                                 (bias, 1 - bias, emax))
                self.assertEqual(int(fields["smallest_subnormal_exponent"]), 1 - bias - (p - 1))
                self.assertEqual(digits, -(-(k + p) // 4))
                self.assertEqual((largest_bits >> (p - 1), 1 + Fraction(fraction, 2 ** (p - 1))),
                                 (emax + bias, largest_significand))
                self.assertEqual(fields["largest_significand"],
                                 "1." + format(fraction, f"0{p - 1}b"))
                top = ((1 << k) - 1) << (p - 1)
                self.assertEqual(fields["infinity"], f"{top:0{digits}x}" if infinity else "none")
                nan = top | (1 << (p - 2)) if infinity else top | ((1 << (p - 1)) - 1)
                self.assertEqual(fields["nan"], f"{nan:0{digits}x}")
                self.assertEqual(fields["has_saturating_mode"], "true" if k + p == 8 else "false")
        largest = {f["name"]: Fraction(int("1" + f["largest_significand"][2:], 2), 2 ** (int(f["precision"]) - 1))
                   * 2 ** int(f["emax"]) for f in formats}
        self.assertEqual((largest["binary16"], largest["e4m3"], largest["e5m2"]), (65504, 448, 57344))

    def test_lists_each_machine_by_its_target_name(self):
        listed = run("--list", "machines")
        self.assertEqual((listed.returncode, listed.stderr), (0, ""))
        machines = {line.split()[0].removeprefix("name="): dict(field.split("=", 1) for field in line.split())
                    for line in listed.stdout.splitlines()}
        self.assertEqual(list(machines)[0], "linux-amd64")
        self.assertIn("x87", machines)
        self.assertEqual(machines["linux-arm64"]["tininess"], "before_rounding")
        self.assertEqual(machines["linux-amd64"]["tininess"], "after_rounding")
        self.assertEqual(machines["wasm32-wasi"]["reports_exceptions"], "false")
        self.assertEqual(machines["linux-amd64"]["can_raise"], "invalid,overflow,underflow,inexact")

    def test_takes_its_options_in_any_order(self):
        stdin = "".join(f"{first:016x} {second:016x}\n" for first, second in HEX_CASES)
        expected = run("--hex", "--flags", "--machine", "linux-arm64", stdin=stdin)
        self.assertEqual(expected.returncode, 0)
        for arguments in (["--machine", "linux-arm64", "--hex", "--flags"],
                          ["--flags", "--machine", "linux-arm64", "--hex"]):
            with self.subTest(arguments=arguments):
                self.assertEqual(run(*arguments, stdin=stdin).stdout, expected.stdout)
        self.assertEqual(run("1", "--trace", "3").stdout, run("--trace", "1", "3").stdout)

    def test_machine_rules_by_target_name(self):
        """x86-64's rules are the default; a target without exception flags
        prints - for them; a name that cmake/targets.cmake does not have is
        refused, with the names that it has."""
        stdin = "".join(f"{first:016x} {second:016x}\n" for first, second in HEX_CASES)
        default = run("--hex", "--flags", stdin=stdin)
        for machine in ("linux-amd64", "windows"):
            with self.subTest(machine=machine):
                self.assertEqual(run("--hex", "--flags", "--machine", machine, stdin=stdin).stdout, default.stdout)
        wasm = run("--hex", "--flags", "--machine", "wasm32-wasi", stdin="3ff0000000000000 7ff0000000000001\n")
        self.assertEqual((wasm.returncode, wasm.stdout, wasm.stderr), (0, "7ff8000000000001 -\n", ""))
        riscv = run("--hex", "--machine", "linux-riscv64", stdin="3ff0000000000000 7ff0000000000001\n")
        self.assertEqual((riscv.returncode, riscv.stdout, riscv.stderr), (0, "7ff8000000000000\n", ""))
        # armel raises no exception, so its overflow is known by the rounded
        # product alone: the routine returns infinity before it encodes.
        armel = run("--hex", "--trace", "--machine", "linux-armel", stdin="7fe1ccf385ebc8a0 4024000000000000\n")
        self.assertEqual((armel.returncode, armel.stderr), (0, ""))
        self.assertTrue(armel.stdout.endswith(" round.exponent=1026 result=7ff0000000000000 flags=none\n"),
                        armel.stdout)
        unknown = run("--hex", "--flags", "--machine", "linux-vax", stdin="")
        self.assertEqual((unknown.returncode, unknown.stdout), (2, ""))
        self.assertTrue(unknown.stderr.startswith("soft_product: no machine named 'linux-vax': the names are "
                                                  "linux-amd64, "), unknown.stderr)
        self.assertIn(" linux-riscv64,", unknown.stderr)

    def test_multiplies_in_the_format_named(self):
        """Each format reads and writes its own number of hex digits; the
        8-bit formats overflow to NaN (E4M3, which has no infinity) or to
        infinity unless they saturate; the rules narrow to the format."""
        cases = [
            (["--format", "binary16"], "7bff 4000", "7c00 overflow inexact"),
            (["--format", "binary16"], "7c00 0000", "fe00 invalid"),
            (["--format", "binary16", "--machine", "linux-arm64"], "7c00 0000", "7e00 invalid"),
            (["--format", "binary32", "--machine", "linux-mips"], "7f800000 00000000", "7fbfffff invalid"),
            (["--format", "bfloat16"], "0074 3f8d", "0080 inexact"),
            (["--format", "bfloat16", "--machine", "linux-arm64"], "0074 3f8d", "0080 underflow inexact"),
            (["--format", "e4m3"], "7e 3c", "7f overflow inexact"),
            (["--format", "e4m3", "--saturate"], "7e 3c", "7e overflow inexact"),
            (["--format", "e5m2"], "7b 44", "7c overflow inexact"),
            (["--format", "e5m2", "--saturate"], "7b 44", "7b overflow inexact"),
            (["--format", "e5m2", "--saturate"], "fc 3c", "fb none"),
            (["--format", "e5m2", "--saturate"], "7e 3c", "7e none"),
        ]
        for options, line, printed in cases:
            with self.subTest(options=options, line=line):
                result = run("--hex", "--flags", *options, stdin=f"{line}\n")
                self.assertEqual((result.returncode, result.stdout, result.stderr), (0, f"{printed}\n", ""))
        trace = run("--hex", "--trace", "--format", "binary16", stdin="3c00 3e00\n")
        self.assertEqual((trace.returncode, trace.stderr), (0, ""))
        for field in ("significands-multiplied.product=180000", "cut.bits=c000000000000000",
                      "guard-round-and-sticky.kept=600", "result=3e00", "flags=none"):
            self.assertIn(field, trace.stdout.split())
        wrong_width = run("--hex", "--format", "binary16", stdin="3c00 3c000\n")
        self.assertEqual((wrong_width.returncode, wrong_width.stdout, wrong_width.stderr),
                         (2, "", "soft_product: line 1 is not two binary16 numbers' bits, 4 hex digits each: "
                                 "3c00 3c000\n"))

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
        before = {(): "4000000000000000\n", ("--flags",): "4000000000000000 none\n",
                  ("--trace",): "signs.sign=0 exponents.exponent=1 "}
        for line, (options, printed) in itertools.product(bad_lines, before.items()):
            with self.subTest(line=line, options=options):
                result = run("--hex", *options, stdin=f"{good}\n{line}\n{good}\n")
                message = f"soft_product: line 2 is not two doubles' bits, 16 hex digits each: {line}\n"
                self.assertEqual((result.returncode, result.stderr), (2, message))
                self.assertTrue(result.stdout.startswith(printed) and result.stdout.count("\n") == 1, result.stdout)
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
