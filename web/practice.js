// Practice on the page: a problem, a pair of doubles, drawn from a seed, and
// the learner's answers graded against the facts of its product (realFacts of
// arithmetic.js), each with its reason in words (wording.js).
//
// A problem favours what learners get wrong: an exact tie, guard 1 with
// round 0 and sticky 1, rounding that carries out of the 53 bits, a tiny
// result, a product that is tiny before rounding but not after it, where
// the machines' rules differ, overflow; and now and then an easy one, which
// may be a NaN, an infinity or a zero, where only the exceptions are asked.
//
// A CommonJS module, like arithmetic.js, for the page and Node.js alike.
'use strict';

const { parseReal, bitLength, multiplySteps } = require('./arithmetic.js');
const MASK_64 = (1n << 64n) - 1n;
const HIDDEN_BIT = 1n << 52n;
const FRACTION = HIDDEN_BIT - 1n;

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

// A double from its sign, its unbiased exponent (a normal one's) and its
// 53-bit significand, the hidden 1 included.
const double = (sign, exponent, significand) => (BigInt(sign) << 63n) | (BigInt(exponent + 1023) << 52n) |
    (significand & FRACTION);

const oddWithBits = (next, count) => (1n << BigInt(count - 1)) | ((next() & ((1n << BigInt(count - 2)) - 1n)) << 1n) |
    1n;

// A pair of significands whose product's guard, round and sticky bits,
// as the page works them out for two doubles of 1 to 2, are those that
// `wanted` accepts.
function significandsWhere(next, wanted) {
    for (;;) {
        const a = HIDDEN_BIT | (next() & FRACTION);
        const b = HIDDEN_BIT | (next() & FRACTION);
        const { guard, round, sticky } = multiplySteps(double(0, 0, a), double(0, 0, b));
        if (wanted(guard, round, sticky)) {
            return [a, b];
        }
    }
}

// Significands whose product is an exact tie: the product is odd times
// 2^51 and 105 bits long, so its last 1 is the first bit below the cut.
function tieSignificands(next) {
    for (;;) {
        const a = oddWithBits(next, 27);
        const b = oddWithBits(next, 28);
        if (bitLength(a * b) === 54) {
            return [a << 26n, b << 25n];
        }
    }
}

// Significands whose 53 kept bits are all ones, with guard 1: rounding
// up carries out of them, to 10.0…0. Their product is 105 bits long and
// at least 2^105 − 2^51; two 53-bit significands cannot come so near
// 2^106.
function carryingSignificands(next) {
    const least = (1n << 105n) - (1n << 51n);
    for (;;) {
        const a = HIDDEN_BIT | (next() & FRACTION);
        const b = (least + a - 1n) / a;
        if (b >= HIDDEN_BIT && a * b < (1n << 105n)) {
            return [a, b];
        }
    }
}

// The easy problems' operands that are no finite number other than zero,
// each beside the drawn one, or both given: infinity times zero.
const SPECIALS = [['nan', null], ['inf', null], ['0', null], ['-inf', null], ['inf', '0'], ['-0', 'inf']];

// Each class of problem, with how to draw one: its operands' signs,
// exponents and significands.
const CLASSES = {
    'tie': (next) => [tieSignificands(next), between(next, -20, 20), between(next, -20, 20)],
    'guard without round': (next) => [significandsWhere(next, (guard, round, sticky) => guard === 1n &&
        round === 0n && sticky === 1n), between(next, -20, 20), between(next, -20, 20)],
    'carry out': (next) => [carryingSignificands(next), between(next, -20, 20), between(next, -20, 20)],
    // Just below the smallest normal double, 2^-1022, and carried up to it
    // by rounding: tiny before rounding, not after it.
    'tininess': (next) => {
        const first = between(next, -600, -430);
        return [carryingSignificands(next), first, -1023 - first];
    },
    'tiny': (next) => {
        const first = between(next, -600, -430);
        return [significandsWhere(next, () => true), first, between(next, -1076, -1024) - first];
    },
    'overflow': (next) => {
        const first = between(next, 430, 600);
        // By the exact product, or only by rounding up to 2^1024.
        return next() % 2n === 0n ? [significandsWhere(next, () => true), first, between(next, 1024, 1030) - first]
            : [carryingSignificands(next), first, 1023 - first];
    },
    'easy': (next) => [significandsWhere(next, (guard) => guard === 0n), between(next, -8, 8),
        between(next, -8, 8)],
};
// Seventeen problems in twenty are of the hard classes, three easy; one
// easy problem in three has a NaN, an infinity or a zero.
const DRAW = ['tie', 'guard without round', 'carry out', 'tiny', 'overflow', 'tie', 'guard without round',
    'carry out', 'tiny', 'overflow', 'tininess', 'guard without round', 'carry out', 'tiny', 'overflow', 'tie',
    'tininess', 'easy', 'easy', 'easy'];

// The problem of a seed: its class and its operands' bits.
function problem(seed) {
    const next = generator(seed);
    const kind = DRAW[Number(next() % BigInt(DRAW.length))];
    const [[a, b], first, second] = CLASSES[kind](next);
    const signs = next();
    let bits = [double(Number(signs & 1n), first, a), double(Number((signs >> 1n) & 1n), second, b)];
    if (kind === 'easy' && next() % 3n === 0n) {
        const [first, second] = SPECIALS[Number(next() % BigInt(SPECIALS.length))];
        const special = parseReal(first).bits;
        bits = second !== null ? [special, parseReal(second).bits]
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
    if (facts.carry === 'out of the 53 bits') {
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
    generator, problem, classesOf, questions, rightAnswers, grade, score, emptyRecord, recorded, progress, parseRecord,
    CLASSES: Object.keys(CLASSES), RECORD_LIMIT,
};
module.exports = practice;
