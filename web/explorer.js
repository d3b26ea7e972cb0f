// The product explorer: reads the four operands, multiplies them with
// polsmos and polsmos2 from the WebAssembly module (routine.js), and shows
// every figure of the two products and every step of the real one, from the
// module's record of it (realFacts of arithmetic.js), in the words of
// wording.js: this script is the page's own code alone. page.js starts it.
'use strict';

const {
    DOUBLE, formatOf, decodeBits, describeBits, bitsOfNumber, numberOfBits, shortestTextIn,
    operandText, exactDecimal, printfThreeDecimals, parseReal, parseInteger, binary, hexBits, flip,
    nextDouble, nextInteger, realFacts, integerFacts, rowText,
} = require('./arithmetic.js');
const {
    decodedText, signsText, specialText, exponentsText, significandsText, normaliseText, cutText, decisionText,
    rangeText, overflowText, flagsText, x87Text, summaryText, machineDifferences, machinesNote,
    nanNote, wrapText, stepLines,
    terms, formatText, noProductText,
} = require('./wording.js');
const { attach: attachPractice } = require('./practice_view.js');
const { attach: attachMultiplierView } = require('./multiplier.js');
const { load } = require('./routine.js');
const {
    element, show, showBits, showDigits, showBitButtons, moveAmongBits, keepBitTabStop, report, clear,
} = require('./page_output.js');
const { showNumberLine } = require('./number_line.js');
const { showProductCard, clearProductCard } = require('./product_card.js');
const { showCutFigure, clearCutFigure } = require('./cut_figure.js');
const { showRangeFigure, clearRangeFigure } = require('./range_figure.js');

// The page's state, all of it, in one object, which only this script
// changes:
//   format          the format the reals are in, binary64 unless the
//                   address or the learner chooses another, saturating or not
//   current         each operand's value: a real's bits, an integer, or null
//                   where its field holds no valid one
//   routine         the lesson's routine, from the module, once loaded
//   machineChoices  the machines to choose from: every target, by its name
//                   in the table of targets, x86-64 first (x87's rules are
//                   the x87 row's, not a target's)
//   shownFacts      the facts of the reals' product as showReals last worked
//                   them out, or null where an operand is not valid: what
//                   the view inside the multiplier and the practice read
//   practiceSeed    the seed of the practice problem shown, or null
const state = {
    format: DOUBLE, current: { a: null, b: null, i: null, j: null }, routine: null, machineChoices: [],
    shownFacts: null, practiceSeed: null,
};

// The format's fields, most significant first: their widths and names.
const fieldWidths = () => [[1, 'sign'], [state.format.exponentBits, 'exponent'], [state.format.fractionBits, 'fraction']];

// A number's bits cut into its fields, each with its name.
const fieldRuns = (bits) => {
    const text = binary(bits, state.format.width);
    let start = 0;
    return fieldWidths().map(([width, name]) => {
        start += width;
        return [text.slice(start - width, start), name];
    });
};

// The practice's view, which sets a problem's operands as the fields do.
const practiceView = attachPractice({ state, setRealBits });

// The view inside the multiplier, which works out its product only once opened.
const multiplierView = attachMultiplierView(() => ({
    facts: state.shownFacts,
    integers: state.current.i === null ? null : { i: state.current.i, j: state.current.j },
}), () => state.routine);

function showIntegers(polsmos) {
    const i = parseInteger(element('i').value);
    const j = parseInteger(element('j').value);
    const valid = [report('i', i), report('j', j)].every(Boolean);
    if (!valid) {
        state.current.i = state.current.j = null;
        clear('integers');
        multiplierView.update();
        return;
    }
    state.current.i = i.value;
    state.current.j = j.value;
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

// A real operand read from its field as strtod reads it: its 64 bits, or
// null with the message beside the field. From here on the page works on
// the bits alone.
function readRealField(name) {
    const parsed = parseReal(element(name).value, state.format);
    show(`${name}-note`, parsed.note ?? '');
    state.current[name] = report(name, parsed) ? parsed.bits : null;
}

// A real operand set from its bits: its field shows the shortest text that
// strtod reads back to those very bits, or, for a signalling NaN, which no
// text gives, the NaN's text, with a note that the bits are kept.
function setRealBits(name, bits) {
    state.current[name] = bits;
    report(name, {});
    const text = operandText(bits, state.format);
    element(name).value = text ?? shortestTextIn(bits, state.format);
    show(`${name}-note`, text === null
        ? 'A signalling NaN: strtod reads no text as one, so the page keeps its bits, and the address its hex.'
        : '');
}

function showReals(polsmos2) {
    if (state.current.a === null || state.current.b === null) {
        state.shownFacts = null;
        clear('reals');
        const why = noProductText();
        clearProductCard(why);
        clearCutFigure(why);
        clearRangeFigure(why);
        showStepLines(null);
        element('number-line-figure').dataset.kind = 'none';
        multiplierView.update();
        return;
    }
    const aBits = state.current.a;
    const bBits = state.current.b;
    const facts = realFacts(aBits, bBits, state.routine, state.format);
    // A double's product is the library's polsmos2; another format's, the
    // routine's under x86-64's rules, which F16C's and float's multiplies
    // give for binary16 and binary32.
    const productBits = state.format === DOUBLE ? bitsOfNumber(polsmos2(numberOfBits(aBits), numberOfBits(bBits)))
        : facts.routine.bits;
    const product = decodeBits(productBits, state.format);
    state.shownFacts = facts;
    const { exact, x87, steps } = facts;

    for (const [name, operand] of [['a', facts.a], ['b', facts.b]]) {
        showBitButtons(`${name}-bits`, operand.bits, state.format.width, fieldWidths());
        showDigits(`${name}-exact`, exactDecimal(operand.value));
        if (document.activeElement !== element(`${name}-hex`)) {
            element(`${name}-hex`).value = hexBits(operand.bits, state.format);
        }
        show(`${name}-kind`, operand.kind);
        show(`${name}-exponent`, operand.exponent === null ? 'none' : String(operand.exponent));
        show(`${name}-decoded`, decodedText(operand));
    }
    showDigits('real-exact', exactDecimal(exact));
    const aroundText = (value) => (value === null ? `none: no ${state.format.name} number lies past the largest`
        : exactDecimal(value));
    showDigits('real-below', aroundText(facts.around.below));
    showDigits('real-above', aroundText(facts.around.above));
    showDigits('real-product', exactDecimal(product));
    show('real-glance', shortestTextIn(productBits, state.format));
    const flags = facts.flags.length === 0 ? 'none' : facts.flags.join(' ');
    show('real-flags', flags);
    show('real-flags-glance', flags);
    show('step-flags', flagsText(facts));
    showBits('product-bits', fieldRuns(productBits));
    show('product-hex', hexBits(productBits, state.format));
    const result = { ...describeBits(productBits, state.format), bits: productBits, format: state.format };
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
    showStepLines(facts);
    showRoutineVariables(facts);
    showMachine(facts);
    show('step-x87', x87Text(facts));
    showNumberLine(facts);
    showCutFigure(facts);
    showProductCard(facts, productBits);
    showRangeFigure(facts);
    show('rounding-summary', summaryText(facts));
    if (state.practiceSeed !== null) {
        practiceView.showProblemQuestions(practiceView.practiceFacts());
    }
    delete element('reals').dataset.stale;
    multiplierView.update();
}

// Each step's chip: its result in a line, and whether it did nothing for
// these operands; with no product, none.
function showStepLines(facts) {
    const lines = facts === null ? {} : stepLines(facts);
    element('real-steps').querySelectorAll('.step-line').forEach((chip) => {
        chip.textContent = lines[chip.dataset.line]?.text ?? '';
        chip.closest('li').dataset.idle = String(lines[chip.dataset.line]?.idle ?? false);
    });
}

// Under each step, the routine's variables as it leaves them, as its
// trace writes them; a step after the routine returned shows none.
function showRoutineVariables(facts) {
    for (const { key, reached, text } of facts.routine.steps) {
        show(`vars-${key}`, reached ? text || 'none' : 'not reached: the state.routine has returned');
    }
}

// The chosen machine's answer for the operands, written as #real-flags
// writes the exceptions ("-" for a machine that reports none), and how
// it differs from x86-64's.
function showMachine(facts) {
    const chosen = state.machineChoices.find(({ name }) => name === element('machine').value);
    const x86 = state.machineChoices[0];
    const answer = facts.machines.get(chosen.name);
    const flags = answer.flags === null ? '-' : answer.flags.join(' ') || 'none';
    show('machine-result', `${hexBits(answer.bits, state.format)} ${flags}`);
    show('machine-differences', machineDifferences(chosen.name, chosen.rules, facts, answer, facts.routine)
        .join(' ') || (chosen === x86 ? 'x86-64, whose rules the steps above follow.'
        : `${chosen.name.replace(/^linux-/, '')} gives what x86-64 gives for these operands.`));
}

// The example pressed: its line of what to notice as the card's caption,
// marked as the current one, and what it changes in view, the gap figure or
// the integers' product.
function showExample(example) {
    element('examples').querySelectorAll('button').forEach((button) => button.removeAttribute('aria-current'));
    example.setAttribute('aria-current', 'true');
    const note = element(example.getAttribute('aria-describedby')).cloneNode(true);
    note.querySelectorAll('[data-claim]').forEach((claim) => claim.removeAttribute('data-claim'));
    element('example-caption').replaceChildren(...note.childNodes);
    const changed = element(example.dataset.a === undefined ? 'int-product' : 'gap-figure');
    const box = changed.getBoundingClientRect();
    if (box.top < 0 || box.bottom > window.innerHeight) {
        changed.scrollIntoView({ block: 'center' });
    }
}

// The operands come from the address when it names them; each change goes
// back into the address, so that it links to what the page shows. A real
// whose text does not read back to its bits, a signalling NaN, is kept
// there by its bits in hex, as a-hex or b-hex.
const FIELDS = ['a', 'b', 'i', 'j'];
const REALS = ['a', 'b'];
// Bits in hex, in as many digits as the format's width, or fewer.
const isHexBits = (text) => new RegExp(`^[0-9a-f]{1,${state.format.hexDigits}}$`, 'i').test(text);

// Sets the reals' format, by its name and whether it saturates (a format
// with a saturating mode only): the choice, the words that name its
// numbers, and the rows that only doubles have.
function setFormat(name, saturates) {
    const described = state.routine.formats.find((known) => known.name === name) ?? state.routine.formats
        .find((known) => known.name === 'binary64');
    const saturating = described.has_saturating_mode;
    state.format = described.name === 'binary64' ? DOUBLE : formatOf(described, saturates);
    element('format').value = state.format.name;
    element('saturate').checked = state.format.saturates;
    element('saturate-choice').hidden = !saturating;
    const words = terms(state.format);
    document.querySelectorAll('[data-term]').forEach((term) => {
        term.textContent = words[term.dataset.term];
    });
    show('machines-note', machinesNote(state.format));
    document.querySelectorAll('[data-operand][data-step]').forEach((button) => {
        button.setAttribute('aria-label', button.getAttribute('aria-label')
            .replace(/^The .*? (before|after)/, `The ${words.noun} $1`));
    });
    document.body.dataset.format = state.format.name;
    show('format-note', formatText(state.format));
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
    if (state.machineChoices.some(({ name }) => name === query.get('machine'))) {
        element('machine').value = query.get('machine');
    }
}

function writeAddress() {
    const query = new URLSearchParams();
    FIELDS.forEach((name) => {
        const text = element(name).value;
        if (REALS.includes(name) && state.current[name] !== null && parseReal(text, state.format).bits !== state.current[name]) {
            query.set(`${name}-hex`, hexBits(state.current[name], state.format));
        } else {
            query.set(name, text);
        }
    });
    if (element('machine').value !== state.machineChoices[0].name) {
        query.set('machine', element('machine').value);
    }
    if (state.format !== DOUBLE) {
        query.set('format', state.format.name);
    }
    if (state.format.saturates) {
        query.set('saturate', '1');
    }
    if (state.practiceSeed !== null) {
        query.set('practice', String(state.practiceSeed));
    }
    const address = new URL(window.location.href);
    address.search = query.toString();
    window.history.replaceState(null, '', address.href);
}

// Starts the page on the module's bytes, as base64 text.
function start(moduleText) {
    state.routine = load(moduleText);
    state.machineChoices = state.routine.machines.filter(({ name }) => name !== 'x87');
    const { polsmos, polsmos2 } = state.routine;
    const update = { a: () => showReals(polsmos2), i: () => showIntegers(polsmos) };
    update.b = update.a;
    update.j = update.i;
    // Sets an operand from its value: a real's 64 bits, or an integer.
    const setOperand = (name, value) => {
        if (REALS.includes(name)) {
            practiceView.askToLeavePractice();
            setRealBits(name, value);
        } else {
            element(name).value = value.toString();
        }
        update[name]();
        writeAddress();
    };
    element('machine').append(...state.machineChoices.map(({ name }) => new Option(name, name)));
    element('format').append(...state.routine.formats.map(({ name }) => new Option(name, name)));
    readAddress();
    const seed = new URLSearchParams(window.location.search).get('practice');
    if (/^[1-9]\d{0,14}$/.test(seed ?? '')) {
        practiceView.showProblem(Number(seed));
    }
    showIntegers(polsmos);
    showReals(polsmos2);
    element('practice-leave-button').addEventListener('click', () => {
        practiceView.leavePractice();
        writeAddress();
    });
    element('practice-back').addEventListener('click', () => {
        practiceView.showProblem(state.practiceSeed);
        showReals(polsmos2);
        writeAddress();
    });
    element('practice-form').addEventListener('submit', (event) => {
        event.preventDefault();
        practiceView.checkPractice();
    });
    element('practice-export').addEventListener('click', () => {
        element('practice-record').value = JSON.stringify(practiceView.readRecord());
        element('practice-record-error').textContent = '';
    });
    element('practice-import').addEventListener('click', practiceView.importRecord);
    element('practice-next').addEventListener('click', () => {
        practiceView.showProblem(state.practiceSeed + 1);
        showReals(polsmos2);
        writeAddress();
        element('practice').scrollIntoView();
    });
    element('machine').addEventListener('change', () => {
        showReals(polsmos2);
        writeAddress();
    });
    // Another format reads the reals' texts again, rounded to it; during
    // practice, it draws the same seed's problem in that format.
    element('format-choice').addEventListener('change', () => {
        setFormat(element('format').value, element('saturate').checked);
        if (state.practiceSeed === null) {
            REALS.forEach(readRealField);
        } else {
            practiceView.showProblem(state.practiceSeed);
        }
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
                const whose = state.format === DOUBLE ? 'a double\'s bits' : `${state.format.name} bits`;
                report(name, { error: `Not ${whose}: write up to ${state.format.hexDigits} hexadecimal digits.` },
                    `${name}-hex`);
                return;
            }
            setOperand(name, BigInt('0x' + text));
            return;
        }
        practiceView.askToLeavePractice();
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
            practiceView.askToLeavePractice();
            setFormat('binary64', false);
        }
        named.forEach((name) => {
            element(name).value = example.dataset[name];
        });
        named.filter((name) => REALS.includes(name)).forEach(readRealField);
        showIntegers(polsmos);
        showReals(polsmos2);
        writeAddress();
        showExample(example);
    });
    // The gap figure, focused: the arrow keys step a by one number.
    element('gap-figure').addEventListener('keydown', (event) => {
        const direction = { ArrowRight: 1, ArrowLeft: -1 }[event.key];
        if (direction === undefined || state.current.a === null) {
            return;
        }
        event.preventDefault();
        setOperand('a', nextDouble(state.current.a, direction, state.format));
    });
    element('show-variables').addEventListener('change', (event) => {
        document.body.dataset.variables = event.target.checked ? 'shown' : 'hidden';
    });
    document.querySelectorAll('form').forEach((form) => {
        form.addEventListener('submit', (event) => event.preventDefault());
    });
    document.querySelector('main').addEventListener('click', (event) => {
        const button = event.target.closest('button');
        const name = button?.closest('[data-operand]')?.dataset.operand;
        if (!name || state.current[name] === null) {
            return;
        }
        const width = ['a', 'b'].includes(name) ? state.format.width : 32;
        const value = state.current[name];
        const direction = Number(button.dataset.step ?? 0);
        if (button.dataset.place !== undefined) {
            const flipped = flip(value, Number(button.dataset.place), width);
            setOperand(name, REALS.includes(name) ? flipped : BigInt.asIntN(32, flipped));
        } else if (direction !== 0) {
            setOperand(name, REALS.includes(name) ? nextDouble(value, direction, state.format)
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
    // A folded step that is the target, or a detail that holds it, opens first.
    const target = element(viewOn ? 'multiplier' : linked);
    const folded = target?.querySelector(':scope > details.step') ?? target;
    for (let fold = folded?.closest('details'); fold; fold = fold.parentElement.closest('details')) {
        fold.open = true;
    }
    target?.scrollIntoView();
    document.querySelector('main').addEventListener('keydown', moveAmongBits);
    document.querySelector('main').addEventListener('focusin', keepBitTabStop);
    document.body.dataset.ready = 'true';
    // For bench/web_load.cjs: the time from navigation until the results show.
    performance.mark('results-shown');
}

module.exports = { start };
