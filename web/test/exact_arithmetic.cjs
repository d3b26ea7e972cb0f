// The independent oracle of the module's record: the exact arithmetic, in
// BigInt, that works out everything the page shows of a product (the exact
// product, its rounding to any format, the number line, x87's first rounding
// and the float row) apart from the module, which the tests hold to it. It
// shares no code with the page's scripts; it asks the module only for the
// machines' own choices, x86-64's and x87's NaNs and flags.
//
//   const { exactFacts } = require('./exact_arithmetic.cjs');
'use strict';

(function () {
    // A format the routine multiplies in, as the module describes it (its
    // name, precision with the hidden bit, exponent bits, and whether it has
    // infinities), with what follows from those: its width, bias, smallest
    // and largest exponent of a normal number, largest significand, and the
    // bits of its quiet NaN. A format without infinities (E4M3) keeps its top
    // exponent for numbers, all but the significand of ones, its NaN; an
    // 8-bit format may saturate, giving its largest number for an overflow.
    function formatOf({ name, precision, exponent_bits: exponentBits, has_infinity: hasInfinity }, saturates = false) {
        const fractionBits = precision - 1;
        const bias = 2 ** (exponentBits - 1) - 1;
        const ones = (count) => (1n << BigInt(count)) - 1n;
        return {
            name, precision, exponentBits, hasInfinity, saturates, fractionBits, bias,
            width: 1 + exponentBits + fractionBits, emin: 1 - bias, emax: hasInfinity ? bias : bias + 1,
            largest: hasInfinity ? ones(precision) : ones(precision) - 1n,
            quietNan: hasInfinity ? (ones(exponentBits) << BigInt(fractionBits)) | (1n << BigInt(fractionBits - 1))
                : ones(exponentBits + fractionBits),
        };
    }

    // binary64, the double, and the binary32 of the float row; x87's
    // extended format is taken with an unbounded exponent.
    const DOUBLE = formatOf({ name: 'binary64', precision: 53, exponent_bits: 11, has_infinity: true });
    const FLOAT = formatOf({ name: 'binary32', precision: 24, exponent_bits: 8, has_infinity: true });
    const X87 = { precision: 64, emin: null, emax: null };
    // A double's bits below the sign; the quiet NaN that a NaN operation
    // gives; and the payload, the bits below a NaN's quiet bit.
    const MAGNITUDE = (1n << 63n) - 1n;
    const QUIET_NAN = 0x7ff8000000000000n;

    // A value is { kind: 'finite', sign, m, e }, worth (-1)^sign * m * 2^e with
    // m a BigInt and e a Number, or { kind: 'inf', sign }, or
    // { kind: 'nan', sign, rest } with `rest` its 63 bits below the sign.
    const finite = (sign, m, e) => ({ kind: 'finite', sign, m, e });
    const infinity = (sign) => ({ kind: 'inf', sign });
    const notANumber = (sign, rest = QUIET_NAN) => ({ kind: 'nan', sign, rest });
    const isZero = (x) => x.kind === 'finite' && x.m === 0n;

    function bitLength(n) {
        return n === 0n ? 0 : n.toString(2).length;
    }

    // Whether num / den >= 2^k. A value of exactly 2^k taken for less comes
    // out of round() the same, through its carry into one more bit; and a
    // BigInt shifted by a negative count shifts the other way, so either
    // comparison serves for k = 0, or for any k.
    function atLeastPowerOfTwo(num, den, k) {
        return k >= 0 ? num >= den << BigInt(k) : num << BigInt(-k) >= den;
    }

    // Rounds (-1)^sign * num / den (num >= 0, den > 0) to `format`: to nearest
    // with ties to even, or 'down' towards -inf, or 'up' towards +inf.
    // Subnormal numbers and overflow are as IEEE 754 has them; rounded to
    // nearest, an overflow in a format without infinities gives its NaN, and
    // in a saturating format its largest number.
    function round(sign, num, den, format, direction) {
        const precision = format.precision;
        let exponent = bitLength(num) - bitLength(den);
        if (!atLeastPowerOfTwo(num, den, exponent)) {
            exponent -= 1;
        }
        let e = exponent - (precision - 1);
        if (format.emin !== null) {
            e = Math.max(e, format.emin - (precision - 1));
        }
        const scaledNum = num << BigInt(Math.max(-e, 0));
        const scaledDen = den << BigInt(Math.max(e, 0));
        let m = scaledNum / scaledDen;
        const rest = scaledNum % scaledDen;
        const awayFromZero = direction === 'nearest'
            ? 2n * rest > scaledDen || (2n * rest === scaledDen && (m & 1n) === 1n)
            : rest !== 0n && (direction === 'up') === (sign === 0);
        if (awayFromZero) {
            m += 1n;
        }
        if (m === 1n << BigInt(precision)) {
            m >>= 1n;
            e += 1;
        }
        const { largest } = format;
        if (format.emax !== null && (bitLength(m) + e > format.emax + 1
            || (e === format.emax - (precision - 1) && m > largest))) {
            const largestNumber = finite(sign, largest, format.emax - (precision - 1));
            if (direction === 'nearest') {
                return format.saturates ? largestNumber
                    : format.hasInfinity ? infinity(sign) : notANumber(sign, format.quietNan);
            }
            return (direction === 'up') === (sign === 0) ? infinity(sign) : largestNumber;
        }
        return finite(sign, m, e);
    }

    function roundValue(x, format, direction) {
        if (x.kind !== 'finite') {
            return x;
        }
        const num = x.m << BigInt(Math.max(x.e, 0));
        const den = 1n << BigInt(Math.max(-x.e, 0));
        return round(x.sign, num, den, format, direction);
    }

    // A number's fields, from its bits as a BigInt, in `format`; and whether
    // its exponent field is the one of infinity and the NaNs: in E4M3, which
    // has no infinities, only the NaN's, with a significand of ones.
    function fieldsOf(bits, format = DOUBLE) {
        const fractionMask = (1n << BigInt(format.fractionBits)) - 1n;
        const biased = Number((bits >> BigInt(format.fractionBits)) & ((1n << BigInt(format.exponentBits)) - 1n));
        const fraction = bits & fractionMask;
        const special = biased === 2 ** format.exponentBits - 1 && (format.hasInfinity || fraction === fractionMask);
        return { sign: Number((bits >> BigInt(format.width - 1)) & 1n), biased, fraction, special };
    }
    // A NaN's rest is only encoded again with its sign, which a wider mask repeats.
    const magnitudeOf = (bits, format) => bits & ((1n << BigInt(format.width - 1)) - 1n);

    function decodeBits(bits, format = DOUBLE) {
        const { sign, biased, fraction, special } = fieldsOf(bits, format);
        if (special) {
            return fraction === 0n && format.hasInfinity ? infinity(sign) : notANumber(sign, magnitudeOf(bits, format));
        }
        if (biased === 0) {
            return finite(sign, fraction, format.emin - format.fractionBits);
        }
        return finite(sign, fraction | (1n << BigInt(format.fractionBits)), biased - format.bias - format.fractionBits);
    }

    function encodeValue(x, format = DOUBLE) {
        const signBit = BigInt(x.sign) << BigInt(format.width - 1);
        const fractionBits = format.fractionBits;
        if (x.kind === 'inf') {
            return signBit | (((1n << BigInt(format.exponentBits)) - 1n) << BigInt(fractionBits));
        }
        if (x.kind === 'nan') {
            return signBit | x.rest;
        }
        if (x.m === 0n) {
            return signBit;
        }
        // With all its significant bits, then back to the subnormal exponent
        // if the value is below the smallest normal one.
        const shift = format.precision - bitLength(x.m);
        let m = x.m << BigInt(shift);
        const e = x.e - shift;
        if (e + fractionBits < format.emin) {
            m >>= BigInt(format.emin - fractionBits - e);
            return signBit | m;
        }
        return signBit | (BigInt(e + fractionBits + format.bias) << BigInt(fractionBits))
            | (m - (1n << BigInt(fractionBits)));
    }

    // The kind of a number, and its e: x = 1.f x 2^e for a normal one, and
    // 0.f x 2^emin for a subnormal one or a zero.
    function describeBits(bits, format = DOUBLE) {
        const { biased, fraction, special } = fieldsOf(bits, format);
        if (special) {
            return { kind: fraction === 0n && format.hasInfinity ? 'infinity' : 'NaN', e: null };
        }
        if (biased === 0) {
            return { kind: fraction === 0n ? 'zero' : 'subnormal', e: format.emin };
        }
        return { kind: 'normal', e: biased - format.bias };
    }
    const decodeDouble = (bits) => decodeBits(bits, DOUBLE);
    const encodeDouble = (x) => encodeValue(x, DOUBLE);

    // The exact product of two values. IEEE 754 gives a NaN result no sign,
    // so none is shown: the page writes it `nan`.
    function exactProduct(x, y) {
        if (x.kind === 'nan' || y.kind === 'nan') {
            return notANumber(0);
        }
        const sign = x.sign ^ y.sign;
        if (x.kind === 'inf' || y.kind === 'inf') {
            return isZero(x) || isZero(y) ? notANumber(0) : infinity(sign);
        }
        return finite(sign, x.m * y.m, x.e + y.e);
    }

    // Every digit of a value's exact decimal, with no exponent; specials as
    // printf writes them.
    function exactDecimal(x) {
        const sign = x.sign ? '-' : '';
        if (x.kind !== 'finite') {
            return sign + x.kind;
        }
        if (x.e >= 0) {
            return sign + (x.m << BigInt(x.e)).toString();
        }
        const places = -x.e;
        const digits = (x.m * 5n ** BigInt(places)).toString().padStart(places + 1, '0');
        const fraction = digits.slice(-places).replace(/0+$/, '');
        return sign + digits.slice(0, -places) + (fraction ? '.' + fraction : '');
    }

    // A finite value as a signed significand over a power of two: x = m * 2^e.
    const signed = (x, e) => (x.sign ? -x.m : x.m) << BigInt(x.e - e);

    function binary(value, width) {
        return BigInt.asUintN(width, value).toString(2).padStart(width, '0');
    }


    // A number's bits in hex, in as many digits as its format's width needs.
    const hexBits = (bits, format = DOUBLE) => bits.toString(16).padStart(format.width / 4, '0');
    const hex64 = (bits) => hexBits(bits, DOUBLE);

    // A finite number's significand as an integer, hidden bit included, and
    // its exponent: m * 2^(e - 52) for a double, whose significand has 53
    // bits. A subnormal one is normalised as the routine's unpacking does it,
    // its first 1 moved up to the hidden bit and its exponent lowered to match.
    function significand(bits, format = DOUBLE) {
        const { biased, fraction } = fieldsOf(bits, format);
        if (biased !== 0) {
            return { m: fraction | (1n << BigInt(format.fractionBits)), e: biased - format.bias };
        }
        const shift = format.precision - bitLength(fraction);
        return { m: fraction << BigInt(shift), e: format.emin - shift };
    }

    // The numbers' product as the hardware makes it: the integer significands
    // multiplied, the cut where the format's bits end, the guard, round and
    // sticky bits below it, and the decision. The product is p * 2^scale.
    function multiplySteps(aBits, bBits, format = DOUBLE) {
        const a = significand(aBits, format);
        const b = significand(bBits, format);
        const p = a.m * b.m;
        const fractionBits = format.fractionBits;
        const scale = a.e + b.e - 2 * fractionBits;
        // A zero product has no first 1, so no cut; the general path would give
        // it zero bits below a cut too.
        if (p === 0n) {
            return { p, scale, guard: 0n, round: 0n, sticky: 0n };
        }
        const top = bitLength(p) - 1 + scale;
        const quantum = Math.max(top - fractionBits, format.emin - fractionBits);
        const below = quantum - scale;
        const digits = p.toString(2).padStart(Math.max(2 * format.precision, below), '0');
        // Shifted right by a negative count, a BigInt shifts left: a place
        // below the product's last bit reads 0.
        const bit = (place) => (p >> BigInt(place)) & 1n;
        const rest = p & ((1n << BigInt(Math.max(below - 2, 0))) - 1n);
        const guard = bit(below - 1);
        const round = bit(below - 2);
        const sticky = rest === 0n ? 0n : 1n;
        const kept = p >> BigInt(below);
        const up = guard === 1n && (round === 1n || sticky === 1n || (kept & 1n) === 1n);
        return {
            digits, kept: digits.slice(0, digits.length - below), dropped: digits.slice(digits.length - below),
            guard, round, sticky, p, scale, top, quantum, below, up, rounded: kept + (up ? 1n : 0n),
        };
    }

    // Where a value lies between the two ends of the number line, from 0 to
    // 1, with six decimals: an exact fraction, rounded down.
    function fraction(x, low, high) {
        const e = Math.min(x.e, low.e, high.e);
        const millionths = (signed(x, e) - signed(low, e)) * 1000000n / (signed(high, e) - signed(low, e));
        return Number(millionths) / 1000000;
    }

    // The significands' product, with a binary point, as the hardware has
    // it: two bits before the point, 104 after it for doubles, times
    // 2^(ea + eb); then normalised, one 1 before the point, or, below the
    // smallest normal number, 2^-1022 for doubles, as a subnormal number is
    // written, 0.f x 2^-1022; | marks the cut in both.
    function pointForms(steps, exponentSum, format = DOUBLE) {
        const { precision, fractionBits, emin } = format;
        const product = steps.p.toString(2).padStart(2 * precision, '0');
        const unnormalised = `${product.slice(0, 2).replace(/^0/, '')}.${product.slice(2)} × 2^${exponentSum}`;
        const significant = steps.p.toString(2);
        const normalised = `1.${significant.slice(1, precision)}|${significant.slice(precision)} × 2^${steps.top}`;
        if (steps.top >= emin) {
            return { unnormalised, normalised, subnormal: '' };
        }
        const aligned = '0'.repeat(emin - 1 - steps.top) + significant;
        return { unnormalised, normalised,
            subnormal: `0.${aligned.slice(0, fractionBits)}|${aligned.slice(fractionBits)} × 2^${emin}` };
    }

    // Where the number line ends past the largest number: where rounding to
    // nearest no longer gives it, one step above it, 2^1024 for doubles.
    // Its significand has no trailing zeros, as 2^1024 is written 1 x 2^1024.
    function lineEnd(format) {
        const past = format.largest + 1n;
        const zeros = bitLength(past & -past) - 1;
        return finite(0, past >> BigInt(zeros), format.emax - format.fractionBits + zeros);
    }

    // Where the exact product lies on the number line between the numbers
    // around it (the line ends past the largest number, at lineEnd), in steps
    // from one to the other, and the places of its marks from 0 to 1.
    function numberLine(exact, result, x87, format = DOUBLE) {
        const end = lineEnd(format);
        const [below, above] = ['down', 'up'].map((direction) => {
            const rounded = roundValue(exact, format, direction);
            return rounded.kind === 'inf' ? { ...end, sign: rounded.sign } : rounded;
        });
        const gapExponent = Math.min(below.e, above.e);
        const gap = signed(above, gapExponent) - signed(below, gapExponent);
        if (gap === 0n) {
            return { below, above, chosen: null, stepsBelow: null, stepsAbove: null,
                places: { below: 0, exact: 0, x87: 0 } };
        }
        // Two neighbouring doubles are a power of two apart, so the distances
        // in steps have a finite decimal.
        const stepExponent = gapExponent + bitLength(gap) - 1;
        const e = Math.min(exact.e, gapExponent);
        const offset = signed(exact, e) - signed(below, e);
        // The line's end encodes as what an overflow gives: an infinity, or E4M3's NaN.
        const chosen = encodeValue(result, format) === encodeValue(below, format) ? 'below' : 'above';
        return {
            below, above, chosen,
            stepsBelow: finite(0, offset, e - stepExponent),
            stepsAbove: finite(0, (1n << BigInt(stepExponent - e)) - offset, e - stepExponent),
            places: { below: 0, above: 1, midpoint: 0.5, exact: fraction(exact, below, above),
                x87: x87 === null || encodeDouble(x87) === encodeDouble(below) ? 0 : 1 },
        };
    }

    // An operand's facts: its bits, format, sign, kind and e, and its value.
    function operandFacts(bits, format) {
        const described = describeBits(bits, format);
        // The exponent that the routine unpacks, for a finite number other than zero.
        const exponent = ['normal', 'subnormal'].includes(described.kind) ? significand(bits, format).e : null;
        return { bits, format, sign: fieldsOf(bits, format).sign, ...described, exponent,
            value: decodeBits(bits, format) };
    }

    // Why a product is not a finite number, or null when it is one.
    function specialCause(a, b) {
        if (a.kind === 'NaN' || b.kind === 'NaN') {
            return 'NaN operand';
        }
        if (a.kind === 'infinity' || b.kind === 'infinity') {
            return a.kind === 'zero' || b.kind === 'zero' ? 'infinity times zero' : 'infinite operand';
        }
        return null;
    }

    // Where the exact product lies between the two doubles around it, as a
    // fraction of the gap between them: from the bits below the cut.
    function roundingCase(steps) {
        if (steps.guard === 0n) {
            return steps.round + steps.sticky === 0n ? 'exact' : 'below half';
        }
        return steps.round + steps.sticky === 0n ? 'tie' : 'above half';
    }

    // x87's way: the exact product rounded to a 64-bit significand, with no
    // bound on the exponent, then to a double; for a product with a cut, at
    // 2^cut, the bits that the first rounding leaves below it (64 bits keep
    // some below a double's 53, always), and whether they are exactly half a
    // step where the exact product was not a tie.
    function x87Facts(exact, result, cut, exactTie) {
        const extended = roundValue(exact, X87, 'nearest');
        const value = roundValue(extended, DOUBLE, 'nearest');
        const facts = { extended, value, same: encodeDouble(value) === encodeDouble(result), leftBelowCut: '',
            madeTie: false };
        if (cut === null) {
            return facts;
        }
        const bits = binary(extended.m, cut - extended.e);
        return { ...facts, leftBelowCut: bits, madeTie: /^10*$/.test(bits) && !exactTie };
    }

    // The NaN of the x87 and float rows, as this machine makes them: x87's
    // by its rules, as the routine gives it. The float product's NaN is
    // x86-64's double NaN with the fraction bits that a float has no room
    // for, the low 29, cleared: with no NaN operand, it is infinity times
    // zero, once the doubles are floats, x86-64's own NaN.
    function nanRows(x86, x87, x86DefaultNan) {
        const doubleNan = (x86 & MAGNITUDE) > INFINITY_BITS ? x86 : x86DefaultNan;
        const ofBits = (bits) => notANumber(Number(bits >> 63n), bits & MAGNITUDE);
        return {
            x87: { extended: ofBits(x87), value: ofBits(x87), same: x87 === x86, leftBelowCut: '', madeTie: false },
            float: ofBits(doubleNan & ~((1n << 29n) - 1n)),
        };
    }

    // Whether a finite product other than zero is tiny after rounding: below
    // the smallest normal number, 2^-1022 for doubles, once rounded to the
    // format's precision with no bound on its exponent.
    function tinyAfterRounding(exact, format) {
        const SMALLEST_NORMAL = finite(0, 1n, format.emin);
        const rounded = roundValue({ ...exact, sign: 0 }, { precision: format.precision, emin: null, emax: null },
            'nearest');
        // Either exponent serves: at the larger one, a right shift drops the
        // rounded product's bits below 2^-1022, or 2^-1022 itself where the
        // product's last bit is above it, and neither changes the answer.
        const e = Math.min(rounded.e, SMALLEST_NORMAL.e);
        return signed(rounded, e) < signed(SMALLEST_NORMAL, e);
    }

    const INFINITY_BITS = 0x7ffn << 52n;

    // Everything that happens to the product of two doubles, given as their
    // 64 bits, worked out once: every figure and every sentence of the page
    // about the real product comes from this record.
    //   a, b            each operand's bits, sign, kind, e and value
    //   sign            the product's sign, the operands' signs combined
    //   special         why the product is no finite number, or null
    //   exact           the exact product; result, resultBits, resultKind:
    //                   it rounded to nearest, ties to even (a NaN quiet,
    //                   with no payload)
    //   steps           the significands' product, its cut, guard, round
    //                   and sticky bits, and its forms with a point; null
    //                   for a special product
    //   gapCase         exact, below half, tie or above half, where the
    //                   exact product lies in the gap between the doubles
    //                   around it; null for a product that does not round
    //   roundingCase    the same, but null for an infinite or NaN result
    //   direction       none, towards zero or away from zero
    //   carry           none, into one more bit, out of the 53 bits, or a
    //                   first bit (nothing was kept, and 1 is added)
    //   overflow        none, before rounding (the exact product is 2^1024
    //                   or more) or after rounding (rounding reaches 2^1024)
    //   belowNormal     the exact product is not 0 and below 2^-1022: tiny
    //                   before rounding
    //   tinyAfterRounding  the exact product is not 0, and below 2^-1022
    //                   once rounded to 53 bits with no bound on its exponent
    //   line            the number line: neighbours, steps, marks
    //   x87, float      the results of rounding twice, and of floats; null
    //                   but for doubles
    //   format          the format of the operands and the product
    //   routine         the lesson's routine's answer under x86-64's rules
    //                   (routine.js): its bits, flags and steps
    //   flags           the IEEE 754 exceptions that x86-64 raises for the
    //                   product, as the routine raises them: an array of
    //                   their names, in the order invalid, overflow,
    //                   underflow, inexact; [] for none
    // `routine` is the module's routine (routine.js), which alone holds
    // the machines' rules: x86-64's flags and NaNs, and x87's, come from it.
    // The product rounded to nearest, ties to even, in `format`: a NaN
    // quiet, with no payload, and in a saturating format, an infinity its
    // largest number.
    function nearestProduct(exact, format) {
        if (exact.kind === 'nan') {
            return notANumber(0, format.quietNan);
        }
        if (exact.kind === 'inf' && format.saturates) {
            return finite(exact.sign, format.largest, format.emax - format.fractionBits);
        }
        return roundValue(exact, format, 'nearest');
    }

    // Whether a finite value's magnitude is at the line's end or past it:
    // beyond the format's numbers before any rounding.
    const beyondTheLine = (x, format) => {
        const end = lineEnd(format);
        // At the larger exponent, a right shift drops x's bits below the end's last, which cannot carry x past it.
        const e = Math.min(x.e, end.e);
        return signed({ ...x, sign: 0 }, e) >= signed(end, e);
    };

    // `format` is the format of the operands' bits, as formatOf gives it,
    // the double's by default.
    function exactFacts(aBits, bBits, routine, format = DOUBLE) {
        const a = operandFacts(aBits, format);
        const b = operandFacts(bBits, format);
        const [x86, x87Rules] = routine.machines.filter(({ name }) => ['linux-amd64', 'x87'].includes(name));
        const answer = routine.product(x86.name, aBits, bBits, format.name, format.saturates);
        const exact = exactProduct(a.value, b.value);
        const result = nearestProduct(exact, format);
        const resultBits = encodeValue(result, format);
        const toFloat = (value) => roundValue(value, FLOAT, 'nearest');
        const isDouble = format === DOUBLE;
        const facts = {
            a, b, format, sign: a.sign ^ b.sign, special: specialCause(a, b), exact, result, resultBits,
            resultKind: describeBits(resultBits, format).kind, steps: null, gapCase: null, roundingCase: null,
            direction: 'none',
            carry: 'none', overflow: 'none', belowNormal: false, line: null,
            tinyAfterRounding: exact.kind === 'finite' && !isZero(exact) && tinyAfterRounding(exact, format),
            float: isDouble ? toFloat(exactProduct(toFloat(a.value), toFloat(b.value))) : null,
            routine: answer, flags: answer.flags,
        };
        let cut = null;
        let exactTie;
        if (facts.special === null) {
            const steps = multiplySteps(aBits, bBits, format);
            const nonzero = steps.p !== 0n;
            cut = nonzero ? steps.quantum : null;
            exactTie = nonzero && roundingCase(steps) === 'tie';
            const keptBits = bitLength(steps.p >> BigInt(steps.below ?? 0));
            facts.steps = { ...steps, ...(nonzero ? pointForms(steps, a.exponent + b.exponent, format) : {}) };
            facts.overflow = nonzero && beyondTheLine(exact, format) ? 'before rounding'
                : nonzero && beyondTheLine(finite(0, steps.rounded, steps.quantum), format) ? 'after rounding'
                    : 'none';
            facts.gapCase = nonzero ? roundingCase(steps) : 'exact';
            if (facts.overflow === 'before rounding') {
                facts.gapCase = null;
            }
            facts.roundingCase = facts.overflow === 'none' ? facts.gapCase : null;
            facts.direction = facts.gapCase === null || facts.gapCase === 'exact' ? 'none'
                : steps.up ? 'away from zero' : 'towards zero';
            facts.carry = facts.direction !== 'away from zero' || bitLength(steps.rounded) === keptBits ? 'none'
                : keptBits === format.precision ? `out of the ${format.precision} bits`
                    : keptBits === 0 ? 'a first bit' : 'into one more bit';
            facts.belowNormal = nonzero && steps.top < format.emin;
        }
        facts.x87 = isDouble ? x87Facts(exact, result, cut, exactTie) : null;
        // A NaN product of doubles is a NaN product of floats too.
        if (isDouble && facts.float.kind === 'nan') {
            const rows = nanRows(answer.bits, routine.product(x87Rules.name, aBits, bBits).bits, x86.rules.default_nan);
            facts.float = rows.float;
            facts.x87 = exact.kind === 'nan' ? rows.x87 : facts.x87;
        }
        if (facts.special === null && facts.overflow !== 'before rounding') {
            facts.line = numberLine(exact, result, facts.x87?.value ?? null, format);
        }
        return facts;
    }

    const arithmetic = {
        DOUBLE, FLOAT, X87, formatOf, finite, infinity, notANumber, bitLength, round, roundValue, decodeBits,
        decodeDouble, encodeDouble, encodeValue, describeBits, exactProduct, exactDecimal, signed, binary, hex64,
        significand, multiplySteps, lineEnd, exactFacts,
    };
    module.exports = arithmetic;
}());
