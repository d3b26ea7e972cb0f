// Practice on the page: a problem, a pair of doubles, drawn from a seed, and
// the learner's answers graded against the facts of its product (realFacts of
// arithmetic.js), each with its reason in words (wording.js).
//
// A problem favours what learners get wrong: an exact tie, guard 1 with
// round 0 and sticky 1, rounding that carries out of the kept bits, a tiny
// result, a product that is tiny before rounding but not after it, where
// the machines' rules differ, overflow; and now and then an easy one, which
// may be a NaN, an infinity or a zero, where only the exceptions are asked.
//
// A CommonJS module, like arithmetic.js, for the page and Node.js alike.
'use strict';

const { DOUBLE, parseReal, bitLength } = require('./arithmetic.js');

const MASK_64 = (1n << 64n) - 1n;

// SplitMix64 from the seed: the same problem for the same seed, in any
// browser and in Node.js.
function generator(seed) {
    let state = BigInt.asUintN(64, BigInt(seed));
    return () => {
        state = (state + 0x9e3779b97f4a7c15n) & MASK_64;
        let z = state;
        z = ((z ^ (z >> 30n)) * 0xbf58476d1ce4e5b9n) & MASK_64;
        z = ((z ^ (z >> 27n)) * 0x94d049bb133111ebn) & MASK_64;
        return z ^ (z >> 31n);
    };
}

// A number from low to high, both included.
const between = (next, low, high) => low + Number(next() % BigInt(high - low + 1));

const oddWithBits = (next, count) => (1n << BigInt(count - 1)) | ((next() & ((1n << BigInt(count - 2)) - 1n)) << 1n) |
    1n;

// How one format's problems are drawn: its numbers from a sign, an
// unbiased exponent (a normal number's) and a significand of p bits, the
// hidden 1 included, and the exponents each class draws, which keep both
// operands normal. A double's are the numbers the page has always drawn.
function drawing(format) {
    const { precision: p, fractionBits, bias, emin, emax, width } = format;
    const hidden = 1n << BigInt(fractionBits);
    // The exponents of two normal operands whose sum lies from low to high.
    const splits = (low, high) => [Math.max(emin, high - emax), Math.min(emax, low - emin)];
    const double = format.name === 'binary64';
    return {
        p, hidden,
        number: (sign, exponent, significand) => (BigInt(sign) << BigInt(width - 1))
            | (BigInt(exponent + bias) << BigInt(fractionBits)) | (significand & (hidden - 1n)),
        spread: Math.min(20, Math.floor(emax / 2)), easy: Math.min(8, Math.floor(emax / 2)),
        tiny: double ? { first: [-600, -430], sum: [-1076, -1024] }
            : { first: splits(emin - p - 1, emin - 2), sum: [emin - p - 1, emin - 2] },
        roundsUpToNormal: double ? [-600, -430] : [Math.max(emin, emin - 1 - emax), -1],
        overflow: double ? { first: [430, 600], sum: [1024, 1030] }
            : { first: splits(emax + 1, emax + 7), sum: [emax + 1, emax + 7] },
    };
}

// A pair of significands whose product's guard, round and sticky bits, for
// two numbers from 1 to 2, are those that `wanted` accepts: `cut` gives
// them, from the module's record (realFacts of arithmetic.js). Or null where
// ATTEMPTS pairs give none: in a narrow format some cases cannot happen
// (E5M2's three bits below the cut are never 1, 0 and 1), and for doubles
// the least likely case, 1 in 8, is all but certain to come long before.
const ATTEMPTS = 256;

function significandsWhere(next, shape, cut, wanted) {
    for (let attempt = 0; attempt < ATTEMPTS; attempt += 1) {
        const a = shape.hidden | (next() & (shape.hidden - 1n));
        const b = shape.hidden | (next() & (shape.hidden - 1n));
        const { guard, round, sticky } = cut(shape.number(0, 0, a), shape.number(0, 0, b));
        if (wanted(guard, round, sticky)) {
            return [a, b];
        }
    }
    return null;
}

// Significands whose product is an exact tie: odd numbers of about p / 2
// bits whose product has p + 1, its last 1 the first bit below the cut.
function tieSignificands(next, { p }) {
    const bits = Math.ceil((p + 1) / 2);
    for (;;) {
        const a = oddWithBits(next, bits);
        const b = oddWithBits(next, p + 2 - bits);
        if (bitLength(a * b) === p + 1) {
            return [a << BigInt(p - bits), b << BigInt(bits - 2)];
        }
    }
}

// Significands whose p kept bits are all ones, with guard 1: rounding up
// carries out of them, to 10.0…0. Their product has 2p - 1 bits and is at
// least 2^(2p - 1) - 2^(p - 2).
function carryingSignificands(next, { p, hidden }) {
    const top = 1n << BigInt(2 * p - 1);
    const least = top - (1n << BigInt(p - 2));
    for (;;) {
        const a = hidden | (next() & (hidden - 1n));
        const b = (least + a - 1n) / a;
        if (b >= hidden && b < 2n * hidden && a * b < top) {
            return [a, b];
        }
    }
}

// The easy problems' operands that are no finite number other than zero,
// each beside the drawn one, or both given: infinity times zero; in a
// format without infinities, the NaN and zeros alone.
const SPECIALS = [['nan', null], ['inf', null], ['0', null], ['-inf', null], ['inf', '0'], ['-0', 'inf']];

// Each class of problem, with how to draw one in a format: its operands'
// significands and exponents, or null where the format has no such case.
const CLASSES = {
    'tie': (next, shape) => [tieSignificands(next, shape), between(next, -shape.spread, shape.spread),
        between(next, -shape.spread, shape.spread)],
    'guard without round': (next, shape, cut) => {
        const pair = significandsWhere(next, shape, cut, (guard, round, sticky) => guard === 1n && round === 0n
            && sticky === 1n);
        return pair && [pair, between(next, -shape.spread, shape.spread), between(next, -shape.spread, shape.spread)];
    },
    'carry out': (next, shape) => [carryingSignificands(next, shape), between(next, -shape.spread, shape.spread),
        between(next, -shape.spread, shape.spread)],
    // Just below the smallest normal number, 2^emin, and carried up to it by
    // rounding: tiny before rounding, not after it.
    'tininess': (next, shape) => {
        const first = between(next, ...shape.roundsUpToNormal);
        return [carryingSignificands(next, shape), first, shape.tiny.sum[1] + 1 - first];
    },
    'tiny': (next, shape, cut) => {
        const first = between(next, ...shape.tiny.first);
        return [significandsWhere(next, shape, cut, () => true), first, between(next, ...shape.tiny.sum) - first];
    },
    'overflow': (next, shape, cut) => {
        const first = between(next, ...shape.overflow.first);
        // By the exact product, or only by rounding up past the largest number.
        return next() % 2n === 0n
            ? [significandsWhere(next, shape, cut, () => true), first, between(next, ...shape.overflow.sum) - first]
            : [carryingSignificands(next, shape), first, shape.overflow.sum[0] - 1 - first];
    },
    'easy': (next, shape, cut) => [significandsWhere(next, shape, cut, (guard) => guard === 0n),
        between(next, -shape.easy, shape.easy), between(next, -shape.easy, shape.easy)],
};
// Seventeen problems in twenty are of the hard classes, three easy; one
// easy problem in three has a NaN, an infinity or a zero.
const DRAW = ['tie', 'guard without round', 'carry out', 'tiny', 'overflow', 'tie', 'guard without round',
    'carry out', 'tiny', 'overflow', 'tininess', 'guard without round', 'carry out', 'tiny', 'overflow', 'tie',
    'tininess', 'easy', 'easy', 'easy'];

// The class of a seed's problem, the first thing it draws.
const kindOf = (seed, next = generator(seed)) => DRAW[Number(next() % BigInt(DRAW.length))];

// The problem of a seed in `format` (formatOf of arithmetic.js, the double's
// by default): its class and its operands' bits. `cut(aBits, bBits)` gives
// the guard, round and sticky bits of a product in that format, as the
// page's facts of it hold them (realFacts(...).steps).
function problem(seed, cut, format = DOUBLE) {
    const next = generator(seed);
    const shape = drawing(format);
    let kind = kindOf(seed, next);
    let drawn = CLASSES[kind](next, shape, cut);
    // A class the format has no case of gives way to another, drawn the same way.
    while (drawn === null) {
        kind = kindOf(seed, next);
        drawn = CLASSES[kind](next, shape, cut);
    }
    const [[a, b], first, second] = drawn;
    const signs = next();
    let bits = [shape.number(Number(signs & 1n), first, a), shape.number(Number((signs >> 1n) & 1n), second, b)];
    if (kind === 'easy' && next() % 3n === 0n) {
        const specials = SPECIALS.filter((pair) => format.hasInfinity || !pair.some((text) => /inf/.test(text ?? '')));
        const [first, second] = specials[Number(next() % BigInt(specials.length))];
        const special = parseReal(first, format).bits;
        bits = second !== null ? [special, parseReal(second, format).bits]
            : next() % 2n === 0n ? [special, bits[1]] : [bits[0], special];
    }
    return { seed, kind, a: bits[0], b: bits[1] };
}

// The classes that a product falls in, from its facts: what the page
// shows of it, apart from how it was drawn.
function classesOf(facts) {
    const steps = facts.steps;
    const nonzero = steps !== null && steps.p !== 0n;
    const classes = [];
    if (nonzero && steps.guard === 1n && steps.round === 0n) {
        classes.push(steps.sticky === 0n ? 'tie' : 'guard without round');
    }
    if (facts.carry === `out of the ${facts.format.precision} bits`) {
        classes.push('carry out');
    }
    if (nonzero && ['subnormal', 'zero'].includes(facts.resultKind)) {
        classes.push('tiny');
    }
    if (nonzero && facts.belowNormal !== facts.tinyAfterRounding) {
        classes.push('tininess');
    }
    if (facts.overflow !== 'none') {
        classes.push('overflow');
    }
    return classes.length === 0 ? ['easy'] : classes;
}

const FLAGS = ['invalid', 'overflow', 'underflow', 'inexact'];
const BIT_FIELDS = ['guard', 'round', 'sticky', 'direction'];

// What a problem asks: the guard, round and sticky bits and the rounding,
// where the product has a cut, and the exceptions, on a machine that
// reports them (facts.flags null: one that reports none).
function questions(facts) {
    const cut = facts.steps !== null && facts.steps.p !== 0n;
    const flags = facts.flags === null ? [] : FLAGS;
    return cut ? [...BIT_FIELDS, ...flags] : flags;
}

// The right answer of each question, from the facts: a bit 0 or 1, the
// direction toward-zero or away-from-zero, an exception true or false.
function rightAnswers(facts) {
    const answers = Object.fromEntries((facts.flags === null ? [] : FLAGS)
        .map((flag) => [flag, facts.flags.includes(flag)]));
    if (questions(facts).includes('guard')) {
        const { guard, round, sticky, up } = facts.steps;
        Object.assign(answers, { guard: Number(guard), round: Number(round), sticky: Number(sticky),
            direction: up ? 'away-from-zero' : 'toward-zero' });
    }
    return answers;
}

// Each question's line: whether the learner answered it, the answer
// against the right one, and the reason, from `reason(field, facts,
// right)`. A bit or the direction left '' (or not given) is not answered,
// and never right; an exception is answered by its box, clear or checked.
function grade(facts, given, reason) {
    const right = rightAnswers(facts);
    return questions(facts).map((field) => {
        const answered = given[field] !== undefined && given[field] !== '';
        return { field, answered, correct: answered && given[field] === right[field],
            reason: reason(field, facts, right[field]) };
    });
}

// A problem's score from its lines: how many were right, of how many
// asked, and the fields not answered.
function score(lines) {
    return {
        right: lines.filter(({ correct }) => correct).length, asked: lines.length,
        unanswered: lines.filter(({ answered }) => !answered).map(({ field }) => field),
    };
}

// The learner's record, which the page keeps in localStorage and gives
// and takes as JSON: each seed checked, in the order of their last
// check, with how many answers it asked and how many were right. It
// keeps the last RECORD_LIMIT, so that it stays within a few kilobytes.
const RECORD_LIMIT = 200;
const emptyRecord = () => ({ version: 1, problems: [] });

function recorded(record, seed, lines) {
    const entry = { seed, asked: lines.length, right: lines.filter(({ correct }) => correct).length };
    return { version: 1, problems: [...record.problems.filter((old) => old.seed !== seed), entry]
        .slice(-RECORD_LIMIT) };
}

// How many problems were checked, and how many had every answer right.
function progress(record) {
    return {
        checked: record.problems.length,
        allRight: record.problems.filter(({ asked, right }) => asked === right).length,
    };
}

// A record from its JSON, or an Error that says what is wrong with it.
function parseRecord(text) {
    let record;
    try {
        record = JSON.parse(text);
    } catch {
        throw new Error('This is not JSON.');
    }
    const count = (value, most) => Number.isInteger(value) && value >= 0 && value <= most;
    const isEntry = (entry) => entry !== null && typeof entry === 'object' && Object.keys(entry).length === 3 &&
        Number.isSafeInteger(entry.seed) && entry.seed > 0 && [4, 8].includes(entry.asked) &&
        count(entry.right, entry.asked);
    const problems = record?.problems;
    if (record?.version !== 1 || !Array.isArray(problems) || problems.length > RECORD_LIMIT ||
        !problems.every(isEntry) || new Set(problems.map(({ seed }) => seed)).size !== problems.length) {
        throw new Error('This is not a practice record: {"version": 1, "problems": [{"seed": 7, "asked": 8, ' +
            `"right": 6}, …]}, each seed once, at most ${RECORD_LIMIT} of them.`);
    }
    return record;
}

const practice = {
    generator, kindOf, problem, classesOf, questions, rightAnswers, grade, score, emptyRecord, recorded, progress, parseRecord,
    CLASSES: Object.keys(CLASSES), RECORD_LIMIT,
};
module.exports = practice;
