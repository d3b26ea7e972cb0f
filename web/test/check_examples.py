#!/usr/bin/env python3
"""Checks the product explorer's named examples (#examples in index.html) with exact arithmetic: each example's
operands show every fact that its data-shows attribute names, and the examples between them show every fact a
learner is promised. Each fact is also tried on a pair that comes close to it without showing it, so that a check
that cannot fail is caught too.

The reals are read by the C library's own strtod, through ctypes, so that a NaN's payload is read as the page
promises to read it; Fraction gives the exact products, and expected_values.py x87's rounding.

usage: check_examples.py index.html
"""

import ctypes
import ctypes.util
import math
import struct
import sys
from fractions import Fraction
from html.parser import HTMLParser

from expected_values import OVERFLOW, x87_double

SMALLEST_NORMAL = Fraction(2) ** -1022
SMALLEST_SUBNORMAL = Fraction(2) ** -1074
# What the examples must show between them.
PROMISED = ["tie", "x87-other", "x87-overflow", "zero-product", "rounds-up-to-normal", "overflow-by-rounding",
            "nan-payload", "wraps"]

libc = ctypes.CDLL(ctypes.util.find_library("c"))
libc.strtod.restype = ctypes.c_double
libc.strtod.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_char_p)]


def strtod(text):
    """The double that the C library's strtod reads from the whole of text."""
    source = ctypes.c_char_p(text.encode())
    end = ctypes.c_char_p()
    value = libc.strtod(source, ctypes.byref(end))
    assert end.value == b"", f"strtod leaves {end.value!r} of {text!r} unread"
    return value


def bits_of(x):
    return struct.unpack(">Q", struct.pack(">d", x))[0]


def reals(example):
    return strtod(example["a"]), strtod(example["b"])


def exact_product(example):
    """The exact product of the two reals, or None if either is not finite."""
    a, b = reals(example)
    return Fraction(a) * Fraction(b) if math.isfinite(a) and math.isfinite(b) else None


def neighbours(exact):
    """The two doubles around a finite exact product (the same one twice if it is a double), with 2^1024
    standing for infinity past the largest double."""
    magnitude = abs(exact)
    if magnitude == 0:
        return exact, exact
    exponent = max(magnitude.numerator.bit_length() - magnitude.denominator.bit_length(), -1022)
    if Fraction(2) ** exponent > magnitude and exponent > -1022:
        exponent -= 1
    step = Fraction(2) ** (max(exponent, -1022) - 52)
    low = math.floor(magnitude / step) * step
    high = low if low == magnitude else low + step
    return (low, high) if exact > 0 else (-high, -low)


def polsmos2(example):
    a, b = reals(example)
    return a * b


def is_tie(example):
    exact = exact_product(example)
    if exact is None:
        return False
    low, high = neighbours(exact)
    return low != high and exact - low == high - exact


def x87(example):
    a, b = reals(example)
    return x87_double(exact_product(example), math.copysign(1, a) != math.copysign(1, b))


def x87_other(example):
    """x87's two roundings give the other neighbour, a double, where polsmos2 gives a double too."""
    exact = exact_product(example)
    if exact is None or not math.isfinite(polsmos2(example)) or not math.isfinite(x87(example)):
        return False
    return bits_of(x87(example)) != bits_of(polsmos2(example)) and Fraction(x87(example)) in neighbours(exact)


def x87_overflow(example):
    return exact_product(example) is not None and math.isfinite(polsmos2(example)) and math.isinf(x87(example))


def zero_product(example):
    a, b = reals(example)
    return a != 0 and b != 0 and exact_product(example) is not None and polsmos2(example) == 0


def rounds_up_to_normal(example):
    exact = exact_product(example)
    return exact is not None and 0 < exact < SMALLEST_NORMAL and Fraction(polsmos2(example)) == SMALLEST_NORMAL


def overflow_by_rounding(example):
    exact = exact_product(example)
    return exact is not None and abs(exact) < OVERFLOW and math.isinf(polsmos2(example))


def nan_payload(example):
    """An operand is a NaN whose fraction holds more than the quiet bit."""
    payload = [bits_of(x) & (2**51 - 1) for x in reals(example) if math.isnan(x)]
    return any(payload)


def wraps(example):
    product = int(example["i"]) * int(example["j"])
    return not -2**31 <= product < 2**31


FACTS = {"tie": is_tie, "x87-other": x87_other, "x87-overflow": x87_overflow, "zero-product": zero_product,
         "rounds-up-to-normal": rounds_up_to_normal, "overflow-by-rounding": overflow_by_rounding,
         "nan-payload": nan_payload, "wraps": wraps}

# For each fact, operands that come close to it and must not show it.
NEAR_MISSES = {
    "tie": {"a": "0.1", "b": "5"},
    "x87-other": {"a": "30.68", "b": "26.431"},
    "x87-overflow": {"a": "1.8284530060910665e+154", "b": "9.8317710593256e+153"},
    "zero-product": {"a": "1e-200", "b": "1e-120"},
    "rounds-up-to-normal": {"a": "2.2250738585072014e-308", "b": "0.9999999999999998"},
    "overflow-by-rounding": {"a": "1.5", "b": "1.1984620899082103e+308"},
    "nan-payload": {"a": "nan", "b": "2"},
    "wraps": {"i": "46340", "j": "46340"},
}


class ExampleReader(HTMLParser):
    """Collects the buttons inside the element whose id is examples, with their data- attributes."""

    def __init__(self):
        super().__init__()
        self.depth = 0
        self.examples = []

    def handle_starttag(self, tag, attributes):
        attributes = dict(attributes)
        if self.depth:
            self.depth += 1
        elif attributes.get("id") == "examples":
            self.depth = 1
        if self.depth and tag == "button":
            self.examples.append({name[5:]: value for name, value in attributes.items()
                                  if name.startswith("data-")})

    def handle_endtag(self, tag):
        if self.depth:
            self.depth -= 1


def main(arguments):
    if len(arguments) != 1:
        sys.exit("usage: check_examples.py index.html")
    reader = ExampleReader()
    with open(arguments[0], encoding="utf-8") as file:
        reader.feed(file.read())
    failures = []
    shown = set()
    for example in reader.examples:
        operands = {name: example[name] for name in "abij" if name in example}
        if not operands or "shows" not in example:
            failures.append(f"the example {example} sets no operands or names no fact")
            continue
        for fact in example["shows"].split():
            if fact not in FACTS:
                failures.append(f"{operands} names the unknown fact {fact}")
            elif not FACTS[fact](operands):
                failures.append(f"{operands} does not show {fact}")
            else:
                shown.add(fact)
    failures += [f"no example shows {fact}" for fact in PROMISED if fact not in shown]
    failures += [f"{NEAR_MISSES[fact]} is taken for {fact}" for fact in FACTS if FACTS[fact](NEAR_MISSES[fact])]
    for failure in failures:
        print(failure)
    if failures:
        sys.exit(1)
    print(f"every example shows what it names; between them: {', '.join(sorted(shown))}")


if __name__ == "__main__":
    main(sys.argv[1:])
