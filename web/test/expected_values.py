#!/usr/bin/env python3
"""Works out what the product explorer must show for each case of a table, apart from the page.

Python reads the reals (float() rounds decimal text correctly, as strtod does)
and multiplies them in hardware, as polsmos2 does; fractions.Fraction gives
the exact values, decimal.Decimal every digit of them, and struct the bits.
The x87 and float results are rounded here from exact fractions.

usage: expected_values.py (CASES.json | --random COUNT) OUTPUT.json

CASES.json is a list of objects with a name and the operands a, b, i and j
as text; --random makes COUNT such cases, the same ones at every run, with
reals of every size from subnormal to overflow. OUTPUT.json is the list of
cases, each with "expected": the text of each element of the page, by id.
"""

import decimal
import json
import math
import random
import struct
import sys
from fractions import Fraction

DOUBLE_MAX = sys.float_info.max
INT32_RANGE = range(-2**31, 2**31)


def sign_bit(x):
    return math.copysign(1.0, x) < 0


def special_text(x):
    """How printf writes an infinity or a NaN, with glibc's sign."""
    name = "nan" if math.isnan(x) else "inf"
    return ("-" if sign_bit(x) else "") + name


def decimal_text(value, negative=False):
    """Every digit of an exact value (a Fraction with a power of two below it), with no exponent."""
    numerator, denominator = value.numerator, value.denominator
    with decimal.localcontext(decimal.Context(prec=5000, traps=[decimal.Inexact])):
        digits = (decimal.Decimal(abs(numerator)) / decimal.Decimal(denominator)).normalize()
    text = format(digits, "f")
    return ("-" if negative or numerator < 0 else "") + text


def double_text(x):
    if math.isinf(x) or math.isnan(x):
        return special_text(x)
    return decimal_text(Fraction(x), sign_bit(x))


def double_bits(x):
    bits = format(struct.unpack(">Q", struct.pack(">d", x))[0], "064b")
    return f"{bits[0]} {bits[1:12]} {bits[12:]}"


def round_fraction(value, precision, emin=None, emax=None):
    """The nearest number with `precision` significant bits (ties to even), subnormal below 2**emin,
    and infinite from 2**(emax+1) on; emin and emax None for an unbounded exponent."""
    if value == 0:
        return value
    magnitude = abs(value)
    exponent = magnitude.numerator.bit_length() - magnitude.denominator.bit_length()
    if Fraction(2) ** exponent > magnitude:
        exponent -= 1
    if emin is not None:
        exponent = max(exponent, emin)
    quantum = Fraction(2) ** (exponent - precision + 1)
    rounded = round(magnitude / quantum) * quantum
    if emax is not None and rounded >= Fraction(2) ** (emax + 1):
        return math.copysign(math.inf, value)
    return rounded if value > 0 else -rounded


def to_float32(value):
    return round_fraction(value, 24, -126, 127)


def float32_of_text(text):
    """A decimal text rounded once to the nearest float, as the compiler reads 21.2f."""
    x = float(text)
    if math.isinf(x) or math.isnan(x) or x == 0:
        return x
    return math.copysign(float(to_float32(Fraction(text))), x)


def product_nan_sign(a, b):
    """The sign of a NaN product: a NaN operand's own, the first one's if both are; otherwise (infinity
    times zero) x86's default NaN, which is negative."""
    for x in (a, b):
        if math.isnan(x):
            return sign_bit(x)
    return True


def special_product(a, b):
    """The product of two specials or of a special and a number, or None for two finite operands."""
    if math.isnan(a) or math.isnan(b) or (math.isinf(a) and b == 0) or (math.isinf(b) and a == 0):
        return math.copysign(math.nan, -1.0 if product_nan_sign(a, b) else 1.0)
    if math.isinf(a) or math.isinf(b):
        return math.copysign(math.inf, -1.0 if sign_bit(a) != sign_bit(b) else 1.0)
    return None


def neighbours(exact, product):
    """The largest double at or below the exact product and the smallest at or above it."""
    if math.isinf(product):
        largest = math.copysign(DOUBLE_MAX, product)
        return (product, largest) if product < 0 else (largest, product)
    if Fraction(product) == exact:
        return product, product
    if Fraction(product) < exact:
        return product, math.nextafter(product, math.inf)
    return math.nextafter(product, -math.inf), product


def x87_double(exact, negative):
    """Rounded to a 64-bit significand with an unbounded exponent, then to a double."""
    extended = round_fraction(exact, 64)
    try:
        result = float(extended)
    except OverflowError:
        result = math.inf
    if result == 0:
        return -0.0 if negative else 0.0
    return math.copysign(result, -1.0 if negative else 1.0)


def real_values(a_text, b_text):
    a, b = float(a_text), float(b_text)
    product = a * b
    values = {
        "a-bits": double_bits(a),
        "a-exact": double_text(a),
        "b-bits": double_bits(b),
        "b-exact": double_text(b),
        "real-product": double_text(product),
        "product-bits": double_bits(product),
        "real-printf": special_text(product) if not math.isfinite(product) else "%.3f" % product,
    }
    a_float, b_float = float32_of_text(a_text), float32_of_text(b_text)
    special_float = special_product(a_float, b_float)
    if special_float is not None:
        values["real-float"] = special_text(special_float)
    else:
        float_product = to_float32(Fraction(a_float) * Fraction(b_float))
        negative = sign_bit(a_float) != sign_bit(b_float)
        values["real-float"] = (special_text(float_product) if isinstance(float_product, float)
                                else decimal_text(float_product, negative))

    special = special_product(a, b)
    if special is not None:
        text = special_text(special)
        values.update({"real-exact": text, "real-below": text, "real-above": text, "real-x87": text,
                       "steps-below": "", "steps-above": ""})
        return values

    negative = sign_bit(a) != sign_bit(b)
    exact = Fraction(a) * Fraction(b)
    below, above = neighbours(exact, product)
    values.update({
        "real-exact": decimal_text(exact, negative),
        "real-below": double_text(below),
        "real-above": double_text(above),
        "real-x87": double_text(x87_double(exact, negative)),
    })
    if math.isinf(below) or math.isinf(above):
        values.update({"steps-below": "", "steps-above": ""})
    elif below == above:
        values.update({"steps-below": "0", "steps-above": "0"})
    else:
        step = Fraction(above) - Fraction(below)
        values.update({"steps-below": decimal_text((exact - Fraction(below)) / step),
                       "steps-above": decimal_text((Fraction(above) - exact) / step)})
    return values


def integer_values(i_text, j_text):
    i, j = int(i_text), int(j_text)
    assert i in INT32_RANGE and j in INT32_RANGE, "a case's integers must be 32-bit"
    exact = i * j
    low = exact & 0xFFFFFFFF
    wrapped = low - 2**32 if low >= 2**31 else low
    return {
        "i-bits": format(i & 0xFFFFFFFF, "032b"),
        "j-bits": format(j & 0xFFFFFFFF, "032b"),
        "int-exact": str(exact),
        "int-exact-bits": format(exact & 0xFFFFFFFFFFFFFFFF, "064b"),
        "int-product": str(wrapped),
        "int-product-bits": format(low, "032b"),
    }


def random_real(generator):
    """Decimal text of 1 to 18 significant digits, of either sign, from 1e-330 to 1e310."""
    digits = str(generator.randrange(1, 10**generator.randint(1, 18)))
    point = generator.randint(1, len(digits))
    exponent = generator.choice([generator.randint(-330, 310), generator.randint(-30, 30),
                                 generator.randint(-170, -150)])
    return f"{generator.choice(['', '-'])}{digits[:point]}.{digits[point:]}e{exponent}"


def random_cases(count):
    generator = random.Random(19)
    return [{"name": f"random {number}", "a": random_real(generator), "b": random_real(generator),
             "i": str(generator.randint(-2**31, 2**31 - 1)), "j": str(generator.randint(-2**31, 2**31 - 1))}
            for number in range(count)]


def main(arguments):
    if len(arguments) == 3 and arguments[0] == "--random" and arguments[1].isdigit():
        cases = random_cases(int(arguments[1]))
    elif len(arguments) == 2:
        with open(arguments[0], encoding="utf-8") as file:
            cases = json.load(file)
    else:
        sys.exit("usage: expected_values.py (CASES.json | --random COUNT) OUTPUT.json")
    for case in cases:
        case["expected"] = {**integer_values(case["i"], case["j"]), **real_values(case["a"], case["b"])}
    with open(arguments[-1], "w", encoding="utf-8") as file:
        json.dump(cases, file, indent=1)


if __name__ == "__main__":
    main(sys.argv[1:])
