// The product explorer: reads the four operands, multiplies them with
// polsmos and polsmos2 from the WebAssembly module that module.js holds, and
// shows every figure of the two products. All values beside the two products
// are worked out exactly, with BigInt: a double's exact decimal, the exact
// product, its neighbours, the x87 and float results. Floating point is used
// for nothing but calling polsmos2 and reading its bits.
//
// A classic script, not a module: Chromium runs no module script from a
// file:// page.
'use strict';

(function () {
    // The binary formats: significant bits (with the hidden one), exponent
    // bits, and the smallest and largest exponent of a normal number. x87's
    // extended format is taken with an unbounded exponent.
    const DOUBLE = { precision: 53, exponentBits: 11, emin: -1022, emax: 1023 };
    const FLOAT = { precision: 24, exponentBits: 8, emin: -126, emax: 127 };
    const X87 = { precision: 64, emin: null, emax: null };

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

    // The 64 bits of a double, as a BigInt, and back.
    function decodeDouble(bits) {
        const sign = Number(bits >> 63n);
        const biased = Number((bits >> 52n) & 0x7ffn);
        const fraction = bits & ((1n << 52n) - 1n);
        if (biased === 0x7ff) {
            return fraction === 0n ? infinity(sign) : notANumber(sign);
        }
        if (biased === 0) {
            return finite(sign, fraction, DOUBLE.emin - 52);
        }
        return finite(sign, fraction | (1n << 52n), biased - 1023 - 52);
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
        return signBit | (BigInt(e + 52 + 1023) << 52n) | (m - (1n << 52n));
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

    // The product of two values, exact. A NaN operand gives that NaN; infinity
    // times zero gives the default NaN of x86's SSE and x87 units, which is
    // negative, as polsmos2 gives it on x86.
    function exactProduct(x, y) {
        if (x.kind === 'nan') {
            return x;
        }
        if (y.kind === 'nan') {
            return y;
        }
        const sign = x.sign ^ y.sign;
        if (x.kind === 'inf' || y.kind === 'inf') {
            return isZero(x) || isZero(y) ? notANumber(1) : infinity(sign);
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

    // The difference x - y of two finite values, as a signed significand and
    // an exponent.
    function difference(x, y) {
        const e = Math.min(x.e, y.e);
        const signed = (v) => (v.sign ? -v.m : v.m) << BigInt(v.e - e);
        return { m: signed(x) - signed(y), e };
    }

    // The parsers give { value } or { error }, the message beside the field.
    const DECIMAL_TEXT = /^([+-]?)(?:(\d+)(?:\.(\d*))?|\.(\d+))(?:[eE]([+-]?\d+))?$/;
    const SPECIAL_TEXT = /^([+-]?)(?:(inf(?:inity)?)|nan(?:\([0-9A-Za-z_]*\))?)$/i;

    // Reads decimal text as C's strtod does, into the nearest value of
    // `format`. Far beyond the range of a double, the result is known without
    // working out a power of ten with millions of digits.
    function parseReal(text, format) {
        const trimmed = text.trim();
        if (trimmed === '') {
            return { error: 'Enter a number, such as 21.2.' };
        }
        const special = SPECIAL_TEXT.exec(trimmed);
        if (special) {
            const sign = special[1] === '-' ? 1 : 0;
            return { value: special[2] ? infinity(sign) : notANumber(sign) };
        }
        const match = DECIMAL_TEXT.exec(trimmed);
        if (!match) {
            if (/^[+-]?(\d+\.?\d*|\.\d+)[eE][+-]?$/.test(trimmed)) {
                return { error: 'The exponent has no digits: write 1e5 or 1e-5, or leave out the e.' };
            }
            return { error: 'Not a number: write it as 21.2, -1.5e-3, inf or nan.' };
        }
        const sign = match[1] === '-' ? 1 : 0;
        const whole = match[2] ?? '';
        const fraction = match[3] ?? match[4] ?? '';
        const digits = BigInt(whole + fraction);
        if (digits === 0n) {
            return { value: finite(sign, 0n, 0) };
        }
        const exponent = BigInt(match[5] ?? '0') - BigInt(fraction.length);
        const length = BigInt(digits.toString().length);
        if (length - 1n + exponent > 400n) {
            return { value: infinity(sign) };
        }
        if (length + exponent < -400n) {
            return { value: finite(sign, 0n, 0) };
        }
        const power = 10n ** (exponent < 0n ? -exponent : exponent);
        return {
            value: exponent < 0n
                ? round(sign, digits, power, format, 'nearest')
                : round(sign, digits * power, 1n, format, 'nearest'),
        };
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

    // Writes bits into an element, each run of them in a span of the given class.
    function showBits(id, runs) {
        const target = element(id);
        target.replaceChildren();
        runs.forEach(([bits, className], index) => {
            if (index > 0 && className !== 'low') {
                target.append(' ');
            }
            const run = document.createElement(className === 'low' ? 'mark' : 'span');
            run.className = className;
            run.textContent = bits;
            target.append(run);
        });
    }

    function doubleFields(bits) {
        const text = bits.toString(2).padStart(64, '0');
        return [[text.slice(0, 1), 'sign'], [text.slice(1, 12), 'exponent'], [text.slice(12), 'fraction']];
    }

    function binary(value, width) {
        return BigInt.asUintN(width, value).toString(2).padStart(width, '0');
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

    function clear(ids, section) {
        ids.forEach((id) => show(id, ''));
        element(section).dataset.stale = 'true';
    }

    const INTEGER_IDS = ['i-bits', 'j-bits', 'int-exact', 'int-exact-bits', 'int-product', 'int-product-bits'];
    const REAL_IDS = ['a-bits', 'a-exact', 'b-bits', 'b-exact', 'real-exact', 'real-below', 'real-above',
        'real-product', 'product-bits', 'real-printf', 'real-x87', 'real-float', 'steps-below', 'steps-above',
        'rounding-summary'];

    function showIntegers(polsmos) {
        const i = parseInteger(element('i').value);
        const j = parseInteger(element('j').value);
        const valid = [report('i', i), report('j', j)].every(Boolean);
        if (!valid) {
            clear(INTEGER_IDS, 'integer-results');
            return;
        }
        const exact = i.value * j.value;
        const product = polsmos(Number(i.value), Number(j.value));
        showBits('i-bits', [[binary(i.value, 32), 'bits32']]);
        showBits('j-bits', [[binary(j.value, 32), 'bits32']]);
        show('int-exact', exact.toString());
        const exactBits = binary(exact, 64);
        showBits('int-exact-bits', [[exactBits.slice(0, 32), 'high'], [exactBits.slice(32), 'low']]);
        show('int-product', String(product));
        showBits('int-product-bits', [[binary(BigInt(product), 32), 'bits32']]);
        delete element('integer-results').dataset.stale;
    }

    // Places the exact product on the number line between its neighbours,
    // and says which one polsmos2 and x87 chose.
    function showNumberLine(exact, below, above, product, x87) {
        const figure = element('number-line-figure');
        const belowMark = element('below-mark');
        const aboveMark = element('above-mark');
        const sameBits = (x, y) => encodeDouble(x) === encodeDouble(y);
        const neighbour = (x) => (sameBits(x, below) ? 'the one below' : 'the one above');
        belowMark.classList.toggle('chosen', product.kind !== 'nan' && sameBits(product, below));
        aboveMark.classList.toggle('chosen', product.kind !== 'nan' && sameBits(product, above));
        figure.dataset.kind = 'rounded';
        if (exact.kind === 'nan') {
            figure.dataset.kind = 'none';
            return 'With a NaN operand, or infinity times zero, the product is NaN: there is nothing to round.';
        }
        if (exact.kind === 'inf') {
            figure.dataset.kind = 'none';
            return 'An infinite operand gives an infinite product: there is nothing to round.';
        }
        if (below.kind === 'inf' || above.kind === 'inf') {
            figure.dataset.kind = 'overflow';
            return 'The exact product is beyond the largest double: polsmos2 returns ' + exactDecimal(product) +
                ', and so does x87.';
        }
        const gap = difference(above, below);
        const offset = difference(exact, below);
        if (gap.m === 0n) {
            figure.dataset.kind = 'exact';
            element('exact-mark').setAttribute('transform', 'translate(40 0)');
            show('steps-below', '0');
            show('steps-above', '0');
            return 'The exact product is a double: polsmos2 returns it as it is, and so does x87.';
        }
        // Two neighbouring doubles are a power of two apart, 2^gapExponent,
        // so the distances in steps have a finite decimal.
        let gapExponent = gap.e;
        let gapSignificand = gap.m;
        while ((gapSignificand & 1n) === 0n) {
            gapSignificand >>= 1n;
            gapExponent += 1;
        }
        const shift = BigInt(gapExponent - offset.e);
        show('steps-below', exactDecimal(finite(0, offset.m, -Number(shift))));
        show('steps-above', exactDecimal(finite(0, (gapSignificand << shift) - offset.m, -Number(shift))));
        const position = 40n + ((offset.m * 520n) >> shift);
        element('exact-mark').setAttribute('transform', `translate(${position} 0)`);
        const twice = sameBits(x87, product)
            ? 'x87, rounding twice, gives the same.'
            : `x87, rounding first to 64 bits and then to 53, gives ${neighbour(x87)} instead.`;
        return `polsmos2 rounds the exact product once, to the nearer double, ${neighbour(product)}. ${twice}`;
    }

    function showReals(polsmos2) {
        const a = parseReal(element('a').value, DOUBLE);
        const b = parseReal(element('b').value, DOUBLE);
        const valid = [report('a', a), report('b', b)].every(Boolean);
        if (!valid) {
            clear(REAL_IDS, 'real-results');
            element('number-line-figure').dataset.kind = 'none';
            return;
        }
        const aBits = encodeDouble(a.value);
        const bBits = encodeDouble(b.value);
        const productBits = bitsOfNumber(polsmos2(numberOfBits(aBits), numberOfBits(bBits)));
        const product = decodeDouble(productBits);
        // The operands as they are passed, so that a NaN keeps its sign.
        const exact = exactProduct(decodeDouble(aBits), decodeDouble(bBits));
        const below = roundValue(exact, DOUBLE, 'down');
        const above = roundValue(exact, DOUBLE, 'up');
        const x87 = roundValue(roundValue(exact, X87, 'nearest'), DOUBLE, 'nearest');
        const aFloat = parseReal(element('a').value, FLOAT).value;
        const bFloat = parseReal(element('b').value, FLOAT).value;
        const floatProduct = roundValue(exactProduct(aFloat, bFloat), FLOAT, 'nearest');

        showBits('a-bits', doubleFields(aBits));
        show('a-exact', exactDecimal(a.value));
        showBits('b-bits', doubleFields(bBits));
        show('b-exact', exactDecimal(b.value));
        show('real-exact', exactDecimal(exact));
        show('real-below', exactDecimal(below));
        show('real-above', exactDecimal(above));
        show('real-product', exactDecimal(product));
        showBits('product-bits', doubleFields(productBits));
        show('real-printf', printfThreeDecimals(product));
        show('real-x87', exactDecimal(x87));
        show('real-float', exactDecimal(floatProduct));
        show('steps-below', '');
        show('steps-above', '');
        show('rounding-summary', showNumberLine(exact, below, above, product, x87));
        delete element('real-results').dataset.stale;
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

    async function start() {
        // The module imports nothing.
        const { instance } = await WebAssembly.instantiate(hexToBytes(mulshowModuleHex), {});
        const { polsmos, polsmos2 } = instance.exports;
        readAddress();
        showIntegers(polsmos);
        showReals(polsmos2);
        element('integer-operands').addEventListener('input', () => {
            showIntegers(polsmos);
            writeAddress();
        });
        element('real-operands').addEventListener('input', () => {
            showReals(polsmos2);
            writeAddress();
        });
        document.querySelectorAll('form').forEach((form) => {
            form.addEventListener('submit', (event) => event.preventDefault());
        });
        document.body.dataset.ready = 'true';
        // For bench/web_load.cjs: the time from navigation until the results show.
        performance.mark('results-shown');
    }

    start();
}());
