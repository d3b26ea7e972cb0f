// The product explorer: reads the four operands, multiplies them with
// polsmos and polsmos2 from the WebAssembly module that module.js holds, and
// shows every figure of the two products and every step of the real one, as
// arithmetic.js works them out: this script is the page's own code alone.
//
// A classic script, not a module: Chromium runs no module script from a
// file:// page.
'use strict';

(function () {
    const {
        DOUBLE, roundValue, decodeDouble, describeDouble, bitsOfNumber, numberOfBits, shortestText, operandText,
        exactDecimal, printfThreeDecimals, parseReal, parseInteger, binary, hex64, shortSteps, flip, nextDouble,
        nextInteger, realFacts, integerFacts,
    } = mulshowArithmetic;
    const {
        decodedText, signsText, significandsText, decisionText, rangeText, x87Text, summaryText, lineEndLabels,
        nanNote, wrapText,
    } = mulshowWording;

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
        const integer = integerFacts(i.value, j.value);
        const { exact, wraps } = integer;
        const product = BigInt(polsmos(Number(i.value), Number(j.value)));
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
        show('int-wrap-note', wrapText(integer));
        delete element('integers').dataset.stale;
    }

    const MARKS = ['below', 'above', 'exact', 'midpoint', 'x87'];

    function placeMarks(positions) {
        for (const mark of MARKS) {
            const node = element(`${mark}-mark`);
            node.hidden = positions[mark] === undefined;
            node.style.left = node.hidden ? '' : `${(positions[mark] * 100).toFixed(4)}%`;
        }
    }

    // The number line: its marks, the distances in steps, and the labels of
    // its ends.
    function showNumberLine(facts) {
        const figure = element('number-line-figure');
        const { line } = facts;
        ['steps-below', 'steps-above', 'steps-below-short', 'steps-above-short'].forEach((id) => show(id, ''));
        const labels = line === null ? { below: 'below', above: 'above' } : lineEndLabels(facts);
        element('below-mark').querySelector('.label').textContent = labels.below;
        element('above-mark').querySelector('.label').textContent = labels.above;
        placeMarks(line === null ? {} : line.places);
        if (line === null) {
            figure.dataset.kind = facts.overflow === 'before rounding' ? 'overflow' : 'none';
            return;
        }
        if (line.chosen === null) {
            figure.dataset.kind = 'exact';
            show('steps-below', '0');
            show('steps-above', '0');
            return;
        }
        figure.dataset.kind = 'rounded';
        show('steps-below', exactDecimal(line.stepsBelow));
        show('steps-above', exactDecimal(line.stepsAbove));
        show('steps-below-short', shortSteps(line.stepsBelow));
        show('steps-above-short', shortSteps(line.stepsAbove));
        element('below-mark').classList.toggle('chosen', line.chosen === 'below');
        element('above-mark').classList.toggle('chosen', line.chosen === 'above');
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
        const aBits = current.a = a.bits;
        const bBits = current.b = b.bits;
        const productBits = bitsOfNumber(polsmos2(numberOfBits(aBits), numberOfBits(bBits)));
        const product = decodeDouble(productBits);
        const facts = realFacts(aBits, bBits);
        const { exact, x87, steps } = facts;

        for (const [name, operand] of [['a', facts.a], ['b', facts.b]]) {
            showBitButtons(`${name}-bits`, operand.bits, 64, [[1, 'sign'], [11, 'exponent'], [52, 'fraction']]);
            show(`${name}-exact`, exactDecimal(operand.value));
            if (document.activeElement !== element(`${name}-hex`)) {
                element(`${name}-hex`).value = hex64(operand.bits);
            }
            show(`${name}-kind`, operand.kind);
            show(`${name}-exponent`, operand.e === null ? 'none' : String(operand.e));
            show(`${name}-decoded`, decodedText(operand));
        }
        show('real-exact', exactDecimal(exact));
        show('real-below', exactDecimal(roundValue(exact, DOUBLE, 'down')));
        show('real-above', exactDecimal(roundValue(exact, DOUBLE, 'up')));
        show('real-product', exactDecimal(product));
        show('real-glance', shortestText(productBits));
        showBits('product-bits', doubleRuns(productBits));
        show('product-hex', hex64(productBits));
        const result = { ...describeDouble(productBits), bits: productBits };
        show('product-kind', result.kind);
        show('product-exponent', result.e === null ? 'none' : String(result.e));
        show('product-decoded', decodedText(result));
        show('real-printf', printfThreeDecimals(product));
        show('real-x87', exactDecimal(x87.value));
        show('x87-extended', exactDecimal(x87.extended));
        show('real-float', exactDecimal(facts.float));
        show('nan-note', nanNote(facts));
        show('rounding-case', facts.roundingCase ?? '');
        element('rounding-case-line').hidden = facts.roundingCase === null;

        element('real-steps').dataset.kind = facts.special === null ? 'finite' : 'special';
        show('step-signs', signsText(facts));
        const stepIds = ['significand-product', 'significand-point', 'significand-normalised', 'guard-bit',
            'round-bit', 'sticky-bit', 'step-significands', 'step-decision', 'step-range'];
        stepIds.forEach((id) => show(id, ''));
        if (steps) {
            showBits('significand-product', steps.p === 0n ? [['0', 'kept']] : [[steps.kept, 'kept'], ['|', 'cut'],
                [steps.dropped, 'dropped']]);
            show('significand-point', steps.unnormalised ?? '');
            show('significand-normalised', steps.normalised ?? '');
            show('guard-bit', String(steps.guard));
            show('round-bit', String(steps.round));
            show('sticky-bit', String(steps.sticky));
            show('step-significands', significandsText(facts));
            show('step-decision', decisionText(facts));
            show('step-range', rangeText(facts));
        }
        show('step-x87', x87Text(facts));
        showNumberLine(facts);
        show('rounding-summary', summaryText(facts));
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


    function start() {
        // The module imports nothing, and is small enough to compile at once.
        const module = new WebAssembly.Module(hexToBytes(mulshowModuleHex));
        const { polsmos, polsmos2 } = new WebAssembly.Instance(module, {}).exports;
        const update = { a: () => showReals(polsmos2), i: () => showIntegers(polsmos) };
        update.b = update.a;
        update.j = update.i;
        // Sets an operand from its value, as the shortest text that gives it.
        const setOperand = (name, value) => {
            element(name).value = ['a', 'b'].includes(name) ? operandText(value) ?? shortestText(value)
                : value.toString();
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
