// The product explorer's sentences: one function for each step of the page,
// each of which takes the facts that arithmetic.js works out for a product
// (realFacts, integerFacts) and writes what they say, computing nothing of
// its own. A CommonJS module, like arithmetic.js, which requires nothing.
'use strict';

const X87_SIGNIFICAND_BITS = 64;

// The words for a format's numbers and bounds, from its widths (a
// record's `format`): what a number is called, its precision, smallest
// normal number, smallest step, largest number, the line's end past it,
// and what an overflow gives.
function terms(format) {
    const { name, precision, fractionBits, emin, emax, hasInfinity, saturates } = format;
    const noun = name === 'binary64' ? 'double' : `${name} number`;
    const ones = (format.largest & ((1n << BigInt(fractionBits)) - 1n)).toString(2);
    const significand = fractionBits > 10 ? '1.111…1' : `1.${ones}`;
    const end = hasInfinity ? `2^${emax + 1}` : String((format.largest + 1n) * 2n ** BigInt(emax - fractionBits));
    return {
        noun, nouns: `${noun}s`, article: /^[aeiou]/.test(noun) ? 'an' : 'a', square: `${precision} × ${precision}`,
        precision, fractionBits, emin, bias: format.bias, end,
        smallestNormal: `the smallest normal ${noun}, 2^${emin}`, step: `2^${emin - fractionBits}`,
        largestValue: `${significand} × 2^${emax}`, largest: `the largest ${noun}, ${significand} × 2^${emax}`,
        returner: name === 'binary64' ? 'polsmos2' : 'soft_multiply_traced',
        overflowGives: saturates ? 'the largest number' : hasInfinity ? 'an infinity' : 'NaN',
        overflowKind: saturates ? 'normal' : hasInfinity ? 'infinity' : 'NaN',
    };
}

// The chosen format in words, from its widths: its fields, its range,
// what it does past it, and whose product the page shows for it.
function formatText(format) {
    const words = terms(format);
    const { name, width, exponentBits, fractionBits, precision, bias } = format;
    const fields = `${name}: ${width} bits, a sign, ${exponentBits} exponent bits and ${fractionBits} fraction ` +
        `bits; ${precision} significant bits with the hidden 1, and a bias of ${bias}. Its normal numbers run ` +
        `from 2^${words.emin} to ${words.largest}.`;
    const overflow = format.hasInfinity
        ? (format.saturates ? ' Saturating, an overflow and an infinity times a number give the largest number ' +
            'of the product\'s sign, not an infinity; a NaN stays a NaN.' : '')
        : ` It has no infinities: its top exponent holds numbers too, up to ${words.largestValue}, ` +
          'and only a significand of ones there is NaN. An overflow gives ' +
          `${format.saturates ? 'the largest number, saturating' : 'NaN, not saturating'}.`;
    const whose = {
        binary64: ' The product is polsmos2\'s, which multiplies doubles as x86-64 does.',
        binary32: ' x86-64 multiplies it as float: the product is the routine\'s, which float\'s multiply gives.',
        binary16: ' x86-64 multiplies it through float with F16C\'s conversions, exactly: the product is the ' +
            'routine\'s, which that gives.',
    }[name] ?? ` x86-64 has no multiply for ${name}: the product is IEEE 754's, ` +
        `${format.hasSaturatingMode ? 'the exact product converted as the Open Compute Project\'s 8-bit ' +
            'formats define, ' : ''}` +
        'by x86-64\'s conventions for NaNs and exceptions, as the routine gives it.';
    return fields + overflow + whose;
}

// Where each machine's answer in the format comes from: its rules for
// doubles, measured on that target, narrowed to the format; measured in
// the format only where a target multiplies it.
function machinesNote(format) {
    const routine = format.name === 'binary64' ? 'soft_polsmos2' : `soft_multiply_traced in ${format.name}`;
    const measured = 'measured by running the product of doubles on that target, natively, under Wine, ' +
        'Node.js\'s WASI or qemu-user';
    const narrowed = {
        binary64: '',
        binary32: ', and narrowed to binary32, as each target\'s float multiply, run in the tests, gives too',
        binary16: ', and narrowed to binary16, as the targets\' own binary16 multiplies (F16C\'s conversions, ' +
            'arm64\'s FP16, riscv64\'s Zfh), run in the tests, give too',
    }[format.name] ?? `, and narrowed to ${format.name}: no target here multiplies ${format.name}, so each ` +
        'answer is what those rules give, not a measurement';
    return `Each machine by its rules where IEEE 754 leaves it a choice, as the lesson's ${routine} takes ` +
        `them: each rule was ${measured}${narrowed}. "-" is a machine whose C library reports no exceptions.`;
}

// A sum of two numbers as a learner writes it: 1023 − 4, not 1023 + -4.
const sum = (left, right) => (right < 0 ? `${left} − ${-right}` : `${left} + ${right}`);
const places = (count) => `${count} ${count === 1 ? 'place' : 'places'}`;
const bits = (count) => `${count} ${count === 1 ? 'bit' : 'bits'}`;

// A typed slot of a sentence: a value of the facts that the sentence
// states, and the words that state it. A sentence function given an
// array puts each slot it writes there, so that a test checks the value
// against the facts, and the words are the ones the sentence is
// assembled from. The types:
//   direction   up, down, towards zero or away from zero: which way the
//               product was rounded, in the words its sign calls for
//   gap         exact, tie, below half or above half: where the exact
//               product lies between the doubles around it
//   neighbour   below or above: the double around it that is returned
//   kind        normal, subnormal, zero or infinity: the result's kind
//   count       the bits a subnormal result keeps above its cut
//   flag        { name, raised }: an exception raised, or not
//   tiny        { when, tiny }: tiny before rounding, or after rounding
//               with no bound on the exponent, or not
//   x87         same, below, above, infinity or another NaN: what x87
//               gives
//   rule        { machine, field, value }: a machine's rule, in the
//               words that RULE_WORDS gives its value
const slot = (slots, type, value, words) => {
    slots.push({ type, value, words });
    return words;
};

function direction(facts, slots) {
    const away = facts.direction === 'away from zero';
    const value = facts.sign ? (away ? 'away from zero' : 'towards zero') : (away ? 'up' : 'down');
    return slot(slots, 'direction', value, value);
}

// An operand's or the result's fields in words, in its `format`: sign,
// exponent as the bias plus e, and the significand as 1.f or 0.f; a NaN's
// quiet bit and payload.
function decodedText(operand) {
    const { format } = operand;
    const text = operand.bits.toString(2).padStart(format.width, '0');
    const [sign, exponent, fraction] = [text.slice(0, 1), text.slice(1, 1 + format.exponentBits),
        text.slice(1 + format.exponentBits)];
    if (operand.kind === 'infinity') {
        return `sign ${sign}, exponent ${exponent}, all ones, which no number has: fraction 0: infinity`;
    }
    if (operand.kind === 'NaN' && !format.hasInfinity) {
        return `sign ${sign}, exponent ${exponent}, all ones, and fraction ${fraction}, all ones: not a number, ` +
            `the one NaN of ${format.name}, which has no infinities`;
    }
    if (operand.kind === 'NaN') {
        const quiet = fraction[0] === '1' ? 'quiet, its first fraction bit 1' : 'signalling, its first fraction bit 0';
        const payload = BigInt('0b' + fraction.slice(1));
        return `sign ${sign}, exponent ${exponent}, all ones, which no number has: fraction not 0: not a number, ` +
            `${quiet}, payload ${payload === 0n ? '0' : '0x' + payload.toString(16)}`;
    }
    if (operand.kind === 'normal') {
        return `sign ${sign}, exponent ${exponent} = ${sum(format.bias, operand.e)}, significand 1.${fraction} × ` +
            `2^${operand.e}`;
    }
    return `sign ${sign}, exponent ${exponent} = 0: no hidden 1, significand 0.${fraction} × 2^${operand.e}`;
}

function signsText(facts) {
    const { a, b, sign } = facts;
    return facts.resultKind === 'NaN'
        ? `${a.sign} xor ${b.sign} = ${sign}, but the product is NaN, to which IEEE 754 gives no particular ` +
          'sign: Encode shows the one this machine gave.'
        : `${a.sign} xor ${b.sign} = ${sign}: a ${sign ? 'negative' : 'positive'} product.`;
}

// The operands that IEEE 754 settles before any significand is multiplied,
// as x86-64 settles them.
function specialText(facts) {
    if (facts.special === 'NaN operand') {
        const which = facts.a.kind === 'NaN' ? (facts.b.kind === 'NaN' ? 'the first, where both are' : 'the first')
            : 'the second';
        return `A NaN operand: the routine returns the NaN operand, ${which}, with its sign and payload, ` +
            'quieted (its first fraction bit set), as x86-64 does.';
    }
    if (facts.special === 'infinity times zero') {
        return 'Infinity times zero has no value: the routine returns x86-64\'s default NaN, with its sign bit ' +
            'set, and raises invalid.';
    }
    if (facts.special === 'infinite operand') {
        return 'An infinity times a number other than zero is an infinity of the product\'s sign: the routine ' +
            (facts.format.saturates ? `gives, as saturating ${facts.format.name} does, its largest number of ` +
                'that sign in its place.' : 'returns it.');
    }
    if (facts.a.kind === 'zero' || facts.b.kind === 'zero') {
        return 'A zero operand: the product is a zero of the product\'s sign, exactly: the routine returns it.';
    }
    return 'None: both operands are finite and not zero, so the routine goes on to their exponents.';
}

function exponentsText(facts) {
    const { a, b } = facts;
    return a.exponent === null || b.exponent === null
        ? 'Not reached: the routine has returned at Special operands.'
        : `Added: ${sum(a.exponent, b.exponent)} = ${a.exponent + b.exponent}.`;
}

function significandsText(facts) {
    const { steps } = facts;
    if (steps.p === 0n) {
        return 'A significand of zero makes the product zero: there is nothing to normalise or round.';
    }
    const { precision } = terms(facts.format);
    return `${precision} bits by ${precision} bits make up to ${2 * precision}: the exact product of the ` +
        `significands, with two bits before its point, times 2^${facts.a.exponent + facts.b.exponent}.`;
}

function normaliseText(facts) {
    const { steps } = facts;
    if (steps.p === 0n) {
        return '';
    }
    const added = facts.a.exponent + facts.b.exponent;
    const how = steps.top > added ? 'The product is 2 or more: its first 1 is already in place, and the ' +
        'exponent takes 1 more.' : 'The product is below 2: it moves one place left, and the exponent stays.';
    return `${how} With its first 1 before the point, it is times 2^${steps.top}.`;
}

function cutText(facts) {
    const { steps } = facts;
    if (steps.p === 0n) {
        return '';
    }
    const { precision, fractionBits, noun, step, article } = terms(facts.format);
    const keeps = `The routine keeps those ${precision} bits and the first ${64 - precision} below the cut, in ` +
        '64, their last bit 1 if any bit further down is 1.';
    if (facts.belowNormal) {
        return `The routine first cuts ${precision} significant bits from that first 1, down to ` +
            `2^${steps.top - fractionBits}, as for a normal ${noun}: | in the normalised form marks that cut. ` +
            `No ${noun} has a bit below ${step}, so the step below the range moves the cut up to ${step}, where ` +
            `| stands in the significands' product. ${keeps}`;
    }
    return `${article[0].toUpperCase()}${article.slice(1)} ${noun} keeps ${precision} significant bits from ` +
        'that first 1, down to ' +
        `2^${steps.top - fractionBits}: | marks that cut. ${keeps}`;
}

// Round: what the guard, round and sticky bits decide.
function decisionText(facts, slots = []) {
    const { steps } = facts;
    if (steps.p === 0n) {
        return 'A zero operand: the product is zero, and exact.';
    }
    const words = terms(facts.format);
    if (facts.overflow === 'before rounding') {
        return `The exact product's magnitude is ${words.end} or more before any rounding, beyond ` +
            `${words.largest}: whatever the bits below the cut are, no rounding brings it back, and it overflows.`;
    }
    const gap = (words) => slot(slots, 'gap', facts.gapCase, words);
    const text = {
        'exact': () => `Nothing but zeros below the cut: the product is ${gap('exact')}, nothing is rounded.`,
        'tie': () => `Guard 1, round and sticky 0: exactly half a step, ${gap('a tie')}, settled to even: ` +
            `rounded ${direction(facts, slots)}, so that the last bit kept is 0.`,
        'below half': () => `Guard 0: ${gap('less than half')} a step below the cut, rounded ` +
            `${direction(facts, slots)}.`,
        'above half': () => `Guard 1 and round or sticky 1: ${gap('more than half')} a step, rounded ` +
            `${direction(facts, slots)}.`,
    }[facts.gapCase]();
    const carry = {
        'none': '',
        [`out of the ${words.precision} bits`]: ` Adding 1 carries out of the ${words.precision} bits: the ` +
            'significand becomes 10.000…0, renormalised to 1.000…0, and the exponent goes from ' +
            `${steps.top} to ${steps.top + 1}.`,
        'into one more bit': ' Adding 1 carries into the next place: one more significant bit.',
        'a first bit': ` The kept bits were all 0: adding 1 gives the first significant bit, ${words.step}, ` +
            'with nothing to carry.',
    }[facts.carry];
    const overflowWords = words.overflowKind === 'infinity' ? 'infinity' : words.overflowGives;
    const reach = facts.overflow === 'after rounding'
        ? ` That reaches ${words.end}: it overflows, to ` +
          `${slot(slots, 'kind', words.overflowKind, overflowWords)}.`
        : facts.belowNormal && facts.resultKind === 'normal'
            ? ` That reaches 2^${words.emin}: a ${slot(slots, 'kind', 'normal', 'normal')} ${words.noun}.` : '';
    return text + carry + reach;
}

// Below the range: a product below 2^-1022, the cut moved up, tininess
// both ways, and where the product lands.
function rangeText(facts, slots = []) {
    const { steps } = facts;
    if (steps.p === 0n) {
        return 'Not reached: a zero operand gives a zero, of the product\'s sign.';
    }
    const words = terms(facts.format);
    if (!facts.belowNormal) {
        return `Not below the range: the product is ${words.smallestNormal}, or more, and the cut stays.`;
    }
    const moved = steps.quantum - (steps.top - words.fractionBits);
    const kept = steps.top - steps.quantum + 1;
    const count = slot(slots, 'count', Math.max(kept, 0), kept <= 0 ? 'no bit' : bits(kept));
    const keeps = `${count} ${kept > 1 ? 'are' : 'is'} kept`;
    return `The product is below ${words.smallestNormal}, where ${words.article} ${words.noun} is subnormal, ` +
        `0.f × 2^${words.emin}, and keeps no bit below ${words.step}: the routine shifts it ${places(moved)} ` +
        'right, so that the cut is at ' +
        `2^${steps.quantum}, and ${keeps} above it; a 1 that falls out is kept in the sticky bit. ` +
        `${tininessText(facts, slots)} ${belowNormalText(facts, slots)}`;
}

// Above the range: overflow, before or after rounding.
function overflowText(facts, slots = []) {
    const words = terms(facts.format);
    const overflow = () => slot(slots, 'flag', { name: 'overflow', raised: true }, 'Overflow');
    const infinity = () => slot(slots, 'kind', words.overflowKind, words.overflowGives);
    const why = words.overflowKind === 'infinity' ? ''
        : words.overflowKind === 'NaN' ? `: ${facts.format.name} has no infinities, and gives its NaN`
            : `: ${facts.format.name} saturates, giving its largest number in place of an infinity`;
    if (facts.overflow === 'before rounding') {
        return `${overflow()}: the exact product's magnitude is ${words.end} or more before rounding, beyond ` +
            `${words.largest}, so the result is ${infinity()} of the product's sign${why}.`;
    }
    if (facts.overflow === 'after rounding') {
        return `${overflow()}: the exact product's magnitude is below ${words.end}, but rounded it reaches ` +
            `${words.end}, beyond ${words.largest}, so the result is ${infinity()} of the product's sign${why}.`;
    }
    return facts.steps.p === 0n ? 'Not reached: a zero operand gives a zero, of the product\'s sign.'
        : `Not above the range: the rounded product is at most ${words.largest}.`;
}

// Each rule of a machine in words, by the rule's value as the module
// gives it (routine.js), never by the machine's name: a sentence that
// states a rule takes its words from here, in a typed slot.
const RULE_WORDS = {
    tininess: { after_rounding: 'tininess after rounding', before_rounding: 'tininess before rounding' },
};
const tininessWhen = (rules) => (rules.tininess === 'before_rounding' ? 'before' : 'after');
const ruleWords = (slots, machine, field, value) => slot(slots, 'rule', { machine, field, value },
    RULE_WORDS[field][value]);

// IEEE 754's tininess, both ways, and the underflow that x86-64 raises
// for a product below the normal range, as its rules look for it.
function tininessText(facts, slots = []) {
    const { emin, precision } = terms(facts.format);
    const tinyAfter = (words) => slot(slots, 'tiny', { when: 'after', tiny: facts.tinyAfterRounding }, words);
    const after = facts.tinyAfterRounding
        ? `it is still below 2^${emin}: ${tinyAfter('tiny after rounding too')}`
        : `it is 2^${emin}: ${tinyAfter('not tiny after rounding')}`;
    const underflow = facts.flags.includes('underflow');
    const raised = slot(slots, 'flag', { name: 'underflow', raised: underflow },
        underflow ? 'underflow is raised' : 'underflow is not raised');
    const before = slot(slots, 'tiny', { when: 'before', tiny: true }, 'Tiny before rounding');
    return `${before}: the exact product's magnitude is below 2^${emin}. Rounded to ${precision} bits with no ` +
        `bound on its exponent, ${after}. x86-64 looks for ` +
        `${ruleWords(slots, 'linux-amd64', 'tininess', facts.x86Rules.tininess)}, and raises underflow only ` +
        `for a tiny result that is inexact: ${raised}.`;
}

// Where a product below the normal range lands.
function belowNormalText(facts, slots = []) {
    const { steps } = facts;
    const kind = (words) => slot(slots, 'kind', facts.resultKind, words);
    const { smallestNormal, noun, step, emin } = terms(facts.format);
    const below = `The product's first 1 is at 2^${steps.top}, below ${smallestNormal}`;
    if (facts.resultKind === 'zero') {
        return facts.roundingCase === 'tie'
            ? `The product is exactly half the smallest subnormal ${noun}, ${step}: a tie, settled to even, ` +
              `which is ${kind('zero')}.`
            : `The product is below half the smallest subnormal ${noun}, ${step}, and rounds to ${kind('zero')}.`;
    }
    if (facts.resultKind === 'normal') {
        return `${below}, so the cut was at ${step}, but rounding carries ${facts.sign ? 'its magnitude' : 'it'} ` +
            `to 2^${emin}: the result is ${facts.sign ? 'the negative of ' : ''}the smallest ${kind('normal')} ` +
            `${noun}.`;
    }
    return facts.roundingCase === 'exact'
        ? `${below}: the result is ${kind('subnormal')}, and keeps only the bits down to ${step}, which hold ` +
          'the whole product: nothing is lost.'
        : `${below}: the result is ${kind('subnormal')}, and keeps only the bits down to ${step}, so bits are ` +
          'lost below the cut.';
}

// Why an exception is raised for a product: on x86-64, or on the machine
// that `facts.machine` names, { name, rules }, by its rules.
function flagCause(flag, facts) {
    const when = tininessWhen(facts.machine?.rules ?? facts.x86Rules);
    const { precision, end, noun } = terms(facts.format);
    return {
        invalid: facts.special === 'infinity times zero' ? 'infinity times zero has no value'
            : 'a signalling NaN operand',
        overflow: `the product's magnitude, rounded to ${precision} bits, is ${end} or more, beyond the ` +
            `largest ${noun}`,
        underflow: `the product is tiny ${when} rounding and inexact`,
        inexact: 'the result is not the exact product',
    }[flag];
}

// Why an exception is not raised for a product, on x86-64 or on
// `facts.machine`.
function flagAbsence(flag, facts) {
    const machine = facts.machine;
    if (machine && !machine.rules.can_raise.includes(flag)) {
        return `${machine.name} never reports ${flag}`;
    }
    const when = tininessWhen(machine?.rules ?? facts.x86Rules);
    const tiny = when === 'before' ? facts.belowNormal : facts.tinyAfterRounding;
    const { precision, end } = terms(facts.format);
    return {
        invalid: 'no operand is a signalling NaN, and the product is not infinity times zero',
        overflow: facts.special === null
            ? `the product's magnitude, rounded to ${precision} bits, stays below ${end}`
            : 'an infinity or a NaN that comes in is no overflow',
        underflow: facts.special !== null ? 'an infinity or a NaN that comes in is not rounded, and no underflow'
            : facts.steps.p === 0n ? 'a zero product is exact, and not tiny'
                : tiny ? `the product is tiny ${when} rounding, but exact`
                    : `the product is not tiny ${when} rounding`,
        inexact: 'the result is the exact product',
    }[flag];
}

// The exceptions step: each exception raised, with its cause, or why none is.
function flagsText(facts, slots = []) {
    const causes = Object.fromEntries(facts.flags.map((flag) => [flag, flagCause(flag, facts)]));
    if (facts.flags.length === 0) {
        const why = {
            'NaN operand': 'a quiet NaN operand gives a NaN quietly',
            'infinite operand': 'an infinity times a number other than zero is exactly an infinity' +
                (facts.format.saturates ? ', and saturating gives the largest number in its place with none' : ''),
        }[facts.special] ?? 'the result is the exact product';
        return `${slot(slots, 'flag', { name: 'any', raised: false }, 'No exception is raised')}: ${why}.`;
    }
    return facts.flags.map((flag) => `${slot(slots, 'flag', { name: flag, raised: true },
        `${flag[0].toUpperCase()}${flag.slice(1)}`)}: ${causes[flag]}.`).join(' ');
}

// x87's first rounding, to 64 bits, and what it leaves below the double's cut.
function x87Text(facts, slots = []) {
    const { x87, steps } = facts;
    if (x87 === null) {
        return '';
    }
    if (x87.value.kind === 'nan' && !x87.same) {
        return 'x87 has nothing to round here, but its loads quiet both NaN operands, and it takes the one with ' +
            'the larger fraction, or else the positive one: it ' +
            `${slot(slots, 'x87', 'another NaN', 'gives another NaN')} than polsmos2.`;
    }
    if (steps === null || steps.p === 0n || x87.extended.kind !== 'finite') {
        return `x87 has nothing to round here: it ${slot(slots, 'x87', 'same', 'gives the same')} as polsmos2.`;
    }
    const where = facts.belowNormal ? `the double's cut at 2^${steps.quantum}, where every double below ` +
        '2^-1022 ends' : 'the double\'s 53 bits';
    // The significand's bits from the double's cut down to its last one:
    // past 64 places, the first are zeros above the significand's first 1.
    const below = x87.leftBelowCut.length;
    const left = below === 0 ? 'every bit'
        : below <= X87_SIGNIFICAND_BITS ? `${bits(below)} below the cut: ${x87.leftBelowCut}`
            : `its ${X87_SIGNIFICAND_BITS} significant bits, all below the cut, the first of them ` +
              `${places(below - X87_SIGNIFICAND_BITS + 1)} below it`;
    const x87Slot = (value, words) => slot(slots, 'x87', value, words);
    const outcome = x87.same ? `${x87Slot('same', 'gives the same double')}.`
        : x87.value.kind === 'inf' ? `${x87Slot('infinity', 'overflows to infinity, where polsmos2 does not')}.`
            : `${x87Slot(facts.line.places.x87 === 0 ? 'below' : 'above', 'gives another result')} than polsmos2.`;
    return `x87 rounds the exact product to its 64-bit significand first, which keeps ${left}; then to ` +
        `${where}. ` + (x87.madeTie ? 'The first rounding left exactly half a step, a tie that the exact ' +
            'product did not have: the second settles it to even, so x87 ' : 'x87 ') + outcome;
}

function x87Sentence(facts, slots) {
    const { x87, line } = facts;
    if (x87 === null) {
        return '';
    }
    if (x87.same) {
        // Rounding twice only where there is a finite product to round.
        const how = facts.special === null && facts.overflow !== 'before rounding' ? ', rounding twice,' : '';
        return ` x87${how} ${slot(slots, 'x87', 'same', 'gives the same')}.`;
    }
    if (x87.value.kind === 'nan') {
        return ` x87 gives ${slot(slots, 'x87', 'another NaN', 'another NaN')}: its loads quiet both NaN ` +
            'operands, and it takes the one with the larger fraction, or else the positive one.';
    }
    const which = x87.value.kind === 'inf' ? slot(slots, 'x87', 'infinity', 'infinity')
        : line.places.x87 === 0 ? `the one ${slot(slots, 'x87', 'below', 'below')}`
            : `the one ${slot(slots, 'x87', 'above', 'above')}`;
    return ` x87, rounding first to 64 bits and then to the double, gives another result, ${which}.`;
}

// The summary above the number line.
function summaryText(facts, slots = []) {
    const kind = (words) => slot(slots, 'kind', facts.resultKind, words);
    const words = terms(facts.format);
    const { noun, nouns, returner } = words;
    const subnormal = facts.resultKind === 'subnormal'
        ? ` The result is ${kind('subnormal')}: it has fewer than ${words.precision} significant bits.` : '';
    const sign = facts.sign ? '-' : '';
    if (facts.special === 'NaN operand' || facts.special === 'infinity times zero') {
        return 'With a NaN operand, or infinity times zero, the product is NaN: there is nothing to round.' +
            x87Sentence(facts, slots);
    }
    if (facts.special === 'infinite operand') {
        const saturated = facts.format.saturates ? `, which saturating ${facts.format.name} gives as its ` +
            'largest number' : '';
        return `An infinite operand gives an infinite product${saturated}: there is nothing to round.` +
            x87Sentence(facts, slots);
    }
    if (facts.overflow === 'before rounding') {
        const gives = facts.resultKind === 'normal' ? `${facts.sign ? 'the negative of ' : ''}${words.overflowGives}`
            : facts.resultKind === 'NaN' ? 'NaN' : `${sign}inf`;
        return `The exact product's magnitude is ${words.end} or more, beyond the largest ${noun}: overflow, ` +
            `${returner} returns ${slot(slots, 'kind', facts.resultKind, gives)}.${x87Sentence(facts, slots)}`;
    }
    if (facts.roundingCase === 'exact') {
        return `The ${slot(slots, 'gap', 'exact', 'exact')} product is ${words.article} ${noun}: ${returner} ` +
            'returns it as it ' +
            'is.' +
            `${subnormal}${x87Sentence(facts, slots)}`;
    }
    // gapCase, not roundingCase, which is empty for a tie that overflows.
    const how = facts.gapCase === 'tie'
        ? `The exact product lies halfway between two ${nouns}, ${slot(slots, 'gap', 'tie', 'a tie')}, settled ` +
          'to even:'
        : facts.overflow === 'after rounding'
            ? `Rounded once, the product's magnitude reaches ${words.end}, past the largest ${noun}:`
            : `Rounded once, to the nearer ${noun}:`;
    const overflowWords = words.overflowKind === 'infinity' ? 'infinity' : words.overflowGives;
    const overflow = facts.overflow === 'after rounding'
        ? `, ${slot(slots, 'kind', words.overflowKind, overflowWords)}: overflow` : '';
    const normal = facts.belowNormal && facts.resultKind === 'normal'
        ? ` It lay below 2^${words.emin}, and rounding carries ${facts.sign ? 'its magnitude' : 'it'} to ` +
          `2^${words.emin}, a ${kind('normal')} ${noun}.` : '';
        const chosen = slot(slots, 'neighbour', facts.line.chosen, facts.line.chosen);
        // Below zero, above is toward zero: the words the rounding's direction uses.
        const towardZero = facts.sign ? `, ${facts.line.chosen === 'above' ? 'toward' : 'away from'} zero` : '';
        return `${how} ${returner} returns the one ${chosen}${towardZero}${overflow}.${subnormal}${normal}` +
        `${x87Sentence(facts, slots)}`;
}

// The labels of the number line's two ends: past the largest double, the
// end is 2^1024, where rounding gives infinity, not a double above.
// An exact product is itself the double returned: one end, filled.
function lineEndLabels(facts) {
    if (facts.line.chosen === null) {
        return { below: 'returned', above: '' };
    }
    const { format } = facts;
    const words = terms(format);
    // The end is a step past the largest number, at its exponent, which is never below 0.
    const atEnd = (value) => value.e >= 0
        && value.m << BigInt(value.e) === (format.largest + 1n) << BigInt(format.emax - format.fractionBits);
    const gives = words.overflowKind === 'infinity' ? '∞' : words.overflowKind === 'NaN' ? 'NaN' : null;
    const end = (value, label) => (atEnd(value) ? `${value.sign ? '-' : ''}${words.end}` +
        (gives ? `, ${value.sign && gives === '∞' ? '-' : ''}${gives}` : '') : label);
    return { below: end(facts.line.below, 'below'), above: end(facts.line.above, 'above') };
}

// How the chosen machine's answer for these operands differs from
// x86-64's: one sentence for each rule of the machine's that makes it
// differ, none where it gives what x86-64 gives. `answer` and `x86` are
// the routine's answers for the two, `rules` the machine's rules as the
// module gives them (routine.js).
function machineDifferences(name, rules, facts, answer, x86) {
    const machine = name.replace(/^linux-/, '');
    const hex = (bits) => bits.toString(16).padStart(facts.format.hexDigits, '0');
    const nans = [facts.a, facts.b].filter((operand) => operand.kind === 'NaN');
    const sentences = [];
    if (answer.bits !== x86.bits) {
        const gives = `it gives ${hex(answer.bits)}, where x86-64 gives ${hex(x86.bits)}`;
        if (facts.special === 'infinity times zero') {
            sentences.push(`${machine}'s NaN for infinity times zero is its own default NaN` +
                `${rules.invalid_sign === 'infinity' ? ', with the infinity\'s sign' : ''}: ${gives}.`);
        } else if (rules.every_nan_is_default) {
            sentences.push(`${machine} gives its one default NaN for every NaN result, not the NaN operand: ` +
                `${gives}.`);
        } else if (rules.signalling_when_bit_51_is_set) {
            const quieting = answer.signalling.includes(true) ? ', and quiets a signalling one its own way' : '';
            sentences.push(`${machine} takes a NaN whose first fraction bit is 1 as signalling, and 0 as quiet, ` +
                `the other way round from x86-64${quieting}: ${gives}.`);
        } else if (nans.length === 2) {
            sentences.push(`Of two NaN operands, ${machine} takes ${{
                'signalling_first': 'a signalling one first, else the first',
                'quiet_first_then_larger_fraction': 'a quiet one first, else the one with the larger fraction, '
                    + 'else the positive one',
                'larger_quieted_fraction': 'the one with the larger fraction once both are quiet, else the '
                    + 'positive one',
            }[rules.nan_choice]}, where x86-64 takes the first: ${gives}.`);
        } else {
            sentences.push(`${machine} ${gives}.`);
        }
    }
    if (!rules.reports_exceptions) {
        sentences.push(`${machine}'s C library reports no exceptions: <cfenv> has no flags there.`);
        return sentences;
    }
    const extra = answer.flags.filter((flag) => !x86.flags.includes(flag));
    const missing = x86.flags.filter((flag) => !answer.flags.includes(flag));
    const list = (flags) => flags.join(' and ');
    if (rules.can_raise.length === 0 && missing.length > 0) {
        sentences.push(`${machine} multiplies in software, and its multiply raises no exception, where x86-64 ` +
            `raises ${list(missing)}.`);
        return sentences;
    }
    const explained = new Set();
    if (extra.includes('underflow') && rules.tininess !== facts.x86Rules.tininess) {
        const below = rules.tininess === 'before_rounding' ? 'the exact product is below'
            : 'the product rounded is still below';
        sentences.push(`${machine} detects ${ruleWords([], name, 'tininess', rules.tininess)}: ${below} ` +
            `2^${terms(facts.format).emin}, so it raises underflow, which x86-64 does not.`);
        explained.add('underflow');
    }
    if (missing.includes('inexact') && !rules.can_raise.includes('inexact')) {
        sentences.push(`${machine}, built without -mieee-with-inexact, raises no inexact, which x86-64 does.`);
        explained.add('inexact');
    }
    const otherExtra = extra.filter((flag) => !explained.has(flag));
    const otherMissing = missing.filter((flag) => !explained.has(flag));
    if (otherExtra.length > 0) {
        sentences.push(`${machine} raises ${list(otherExtra)}, which x86-64 does not` +
            `${rules.signalling_when_bit_51_is_set && otherExtra.includes('invalid') ? ': it takes this NaN as signalling' : ''}.`);
    }
    if (otherMissing.length > 0) {
        sentences.push(`${machine} raises no ${list(otherMissing)}, which x86-64 does` +
            `${rules.signalling_when_bit_51_is_set && otherMissing.includes('invalid') ? ': it takes this NaN as quiet' : ''}.`);
    }
    return sentences;
}

function nanNote(facts) {
    return facts.resultKind === 'NaN'
        ? 'IEEE 754 gives a NaN result no particular sign or payload: the sign bit and the fraction above are ' +
          `the ones this machine's ${terms(facts.format).returner} gave.` : '';
}

function wrapText(integer) {
    if (integer.wraps === 0n) {
        return 'The exact product fits in 32 bits: polsmos returns it as it is.';
    }
    const signBit = 'bit 31 is 1, which two\'s complement reads as −2³¹, not 2³¹';
    if (integer.dropped === 0n) {
        return `The exact product fits in the low 32 bits, so keeping them takes nothing off, but its ${signBit}: ` +
            'that takes 1 × 2³² off it.';
    }
    const change = integer.dropped > 0n ? `takes ${integer.dropped} × 2³² off it`
        : `adds ${-integer.dropped} × 2³² to it`;
    return `The exact product does not fit in 32 bits: keeping the low 32 bits ${change}` +
        (integer.signBit ? `, and in what is left ${signBit}, which takes 1 × 2³² more off.`
            : ', and what is left is read as a two\'s complement number.');
}

// Inside the multiplier: the title of each stage, from its rows; `stage`
// is { kind, rows, level } as the view has it, `index` its place among
// `count` stages.
function multiplierStageTitle(width, stage, index, count) {
    const place = `Step ${index + 1} of ${count}: `;
    const rows = stage.rows.length;
    if (stage.kind === 'array') {
        return `${place}the array, ${rows} rows of partial products, row i the multiplicand shifted i places if ` +
            'bit i of the multiplier is 1, else zeros.';
    }
    if (stage.kind === 'booth') {
        return `${place}Booth's radix-4 rows, ${rows} for ${width} bits, each a digit from −2 to 2 times the ` +
            'multiplicand, in two\'s complement out to the left edge. The tree below reduces the plain array; ' +
            'a real multiplier reduces these rows, half as many.';
    }
    if (stage.kind === 'level') {
        return `${place}level ${stage.level} of Dadda's tree over the array's ${width} rows, not Booth's, so that its ` +
            `adders are Dadda's counts for a ${width} × ${width} array: ${rows} rows, ${stage.full} full ` +
            `${stage.full === 1 ? 'adder' : 'adders'} and ${stage.half} half ${stage.half === 1 ? 'adder' : 'adders'}.`;
    }
    return `${place}the final add of the last two rows, one carry-propagate adder: the ${2 * width}-bit product, ` +
        'in the bottom row.';
}

// Where the view's markers stand: for the significands, the cut above
// `below` bits, and the guard, round and sticky columns under it; for
// the integers (below null), the boundary of the low 32 columns.
function multiplierMarksText(width, below) {
    if (below === null) {
        return 'The line stands left of the low 32 columns, shaded, which polsmos keeps; carries run only to the ' +
            'left, so no column above the line changes a bit below it.';
    }
    const columns = 2 * width;
    const where = (column) => (column < columns ? `column ${column}` : 'left of the top column, a 0');
    const cut = below === 0 ? 'at the right edge, below column 0'
        : below >= columns ? `${below} columns above column 0, left of them all: the product is far below the ` +
            'smallest normal number'
            : `between columns ${below} and ${below - 1}`;
    const parts = [`Columns count from 0 at the right. The cut, the red line, stands ${cut}`];
    if (below >= 1) {
        parts.push(`the guard bit is ${where(below - 1)}`);
    }
    if (below >= 2) {
        parts.push(`the round bit ${where(below - 2)}`);
    }
    parts.push(below >= 3 ? `the sticky bit the OR of columns ${Math.min(below - 3, columns - 1)} to 0, hatched`
        : 'no column is left for the sticky bit, which is 0');
    return parts.join('; ') + '.';
}

// A run of bits, its first three and last two with … between where it
// is longer than six.
const shortRun = (run) => (run.length > 6 ? `${run.slice(0, 3)}…${run.slice(-2)}` : run);

// Practice: why each answer about a product is what it is, from its
// facts. `field` is guard, round, sticky, direction, or an exception's
// name; `answer` is the right one.
function practiceReason(field, facts, answer) {
    const dropped = facts.steps?.dropped ?? '';
    if (field === 'guard') {
        return `the first bit below the cut is ${answer}, so guard is ${answer}`;
    }
    if (field === 'round') {
        return dropped.length < 2 ? 'no second bit lies below the cut, so round is 0'
            : `the second bit below the cut is ${answer}, so round is ${answer}`;
    }
    if (field === 'sticky') {
        return dropped.length < 3 ? 'no bit lies below the round bit, so sticky is 0'
            : `the bits below the round bit are ${shortRun(dropped.slice(2))}, so sticky is ${answer}`;
    }
    if (field === 'direction') {
        const { guard, round, sticky, kept } = facts.steps;
        if (guard === 0n) {
            return 'guard 0: less than half a step, so the kept bits stay as they are';
        }
        if (round + sticky > 0n) {
            return 'guard 1 and round or sticky 1: more than half a step, so the kept bits get one more in the ' +
                'last place';
        }
        return kept.endsWith('1')
            ? 'guard 1, round and sticky 0: a tie, and the last kept bit is 1, so one more in the last place ' +
              'makes it even'
            : 'guard 1, round and sticky 0: a tie, and the last kept bit is 0, even, so the kept bits stay';
    }
    return answer ? `${field} is raised: ${flagCause(field, facts)}` : `${field} is not raised: ` +
        flagAbsence(field, facts);
}

// Why a practice problem asks for the exceptions alone.
function practiceFlagsOnlyText(facts) {
    const why = facts.special === null ? 'A zero operand: the product has no first 1'
        : 'A NaN or an infinity operand: the routine settles the product before any cut';
    return `${why}, so there is no guard, round or sticky bit and no rounding to predict. ` +
        (facts.flags === null ? noFlagsText(facts.machine) : 'Say which exceptions are raised.');
}

// Why a product below the normal range is cut after fewer bits: the
// subnormal numbers' last place is fixed.
function practiceCutText(facts) {
    const { precision, smallestNormal, step } = terms(facts.format);
    const kept = Math.max(facts.steps.top - facts.steps.quantum + 1, 0);
    return `The cut keeps ${kept} significant ${kept === 1 ? 'bit' : 'bits'}, not ${precision}: the product is ` +
        `below ${smallestNormal}, and a subnormal number's last place is ${step}.`;
}

// How to work a product by hand, for a format whose significands are few
// enough bits that their product is a byte at most: the 8-bit formats'.
function practiceByHandText(format) {
    const { precision, name } = format;
    return `${name}'s significands have ${precision} bits, so this product is small enough to work by hand: write ` +
        `each significand as 1.f, its hidden 1 put back, multiply the two as ${precision}-bit whole numbers into ` +
        `at most ${2 * precision} bits, keep the first ${precision} from the first 1, and read the guard bit, the ` +
        'next one, the round bit, the one after, and the sticky bit, 1 if any bit after those is 1.';
}

// A number's three fields in words, for the product card: the sign; the
// stored exponent less the bias, or what an exponent of 0 or of all ones
// means; and the significand, 1.f or 0.f, to a few digits. `fields` gives
// { sign, kind, biased, bias, e, emin, significand }, the significand's
// exact decimal as text.
function fieldsDecodedText({ sign, kind, biased, bias, e, emin, significand }) {
    const digits = significand.length > 8 ? `${significand.slice(0, 7)}…` : significand;
    return {
        sign: sign ? '−' : '+',
        exponent: kind === 'normal' ? `${sum(biased, -bias)} = ${e}` : kind === 'subnormal' || kind === 'zero'
            ? `0: 2^${emin}` : `all ones: ${kind}`,
        fraction: kind === 'normal' ? digits : kind === 'subnormal' ? digits : kind === 'zero' ? '0'
            : kind === 'infinity' ? 'zero: infinity' : 'not zero: NaN',
    };
}

// Why the product card shows no product.
const noProductText = () => 'No product: a real operand is not a number that the page can read.';

// The gap figure's words: where the exact product lies between the two
// numbers around it, in steps (`steps` gives each distance as text), and
// which one it rounds to; or why there is no gap to show.
function gapFigureText(facts, steps) {
    const { noun } = terms(facts.format);
    if (facts.line === null) {
        return facts.special !== null ? `No gap to round across: ${facts.special === 'NaN operand' ? 'a NaN operand'
            : facts.special}, and nothing is rounded.` : `The exact product is past the largest ${noun}: overflow.`;
    }
    if (facts.line.chosen === null) {
        return `The exact product is ${terms(facts.format).article} ${noun}: there is nothing to round.`;
    }
    const gap = { 'tie': 'a tie, settled to even', 'below half': 'less than half a step',
        'above half': 'more than half a step' }[facts.gapCase];
    return `The exact product lies ${steps.below} of a step above the ${noun} below it and ${steps.above} below ` +
        `the one above: ${gap}, so it rounds to the one ${facts.line.chosen}.`;
}

// The codes figure's words: the format's codes, counted by class.
function codesFigureText(format, counts) {
    const names = [['zero', 'zeros'], ['subnormal', 'subnormal numbers'], ['normal', 'normal numbers'],
        ['infinity', 'infinities'], ['NaN', 'NaNs']];
    return `${format.name}'s ${2 ** format.width} codes, by their high hex digit down and their low one across: `
        + `${names.map(([kind, name]) => `${counts[kind]} ${name}`).join(', ')}.`;
}

// Each step's result in a line, for the step's chip, and whether the step
// did nothing for these operands (`idle`), keyed as the routine's steps
// and, after them, the exceptions.
function stepLines(facts) {
    const { a, b, steps } = facts;
    const finite = steps !== null && steps.p !== 0n;
    const words = terms(facts.format);
    const line = (text, idle = false) => ({ text, idle });
    const rounded = () => {
        if (facts.overflow === 'before rounding') {
            return 'overflows';
        }
        return facts.gapCase === 'exact' ? 'exact' : `${facts.gapCase === 'tie' ? 'a tie, ' : ''}rounded `
            + `${direction(facts, [])}`;
    };
    return {
        'signs': line(`${a.sign} xor ${b.sign} = ${facts.sign}`),
        'special-operands': line(facts.special ?? 'none', facts.special === null),
        'exponents': line(a.exponent === null || b.exponent === null ? 'not reached'
            : `${sum(a.exponent, b.exponent)} = ${a.exponent + b.exponent}`),
        'significands-multiplied': line(finite ? `${words.square} bits` : 'zero', !finite),
        'normalise': line(finite ? `× 2^${steps.top}` : 'zero', !finite),
        'cut': line(finite ? `${words.precision} bits kept` : 'zero', !finite),
        'below-the-range': line(facts.belowNormal ? `shifted, ${bits(Math.max(steps.top - steps.quantum + 1, 0))} kept`
            : 'not below', !facts.belowNormal),
        'guard-round-and-sticky': line(finite ? `G${steps.guard} R${steps.round} S${steps.sticky}` : 'zero', !finite),
        'round': line(finite ? rounded() : 'zero', !finite),
        'above-the-range': line(facts.overflow === 'none' ? 'in range' : `overflow ${facts.overflow}`,
            facts.overflow === 'none'),
        'encode': line(facts.resultKind),
        'exceptions': line(facts.flags.length === 0 ? 'none' : facts.flags.join(' ')),
    };
}

// A product's special operands, as the figures name them.
const specialOperands = (special) => ({ 'NaN operand': 'a NaN operand', 'infinite operand': 'an infinite operand' })[
    special] ?? special;

// The range figure's words: where the exact product lies in the format's
// range, and how far apart the numbers of its binade are.
function rangeFigureText(facts) {
    const { steps } = facts;
    if (steps === null) {
        return `No range to place it in: ${specialOperands(facts.special)}.`;
    }
    if (steps.p === 0n) {
        return 'A zero operand: the product is zero.';
    }
    const words = terms(facts.format);
    const between = `The exact product, between 2^${steps.top} and 2^${steps.top + 1},`;
    if (facts.overflow === 'before rounding') {
        return `${between} is ${words.end} or more, past ${words.largest}: it overflows to ${words.overflowGives}.`;
    }
    if (facts.overflow === 'after rounding') {
        return `${between} rounds to ${words.end}, past ${words.largest}: it overflows to ${words.overflowGives}.`;
    }
    if (steps.top < steps.quantum) {
        return `${between} lies below the smallest subnormal ${words.noun}, ${words.step}.`;
    }
    if (facts.belowNormal) {
        const after = facts.tinyAfterRounding ? '' : ` It is tiny before rounding, but not after it: rounded, it is `
            + `2^${words.emin}, the second mark.`;
        return `${between} lies below ${words.smallestNormal}, among the subnormal ${words.nouns}, ${words.step} `
            + `apart.${after}`;
    }
    return `${between} lies among the normal ${words.nouns}, from 2^${words.emin} up to ${words.end}; in its binade `
        + `they are 2^${steps.quantum} apart.`;
}

// The bits below the round bit, which the sticky bit is the OR of: how
// many, and how many of them are 1.
const belowTheRoundBit = (steps) => [steps.dropped.length - 2,
    [...steps.dropped.slice(2)].filter((digit) => digit === '1').length];

// Under the cut figure's sticky cell: what it is the OR of.
function stickyCellText(steps) {
    const [below, ones] = belowTheRoundBit(steps);
    return below === 1 ? 'S = the bit below R' : `S = OR of ${below} bits, ${ones} of them 1`;
}

// The cut figure's words: the guard, round and sticky bits, how many of
// the bits below the round bit are 1 (sticky is their OR), and what they
// decide; below the range, how many bits are kept.
function cutFigureText(facts, slots = []) {
    const { steps } = facts;
    if (steps === null) {
        return `No bits to cut: ${specialOperands(facts.special)}, and nothing is rounded.`;
    }
    if (steps.p === 0n) {
        return 'A zero operand: the product is zero, with no bits to cut.';
    }
    const bit = (name) => slot(slots, 'bit', { name, value: Number(steps[name]) }, `${name} ${steps[name]}`);
    const [below, ones] = belowTheRoundBit(steps);
    const onesWords = slot(slots, 'ones', { ones, of: below }, {
        0: 'no bit below it',
        1: `the 1 bit below is ${ones}`,
    }[below] ?? (ones === 0 ? `none of the ${below} bits below is 1`
        : `${ones} of the ${below} bits below ${ones === 1 ? 'is' : 'are'} 1`));
    const gap = (words) => slot(slots, 'gap', facts.gapCase, words);
    const outcome = facts.overflow === 'before rounding'
        ? `its magnitude is ${terms(facts.format).end} or more before rounding: it overflows`
        : {
            'exact': () => `${gap('exact')}: nothing is rounded`,
            'tie': () => `${gap('a tie')}, settled to even: rounded ${direction(facts, slots)}`,
            'below half': () => `${gap('less than half')} a step: rounded ${direction(facts, slots)}`,
            'above half': () => `${gap('more than half')} a step: rounded ${direction(facts, slots)}`,
        }[facts.gapCase]();
    const words = terms(facts.format);
    const kept = steps.top - steps.quantum + 1;
    const range = facts.belowNormal ? ` Below ${words.smallestNormal}, the bits are shifted right, and `
        + `${slot(slots, 'count', Math.max(kept, 0), kept <= 0 ? 'no bit' : bits(kept))} ${kept > 1 ? 'are' : 'is'} `
        + 'kept.' : '';
    return `${bit('guard')}, ${bit('round')}, ${bit('sticky')} (${onesWords}): ${outcome}.${range}`;
}

// Why a machine's exceptions are not asked: it reports none.
const noFlagsText = (machine) => `${machine.name}'s C library reports no exceptions, so none is asked.`;

// The sticky bit from trailing zeros: `sticky` is what
// stickyFromTrailingZeros gives for the columns below the round bit,
// `place` of them.
function stickyText(sticky, place) {
    const [a, b] = sticky.zeros;
    const start = `The sticky bit needs none of those columns: the significands end in ${a} and ${b} zeros, ` +
        `${a} + ${b} = ${sticky.sum}, and a product ends in as many zeros as its operands together. `;
    if (place <= 0) {
        return start + 'No column lies below the round bit: the sticky bit is 0.';
    }
    return start + (sticky.sticky === 0n
        ? `${sticky.sum} is at least the ${place} columns below the round bit, so they are all 0: the sticky bit is 0.`
        : `${sticky.sum} is less than the ${place} columns below the round bit, so one of them is 1: the sticky ` +
          'bit is 1.');
}

// Why the view shows no product of significands for these reals.
function noSignificandProductText(facts) {
    if (facts === null) {
        return 'The reals\' fields do not hold two doubles: there is no significand product.';
    }
    if (facts.special !== null) {
        return 'An infinity or a NaN has no significand to multiply: there is no significand product.';
    }
    return 'A zero operand: the product is zero, and there is no significand product to form.';
}

const wording = {
    decodedText, signsText, specialText, exponentsText, significandsText, normaliseText, cutText, decisionText,
    rangeText, overflowText, flagsText, x87Text, summaryText, terms, formatText,
    lineEndLabels, machineDifferences, machinesNote, RULE_WORDS, nanNote, wrapText, multiplierStageTitle, multiplierMarksText,
    stickyText,
    practiceReason, practiceFlagsOnlyText, noFlagsText, fieldsDecodedText, gapFigureText, cutFigureText,
    stickyCellText, rangeFigureText, stepLines, codesFigureText, noProductText, practiceCutText, practiceByHandText,
    noSignificandProductText,
};
module.exports = wording;
