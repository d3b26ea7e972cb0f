#!/usr/bin/env python3
"""Works out what the product explorer must show for each case of a table, apart from the page.

Python reads the reals (float() and float.fromhex() round text correctly, as
strtod does) and multiplies them in hardware, as polsmos2 does;
fractions.Fraction gives the exact values, decimal.Decimal every digit of
them, and struct the bits. The x87 and float results, the steps of the
rounding and the places of the number line's marks are worked out here from
exact fractions.

usage: expected_values.py (CASES.json | --random COUNT) OUTPUT.json

CASES.json is a list of objects with a name and the operands a, b, i and j
as text (or a real given by its 64 bits in hexadecimal, as "a-hex" or
"b-hex"); --random makes COUNT such cases, the same ones at every run, with
reals of every size from subnormal to overflow, and products near overflow,
subnormal products and ties. OUTPUT.json is the list of cases, each with
"expected": the text of each element of the page (an input's value), by id;
"patterns": the ids whose expected text is a regular expression, as for a
NaN product, whose sign IEEE 754 leaves open; "summary": the facts that the
summary must state; "marks": each mark of the number line shown, with its
place from 0 (the double below) to 1 (the one above); and "facts": what
happens to the real product, which the page's words must say (see
product_facts).
"""

import ctypes
import decimal
import json
import math
import random
import re
import struct
import sys
from fractions import Fraction

DOUBLE_MAX = sys.float_info.max
SMALLEST_NORMAL = sys.float_info.min
SMALLEST_SUBNORMAL = Fraction(2) ** -1074
OVERFLOW = Fraction(2) ** 1024
INT32_RANGE = range(-2**31, 2**31)
# What the page shows for a NaN product's sign and payload: any.
NAN_PATTERNS = {"real-product": "-?nan", "real-printf": "-?nan", "product-bits": "[01] 1{11} 1[01]{51}",
                "product-hex": "[7f]ff[8-9a-f][0-9a-f]{12}"}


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


def computed_text(x):
    """A result worked out rather than returned by polsmos2: a NaN has no sign."""
    return "nan" if math.isnan(x) else double_text(x)


def bits_of(x):
    return struct.unpack(">Q", struct.pack(">d", x))[0]


QUIET_BIT = 1 << 51


def nan_rows(a_bits, b_bits):
    """The x87 and float rows' texts for a NaN product, as this machine makes them. x86-64 returns the
    first NaN operand quieted, or its own NaN, sign bit set, for infinity times zero; x87's loads quiet both
    NaN operands, and it takes the one with the larger fraction, or else the positive one; a float keeps the
    fraction's top 23 bits of x86-64's NaN."""
    def is_nan(bits):
        return bits & (2**63 - 1) > 0x7FF << 52

    def rank(bits):
        return ((bits | QUIET_BIT) & (2**52 - 1)) * 2 + (1 - (bits >> 63))

    def text(bits):
        return f"{'-' if bits >> 63 else ''}nan, bits {bits:016x}"

    nans = [bits for bits in (a_bits, b_bits) if is_nan(bits)]
    x86 = nans[0] | QUIET_BIT if nans else 0xFFF8000000000000
    x87 = nans[1] | QUIET_BIT if len(nans) == 2 and rank(nans[1]) > rank(nans[0]) else x86
    return text(x87), text(x86 & ~(2**29 - 1))


def double_bits(x):
    bits = format(bits_of(x), "064b")
    return f"{bits[0]} {bits[1:12]} {bits[12:]}"


def kind_and_exponent(x):
    """The kind of a double, and its e: 1.f x 2^e for a normal one, -1022 for a subnormal one or a zero."""
    if math.isnan(x):
        return "NaN", "none"
    if math.isinf(x):
        return "infinity", "none"
    if x == 0:
        return "zero", "-1022"
    if abs(x) < SMALLEST_NORMAL:
        return "subnormal", "-1022"
    return "normal", str(math.frexp(x)[1] - 1)


def operand_exponent(x):
    """An operand's exponent as the routine unpacks it, 1.f x 2^e even for a subnormal one; none for a zero,
    an infinity or a NaN, which the routine settles before it unpacks."""
    return str(math.frexp(x)[1] - 1) if math.isfinite(x) and x != 0 else "none"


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
        return -math.inf if value < 0 else math.inf
    return rounded if value > 0 else -rounded


def to_float32(value):
    return round_fraction(value, 24, -126, 127)


def float32_of_double(x):
    """static_cast<float>(x): the double rounded to the nearest float."""
    if math.isinf(x) or math.isnan(x) or x == 0:
        return x
    return math.copysign(float(to_float32(Fraction(x))), x)


def special_product(a, b):
    """The product of two specials or of a special and a number, or None for two finite operands.
    A NaN product's sign is left to the machine, so it is given here as a positive NaN."""
    if math.isnan(a) or math.isnan(b) or (math.isinf(a) and b == 0) or (math.isinf(b) and a == 0):
        return math.nan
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


def extended(exact):
    """x87's first rounding: to a 64-bit significand with an unbounded exponent."""
    return round_fraction(exact, 64)


def x87_double(exact, negative):
    """Rounded to a 64-bit significand with an unbounded exponent, then to a double."""
    try:
        result = float(extended(exact))
    except OverflowError:
        result = math.inf
    if result == 0:
        return -0.0 if negative else 0.0
    return math.copysign(result, -1.0 if negative else 1.0)


def short_steps(value):
    """A distance in steps: its exact decimal up to five decimals, else rounded to four, halves up, and
    said to be rounded: "about 0.5000", or "under 0.0001" where it rounds to zero."""
    text = decimal_text(value)
    if len(text.partition(".")[2]) <= 5:
        return text
    tens_of_thousandths = (math.floor(value * 20000) + 1) // 2
    if tens_of_thousandths == 0:
        return "under 0.0001"
    return f"about {tens_of_thousandths // 10000}.{tens_of_thousandths % 10000:04d}"


def significand_steps(a, b, product):
    """The integer significands multiplied, the cut where the product's double ends, and the guard,
    round and sticky bits below it; checked against the hardware's product."""
    def significand(x):
        """m x 2^(e - 52), a subnormal's first 1 moved up to bit 52 as the routine unpacks it."""
        bits = bits_of(x)
        biased, fraction = (bits >> 52) & 0x7FF, bits & (2**52 - 1)
        if biased != 0:
            return fraction | 2**52, biased - 1023
        shift = 53 - fraction.bit_length() if fraction else 0
        return fraction << shift, -1022 - shift

    (a_m, a_e), (b_m, b_e) = significand(a), significand(b)
    p = a_m * b_m
    if p == 0:
        return {"significand-product": "0", "guard-bit": "0", "round-bit": "0", "sticky-bit": "0",
                "significand-point": "", "significand-normalised": "", "significand-subnormal": ""}, False
    scale = a_e + b_e - 104
    quantum = max(p.bit_length() - 1 + scale - 52, -1074)
    cut = quantum - scale
    digits = format(p, "b").zfill(max(106, cut))
    below = [int(digit) for digit in digits[len(digits) - cut:]]
    guard, round_bit, sticky = (below + [0, 0])[0], (below + [0, 0])[1], int(any(below[2:]))
    kept = p >> cut
    up = guard and (round_bit or sticky or kept & 1)
    rounded = Fraction(kept + up) * Fraction(2) ** quantum
    assert math.isinf(product) or rounded == abs(Fraction(product)), f"{a} x {b}: the steps miss the product"
    return ({"significand-product": digits[:len(digits) - cut] + "|" + digits[len(digits) - cut:],
             "guard-bit": str(guard), "round-bit": str(round_bit), "sticky-bit": str(sticky),
             **point_forms(p, a_e + b_e)},
            guard == 1 and round_bit == 0 and sticky == 0)


def point_forms(p, exponent_sum):
    """The significands' product p x 2^(exponent_sum - 104) with its point after two digits; then
    normalised, 1.f x 2^e with | after the 52nd bit of f; and, below 2^-1022, shifted to 0.f x 2^-1022
    with | after the 52nd bit of f, f as long as p makes it."""
    with_point = format(p, "0106b")
    unnormalised = f"{with_point[:2].removeprefix('0')}.{with_point[2:]} × 2^{exponent_sum}"
    scale = exponent_sum - 104
    top = floor_log2(Fraction(p) * Fraction(2) ** scale)
    after_first = format(p, "b")[1:]
    forms = {"significand-point": unnormalised,
             "significand-normalised": f"1.{after_first[:52]}|{after_first[52:]} × 2^{top}",
             "significand-subnormal": ""}
    if top < -1022:
        after = format(p, f"0{-1022 - scale}b")
        forms["significand-subnormal"] = f"0.{after[:52]}|{after[52:]} × 2^-1022"
    return forms


def real_values(a, b):
    """The page's text for each id, the facts of its summary, and the places of its marks."""
    product = a * b
    values = {
        "a-bits": double_bits(a),
        "a-exact": double_text(a),
        "a-hex": format(bits_of(a), "016x"),
        "b-bits": double_bits(b),
        "b-exact": double_text(b),
        "b-hex": format(bits_of(b), "016x"),
        "real-product": double_text(product),
        "product-bits": double_bits(product),
        "product-hex": format(bits_of(product), "016x"),
        "real-printf": special_text(product) if not math.isfinite(product) else "%.3f" % product,
        "real-flags": " ".join(exception_flags(a, b)) or "none",
    }
    values["real-flags-glance"] = values["real-flags"]
    for name, x in (("a", a), ("b", b), ("product", product)):
        values[f"{name}-kind"], values[f"{name}-exponent"] = kind_and_exponent(x)
    values["a-exponent"], values["b-exponent"] = operand_exponent(a), operand_exponent(b)
    a_float, b_float = float32_of_double(a), float32_of_double(b)
    special_float = special_product(a_float, b_float)
    if special_float is not None:
        # A NaN float product: of a NaN operand, or of infinity times zero once the doubles are floats.
        values["real-float"] = (nan_rows(bits_of(a), bits_of(b))[1] if math.isnan(special_float)
                                else computed_text(special_float))
    else:
        float_product = to_float32(Fraction(a_float) * Fraction(b_float))
        negative = sign_bit(a_float) != sign_bit(b_float)
        values["real-float"] = (special_text(float_product) if isinstance(float_product, float)
                                else decimal_text(float_product, negative))
    summary = {"chosen": None, "tie": False, "x87": "same", "overflow": False,
               "subnormal": kind_and_exponent(product)[0] == "subnormal"}

    special = special_product(a, b)
    if special is not None:
        text = computed_text(special)
        x87_text = nan_rows(bits_of(a), bits_of(b))[0] if math.isnan(special) else text
        values.update({"real-exact": text, "real-below": text, "real-above": text, "real-x87": x87_text,
                       "x87-extended": x87_text, "steps-below": "", "steps-above": "", "steps-below-short": "",
                       "steps-above-short": "", "significand-product": "", "guard-bit": "", "round-bit": "",
                       "sticky-bit": "", "significand-point": "", "significand-normalised": "",
                       "significand-subnormal": ""})
        return values, summary, {}

    negative = sign_bit(a) != sign_bit(b)
    exact = Fraction(a) * Fraction(b)
    below, above = neighbours(exact, product)
    x87 = x87_double(exact, negative)
    steps, tie = significand_steps(a, b, product)
    values.update(steps)
    values.update({
        "real-exact": decimal_text(exact, negative),
        "real-below": double_text(below),
        "real-above": double_text(above),
        "real-x87": double_text(x87),
        "x87-extended": decimal_text(extended(exact), negative),
    })
    summary.update({"tie": tie, "overflow": math.isinf(product),
                    "x87": "same" if bits_of(x87) == bits_of(product) else "another"})
    no_steps = {"steps-below": "", "steps-above": "", "steps-below-short": "", "steps-above-short": ""}
    if abs(exact) >= OVERFLOW:
        values.update(no_steps)
        return values, summary, {}
    if below == above:
        values.update({**no_steps, "steps-below": "0", "steps-above": "0"})
        return values, summary, {"below": 0, "exact": 0, "x87": 0}
    # Past the largest double, the line ends at 2^1024, where rounding gives infinity.
    low, high = (Fraction(x) if math.isfinite(x) else OVERFLOW if x > 0 else -OVERFLOW for x in (below, above))
    steps_below, steps_above = (exact - low) / (high - low), (high - exact) / (high - low)
    values.update({"steps-below": decimal_text(steps_below), "steps-above": decimal_text(steps_above),
                   "steps-below-short": short_steps(steps_below), "steps-above-short": short_steps(steps_above)})
    summary["chosen"] = "below" if bits_of(product) == bits_of(below) else "above"
    marks = {"below": 0, "above": 1, "midpoint": 0.5, "exact": float(steps_below),
             "x87": 0 if bits_of(x87) == bits_of(below) else 1}
    return values, summary, marks


def ulp_at(magnitude):
    """The gap between the doubles around a magnitude that is no double's: 2^-1074 below the normal range."""
    if magnitude < Fraction(SMALLEST_NORMAL):
        return SMALLEST_SUBNORMAL
    exponent = magnitude.numerator.bit_length() - magnitude.denominator.bit_length()
    if Fraction(2) ** exponent > magnitude:
        exponent -= 1
    return Fraction(2) ** (exponent - 52)


def place_in_gap(magnitude):
    """Where a magnitude lies between the doubles around it, from 0 to 1: the fraction of the gap."""
    gap = ulp_at(magnitude)
    return (magnitude % gap) / gap


def case_of_place(place):
    return "exact" if place == 0 else "tie" if place == Fraction(1, 2) else (
        "below half" if place < Fraction(1, 2) else "above half")


def floor_log2(magnitude):
    exponent = magnitude.numerator.bit_length() - magnitude.denominator.bit_length()
    return exponent - 1 if Fraction(2) ** exponent > magnitude else exponent


def exception_flags(a, b):
    """The IEEE 754 exceptions that x86-64 raises for the product, in the order invalid, overflow,
    underflow, inexact: invalid for a signalling NaN operand (bit 51 clear) or infinity times zero;
    overflow, and inexact, for a product past the largest double; inexact for a rounded product, and
    underflow with it for one that is tiny after rounding, below 2^-1022 once rounded to 53 bits with
    no bound on the exponent."""
    if math.isnan(a) or math.isnan(b):
        signalling = [x for x in (a, b) if math.isnan(x) and not bits_of(x) >> 51 & 1]
        return ["invalid"] if signalling else []
    if special_product(a, b) is not None:
        return ["invalid"] if math.isnan(special_product(a, b)) else []
    exact = abs(Fraction(a) * Fraction(b))
    product = a * b
    if math.isinf(product):
        return ["overflow", "inexact"]
    if abs(Fraction(product)) == exact:
        return []
    return ["underflow", "inexact"] if round_fraction(exact, 53) < Fraction(SMALLEST_NORMAL) else ["inexact"]


def product_facts(a, b):
    """What happens to the product of two doubles, from exact fractions, for the page's words:
    the kind of each operand and of the result; where the exact product lies in the gap between the
    doubles around it (exact, below half, tie or above half), as gap_case for any product that rounds and
    as rounding_case for one whose result is finite, the page's #rounding-case; which
    way it rounds (none, towards zero, away from zero); whether it overflows before rounding or only
    after; whether it lies below the normal range; whether rounding carries into one more bit, or gives the
    first bit where none was kept; and
    x87's path: what it gives beside polsmos2, the bits that its first rounding leaves below the double's
    cut, and whether that made a tie. A product of a NaN or an infinity has its cause in "special". And
    the exceptions that it raises, in "flags" (see exception_flags)."""
    product = a * b
    facts = {"a_kind": kind_and_exponent(a)[0], "b_kind": kind_and_exponent(b)[0],
             "product_kind": kind_and_exponent(product)[0], "special": None, "gap_case": None,
             "rounding_case": None, "direction": "none", "overflow": "none", "below_normal": False, "carry": "none",
             "x87": "same", "x87_below_cut": "", "x87_made_tie": False, "flags": exception_flags(a, b)}
    if special_product(a, b) is not None:
        facts["special"] = ("NaN operand" if math.isnan(a) or math.isnan(b) else
                            "infinity times zero" if a == 0 or b == 0 else "infinite operand")
        return facts
    exact = abs(Fraction(a) * Fraction(b))
    x87 = x87_double(Fraction(a) * Fraction(b), sign_bit(a) != sign_bit(b))
    if bits_of(x87) != bits_of(product):
        below, _ = neighbours(Fraction(a) * Fraction(b), product)
        facts["x87"] = "infinity" if math.isinf(x87) else "below" if x87 == below else "above"
    if exact == 0:
        facts["gap_case"] = facts["rounding_case"] = "exact"
        return facts
    place = place_in_gap(exact)
    rounded = OVERFLOW if math.isinf(product) else abs(Fraction(product))
    facts["below_normal"] = exact < Fraction(SMALLEST_NORMAL)
    first = abs(extended(exact))
    cut = -1074 if facts["below_normal"] else floor_log2(exact) - 52
    last = floor_log2(first) - 63
    if cut > last:
        facts["x87_below_cut"] = format(int(first / Fraction(2) ** last) % 2 ** (cut - last), f"0{cut - last}b")
    first_rounding = place_in_gap(first)
    facts["x87_made_tie"] = first_rounding == Fraction(1, 2) and place != Fraction(1, 2)
    if exact >= OVERFLOW:
        facts["overflow"] = "before rounding"
        return facts
    facts["overflow"] = "after rounding" if math.isinf(product) else "none"
    facts["gap_case"] = case_of_place(place)
    facts["rounding_case"] = None if math.isinf(product) else facts["gap_case"]
    facts["direction"] = ("none" if rounded == exact else "away from zero" if rounded > exact
                          else "towards zero")
    if rounded > exact and floor_log2(rounded) > floor_log2(exact):
        facts["carry"] = ("out of the 53 bits" if not facts["below_normal"]
                          else "a first bit" if rounded == SMALLEST_SUBNORMAL else "into one more bit")
    return facts


def c_strtod():
    strtod = ctypes.CDLL(None).strtod
    strtod.restype, strtod.argtypes = ctypes.c_double, [ctypes.c_char_p, ctypes.c_void_p]
    return strtod


def read_double(text):
    """The double that C's strtod reads from text: decimal, hexadecimal or special, infinity beyond the
    doubles. NaN(n), whose payload Python cannot read, is read by the C library's strtod itself."""
    if re.fullmatch(r"\s*[+-]?nan\(.*", text, re.IGNORECASE):
        return c_strtod()(text.encode(), None)
    if re.fullmatch(r"\s*[+-]?0[xX].*", text):
        try:
            return float.fromhex(text)
        except OverflowError:
            return -math.inf if text.strip().startswith("-") else math.inf
    return float(text)


def read_operand(case, name):
    """A case's real operand: its 64 bits when the case gives them, else its text as strtod reads it."""
    if f"{name}-hex" in case:
        return struct.unpack(">d", bytes.fromhex(case[f"{name}-hex"]))[0]
    return read_double(case[name])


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
        "int-product-unsigned": str(low),
        "int-wraps": str((exact - wrapped) // 2**32),
    }


def random_real(generator):
    """Decimal text of 1 to 18 significant digits, of either sign, from 1e-330 to 1e310."""
    digits = str(generator.randrange(1, 10**generator.randint(1, 18)))
    point = generator.randint(1, len(digits))
    exponent = generator.choice([generator.randint(-330, 310), generator.randint(-30, 30),
                                 generator.randint(-170, -150)])
    return f"{generator.choice(['', '-'])}{digits[:point]}.{digits[point:]}e{exponent}"


def random_edge_pair(generator, kind):
    """Two operands whose product is near overflow, subnormal, or a tie, as the shortest text of each."""
    sign = generator.choice([1.0, -1.0])
    if kind == "tie":
        # An odd significand below 1.25 x 2^52, times 3, is odd and has 54 bits: its last bit is exactly
        # half of the 53rd's.
        first = math.ldexp(2**52 + 2 * generator.randrange(2**49) + 1, generator.randint(-80, 80) - 52)
        return repr(sign * first), repr(math.ldexp(3, generator.randint(-9, 9)))
    first = math.ldexp(1 + generator.random(), generator.randint(-520, 520))
    if kind == "overflow":
        second = DOUBLE_MAX / first
        for _ in range(generator.randint(-3, 3) % 4):
            second = math.nextafter(second, math.inf)
        return repr(sign * first), repr(second)
    exponent = -1023 - generator.randint(0, 60) - math.frexp(first)[1]
    return repr(sign * first), repr(math.ldexp(1 + generator.random(), exponent))


def random_cases(count):
    generator = random.Random(19)

    def integers():
        return {name: str(generator.randint(-2**31, 2**31 - 1)) for name in ("i", "j")}

    cases = [{"name": f"random {number}", "a": random_real(generator), "b": random_real(generator), **integers()}
             for number in range(count)]
    for kind in ("overflow", "subnormal", "tie"):
        for number in range(count // 10):
            a, b = random_edge_pair(generator, kind)
            cases.append({"name": f"random {kind} {number}", "a": a, "b": b, **integers()})
    return cases


def main(arguments):
    if len(arguments) == 3 and arguments[0] == "--random" and arguments[1].isdigit():
        cases = random_cases(int(arguments[1]))
    elif len(arguments) == 2:
        with open(arguments[0], encoding="utf-8") as file:
            cases = json.load(file)
    else:
        sys.exit("usage: expected_values.py (CASES.json | --random COUNT) OUTPUT.json")
    for case in cases:
        a, b = read_operand(case, "a"), read_operand(case, "b")
        values, case["summary"], case["marks"] = real_values(a, b)
        case["facts"] = product_facts(a, b)
        values["rounding-case"] = case["facts"]["rounding_case"] or ""
        case["expected"] = {**integer_values(case["i"], case["j"]), **values}
        case["patterns"] = []
        if math.isnan(a * b):
            case["expected"].update(NAN_PATTERNS)
            case["patterns"] = sorted(NAN_PATTERNS)
    with open(arguments[-1], "w", encoding="utf-8") as file:
        json.dump(cases, file, indent=1)


if __name__ == "__main__":
    main(sys.argv[1:])
