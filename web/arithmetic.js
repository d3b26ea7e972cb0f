// The product explorer's numbers, with no page in it: text read as C's
// strtod reads it (to a format's bits, a NaN's payload included) and written
// from the bits, a number decoded from its bits, a value's exact decimal
// digits, and the module's record of a product (routine.js) in the names the
// page's words and figures use (realFacts). Every value is exact, in BigInt;
// floating point is used for nothing but reading a double's bits and writing
// the shortest text that reads back to it. A CommonJS module, which the
// page's bundle (page.js) and Node.js's tests require.
'use strict';

// A format as the module's `formats` export gives it (soft_product
// --list formats prints the same fields), in the names the page uses:
// its widths, bias, exponent range, hex digits, whether it has
// infinities and a saturating mode (taken where `saturates`), its largest
// significand, hidden bit included, and the bits of its quiet NaN.
function formatOf(fields, saturates = false) {
    const { name, precision, exponent_bits: exponentBits, has_infinity: hasInfinity, bias, emin, emax, width,
        hex_digits: hexDigits, has_saturating_mode: hasSaturatingMode, largest, nan } = fields;
    const fractionBits = precision - 1;
    const hidden = 1n << BigInt(fractionBits);
    return {
        name, precision, exponentBits, hasInfinity, hasSaturatingMode, saturates: saturates && hasSaturatingMode,
        fractionBits, bias, width, emin, emax, hexDigits,
        largest: hidden | (BigInt('0x' + largest) & (hidden - 1n)), quietNan: BigInt('0x' + nan),
    };
}

// binary64, the double, which the page reads and writes before the
// module is loaded: its fields as the module gives them, which
// web.formats holds it to.
const DOUBLE = formatOf({ name: 'binary64', width: 64, precision: 53, exponent_bits: 11, bias: 1023,
    emin: -1022, emax: 1023, hex_digits: 16, has_infinity: true, has_saturating_mode: false,
    largest: '7fefffffffffffff', nan: '7ff8000000000000' });
const INT32_MIN = -(2n ** 31n);
const INT32_MAX = 2n ** 31n - 1n;

// A value is { kind: 'finite', sign, m, e }, worth (-1)^sign * m * 2^e with
// m a BigInt and e a Number, or { kind: 'inf', sign }, or
// { kind: 'nan', sign, rest } with `rest` its 63 bits below the sign.
const finite = (sign, m, e) => ({ kind: 'finite', sign, m, e });
const infinity = (sign) => ({ kind: 'inf', sign });
// A NaN's rest defaults to the double's quiet NaN, with no payload.
const notANumber = (sign, rest = DOUBLE.quietNan) => ({ kind: 'nan', sign, rest });
// Stryker disable next-line ConditionalExpression: an infinity or a NaN has no m either.
const isZero = (x) => x.kind === 'finite' && x.m === 0n;

function bitLength(n) {
    return n === 0n ? 0 : n.toString(2).length;
}

// Whether num / den >= 2^k. A value of exactly 2^k taken for less comes
// out of round() the same, through its carry into one more bit; and a
// BigInt shifted by a negative count shifts the other way, so either
// comparison serves for k = 0, or for any k.
function atLeastPowerOfTwo(num, den, k) {
    // Stryker disable next-line ConditionalExpression,EqualityOperator: as said above.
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
// Stryker disable next-line ArithmeticOperator: as said above.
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
    // Stryker disable next-line EqualityOperator: at 2^emin the shift is 0, and the hidden 1 is the exponent's 1.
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
const describeDouble = (bits) => describeBits(bits, DOUBLE);

const scratch = new DataView(new ArrayBuffer(8));

function bitsOfNumber(number) {
    scratch.setFloat64(0, number);
    return scratch.getBigUint64(0);
}

function numberOfBits(bits) {
    scratch.setBigUint64(0, bits);
    return scratch.getFloat64(0);
}

// The shortest text that strtod reads back to the same double, or that
// the page reads back to the same number of a narrower format; a NaN
// keeps its sign, not its payload. A narrower format's numbers are all
// doubles, whose digits, fewer and fewer, are tried until one reads back.
function shortestTextIn(bits, format) {
    const value = decodeBits(bits, format);
    const sign = value.sign ? '-' : '';
    if (value.kind !== 'finite') {
        return sign + value.kind;
    }
    const x = numberOfBits(encodeDouble(value));
    if (x === 0) {
        return sign + '0';
    }
    // The search below gives a double the same text, one digit count after another.
    // Stryker disable next-line ConditionalExpression,BlockStatement: as said above.
    if (format === DOUBLE) {
        return String(x);
    }
    let digits = 1;
    while (parseReal(String(Number(x.toPrecision(digits))), format).bits !== bits) {
        digits += 1;
    }
    return String(Number(x.toPrecision(digits)));
}

const shortestText = (bits) => shortestTextIn(bits, DOUBLE);

// The shortest text that strtod reads back to these very bits, a NaN's
// payload included, or null for a signalling NaN, which strtod never gives.
function operandText(bits, format = DOUBLE) {
    const { fraction, special } = fieldsOf(bits, format);
    if (!special || (fraction === 0n && format.hasInfinity)) {
        return shortestTextIn(bits, format);
    }
    const quietBit = 1n << BigInt(format.fractionBits - 1);
    if (format.hasInfinity && (fraction & quietBit) === 0n) {
        return null;
    }
    const payload = format.hasInfinity ? fraction & (quietBit - 1n) : 0n;
    return shortestTextIn(bits, format) + (payload === 0n ? '' : `(0x${payload.toString(16)})`);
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

// What printf's "%.3f" writes: the exact value rounded to three decimals,
// ties to even, as glibc does.
function printfThreeDecimals(x) {
    const sign = x.sign ? '-' : '';
    if (x.kind !== 'finite') {
        return sign + x.kind;
    }
    const num = (x.m * 1000n) << BigInt(Math.max(x.e, 0));
    const den = 1n << BigInt(Math.max(-x.e, 0));
    let thousandths = num / den;
    const rest = num % den;
    if (2n * rest > den || (2n * rest === den && (thousandths & 1n) === 1n)) {
        thousandths += 1n;
    }
    const digits = thousandths.toString().padStart(4, '0');
    return sign + digits.slice(0, -3) + '.' + digits.slice(-3);
}

// A finite value as a signed significand over a power of two: x = m * 2^e.
const signed = (x, e) => (x.sign ? -x.m : x.m) << BigInt(x.e - e);

// The parsers give { value, note } or { error }: the note or the message
// is shown beside the field.
const DECIMAL_TEXT = /^([+-]?)(?:(\d+)(?:\.(\d*))?|\.(\d+))(?:[eE]([+-]?\d+))?$/;
const HEX_TEXT = /^([+-]?)0[xX](?:([0-9a-fA-F]+)(?:\.([0-9a-fA-F]*))?|\.([0-9a-fA-F]+))(?:[pP]([+-]?\d+))?$/;
const SPECIAL_TEXT = /^([+-]?)(?:(inf(?:inity)?)|nan(?:\(([0-9A-Za-z_]*)\))?)$/i;
const OUT_OF_RANGE = 'Out of range for a double: strtod gives ';

// (-1)^sign * digits * radix^exponent rounded to a double, as strtod does,
// or to a narrower format, with a note when the text is beyond the
// format's numbers, or for a narrower format when it is not one of them.
// Far beyond them, the result is known without working out a power with
// millions of digits: `size` is the value's base-2 logarithm, roughly.
function nearestDouble(sign, digits, radix, exponent, format = DOUBLE) {
    if (digits === 0n) {
        return { value: finite(sign, 0n, 0) };
    }
    // The bounds and the size only spare an exact rounding that gives the
    // same double, and at an exponent of 0 either way of rounding serves.
    // Stryker disable ArithmeticOperator,EqualityOperator: as said above.
    const size = digits.toString(2).length + Number(exponent) * Math.log2(Number(radix));
    let [num, den] = [1n << 1100n, 1n];
    if (size < -1200) {
        [num, den] = [0n, 1n];
    } else if (size <= 1100) {
        const power = radix ** (exponent < 0n ? -exponent : exponent);
        [num, den] = exponent < 0n ? [digits, power] : [digits * power, 1n];
    }
    // Stryker restore ArithmeticOperator,EqualityOperator
    const value = round(sign, num, den, format, 'nearest');
    const signText = sign ? '-' : '';
    if (format !== DOUBLE) {
        // Beyond the format's numbers, whatever an overflow gives in it.
        const overflows = round(sign, num, den, { ...format, saturates: false, hasInfinity: true }, 'nearest')
            .kind === 'inf';
        const outOfRange = overflows || isZero(value);
        const exact = value.kind === 'finite' && (value.m << BigInt(Math.max(value.e, 0))) * den
            === num << BigInt(Math.max(-value.e, 0));
        const gives = exactDecimal(value);
        return outOfRange ? { value, note: `Out of range for ${format.name}: it gives ${gives}.` }
            : { value, note: exact ? undefined
                : `${format.name} has no such number: rounded to the nearest, ${gives}.` };
    }
    if (value.kind === 'inf') {
        return { value, note: `${OUT_OF_RANGE}${signText}inf.` };
    }
    return isZero(value) ? { value, note: `${OUT_OF_RANGE}${signText}0.` } : { value };
}

const TWO_TO_64 = 1n << 64n;

// The payload that glibc's strtod gives NaN(n): n read as strtoull reads
// it with base 0 (decimal, 0x hexadecimal, 0 octal), largest value when it
// is too large, only if the whole of n is that number; its low bits go
// below the quiet bit (51 of them in a double). Otherwise the payload is 0.
function nanPayload(sequence, format) {
    // Stryker disable next-line ArithmeticOperator: the bits above the payload are the quiet NaN's ones already.
    const payloadMask = format.hasInfinity ? (1n << BigInt(format.fractionBits - 1)) - 1n : 0n;
    // Stryker disable next-line StringLiteral: no other text without a digit is a number either.
    const number = /^(?:0[xX]([0-9a-fA-F]+)|(0[0-7]*)|([1-9][0-9]*))$/.exec(sequence ?? '');
    if (!number) {
        return 0n;
    }
    const value = number[1] !== undefined ? BigInt('0x' + number[1])
        : number[2] !== undefined ? BigInt('0o' + number[2]) : BigInt(number[3]);
    return value >= TWO_TO_64 ? payloadMask : value & payloadMask;
}

// Reads text as C's strtod does: decimal, hexadecimal (0x1.8p3), or a
// special, to a double or, rounded the same way, to a narrower format.
// Gives { bits, value, note } or { error }: the number's bits, its
// value, and the note or the message to show beside the field.
function parseReal(text, format = DOUBLE) {
    const trimmed = text.trim();
    if (trimmed === '') {
        return { error: 'Enter a number, such as 21.2.' };
    }
    const read = readReal(trimmed, format);
    return read.error ? read : { ...read, bits: encodeValue(read.value, format) };
}

function readReal(trimmed, format) {
    const special = SPECIAL_TEXT.exec(trimmed);
    if (special) {
        const sign = special[1] === '-' ? 1 : 0;
        if (special[2] && !format.hasInfinity) {
            const largest = exactDecimal(finite(0, format.largest, format.emax - format.fractionBits));
            return { error: `${format.name} has no infinities: its largest number is ${largest}.` };
        }
        return { value: special[2] ? infinity(sign) : notANumber(sign, format.quietNan | nanPayload(special[3],
            format)) };
    }
    const hex = HEX_TEXT.exec(trimmed);
    if (hex) {
        const fraction = hex[3] ?? hex[4] ?? '';
        // Stryker disable next-line StringLiteral: BigInt('') is 0 as well.
        const exponent = BigInt(hex[5] ?? '0') - 4n * BigInt(fraction.length);
        return nearestDouble(hex[1] === '-' ? 1 : 0, BigInt('0x' + (hex[2] ?? '') + fraction), 2n, exponent,
            format);
    }
    const match = DECIMAL_TEXT.exec(trimmed);
    if (!match) {
        if (/^[+-]?(\d+\.?\d*|\.\d+)[eE][+-]?$/.test(trimmed)) {
            return { error: 'The exponent has no digits: write 1e5 or 1e-5, or leave out the e.' };
        }
        return { error: 'Not a number: write it as 21.2, -1.5e-3, 0x1p3, inf or nan.' };
    }
    const fraction = match[3] ?? match[4] ?? '';
    // Stryker disable next-line StringLiteral: BigInt('') is 0 as well.
    const exponent = BigInt(match[5] ?? '0') - BigInt(fraction.length);
    return nearestDouble(match[1] === '-' ? 1 : 0, BigInt((match[2] ?? '') + fraction), 10n, exponent, format);
}

function parseInteger(text) {
    const trimmed = text.trim();
    if (trimmed === '') {
        return { error: 'Enter a whole number, such as 22.' };
    }
    if (!/^[+-]?\d+$/.test(trimmed)) {
        return { error: 'Not a whole number: write digits, with - before a negative one.' };
    }
    const value = BigInt(trimmed);
    if (value < INT32_MIN || value > INT32_MAX) {
        return { error: 'Out of range: a 32-bit integer is from -2147483648 to 2147483647.' };
    }
    return { value };
}

function binary(value, width) {
    return BigInt.asUintN(width, value).toString(2).padStart(width, '0');
}


// A number's bits in hex, in as many digits as its format's width needs.
const hexBits = (bits, format = DOUBLE) => bits.toString(16).padStart(format.hexDigits, '0');
const hex64 = (bits) => hexBits(bits, DOUBLE);

// A distance in steps, short: the exact decimal if it has five decimals
// or fewer, else rounded to four, halves up.
function shortSteps(x) {
    const exact = exactDecimal(x);
    if (!/\.\d{6}/.test(exact)) {
        return exact;
    }
    const tenThousandths = ((x.m * 20000n) / (1n << BigInt(-x.e)) + 1n) / 2n;
    const digits = tenThousandths.toString().padStart(5, '0');
    // Rounded, and said to be: "0.5" is exact, "about 0.5000" is not.
    return tenThousandths === 0n ? 'under 0.0001' : `about ${digits.slice(0, -4)}.${digits.slice(-4)}`;
}

// What a click on a bit or a step button does to an operand's value.
const flip = (bits, place, width) => BigInt.asUintN(width, bits ^ (1n << BigInt(place)));
// The next number up (direction 1) or down (-1), as C's nextafter(x, inf)
// or nextafter(x, -inf) for doubles: through zero, and no further than
// infinity, or than the largest number in a format without infinities.
function nextDouble(bits, direction, format = DOUBLE) {
    const x = decodeBits(bits, format);
    const up = direction === 1;
    if (x.kind === 'nan') {
        return bits;
    }
    const largest = !format.hasInfinity && x.m === format.largest && x.e === format.emax - format.fractionBits;
    if ((x.kind === 'inf' || largest) && (x.sign === 0) === up) {
        return bits;
    }
    if (isZero(x)) {
        return up ? 1n : (1n << BigInt(format.width - 1)) | 1n;
    }
    return (x.sign === 0) === up ? bits + 1n : bits - 1n;
}
const nextInteger = (value, direction) => BigInt.asIntN(32, value + BigInt(direction));


// A value from the module's significand (hex) and exponent.
const valueOf = ({ sign, significand, exponent }) => finite(sign, BigInt('0x' + significand), exponent);
// A distance in steps, numerator x 2^exponent, and one step less it.
const stepsOf = ({ numerator, exponent }) => finite(0, BigInt('0x' + numerator), exponent);
const rest = (x) => finite(0, (1n << BigInt(-x.e)) - x.m, x.e);

// Where the exact product lies on the number line, between the numbers
// around it as the record gives them (the line ends past the largest
// number, one step above it): in steps from one to the other, and the
// places of its marks from 0 to 1, with six decimals, rounded down.
function numberLine(record, x87Bits) {
    const { neighbours, sign } = record;
    const towardZero = valueOf(neighbours.toward_zero);
    if (neighbours.chosen === null) {
        return { below: towardZero, above: towardZero, chosen: null, stepsBelow: null, stepsAbove: null,
            places: { below: 0, exact: 0, x87: 0 } };
    }
    const awayFromZero = valueOf(neighbours.away_from_zero);
    const fromTowardZero = stepsOf(neighbours.distance_from_toward_zero);
    const [below, above] = sign === 0 ? [towardZero, awayFromZero] : [awayFromZero, towardZero];
    const stepsBelow = sign === 0 ? fromTowardZero : rest(fromTowardZero);
    const belowBits = BigInt('0x' + (sign === 0 ? neighbours.toward_zero : neighbours.away_from_zero).bits);
    const chosenTowardZero = neighbours.chosen === 'toward zero';
    const end = ({ bits, past_the_largest: pastTheLargest }) => ({ bits: BigInt('0x' + bits), pastTheLargest });
    const [belowEnd, aboveEnd] = [neighbours.toward_zero, neighbours.away_from_zero].map(end);
    return {
        below, above, chosen: chosenTowardZero === (sign === 0) ? 'below' : 'above',
        // Each end's bits, and whether it is the line's end past the largest number.
        ends: sign === 0 ? { below: belowEnd, above: aboveEnd } : { below: aboveEnd, above: belowEnd },
        stepsBelow, stepsAbove: rest(stepsBelow),
        places: { below: 0, above: 1, midpoint: 0.5,
            exact: Number((stepsBelow.m * 1000000n) >> BigInt(-stepsBelow.e)) / 1000000,
            x87: x87Bits === null || x87Bits === belowBits ? 0 : 1 },
    };
}

// The largest number at or below the exact product and the smallest at
// or above it, as the record gives them: the exact product itself where
// it is a number of the format or no finite one, an infinity past the
// largest number, or null where the format has no infinity there.
function aroundOf(record, exact, format) {
    const { neighbours, sign } = record;
    const exactOne = neighbours === null || (neighbours.chosen === null
        && neighbours.distance_from_toward_zero !== null);
    if (exactOne) {
        return { below: exact, above: exact };
    }
    const value = (neighbour) => (!neighbour.past_the_largest ? valueOf(neighbour)
        : format.hasInfinity ? infinity(neighbour.sign) : null);
    const [towardZero, awayFromZero] = [value(neighbours.toward_zero), value(neighbours.away_from_zero)];
    return sign === 0 ? { below: towardZero, above: awayFromZero } : { below: awayFromZero, above: towardZero };
}

// Everything that happens to the product of two numbers, given as their
// bits in `format` (as formatOf gives it, the double's by default): the
// module's record of it (web/module/record.hpp), under x86-64's rules, in
// the names the page's words and figures use. Every figure and every
// sentence of the page about the real product comes from this record.
//   a, b            each operand's bits, sign, kind, e and value
//   sign            the product's sign, the operands' signs combined
//   special         why the product is no finite number, or null
//   exact           the exact product; result, resultBits, resultKind:
//                   it rounded to nearest, ties to even (a NaN quiet,
//                   with no payload)
//   steps           the significands' product as bits and with a point,
//                   its cut, guard, round and sticky bits; null for a
//                   special product
//   gapCase         exact, below half, tie or above half, where the
//                   exact product lies in the gap between its
//                   neighbours; null for a product past the range
//   roundingCase    the same, but null for an infinite or NaN result
//   direction       none, towards zero or away from zero
//   carry           none, out of the p bits, into one more bit, or a
//                   first bit (nothing was kept, and 1 is added)
//   overflow        none, before rounding or after rounding
//   belowNormal, tinyAfterRounding   tiny before and after rounding
//   line            the number line: neighbours, steps, marks
//   x87, float      the results of rounding twice, and of floats; null
//                   but for doubles
//   around          the numbers at or below and at or above the exact
//                   product, null where the format has none
//   routine, flags  the module's record itself, and x86-64's exceptions
//   x86Rules        x86-64's rules, as the module gives them
//   machines        each machine's answer by its name: bits, flags (null
//                   where it reports none) and whether each operand signals
function realFacts(aBits, bBits, routine, format = DOUBLE) {
    const record = routine.product('linux-amd64', aBits, bBits, format.name, format.saturates);
    const operand = (bits, { kind, e, exponent, significand, sign }) => ({ bits, format, sign, kind, e, exponent,
        significand: significand === null ? null : BigInt('0x' + significand), value: decodeBits(bits, format) });
    const a = operand(aBits, record.operands[0]);
    const b = operand(bBits, record.operands[1]);
    const exact = record.exact.kind === 'nan' ? notANumber(0)
        : record.exact.kind === 'inf' ? infinity(record.exact.sign) : valueOf(record.exact);
    const result = exact.kind === 'nan' ? decodeBits(format.quietNan, format) : decodeBits(BigInt('0x' + record.x86.bits), format);
    const resultBits = encodeValue(result, format);
    const rounding = record.rounding;
    const facts = {
        a, b, format, sign: record.sign, special: record.special, exact, result, resultBits,
        resultKind: describeBits(resultBits, format).kind, steps: null, gapCase: null, roundingCase: null,
        direction: 'none', carry: 'none', overflow: 'none', belowNormal: false, tinyAfterRounding: false,
        line: null, x87: null, float: null, routine: record, flags: record.flags,
        x86Rules: routine.machines.find(({ name }) => name === 'linux-amd64').rules,
        machines: new Map(record.machines.map(({ name, bits, flags, signalling }) => [name,
            { bits: BigInt('0x' + bits), flags, signalling }])),
    };
    if (record.special === null && rounding === null) {
        facts.steps = { p: 0n, scale: 0, guard: 0n, round: 0n, sticky: 0n };
        facts.gapCase = 'exact';
        facts.roundingCase = 'exact';
        facts.line = { below: exact, above: exact, chosen: null, stepsBelow: null, stepsAbove: null,
            places: { below: 0, exact: 0, x87: 0 } };
    }
    const x87Bits = record.x87 === null ? null : BigInt('0x' + record.x87.bits);
    if (rounding !== null) {
        const p = exact.m;
        const scale = exact.e;
        const quantum = rounding.quantum;
        const below = quantum - scale;
        const top = record.steps.find(({ key }) => key === 'normalise').variables.exponent;
        const digits = p.toString(2).padStart(Math.max(2 * format.precision, below), '0');
        const bit = (name) => BigInt(record.steps.find(({ key }) => key === 'guard-round-and-sticky')
            .variables[name]);
        const kept = BigInt('0x' + record.neighbours.toward_zero.significand);
        const up = rounding.away_from_zero;
        const significant = p.toString(2);
        const { precision, fractionBits, emin } = format;
        const product = p.toString(2).padStart(2 * precision, '0');
        const aligned = '0'.repeat(Math.max(emin - 1 - top, 0)) + significant;
        facts.steps = {
            digits, kept: digits.slice(0, digits.length - below), dropped: digits.slice(digits.length - below),
            guard: bit('guard'), round: bit('round'), sticky: bit('sticky'), p, scale, top, quantum, below, up,
            rounded: kept + (up ? 1n : 0n),
            unnormalised: `${product.slice(0, 2).replace(/^0/, '')}.${product.slice(2)} × 2^${a.exponent
                + b.exponent}`,
            normalised: `1.${significant.slice(1, precision)}|${significant.slice(precision)} × 2^${top}`,
            subnormal: top >= emin ? ''
                : `0.${aligned.slice(0, fractionBits)}|${aligned.slice(fractionBits)} × 2^${emin}`,
        };
        facts.overflow = rounding.overflow;
        facts.gapCase = rounding.case;
        facts.roundingCase = facts.overflow === 'none' ? facts.gapCase : null;
        facts.direction = facts.gapCase === null || facts.gapCase === 'exact' ? 'none'
            : up ? 'away from zero' : 'towards zero';
        facts.carry = rounding.carry === 'out of the bits' ? `out of the ${precision} bits` : rounding.carry;
        facts.belowNormal = rounding.tiny_before_rounding;
        facts.tinyAfterRounding = rounding.tiny_after_rounding;
        if (facts.overflow !== 'before rounding') {
            facts.line = numberLine(record, x87Bits);
        }
    }
    facts.around = aroundOf(record, exact, format);
    if (record.x87 !== null) {
        const { extended, left_below_cut: leftBelowCut, made_tie: madeTie, same } = record.x87;
        const value = decodeBits(x87Bits, format);
        facts.x87 = { extended: extended === null ? value : valueOf({ sign: record.sign, ...extended }), value,
            same, leftBelowCut, madeTie };
        facts.float = decodeBits(BigInt('0x' + record.float.as_double), DOUBLE);
    }
    return facts;
}

// A row's value: its exact decimal, or a NaN with its bits, which tell
// its sign and payload.
const rowText = (value) => (value.kind === 'nan' ? `${exactDecimal(value)}, bits ${hex64(encodeDouble(value))}`
    : exactDecimal(value));

// The integer product's facts: the exact product of two 32-bit integers,
// what keeping its low 32 bits gives, and how many times 2^32 lie between
// the two (wraps): those that keeping the low 32 bits takes off (dropped),
// and one more where bit 31 is 1 (signBit), which two's complement reads
// as -2^31, not 2^31.
function integerFacts(i, j) {
    const exact = i * j;
    const product = BigInt.asIntN(32, exact);
    const unsigned = BigInt.asUintN(32, product);
    return { i, j, exact, product, unsigned, wraps: (exact - product) / 2n ** 32n,
        dropped: (exact - unsigned) / 2n ** 32n, signBit: unsigned >> 31n === 1n };
}

// The sticky bit from the operands' trailing zeros, with no product
// worked out: the product of x and y (BigInts other than 0) has only
// zeros below bit `place` exactly when their trailing zeros add up to
// `place` or more.
function stickyFromTrailingZeros(x, y, place) {
    const trailing = (value) => bitLength(value & -value) - 1;
    const zeros = [trailing(x), trailing(y)];
    return { zeros, sum: zeros[0] + zeros[1], sticky: zeros[0] + zeros[1] >= place ? 0n : 1n };
}

const arithmetic = {
    DOUBLE, formatOf, finite, infinity, notANumber, isZero, bitLength, round, roundValue,
    fieldsOf, decodeDouble, encodeDouble, describeDouble, decodeBits, encodeValue, describeBits,
    bitsOfNumber, numberOfBits, shortestText, shortestTextIn, operandText, exactDecimal,
    printfThreeDecimals, signed,
    parseReal, parseInteger, binary, hex64, hexBits, shortSteps, flip,
    nextDouble, nextInteger, realFacts, integerFacts, rowText, stickyFromTrailingZeros,
};
module.exports = arithmetic;
