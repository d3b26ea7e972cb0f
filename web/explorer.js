// The product explorer: reads the four operands, multiplies them with
// polsmos and polsmos2 from the WebAssembly module that module.js holds, and
// shows every figure of the two products and every step of the real one, as
// arithmetic.js works them out: this script is the page's part alone.
//
// A classic script, not a module: Chromium runs no module script from a
// file:// page.
'use strict';

(function () {
    const {
        DOUBLE, FLOAT, X87, BIAS, finite, isZero, bitLength, roundValue, doubleFields, decodeDouble, encodeDouble,
        describeDouble, bitsOfNumber, numberOfBits, shortestText, operandText, exactProduct, exactDecimal, printfThreeDecimals,
        signed, parseReal, parseInteger, binary, sameDouble, hex64, significand, multiplySteps, fraction, shortSteps,
        flip, nextDouble, nextInteger,
    } = mulshowArithmetic;

    const element = (id) => document.getElementById(id);

    function show(id, text) {
        element(id).textContent = text;
    }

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

    // An exact decimal with more significant digits than LONG_DECIMAL is
    // shown short first: its first HEAD_DIGITS significant digits, how many
    // are left out, and its last TAIL_DIGITS, in place or, far from 1, times a
    // power of ten; null for one short enough to show whole.
    const LONG_DECIMAL = 30;
    const HEAD_DIGITS = 17;
    const TAIL_DIGITS = 6;

    function shortDecimal(text) {
        const match = /^(-?)(\d+)(?:\.(\d+))?$/.exec(text);
        if (!match) {
            return null;
        }
        const [, sign, whole, fraction = ''] = match;
        const significant = (whole + fraction).replace(/^0+/, '');
        if (significant.length <= LONG_DECIMAL) {
            return null;
        }
        const power = whole.length - 1 - (whole.length + fraction.length - significant.length);
        const left = `…(${significant.length - HEAD_DIGITS - TAIL_DIGITS} digits)…${significant.slice(-TAIL_DIGITS)}`;
        if (power < -4 || power >= 20) {
            return `${sign}${significant[0]}.${significant.slice(1, HEAD_DIGITS)}${left} × 10^${power}`;
        }
        let seen = 0;
        let end = text.search(/[1-9]/);
        while (seen < HEAD_DIGITS) {
            seen += /\d/.test(text[end]) ? 1 : 0;
            end += 1;
        }
        return text.slice(0, end) + left;
    }

    // Shows an exact decimal, and, for a long one, its short form as the
    // summary that opens it: the digits are one press away. A short one is
    // shown open, with no summary.
    function showDigits(id, text) {
        show(id, text);
        const short = shortDecimal(text);
        const digits = element(id).closest('details');
        show(`${id}-short`, short ?? '');
        if (short === null) {
            digits.open = true;
        } else if (digits.dataset.whole === 'true') {
            digits.open = false;
        }
        digits.dataset.whole = String(short === null);
    }

    // Past the largest double, the number line's end is 2^1024, where the
    // rounding gives infinity, and is labelled so.
    function labelLineEnds(below, above) {
        for (const [name, end] of [['below', below], ['above', above]]) {
            element(`${name}-mark`).querySelector('.label').textContent = end.kind === 'inf'
                ? `${end.sign ? '-' : ''}2^1024, ${end.sign ? '-' : ''}inf` : name;
        }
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

    // A real operand read from its field as strtod reads it: its 64 bits, or
    // null with the message beside the field. From here on the page works on
    // the bits alone.
    function readRealField(name) {
        const parsed = parseReal(element(name).value);
        show(`${name}-note`, parsed.note ?? '');
        current[name] = report(name, parsed) ? parsed.bits : null;
    }

    // A real operand set from its bits: its field shows the shortest text that
    // strtod reads back to those very bits, or, for a signalling NaN, which no
    // text gives, the NaN's text, with a note that the bits are kept.
    function setRealBits(name, bits) {
        current[name] = bits;
        report(name, {});
        const text = operandText(bits);
        element(name).value = text ?? shortestText(bits);
        show(`${name}-note`, text === null
            ? 'A signalling NaN: strtod reads no text as one, so the page keeps its bits, and the address its hex.'
            : '');
    }

    function showReals(polsmos2) {
        if (current.a === null || current.b === null) {
            clear('reals');
            element('number-line-figure').dataset.kind = 'none';
            return;
        }
        const aBits = current.a;
        const bBits = current.b;
        const productBits = bitsOfNumber(polsmos2(numberOfBits(aBits), numberOfBits(bBits)));
        const product = decodeDouble(productBits);
        const exact = exactProduct(decodeDouble(aBits), decodeDouble(bBits));
        const below = roundValue(exact, DOUBLE, 'down');
        const above = roundValue(exact, DOUBLE, 'up');
        const extended = roundValue(exact, X87, 'nearest');
        const x87 = roundValue(extended, DOUBLE, 'nearest');
        const toFloat = (bits) => roundValue(decodeDouble(bits), FLOAT, 'nearest');
        const floatProduct = roundValue(exactProduct(toFloat(aBits), toFloat(bBits)), FLOAT, 'nearest');

        for (const [name, bits] of [['a', aBits], ['b', bBits]]) {
            showBitButtons(`${name}-bits`, bits, 64, [[1, 'sign'], [11, 'exponent'], [52, 'fraction']]);
            showDigits(`${name}-exact`, exactDecimal(decodeDouble(bits)));
            if (document.activeElement !== element(`${name}-hex`)) {
                element(`${name}-hex`).value = hex64(bits);
            }
            const { kind, e } = describeDouble(bits);
            show(`${name}-kind`, kind);
            show(`${name}-exponent`, e === null ? 'none' : String(e));
            show(`${name}-decoded`, decodedText(bits));
        }
        showDigits('real-exact', exactDecimal(exact));
        showDigits('real-below', exactDecimal(below));
        showDigits('real-above', exactDecimal(above));
        showDigits('real-product', exactDecimal(product));
        show('real-glance', shortestText(productBits));
        showBits('product-bits', doubleRuns(productBits));
        show('product-hex', hex64(productBits));
        const productKind = describeDouble(productBits);
        show('product-kind', productKind.kind);
        show('product-exponent', productKind.e === null ? 'none' : String(productKind.e));
        show('product-decoded', decodedText(productBits));
        showDigits('real-printf', printfThreeDecimals(product));
        showDigits('real-x87', exactDecimal(x87));
        showDigits('x87-extended', exactDecimal(extended));
        showDigits('real-float', exactDecimal(floatProduct));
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
        labelLineEnds(below, above);
        delete element('reals').dataset.stale;
    }

    // The operands come from the address when it names them; each change goes
    // back into the address, so that it links to what the page shows. A real
    // whose text does not read back to its bits, a signalling NaN, is kept
    // there by its bits in hex, as a-hex or b-hex.
    const FIELDS = ['a', 'b', 'i', 'j'];
    const REALS = ['a', 'b'];
    const HEX_BITS = /^[0-9a-f]{1,16}$/i;

    function readAddress() {
        const query = new URLSearchParams(window.location.search);
        FIELDS.filter((name) => query.has(name)).forEach((name) => {
            element(name).value = query.get(name);
        });
        REALS.forEach(readRealField);
        REALS.filter((name) => HEX_BITS.test(query.get(`${name}-hex`) ?? '')).forEach((name) => {
            setRealBits(name, BigInt('0x' + query.get(`${name}-hex`)));
        });
    }

    function writeAddress() {
        const query = new URLSearchParams();
        FIELDS.forEach((name) => {
            const text = element(name).value;
            if (REALS.includes(name) && current[name] !== null && parseReal(text).bits !== current[name]) {
                query.set(`${name}-hex`, hex64(current[name]));
            } else {
                query.set(name, text);
            }
        });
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


    function start() {
        // The module imports nothing, and is small enough to compile at once.
        const module = new WebAssembly.Module(hexToBytes(mulshowModuleHex));
        const { polsmos, polsmos2 } = new WebAssembly.Instance(module, {}).exports;
        const update = { a: () => showReals(polsmos2), i: () => showIntegers(polsmos) };
        update.b = update.a;
        update.j = update.i;
        // Sets an operand from its value: a real's 64 bits, or an integer.
        const setOperand = (name, value) => {
            if (REALS.includes(name)) {
                setRealBits(name, value);
            } else {
                element(name).value = value.toString();
            }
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
                if (!HEX_BITS.test(text)) {
                    report(name, { error: 'Not a double\'s bits: write up to 16 hexadecimal digits.' });
                    return;
                }
                setOperand(name, BigInt('0x' + text));
                return;
            }
            readRealField(name);
            showReals(polsmos2);
            writeAddress();
        });
        // A named example sets the operands it names, as if typed.
        element('examples').addEventListener('click', (event) => {
            const example = event.target.closest('button');
            if (!example) {
                return;
            }
            const named = FIELDS.filter((name) => example.dataset[name] !== undefined);
            named.forEach((name) => {
                element(name).value = example.dataset[name];
            });
            named.filter((name) => REALS.includes(name)).forEach(readRealField);
            showIntegers(polsmos);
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
