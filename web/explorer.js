// The product explorer: reads the four operands, multiplies them with
// polsmos and polsmos2 from the WebAssembly module that module.js holds, and
// shows every figure of the two products and every step of the real one. All
// values beside the two products are worked out exactly, with BigInt: a
// double's exact decimal, the exact product, its neighbours, the guard, round
// and sticky bits, the x87 and float results. Floating point is used for
// nothing but calling polsmos2, reading its bits, and writing an operand as
// the shortest text that reads back to it.
//
// A classic script, not a module: Chromium runs no module script from a
// file:// page.
'use strict';

(function () {
    // The binary formats: significant bits (with the hidden one), and the
    // smallest and largest exponent of a normal number. x87's extended format
    // is taken with an unbounded exponent.
    const DOUBLE = { precision: 53, emin: -1022, emax: 1023 };
    const FLOAT = { precision: 24, emin: -126, emax: 127 };
    const X87 = { precision: 64, emin: null, emax: null };
    const BIAS = 1023;

    const INT32_MIN = -(2n ** 31n);
    const INT32_MAX = 2n ** 31n - 1n;

    // A value is { kind: 'finite', sign, m, e }, worth (-1)^sign * m * 2^e with
    // m a BigInt and e a Number, or { kind: 'inf', sign } or { kind: 'nan', sign }.
    const finite = (sign, m, e) => ({ kind: 'finite', sign, m, e });
    const infinity = (sign) => ({ kind: 'inf', sign });
    const notANumber = (sign) => ({ kind: 'nan', sign });
    const isZero = (x) => x.kind === 'finite' && x.m === 0n;

    function bitLength(n) {
        return n === 0n ? 0 : n.toString(2).length;
    }

    // Whether num / den >= 2^k.
    function atLeastPowerOfTwo(num, den, k) {
        return k >= 0 ? num >= den << BigInt(k) : num << BigInt(-k) >= den;
    }

    // Rounds (-1)^sign * num / den (num >= 0, den > 0) to `format`: to nearest
    // with ties to even, or 'down' towards -inf, or 'up' towards +inf.
    // Subnormal numbers and overflow are as IEEE 754 has them.
    function round(sign, num, den, format, direction) {
        if (num === 0n) {
            return finite(sign, 0n, 0);
        }
        const precision = format.precision;
        let exponent = bitLength(num) - bitLength(den);
        if (!atLeastPowerOfTwo(num, den, exponent)) {
            exponent -= 1;
        }
        let e = exponent - (precision - 1);
        if (format.emin !== null) {
            e = Math.max(e, format.emin - (precision - 1));
        }
        const scaledNum = e >= 0 ? num : num << BigInt(-e);
        const scaledDen = e >= 0 ? den << BigInt(e) : den;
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
        if (format.emax !== null && bitLength(m) + e > format.emax + 1) {
            if (direction === 'nearest' || (direction === 'up') === (sign === 0)) {
                return infinity(sign);
            }
            return finite(sign, (1n << BigInt(precision)) - 1n, format.emax - (precision - 1));
        }
        return finite(sign, m, e);
    }

    function roundValue(x, format, direction) {
        if (x.kind !== 'finite') {
            return x;
        }
        const num = x.e >= 0 ? x.m << BigInt(x.e) : x.m;
        const den = x.e >= 0 ? 1n : 1n << BigInt(-x.e);
        return round(x.sign, num, den, format, direction);
    }

    // A double's fields, from its 64 bits as a BigInt.
    function doubleFields(bits) {
        return { sign: Number(bits >> 63n), biased: Number((bits >> 52n) & 0x7ffn), fraction: bits & (2n ** 52n - 1n) };
    }

    function decodeDouble(bits) {
        const { sign, biased, fraction } = doubleFields(bits);
        if (biased === 0x7ff) {
            return fraction === 0n ? infinity(sign) : notANumber(sign);
        }
        if (biased === 0) {
            return finite(sign, fraction, DOUBLE.emin - 52);
        }
        return finite(sign, fraction | (1n << 52n), biased - BIAS - 52);
    }

    function encodeDouble(x) {
        const signBit = BigInt(x.sign) << 63n;
        if (x.kind === 'inf') {
            return signBit | (0x7ffn << 52n);
        }
        if (x.kind === 'nan') {
            return signBit | (0x7ffn << 52n) | (1n << 51n);
        }
        if (x.m === 0n) {
            return signBit;
        }
        // With 53 significant bits, then back to the subnormal exponent if
        // the value is below the smallest normal one.
        const shift = 53 - bitLength(x.m);
        let m = x.m << BigInt(shift);
        const e = x.e - shift;
        if (e + 52 < DOUBLE.emin) {
            m >>= BigInt(DOUBLE.emin - 52 - e);
            return signBit | m;
        }
        return signBit | (BigInt(e + 52 + BIAS) << 52n) | (m - (1n << 52n));
    }

    // The kind of a double, and its e: x = 1.f x 2^e for a normal one, and
    // 0.f x 2^-1022 for a subnormal one or a zero.
    function describeDouble(bits) {
        const { biased, fraction } = doubleFields(bits);
        if (biased === 0x7ff) {
            return { kind: fraction === 0n ? 'infinity' : 'NaN', e: null };
        }
        if (biased === 0) {
            return { kind: fraction === 0n ? 'zero' : 'subnormal', e: DOUBLE.emin };
        }
        return { kind: 'normal', e: biased - BIAS };
    }

    const scratch = new DataView(new ArrayBuffer(8));

    function bitsOfNumber(number) {
        scratch.setFloat64(0, number);
        return scratch.getBigUint64(0);
    }

    function numberOfBits(bits) {
        scratch.setBigUint64(0, bits);
        return scratch.getFloat64(0);
    }

    // The shortest text that strtod reads back to the same double; a NaN
    // keeps its sign, not its payload.
    function shortestText(bits) {
        const x = numberOfBits(bits);
        const sign = bits >> 63n ? '-' : '';
        if (Number.isNaN(x)) {
            return sign + 'nan';
        }
        if (!Number.isFinite(x)) {
            return sign + 'inf';
        }
        return x === 0 ? sign + '0' : String(x);
    }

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

    // What printf's "%.3f" writes: the exact value rounded to three decimals,
    // ties to even, as glibc does.
    function printfThreeDecimals(x) {
        const sign = x.sign ? '-' : '';
        if (x.kind !== 'finite') {
            return sign + x.kind;
        }
        let thousandths;
        if (x.e >= 0) {
            thousandths = (x.m * 1000n) << BigInt(x.e);
        } else {
            const den = 1n << BigInt(-x.e);
            const num = x.m * 1000n;
            thousandths = num / den;
            const rest = num % den;
            if (2n * rest > den || (2n * rest === den && (thousandths & 1n) === 1n)) {
                thousandths += 1n;
            }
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
    const SPECIAL_TEXT = /^([+-]?)(?:(inf(?:inity)?)|nan(?:\([0-9A-Za-z_]*\))?)$/i;
    const OUT_OF_RANGE = 'Out of range for a double: strtod gives ';

    // (-1)^sign * digits * radix^exponent rounded to a double, as strtod does,
    // with a note when the text is beyond the doubles. Far beyond them, the
    // result is known without working out a power with millions of digits:
    // `size` is the value's base-2 logarithm, roughly.
    function nearestDouble(sign, digits, radix, exponent) {
        if (digits === 0n) {
            return { value: finite(sign, 0n, 0) };
        }
        const size = digits.toString(2).length + Number(exponent) * Math.log2(Number(radix));
        const power = () => radix ** (exponent < 0n ? -exponent : exponent);
        const value = size > 1100 ? infinity(sign)
            : size < -1200 ? finite(sign, 0n, 0)
                : exponent < 0n ? round(sign, digits, power(), DOUBLE, 'nearest')
                    : round(sign, digits * power(), 1n, DOUBLE, 'nearest');
        if (value.kind === 'inf') {
            return { value, note: `${OUT_OF_RANGE}${sign ? '-' : ''}inf.` };
        }
        return isZero(value) ? { value, note: `${OUT_OF_RANGE}${sign ? '-' : ''}0.` } : { value };
    }

    // Reads text as C's strtod does: decimal, hexadecimal (0x1.8p3), or a
    // special.
    function parseReal(text) {
        const trimmed = text.trim();
        if (trimmed === '') {
            return { error: 'Enter a number, such as 21.2.' };
        }
        const special = SPECIAL_TEXT.exec(trimmed);
        if (special) {
            const sign = special[1] === '-' ? 1 : 0;
            return { value: special[2] ? infinity(sign) : notANumber(sign) };
        }
        const hex = HEX_TEXT.exec(trimmed);
        if (hex) {
            const fraction = hex[3] ?? hex[4] ?? '';
            const exponent = BigInt(hex[5] ?? '0') - 4n * BigInt(fraction.length);
            return nearestDouble(hex[1] === '-' ? 1 : 0, BigInt('0x' + (hex[2] ?? '') + fraction), 2n, exponent);
        }
        const match = DECIMAL_TEXT.exec(trimmed);
        if (!match) {
            if (/^[+-]?(\d+\.?\d*|\.\d+)[eE][+-]?$/.test(trimmed)) {
                return { error: 'The exponent has no digits: write 1e5 or 1e-5, or leave out the e.' };
            }
            return { error: 'Not a number: write it as 21.2, -1.5e-3, 0x1p3, inf or nan.' };
        }
        const fraction = match[3] ?? match[4] ?? '';
        const exponent = BigInt(match[5] ?? '0') - BigInt(fraction.length);
        return nearestDouble(match[1] === '-' ? 1 : 0, BigInt((match[2] ?? '') + fraction), 10n, exponent);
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

    const element = (id) => document.getElementById(id);

    function show(id, text) {
        element(id).textContent = text;
    }

    function binary(value, width) {
        return BigInt.asUintN(width, value).toString(2).padStart(width, '0');
    }

    // Whether two values are the same double; any two NaNs are.
    const sameDouble = (x, y) => (x.kind === 'nan' && y.kind === 'nan') || encodeDouble(x) === encodeDouble(y);

    const hex64 = (bits) => bits.toString(16).padStart(16, '0');

    // Writes bits into an element, each run of them in a span of the given
    // class, with a space between runs but before a marked one.
    function showBits(id, runs) {
        const target = element(id);
        target.replaceChildren();
        runs.forEach(([bits, className], index) => {
            if (index > 0 && !['low', 'cut', 'dropped'].includes(className)) {
                target.append(' ');
            }
            const run = document.createElement(className === 'low' ? 'mark' : 'span');
            run.className = className;
            run.textContent = bits;
            target.append(run);
        });
    }

    const doubleRuns = (bits) => {
        const text = binary(bits, 64);
        return [[text.slice(0, 1), 'sign'], [text.slice(1, 12), 'exponent'], [text.slice(12), 'fraction']];
    };

    // An operand's bits as buttons, most significant first, each of which
    // flips its bit: the buttons stay in place from one value to the next, so
    // that the keyboard's focus stays on the one pressed.
    function showBitButtons(id, bits, width, runs) {
        const target = element(id);
        if (target.querySelectorAll('button').length !== width) {
            target.replaceChildren();
            let place = width;
            runs.forEach(([length, className], index) => {
                if (index > 0) {
                    target.append(' ');
                }
                const run = document.createElement('span');
                run.className = className;
                for (let count = 0; count < length; count += 1) {
                    place -= 1;
                    const button = document.createElement('button');
                    button.type = 'button';
                    button.dataset.place = String(place);
                    run.append(button);
                }
                target.append(run);
            });
        }
        const text = binary(bits, width);
        target.querySelectorAll('button').forEach((button, index) => {
            button.textContent = text[index];
            button.setAttribute('aria-label', `bit ${button.dataset.place}: ${text[index]}, press to flip`);
        });
    }

    // Shows a field's message, or clears it; returns whether the field is valid.
    function report(id, parsed) {
        const field = element(id);
        element(id + '-error').textContent = parsed.error ?? '';
        if (parsed.error) {
            field.setAttribute('aria-invalid', 'true');
        } else {
            field.removeAttribute('aria-invalid');
        }
        return !parsed.error;
    }

    // Empties every result of a section; what it shows comes back with valid operands.
    function clear(section) {
        element(section).querySelectorAll('[data-out]').forEach((output) => output.replaceChildren());
        element(section).dataset.stale = 'true';
    }

    const current = { a: null, b: null, i: null, j: null };

    function showIntegers(polsmos) {
        const i = parseInteger(element('i').value);
        const j = parseInteger(element('j').value);
        const valid = [report('i', i), report('j', j)].every(Boolean);
        if (!valid) {
            current.i = current.j = null;
            clear('integers');
            return;
        }
        current.i = i.value;
        current.j = j.value;
        const exact = i.value * j.value;
        const product = BigInt(polsmos(Number(i.value), Number(j.value)));
        const wraps = (exact - product) / 2n ** 32n;
        showBitButtons('i-bits', i.value, 32, [[32, 'bits32']]);
        showBitButtons('j-bits', j.value, 32, [[32, 'bits32']]);
        show('int-exact', exact.toString());
        const exactBits = binary(exact, 64);
        showBits('int-exact-bits', [[exactBits.slice(0, 32), 'high'], [exactBits.slice(32), 'low']]);
        show('int-product', product.toString());
        show('int-product-unsigned', BigInt.asUintN(32, product).toString());
        showBits('int-product-bits', [[binary(product, 32), 'bits32']]);
        show('int-wraps', wraps.toString());
        show('int-glance', product.toString());
        show('int-wrap-note', wraps === 0n
            ? 'The exact product fits in 32 bits: polsmos returns it as it is.'
            : `The exact product does not fit in 32 bits: keeping the low 32 bits takes ${wraps} × 2³² off it, ` +
              'and what is left is read as a two\'s complement number.');
        delete element('integers').dataset.stale;
    }

    // The 53-bit significand of a finite double, hidden bit included, and its e.
    function significand(bits) {
        const { biased, fraction } = doubleFields(bits);
        return biased === 0 ? { m: fraction, e: DOUBLE.emin } : { m: fraction | (1n << 52n), e: biased - BIAS };
    }

    const power = (e) => `2^${e}`;

    // The operand's fields in words: sign, exponent as the bias plus e, and
    // the significand as 1.f or 0.f.
    function decodedText(bits) {
        const { sign, biased } = doubleFields(bits);
        const { kind, e } = describeDouble(bits);
        const text = binary(bits, 64);
        const exponent = biased === 0 ? `${text.slice(1, 12)} = 0: no hidden 1, and e = ${e}`
            : `${text.slice(1, 12)} = ${BIAS} + ${biased - BIAS}`;
        if (kind === 'infinity' || kind === 'NaN') {
            return `sign ${sign}, exponent ${text.slice(1, 12)} = ${BIAS} + ${biased - BIAS}, all ones: ` +
                `fraction ${kind === 'NaN' ? 'not 0: not a number' : '0: infinity'}`;
        }
        const lead = kind === 'normal' ? '1' : '0';
        return `sign ${sign}, exponent ${exponent}, significand ${lead}.${text.slice(12)} × ${power(e)}`;
    }

    // The doubles' product as the hardware makes it: the integer significands
    // multiplied, the cut where the double's bits end, the guard, round and
    // sticky bits below it, and the decision. The product is p * 2^scale.
    function multiplySteps(aBits, bBits) {
        const a = significand(aBits);
        const b = significand(bBits);
        const p = a.m * b.m;
        const scale = a.e + b.e - 104;
        if (p === 0n) {
            return { digits: '0', kept: '0', dropped: '', guard: 0n, round: 0n, sticky: 0n, p, scale, tie: false };
        }
        const top = bitLength(p) - 1 + scale;
        const quantum = Math.max(top - 52, DOUBLE.emin - 52);
        const below = quantum - scale;
        const digits = p.toString(2).padStart(Math.max(106, below), '0');
        const bit = (place) => (place >= 0 ? (p >> BigInt(place)) & 1n : 0n);
        const rest = below > 2 ? p & ((1n << BigInt(below - 2)) - 1n) : 0n;
        const guard = bit(below - 1);
        const round = bit(below - 2);
        const sticky = rest === 0n ? 0n : 1n;
        const kept = p >> BigInt(below);
        const up = guard === 1n && (round === 1n || sticky === 1n || (kept & 1n) === 1n);
        return {
            digits, kept: digits.slice(0, digits.length - below), dropped: digits.slice(digits.length - below),
            guard, round, sticky, p, scale, top, quantum, below, up, tie: guard === 1n && round + sticky === 0n,
            rounded: kept + (up ? 1n : 0n),
        };
    }

    function decisionText(steps, sign) {
        if (steps.p === 0n) {
            return 'A zero operand: the product is zero, and exact.';
        }
        if (steps.guard + steps.round + steps.sticky === 0n) {
            return 'Nothing but zeros below the cut: the product is exact, nothing is rounded.';
        }
        const way = (up) => (up ? 'up' : 'down') + (sign ? (up ? ', away from zero' : ', towards zero') : '');
        let text = steps.tie
            ? `Guard 1, round and sticky 0: exactly half a step, a tie, settled to even: rounded ${way(steps.up)}, ` +
              'so that the last bit kept is 0.'
            : steps.guard === 0n
                ? `Guard 0: less than half a step below the cut, rounded ${way(false)}.`
                : `Guard 1 and round or sticky 1: more than half a step, rounded ${way(true)}.`;
        const keptBits = steps.kept.replace(/^0+/, '').length;
        if (steps.up && bitLength(steps.rounded) > keptBits) {
            text += keptBits === 53
                ? ` Adding 1 carries out of the 53 bits: the significand becomes 10.000…0, renormalised to 1.000…0, ` +
                  `and the exponent goes from ${steps.top} to ${steps.top + 1}.`
                : ' Adding 1 carries into the next place: one more significant bit.';
        }
        return text;
    }

    function rangeText(steps, product) {
        if (product.kind === 'inf') {
            return 'Overflow: the rounded product is 2^1024 or more, beyond the largest double, ' +
                '1.111…1 × 2^1023, so the result is an infinity of the product\'s sign.';
        }
        if (steps.p !== 0n && isZero(product)) {
            return 'Underflow: the product is below half the smallest subnormal double, 2^-1074, and rounds to zero.';
        }
        if (steps.p !== 0n && steps.top < DOUBLE.emin) {
            return `Underflow: the product's first 1 is at 2^${steps.top}, below the smallest normal double, ` +
                `2^-1022: the result is subnormal, and keeps only the bits down to 2^-1074, ` +
                `${Math.max(0, steps.top + 1075)} of them, so the cut moves ${-1022 - steps.top} places left.`;
        }
        return 'Neither overflow nor underflow: the product is within the range of normal doubles.';
    }

    // x87's first rounding, to 64 bits, and what it leaves below the double's cut.
    function x87Text(steps, extended, x87, product) {
        if (extended.kind !== 'finite' || isZero(extended)) {
            return 'x87 has nothing to round here: it gives the same as polsmos2.';
        }
        const cut = steps.quantum;
        const length = cut - extended.e;
        const bits = length > 0 ? binary(extended.m, bitLength(extended.m)).padStart(length, '0').slice(-length) : '';
        const where = steps.top < DOUBLE.emin ? `a subnormal double's cut at 2^${cut}` : 'the double\'s 53 bits';
        const half = bits !== '' && /^10*$/.test(bits) && !steps.tie;
        const same = sameDouble(x87, product);
        return `x87 rounds the exact product to its 64-bit significand first, which keeps ` +
            `${length > 0 ? `${length} bits below the cut: ${bits}` : 'every bit'}; then to ${where}. ` +
            (half ? 'The first rounding left exactly half a step, a tie that the exact product did not have: ' +
                'the second settles it to even, ' : '') +
            (same ? 'x87 gives the same double.' : 'so x87 gives another result than polsmos2.');
    }

    // Where a value lies between the two ends of the number line, from 0 to
    // 1, with six decimals: an exact fraction, rounded down.
    function fraction(x, low, high) {
        const e = Math.min(x.e, low.e, high.e);
        const millionths = (signed(x, e) - signed(low, e)) * 1000000n / (signed(high, e) - signed(low, e));
        return Number(millionths) / 1000000;
    }

    // A distance in steps, short: the exact decimal if it has five decimals
    // or fewer, else rounded to four, halves up.
    function shortSteps(x) {
        const exact = exactDecimal(x);
        if (!/\.\d{6}/.test(exact)) {
            return exact;
        }
        const tenThousandths = ((x.m * 20000n) / (1n << BigInt(-x.e)) + 1n) / 2n;
        const digits = tenThousandths.toString().padStart(5, '0');
        return `${digits.slice(0, -4)}.${digits.slice(-4)}`;
    }

    const MARKS = ['below', 'above', 'exact', 'midpoint', 'x87'];

    function placeMarks(positions) {
        for (const mark of MARKS) {
            const node = element(`${mark}-mark`);
            node.hidden = positions[mark] === undefined;
            node.style.left = node.hidden ? '' : `${(positions[mark] * 100).toFixed(4)}%`;
        }
    }

    // The number line and the summary above it. Past the largest double the
    // line's upper end is 2^1024, where the rounding gives infinity.
    function showNumberLine(exact, product, x87, steps) {
        const figure = element('number-line-figure');
        const same = sameDouble(x87, product);
        const x87Result = x87.kind === 'inf' ? 'infinity'
            : sameDouble(x87, roundValue(exact, DOUBLE, 'down')) ? 'the one below' : 'the one above';
        const x87Sentence = same ? ' x87, rounding twice, gives the same.'
            : ` x87, rounding first to 64 bits and then to the double, gives another result, ${x87Result}.`;
        const subnormal = describeDouble(encodeDouble(product)).kind === 'subnormal'
            ? ' The result is subnormal: it has fewer than 53 significant bits.' : '';
        ['steps-below', 'steps-above', 'steps-below-short', 'steps-above-short'].forEach((id) => show(id, ''));
        placeMarks({});
        if (exact.kind !== 'finite') {
            figure.dataset.kind = 'none';
            return (exact.kind === 'nan'
                ? 'With a NaN operand, or infinity times zero, the product is NaN: there is nothing to round.'
                : 'An infinite operand gives an infinite product: there is nothing to round.') + x87Sentence;
        }
        if (bitLength(exact.m) + exact.e > 1024) {
            figure.dataset.kind = 'overflow';
            return `The exact product is 2^1024 or more, beyond the largest double: overflow, polsmos2 returns ` +
                `${exactDecimal(product)}.${x87Sentence}`;
        }
        const [below, above] = ['down', 'up'].map((direction) => {
            const end = roundValue(exact, DOUBLE, direction);
            return end.kind === 'inf' ? finite(end.sign, 1n, 1024) : end;
        });
        const gapExponent = Math.min(below.e, above.e);
        const gap = signed(above, gapExponent) - signed(below, gapExponent);
        if (gap === 0n) {
            figure.dataset.kind = 'exact';
            show('steps-below', '0');
            show('steps-above', '0');
            placeMarks({ below: 0, exact: 0, x87: 0 });
            return `The exact product is a double: polsmos2 returns it as it is.${subnormal}${x87Sentence}`;
        }
        // Two neighbouring doubles are a power of two apart, so the distances
        // in steps have a finite decimal.
        const stepExponent = gapExponent + bitLength(gap) - 1;
        const e = Math.min(exact.e, gapExponent);
        const offset = signed(exact, e) - signed(below, e);
        const stepsBelow = finite(0, offset, e - stepExponent);
        const stepsAbove = finite(0, (1n << BigInt(stepExponent - e)) - offset, e - stepExponent);
        figure.dataset.kind = 'rounded';
        show('steps-below', exactDecimal(stepsBelow));
        show('steps-above', exactDecimal(stepsAbove));
        show('steps-below-short', shortSteps(stepsBelow));
        show('steps-above-short', shortSteps(stepsAbove));
        const chosenBelow = encodeDouble(product) === encodeDouble(below);
        const x87Below = encodeDouble(x87) === encodeDouble(below);
        placeMarks({ below: 0, above: 1, midpoint: 0.5, exact: fraction(exact, below, above), x87: x87Below ? 0 : 1 });
        element('below-mark').classList.toggle('chosen', chosenBelow);
        element('above-mark').classList.toggle('chosen', !chosenBelow);
        const overflow = product.kind === 'inf' ? ', infinity: overflow' : '';
        const how = steps.tie ? 'The exact product lies halfway between two doubles, a tie, settled to even:'
            : 'Rounded once, to the nearer double:';
        return `${how} polsmos2 returns the one ${chosenBelow ? 'below' : 'above'}${overflow}.${subnormal}${x87Sentence}`;
    }

    function showReals(polsmos2) {
        const a = parseReal(element('a').value);
        const b = parseReal(element('b').value);
        show('a-note', a.note ?? '');
        show('b-note', b.note ?? '');
        const valid = [report('a', a), report('b', b)].every(Boolean);
        if (!valid) {
            current.a = current.b = null;
            clear('reals');
            element('number-line-figure').dataset.kind = 'none';
            return;
        }
        const aBits = current.a = encodeDouble(a.value);
        const bBits = current.b = encodeDouble(b.value);
        const productBits = bitsOfNumber(polsmos2(numberOfBits(aBits), numberOfBits(bBits)));
        const product = decodeDouble(productBits);
        const exact = exactProduct(decodeDouble(aBits), decodeDouble(bBits));
        const below = roundValue(exact, DOUBLE, 'down');
        const above = roundValue(exact, DOUBLE, 'up');
        const extended = roundValue(exact, X87, 'nearest');
        const x87 = roundValue(extended, DOUBLE, 'nearest');
        const toFloat = (bits) => roundValue(decodeDouble(bits), FLOAT, 'nearest');
        const floatProduct = roundValue(exactProduct(toFloat(aBits), toFloat(bBits)), FLOAT, 'nearest');

        for (const [name, bits, value] of [['a', aBits, a.value], ['b', bBits, b.value]]) {
            showBitButtons(`${name}-bits`, bits, 64, [[1, 'sign'], [11, 'exponent'], [52, 'fraction']]);
            show(`${name}-exact`, exactDecimal(value));
            if (document.activeElement !== element(`${name}-hex`)) {
                element(`${name}-hex`).value = hex64(bits);
            }
            const { kind, e } = describeDouble(bits);
            show(`${name}-kind`, kind);
            show(`${name}-exponent`, e === null ? 'none' : String(e));
            show(`${name}-decoded`, decodedText(bits));
        }
        show('real-exact', exactDecimal(exact));
        show('real-below', exactDecimal(below));
        show('real-above', exactDecimal(above));
        show('real-product', exactDecimal(product));
        show('real-glance', shortestText(productBits));
        showBits('product-bits', doubleRuns(productBits));
        show('product-hex', hex64(productBits));
        const productKind = describeDouble(productBits);
        show('product-kind', productKind.kind);
        show('product-exponent', productKind.e === null ? 'none' : String(productKind.e));
        show('product-decoded', decodedText(productBits));
        show('real-printf', printfThreeDecimals(product));
        show('real-x87', exactDecimal(x87));
        show('x87-extended', exactDecimal(extended));
        show('real-float', exactDecimal(floatProduct));
        show('nan-note', product.kind === 'nan'
            ? 'IEEE 754 gives a NaN result no particular sign: the sign bit above is the one this machine\'s ' +
              'polsmos2 gave.' : '');

        const aSign = Number(aBits >> 63n);
        const bSign = Number(bBits >> 63n);
        const finiteOperands = [aBits, bBits].every((bits) => doubleFields(bits).biased !== 0x7ff);
        const steps = finiteOperands ? multiplySteps(aBits, bBits) : null;
        const aE = significand(aBits).e;
        const bE = significand(bBits).e;
        element('real-steps').dataset.kind = finiteOperands ? 'finite' : 'special';
        show('step-signs', `Signs: ${aSign} xor ${bSign} = ${aSign ^ bSign}, a ${aSign ^ bSign ? 'negative' : 'positive'}` +
            ' product. ' + (finiteOperands ? `Exponents: ${aE} + ${bE} = ${aE + bE}.`
            : 'An infinity or a NaN has no exponent to add: IEEE 754 defines its product directly.'));
        const stepIds = ['significand-product', 'guard-bit', 'round-bit', 'sticky-bit', 'step-significands',
            'step-decision', 'step-range'];
        stepIds.forEach((id) => show(id, ''));
        if (steps) {
            showBits('significand-product', steps.p === 0n ? [['0', 'kept']] : [[steps.kept, 'kept'], ['|', 'cut'],
                [steps.dropped, 'dropped']]);
            show('guard-bit', String(steps.guard));
            show('round-bit', String(steps.round));
            show('sticky-bit', String(steps.sticky));
            show('step-significands', steps.p === 0n
                ? 'A significand of zero makes the product zero.'
                : `53 bits by 53 bits: the exact product, read with its point after the second digit, ` +
                  `times 2^${aE + bE}. Its first 1 is at 2^${steps.top}, and the double keeps the bits down to ` +
                  `2^${steps.quantum}; | marks that cut.`);
            show('step-decision', decisionText(steps, aSign ^ bSign));
            show('step-range', rangeText(steps, product));
        }
        show('step-x87', steps ? x87Text(steps, extended, x87, product) : 'x87 gives the same as polsmos2.');
        show('rounding-summary', showNumberLine(exact, product, x87, steps ?? { tie: false }));
        delete element('reals').dataset.stale;
    }

    // The operands come from the address when it names them; each change goes
    // back into the address, so that it links to what the page shows.
    const FIELDS = ['a', 'b', 'i', 'j'];

    function readAddress() {
        const query = new URLSearchParams(window.location.search);
        FIELDS.filter((name) => query.has(name)).forEach((name) => {
            element(name).value = query.get(name);
        });
    }

    function writeAddress() {
        const query = new URLSearchParams();
        FIELDS.forEach((name) => query.set(name, element(name).value));
        const address = new URL(window.location.href);
        address.search = query.toString();
        window.history.replaceState(null, '', address.href);
    }

    function hexToBytes(hex) {
        const bytes = new Uint8Array(hex.length / 2);
        for (let index = 0; index < bytes.length; index += 1) {
            bytes[index] = parseInt(hex.slice(2 * index, 2 * index + 2), 16);
        }
        return bytes;
    }

    // What a click on a bit or a step button does to an operand's value.
    const flip = (bits, place, width) => BigInt.asUintN(width, bits ^ (1n << BigInt(place)));
    // The next double up, as C's nextafter(x, inf): through zero, and no
    // further than infinity.
    function nextDouble(bits, direction) {
        const x = decodeDouble(bits);
        if (x.kind === 'nan' || (x.kind === 'inf' && (x.sign === 0) === (direction > 0))) {
            return bits;
        }
        if (isZero(x)) {
            return direction > 0 ? 1n : (1n << 63n) | 1n;
        }
        return (x.sign === 0) === (direction > 0) ? bits + 1n : bits - 1n;
    }
    const nextInteger = (value, direction) => BigInt.asIntN(32, value + BigInt(direction));

    function start() {
        // The module imports nothing, and is small enough to compile at once.
        const module = new WebAssembly.Module(hexToBytes(mulshowModuleHex));
        const { polsmos, polsmos2 } = new WebAssembly.Instance(module, {}).exports;
        const update = { a: () => showReals(polsmos2), i: () => showIntegers(polsmos) };
        update.b = update.a;
        update.j = update.i;
        // Sets an operand from its value, as the shortest text that gives it.
        const setOperand = (name, value) => {
            element(name).value = ['a', 'b'].includes(name) ? shortestText(value) : value.toString();
            update[name]();
            writeAddress();
        };
        readAddress();
        showIntegers(polsmos);
        showReals(polsmos2);
        element('integer-operands').addEventListener('input', () => {
            showIntegers(polsmos);
            writeAddress();
        });
        element('real-operands').addEventListener('input', (event) => {
            const name = event.target.id.replace('-hex', '');
            if (event.target.id.endsWith('-hex')) {
                const text = event.target.value.trim().replace(/^0x/i, '');
                if (!/^[0-9a-f]{1,16}$/i.test(text)) {
                    report(name, { error: 'Not a double\'s bits: write up to 16 hexadecimal digits.' });
                    return;
                }
                setOperand(name, BigInt('0x' + text));
                return;
            }
            showReals(polsmos2);
            writeAddress();
        });
        document.querySelectorAll('form').forEach((form) => {
            form.addEventListener('submit', (event) => event.preventDefault());
        });
        document.querySelector('main').addEventListener('click', (event) => {
            const button = event.target.closest('button');
            const name = button?.closest('[data-operand]')?.dataset.operand;
            if (!name || current[name] === null) {
                return;
            }
            const width = ['a', 'b'].includes(name) ? 64 : 32;
            const value = current[name];
            const direction = Number(button.dataset.step ?? 0);
            if (button.dataset.place !== undefined) {
                const flipped = flip(value, Number(button.dataset.place), width);
                setOperand(name, width === 32 ? BigInt.asIntN(32, flipped) : flipped);
            } else if (direction !== 0) {
                setOperand(name, width === 32 ? nextInteger(value, direction) : nextDouble(value, direction));
            }
        });
        document.body.dataset.ready = 'true';
        // For bench/web_load.cjs: the time from navigation until the results show.
        performance.mark('results-shown');
    }

    start();
}());
