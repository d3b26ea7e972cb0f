// The product explorer: reads the four operands, multiplies them with
// polsmos and polsmos2 from the WebAssembly module that module.js holds, and
// shows every figure of the two products and every step of the real one, as
// the module's routine (routine.js) and the exact arithmetic of
// arithmetic.js work them out: this script is the page's own code alone.
//
// A classic script, not a module: Chromium runs no module script from a
// file:// page.
'use strict';

(function () {
    const {
        DOUBLE, formatOf, decodeBits, describeBits, bitsOfNumber, numberOfBits, shortestTextIn,
        operandText, exactDecimal, printfThreeDecimals, parseReal, parseInteger, binary, hexBits, shortSteps, flip,
        nextDouble, nextInteger, realFacts, integerFacts, rowText,
    } = mulshowArithmetic;
    const {
        decodedText, signsText, specialText, exponentsText, significandsText, normaliseText, cutText, decisionText,
        rangeText, overflowText, flagsText, x87Text, summaryText, lineEndLabels, machineDifferences, machinesNote,
        nanNote, wrapText,
        practiceReason, practiceFlagsOnlyText, terms, formatText,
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

    // The format the reals are in, binary64 unless the address or the
    // learner chooses another, saturating or not.
    let format = DOUBLE;

    // The format's fields, most significant first: their widths and names.
    const fieldWidths = () => [[1, 'sign'], [format.exponentBits, 'exponent'], [format.fractionBits, 'fraction']];

    // A number's bits cut into its fields, each with its name.
    const fieldRuns = (bits) => {
        const text = binary(bits, format.width);
        let start = 0;
        return fieldWidths().map(([width, name]) => {
            start += width;
            return [text.slice(start - width, start), name];
        });
    };

    // An operand's bits as buttons, most significant first, each of which
    // flips its bit: the buttons stay in place from one value to the next, so
    // that the keyboard's focus stays on the one pressed. The bits are one
    // stop of the Tab key, the one last focused, and the arrow keys, Home and
    // End move among them (moveAmongBits).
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
                    button.tabIndex = place === width - 1 ? 0 : -1;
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

    // The keys that move the focus among an operand's bits, each to the bit it
    // names: the next or previous one, or the first or last.
    const BIT_KEYS = {
        ArrowLeft: (index) => index - 1, ArrowRight: (index) => index + 1,
        Home: () => 0, End: (index, count) => count - 1,
    };

    function moveAmongBits(event) {
        const button = event.target.closest('.bits[role="group"] button');
        if (!button || !(event.key in BIT_KEYS)) {
            return;
        }
        const buttons = [...button.closest('.bits').querySelectorAll('button')];
        const next = BIT_KEYS[event.key](buttons.indexOf(button), buttons.length);
        if (next >= 0 && next < buttons.length) {
            buttons[next].focus();
        }
        event.preventDefault();
    }

    // The bit last focused is the one that the Tab key comes back to.
    function keepBitTabStop(event) {
        const button = event.target.closest('.bits[role="group"] button');
        if (button) {
            button.closest('.bits').querySelectorAll('button').forEach((other) => {
                other.tabIndex = other === button ? 0 : -1;
            });
        }
    }

    // Shows an operand's message in its role="alert" element, or clears it,
    // and marks the field it is about invalid: its text, or its bits in hex.
    // Returns whether the operand is valid.
    function report(id, parsed, fieldId = id) {
        element(id + '-error').textContent = parsed.error ?? '';
        [element(id), element(`${id}-hex`)].filter(Boolean).forEach((field) => field.removeAttribute('aria-invalid'));
        if (parsed.error) {
            element(fieldId).setAttribute('aria-invalid', 'true');
        }
        return !parsed.error;
    }

    // Empties every result of a section; what it shows comes back with valid operands.
    function clear(section) {
        element(section).querySelectorAll('[data-out]').forEach((output) => output.replaceChildren());
        element(section).dataset.stale = 'true';
    }

    const current = { a: null, b: null, i: null, j: null };
    // The lesson's routine, from the module, once the page has loaded it, and
    // the machines to choose from: every target, by its name in the table of
    // targets, x86-64 first (x87's rules are the x87 row's, not a target's).
    let routine = null;
    let machineChoices = [];
    // The facts of the reals' product as showReals last worked them out, or
    // null where an operand is not a double: what the view inside the
    // multiplier and the practice read, not worked out again.
    let shownFacts = null;
    // The view inside the multiplier, which works out its product only once opened.
    const multiplierView = mulshowMultiplierView.attach(() => ({
        facts: shownFacts,
        integers: current.i === null ? null : { i: current.i, j: current.j },
    }), () => routine);

    function showIntegers(polsmos) {
        const i = parseInteger(element('i').value);
        const j = parseInteger(element('j').value);
        const valid = [report('i', i), report('j', j)].every(Boolean);
        if (!valid) {
            current.i = current.j = null;
            clear('integers');
            multiplierView.update();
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
        multiplierView.update();
    }

    // An exact decimal with more significant digits than LONG_DECIMAL is
    // shown short first: its first HEAD_DIGITS significant digits, how many
    // are left out, and its last TAIL_DIGITS, in place or, far from 1, times a
    // power of ten; null for one short enough to show whole. The head runs
    // three digits past the 17 that the shortest text of any double needs,
    // so that the last digit typed, which strtod rounded, shows as the
    // digits it stands for: 2.2250738585072014e-308 as 2.2250738585072013830….
    const LONG_DECIMAL = 30;
    const HEAD_DIGITS = 20;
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
        element('below-mark').classList.toggle('chosen', line !== null && line.chosen !== 'above');
        element('above-mark').classList.toggle('chosen', line?.chosen === 'above');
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
    }

    // A real operand read from its field as strtod reads it: its 64 bits, or
    // null with the message beside the field. From here on the page works on
    // the bits alone.
    function readRealField(name) {
        const parsed = parseReal(element(name).value, format);
        show(`${name}-note`, parsed.note ?? '');
        current[name] = report(name, parsed) ? parsed.bits : null;
    }

    // A real operand set from its bits: its field shows the shortest text that
    // strtod reads back to those very bits, or, for a signalling NaN, which no
    // text gives, the NaN's text, with a note that the bits are kept.
    function setRealBits(name, bits) {
        current[name] = bits;
        report(name, {});
        const text = operandText(bits, format);
        element(name).value = text ?? shortestTextIn(bits, format);
        show(`${name}-note`, text === null
            ? 'A signalling NaN: strtod reads no text as one, so the page keeps its bits, and the address its hex.'
            : '');
    }

    function showReals(polsmos2) {
        if (current.a === null || current.b === null) {
            shownFacts = null;
            clear('reals');
            element('number-line-figure').dataset.kind = 'none';
            multiplierView.update();
            return;
        }
        const aBits = current.a;
        const bBits = current.b;
        const facts = realFacts(aBits, bBits, routine, format);
        // A double's product is the library's polsmos2; another format's, the
        // routine's under x86-64's rules, which F16C's and float's multiplies
        // give for binary16 and binary32.
        const productBits = format === DOUBLE ? bitsOfNumber(polsmos2(numberOfBits(aBits), numberOfBits(bBits)))
            : facts.routine.bits;
        const product = decodeBits(productBits, format);
        shownFacts = facts;
        const { exact, x87, steps } = facts;

        for (const [name, operand] of [['a', facts.a], ['b', facts.b]]) {
            showBitButtons(`${name}-bits`, operand.bits, format.width, fieldWidths());
            showDigits(`${name}-exact`, exactDecimal(operand.value));
            if (document.activeElement !== element(`${name}-hex`)) {
                element(`${name}-hex`).value = hexBits(operand.bits, format);
            }
            show(`${name}-kind`, operand.kind);
            show(`${name}-exponent`, operand.exponent === null ? 'none' : String(operand.exponent));
            show(`${name}-decoded`, decodedText(operand));
        }
        showDigits('real-exact', exactDecimal(exact));
        const aroundText = (value) => (value === null ? `none: no ${format.name} number lies past the largest`
            : exactDecimal(value));
        showDigits('real-below', aroundText(facts.around.below));
        showDigits('real-above', aroundText(facts.around.above));
        showDigits('real-product', exactDecimal(product));
        show('real-glance', shortestTextIn(productBits, format));
        const flags = facts.flags.length === 0 ? 'none' : facts.flags.join(' ');
        show('real-flags', flags);
        show('real-flags-glance', flags);
        show('step-flags', flagsText(facts));
        showBits('product-bits', fieldRuns(productBits));
        show('product-hex', hexBits(productBits, format));
        const result = { ...describeBits(productBits, format), bits: productBits, format };
        show('product-kind', result.kind);
        show('product-exponent', result.e === null ? 'none' : String(result.e));
        show('product-decoded', decodedText(result));
        showDigits('real-printf', printfThreeDecimals(product));
        showDigits('real-x87', x87 ? rowText(x87.value) : '');
        showDigits('x87-extended', x87 ? rowText(x87.extended) : '');
        showDigits('real-float', facts.float ? rowText(facts.float) : '');
        show('nan-note', nanNote(facts));
        show('rounding-case', facts.roundingCase ?? '');
        element('rounding-case-line').hidden = facts.roundingCase === null;

        element('real-steps').dataset.kind = facts.special === null ? 'finite' : 'special';
        show('signs-sentence', signsText(facts));
        show('special-sentence', specialText(facts));
        show('exponents-sentence', exponentsText(facts));
        const stepIds = ['significand-product', 'significand-point', 'significand-normalised', 'significand-subnormal',
            'guard-bit', 'round-bit', 'sticky-bit', 'step-significands', 'normalise-sentence', 'cut-sentence',
            'step-decision', 'step-range', 'step-overflow'];
        stepIds.forEach((id) => show(id, ''));
        if (steps) {
            showBits('significand-product', steps.p === 0n ? [['0', 'kept']] : [[steps.kept, 'kept'], ['|', 'cut'],
                [steps.dropped, 'dropped']]);
            show('significand-point', steps.unnormalised ?? '');
            show('significand-normalised', steps.normalised ?? '');
            show('significand-subnormal', steps.subnormal ?? '');
            show('guard-bit', String(steps.guard));
            show('round-bit', String(steps.round));
            show('sticky-bit', String(steps.sticky));
            show('step-significands', significandsText(facts));
            show('normalise-sentence', normaliseText(facts));
            show('cut-sentence', cutText(facts));
            show('step-decision', decisionText(facts));
            show('step-range', rangeText(facts));
            show('step-overflow', overflowText(facts));
        }
        element('significand-subnormal-line').hidden = !steps?.subnormal;
        showRoutineVariables(facts);
        showMachine(facts);
        show('step-x87', x87Text(facts));
        showNumberLine(facts);
        show('rounding-summary', summaryText(facts));
        if (practiceSeed !== null) {
            showProblemQuestions(facts);
        }
        delete element('reals').dataset.stale;
        multiplierView.update();
    }

    // Under each step, the routine's variables as it leaves them, as its
    // trace writes them; a step after the routine returned shows none.
    function showRoutineVariables(facts) {
        for (const { key, reached, text } of facts.routine.steps) {
            show(`vars-${key}`, reached ? text || 'none' : 'not reached: the routine has returned');
        }
    }

    // The chosen machine's answer for the operands, written as #real-flags
    // writes the exceptions ("-" for a machine that reports none), and how
    // it differs from x86-64's.
    function showMachine(facts) {
        const chosen = machineChoices.find(({ name }) => name === element('machine').value);
        const x86 = machineChoices[0];
        const answer = routine.product(chosen.name, facts.a.bits, facts.b.bits, format.name, format.saturates);
        const flags = answer.flags === null ? '-' : answer.flags.join(' ') || 'none';
        show('machine-result', `${hexBits(answer.bits, format)} ${flags}`);
        show('machine-differences', machineDifferences(chosen.name, chosen.rules, facts, answer, facts.routine)
            .join(' ') || (chosen === x86 ? 'x86-64, whose rules the steps above follow.'
            : `${chosen.name.replace(/^linux-/, '')} gives what x86-64 gives for these operands.`));
    }

    // The operands come from the address when it names them; each change goes
    // back into the address, so that it links to what the page shows. A real
    // whose text does not read back to its bits, a signalling NaN, is kept
    // there by its bits in hex, as a-hex or b-hex.
    const FIELDS = ['a', 'b', 'i', 'j'];
    const REALS = ['a', 'b'];
    // Bits in hex, in as many digits as the format's width, or fewer.
    const isHexBits = (text) => new RegExp(`^[0-9a-f]{1,${format.hexDigits}}$`, 'i').test(text);

    // Sets the reals' format, by its name and whether it saturates (a format
    // with a saturating mode only): the choice, the words that name its
    // numbers, and the rows that only doubles have.
    function setFormat(name, saturates) {
        const described = routine.formats.find((known) => known.name === name) ?? routine.formats
            .find((known) => known.name === 'binary64');
        const saturating = described.has_saturating_mode;
        format = described.name === 'binary64' ? DOUBLE : formatOf(described, saturates);
        element('format').value = format.name;
        element('saturate').checked = format.saturates;
        element('saturate-choice').hidden = !saturating;
        const words = terms(format);
        document.querySelectorAll('[data-term]').forEach((term) => {
            term.textContent = words[term.dataset.term];
        });
        show('machines-note', machinesNote(format));
        document.querySelectorAll('[data-operand][data-step]').forEach((button) => {
            button.setAttribute('aria-label', button.getAttribute('aria-label')
                .replace(/^The .*? (before|after)/, `The ${words.noun} $1`));
        });
        document.body.dataset.format = format.name;
        show('format-note', formatText(format));
    }

    function readAddress() {
        const query = new URLSearchParams(window.location.search);
        setFormat(query.get('format'), query.get('saturate') === '1');
        FIELDS.filter((name) => query.has(name)).forEach((name) => {
            element(name).value = query.get(name);
        });
        REALS.forEach(readRealField);
        REALS.filter((name) => isHexBits(query.get(`${name}-hex`) ?? '')).forEach((name) => {
            setRealBits(name, BigInt('0x' + query.get(`${name}-hex`)));
        });
        // A name that is no target's is left out: the machine stays x86-64.
        if (machineChoices.some(({ name }) => name === query.get('machine'))) {
            element('machine').value = query.get('machine');
        }
    }

    function writeAddress() {
        const query = new URLSearchParams();
        FIELDS.forEach((name) => {
            const text = element(name).value;
            if (REALS.includes(name) && current[name] !== null && parseReal(text, format).bits !== current[name]) {
                query.set(`${name}-hex`, hexBits(current[name], format));
            } else {
                query.set(name, text);
            }
        });
        if (element('machine').value !== machineChoices[0].name) {
            query.set('machine', element('machine').value);
        }
        if (format !== DOUBLE) {
            query.set('format', format.name);
        }
        if (format.saturates) {
            query.set('saturate', '1');
        }
        if (practiceSeed !== null) {
            query.set('practice', String(practiceSeed));
        }
        const address = new URL(window.location.href);
        address.search = query.toString();
        window.history.replaceState(null, '', address.href);
    }

    // Practice (practice.js): the problem of a seed in the reals' fields,
    // with every figure that gives its answers away hidden (explorer.css)
    // until the learner checks them. The address keeps the seed.
    let practiceSeed = null;

    // Sets the seed's problem in the reals' fields, its questions unanswered;
    // showReals then asks them, from the product's facts.
    function showProblem(seed) {
        const { a, b } = mulshowPractice.problem(seed);
        // Practice is on doubles.
        setFormat('binary64', false);
        practiceSeed = seed;
        setRealBits('a', a);
        setRealBits('b', b);
        element('practice').hidden = false;
        element('practice-form').reset();
        element('practice-feedback').replaceChildren();
        showProgress(readRecord());
        document.body.dataset.practice = 'asking';
    }

    // What the problem asks, from its product's facts, and the exceptions as
    // the chosen machine raises them.
    function showProblemQuestions(facts) {
        const bitsAsked = mulshowPractice.questions(facts).includes('guard');
        element('practice-problem').textContent = `Problem ${practiceSeed}: ${element('a').value} × ` +
            `${element('b').value}, in the reals' fields below. ` + (bitsAsked ? 'Say what the bits below the cut ' +
            'are, which way the significand rounds, and which exceptions are raised; then check.'
            : practiceFlagsOnlyText(facts));
        element('practice-product-line').hidden = !bitsAsked;
        element('practice-product').textContent = bitsAsked ? `${facts.steps.kept}|${facts.steps.dropped}` : '';
        element('practice-bits').hidden = !bitsAsked;
        const machine = element('machine').value;
        element('practice-flags-legend').textContent = `The exceptions raised, as ${machine === machineChoices[0].name
            ? 'x86-64' : machine} raises them: check each`;
    }

    function leavePractice() {
        if (practiceSeed === null) {
            return;
        }
        practiceSeed = null;
        element('practice').hidden = true;
        delete document.body.dataset.practice;
    }

    // The facts of the problem's product, with the exceptions of the chosen
    // machine, and for a machine other than x86-64 its name and rules, which
    // the reasons follow.
    function practiceFacts() {
        const facts = shownFacts;
        const chosen = machineChoices.find(({ name }) => name === element('machine').value);
        if (chosen === machineChoices[0]) {
            return facts;
        }
        return { ...facts, flags: routine.product(chosen.name, current.a, current.b).flags, machine: chosen };
    }

    // The learner's record (practice.js), kept in this browser's
    // localStorage; a browser that keeps none starts from an empty one.
    const RECORD_KEY = 'mulshow-practice';

    function readRecord() {
        try {
            return mulshowPractice.parseRecord(localStorage.getItem(RECORD_KEY) ?? '');
        } catch {
            return mulshowPractice.emptyRecord();
        }
    }

    function keepRecord(record) {
        try {
            localStorage.setItem(RECORD_KEY, JSON.stringify(record));
        } catch {
            // A browser that keeps nothing for a page opened from a file: the
            // record lasts as long as the page.
        }
        showProgress(record);
    }

    function showProgress(record) {
        const { checked, allRight } = mulshowPractice.progress(record);
        const problems = (count) => `${count} ${count === 1 ? 'problem' : 'problems'}`;
        element('practice-progress').textContent = checked === 0 ? 'No problem checked yet.'
            : `${problems(checked)} checked, ${allRight} with every answer right.`;
    }

    function importRecord() {
        try {
            keepRecord(mulshowPractice.parseRecord(element('practice-record').value));
            element('practice-record-error').textContent = '';
        } catch (error) {
            element('practice-record-error').textContent = `${error.message} Your record is as it was.`;
        }
    }

    // Each answer against the facts, one line each with its reason; then the
    // page shows every step, from the first that the answers are about.
    function checkPractice() {
        const facts = practiceFacts();
        const given = Object.fromEntries(mulshowPractice.questions(facts).map((field) => {
            const input = element(`predict-${field}`);
            return [field, field === 'direction' ? input.value
                : ['guard', 'round', 'sticky'].includes(field) ? Number(input.checked) : input.checked];
        }));
        const graded = mulshowPractice.grade(facts, given, practiceReason);
        element('practice-feedback').replaceChildren(...graded.map(({ field, correct, reason }) => {
            const line = document.createElement('li');
            const label = field === 'direction' ? 'Rounding' : `${field[0].toUpperCase()}${field.slice(1)}`;
            line.dataset.field = field;
            line.dataset.correct = String(correct);
            line.textContent = `${label}: ${correct ? 'right' : 'wrong'}, ${reason}.`;
            return line;
        }));
        keepRecord(mulshowPractice.recorded(readRecord(), practiceSeed, graded));
        document.body.dataset.practice = 'revealed';
        element(graded.length > 4 ? 'step-guard-round-and-sticky' : 'step-exceptions').scrollIntoView();
    }

    // A page opened from the repository, not from a build, has no module.js:
    // it says so, with the command that builds it and a link to the built
    // page at the same operands.
    function showBuildNotice() {
        const built = new URL('../build/web/index.html', window.location.href);
        built.search = window.location.search;
        built.hash = window.location.hash;
        element('built-page').href = built.href;
        element('build-notice').hidden = false;
        document.body.dataset.ready = 'no-module';
    }

    function start() {
        if (typeof mulshowModule === 'undefined') {
            showBuildNotice();
            return;
        }
        routine = mulshowRoutine.load(mulshowModule);
        machineChoices = routine.machines.filter(({ name }) => name !== 'x87');
        const { polsmos, polsmos2 } = routine;
        const update = { a: () => showReals(polsmos2), i: () => showIntegers(polsmos) };
        update.b = update.a;
        update.j = update.i;
        // Sets an operand from its value: a real's 64 bits, or an integer.
        const setOperand = (name, value) => {
            if (REALS.includes(name)) {
                leavePractice();
                setRealBits(name, value);
            } else {
                element(name).value = value.toString();
            }
            update[name]();
            writeAddress();
        };
        element('machine').append(...machineChoices.map(({ name }) => new Option(name, name)));
        element('format').append(...routine.formats.map(({ name }) => new Option(name, name)));
        readAddress();
        const seed = new URLSearchParams(window.location.search).get('practice');
        if (/^[1-9]\d{0,14}$/.test(seed ?? '')) {
            showProblem(Number(seed));
        }
        showIntegers(polsmos);
        showReals(polsmos2);
        element('practice-form').addEventListener('submit', (event) => {
            event.preventDefault();
            checkPractice();
        });
        element('practice-export').addEventListener('click', () => {
            element('practice-record').value = JSON.stringify(readRecord());
            element('practice-record-error').textContent = '';
        });
        element('practice-import').addEventListener('click', importRecord);
        element('practice-next').addEventListener('click', () => {
            showProblem(practiceSeed + 1);
            showReals(polsmos2);
            writeAddress();
            element('practice').scrollIntoView();
        });
        element('machine').addEventListener('change', () => {
            showReals(polsmos2);
            writeAddress();
        });
        // Another format reads the reals' texts again, rounded to it.
        element('format-choice').addEventListener('change', () => {
            leavePractice();
            setFormat(element('format').value, element('saturate').checked);
            REALS.forEach(readRealField);
            showReals(polsmos2);
            writeAddress();
        });
        element('integer-operands').addEventListener('input', () => {
            showIntegers(polsmos);
            writeAddress();
        });
        element('real-operands').addEventListener('input', (event) => {
            const name = event.target.id.replace('-hex', '');
            if (event.target.id.endsWith('-hex')) {
                const text = event.target.value.trim().replace(/^0x/i, '');
                if (!isHexBits(text)) {
                    const whose = format === DOUBLE ? 'a double\'s bits' : `${format.name} bits`;
                    report(name, { error: `Not ${whose}: write up to ${format.hexDigits} hexadecimal digits.` },
                        `${name}-hex`);
                    return;
                }
                setOperand(name, BigInt('0x' + text));
                return;
            }
            leavePractice();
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
            // The named examples are doubles.
            if (named.some((name) => REALS.includes(name))) {
                leavePractice();
                setFormat('binary64', false);
            }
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
            const width = ['a', 'b'].includes(name) ? format.width : 32;
            const value = current[name];
            const direction = Number(button.dataset.step ?? 0);
            if (button.dataset.place !== undefined) {
                const flipped = flip(value, Number(button.dataset.place), width);
                setOperand(name, REALS.includes(name) ? flipped : BigInt.asIntN(32, flipped));
            } else if (direction !== 0) {
                setOperand(name, REALS.includes(name) ? nextDouble(value, direction, format)
                    : nextInteger(value, direction));
            }
        });
        // A link that names an element of the page and what it shows there,
        // as #step-decision:gapCase=tie, opens the page at that element;
        // #multiplier opens the view inside the multiplier on the reals,
        // #multiplier-integer on the integers.
        // What a link opens stands below the operands, which stay in sight on
        // a wide screen (explorer.css): by their height, kept as it changes.
        // Read at once only for a link's target, since reading it lays out
        // the page before it is shown.
        const operandsHeight = () => document.documentElement.style.setProperty('--operands-height',
            `${element('real-operands').offsetHeight}px`);
        new ResizeObserver(operandsHeight).observe(element('real-operands'));
        const linked = /^#([A-Za-z][\w-]*)/.exec(window.location.hash)?.[1] ?? '';
        if (linked) {
            operandsHeight();
        }
        const viewOn = { 'multiplier': 'real', 'multiplier-integer': 'integer' }[linked];
        if (viewOn) {
            multiplierView.open(viewOn);
        }
        element(viewOn ? 'multiplier' : linked)?.scrollIntoView();
        document.querySelector('main').addEventListener('keydown', moveAmongBits);
        document.querySelector('main').addEventListener('focusin', keepBitTabStop);
        document.body.dataset.ready = 'true';
        // For bench/web_load.cjs: the time from navigation until the results show.
        performance.mark('results-shown');
    }

    start();
}());
