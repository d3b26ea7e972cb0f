// Practice (practice.js) in Node.js: the problems that the seeds draw, their
// classes read from the facts of each product, and each answer graded, with
// its reason, against the facts; the grading held to answers worked out apart
// from the page, by exact arithmetic (exact_arithmetic.cjs) and IEEE 754's
// exceptions (ieee_flags.cjs), on every machine; the reasons' words whole
// (wording.js).
//
//   node --test web/test/practice.test.cjs
'use strict';

const assert = require('node:assert/strict');
const { describe, test } = require('node:test');
const practice = require('../practice.js');
const { problemOf } = require('./problems.cjs');
const { realFacts, parseReal, formatOf } = require('../arithmetic.js');
const { practiceReason, practiceFlagsOnlyText, practiceCutText } = require('../wording.js');
const routine = require('./routine.cjs');
const exact = require('./exact_arithmetic.cjs');
const { expectedFlags } = require('./ieee_flags.cjs');

const factsOf = ({ a, b }) => realFacts(a, b, routine);
const HARD = ['tie', 'guard without round', 'carry out', 'tiny', 'tininess', 'overflow'];
const SEEDS = Array.from({ length: 100 }, (_, index) => index + 1);

describe('the problems that seeds 1 to 100 draw', () => {
    const problems = SEEDS.map((seed) => ({ problem: problemOf(seed), facts: factsOf(problemOf(seed)) }));

    test('a seed draws the same problem every time, and the seeds draw different ones', () => {
        assert.deepEqual(problemOf(42), problemOf(42));
        assert.equal(new Set(problems.map(({ problem }) => `${problem.a} ${problem.b}`)).size, SEEDS.length);
    });

    test('each problem is of the class it was drawn for, by the facts of its product', () => {
        for (const { problem, facts } of problems) {
            assert.ok(practice.classesOf(facts).includes(problem.kind), `seed ${problem.seed}: ${problem.kind}`);
        }
    });

    test('at least 60 are hard cases, and every class appears', () => {
        const classes = problems.map(({ facts }) => practice.classesOf(facts));
        const hard = classes.filter((list) => list.some((name) => HARD.includes(name))).length;
        assert.ok(hard >= 60, `${hard} hard problems`);
        for (const name of [...HARD, 'easy']) {
            assert.ok(classes.some((list) => list.includes(name)), name);
        }
        assert.ok(problems.some(({ facts }) => practice.questions(facts).length === 4),
            'one problem with a NaN, an infinity or a zero');
    });
});

// The facts as the page gives them for a chosen machine: its exceptions
// (null for one that reports none), its name and its rules.
const onMachine = (name, { a, b }) => {
    const facts = realFacts(a, b, routine);
    return name === 'linux-amd64' ? facts : { ...facts, flags: facts.machines.get(name).flags,
        machine: routine.machines.find((machine) => machine.name === name) };
};

describe('the grading against answers worked out apart from the page', () => {
    // The right answers of a problem on a machine, from exact arithmetic: the
    // bits below the cut and the rounding's decision from the exact product,
    // and the exceptions as IEEE 754 raises them with the machine's
    // tininess, none on a machine that raises none, and none asked on one
    // that reports none.
    function oracleAnswers(name, { a, b }) {
        const rules = routine.machines.find((machine) => machine.name === name).rules;
        const steps = exact.exactFacts(a, b, routine).steps;
        const answers = {};
        if (steps !== null && steps.p !== 0n) {
            Object.assign(answers, { guard: Number(steps.guard), round: Number(steps.round),
                sticky: Number(steps.sticky), direction: steps.up ? 'away-from-zero' : 'toward-zero' });
        }
        if (rules.reports_exceptions) {
            const raised = expectedFlags(a, b, rules.tininess === 'before_rounding' ? 'before' : 'after')
                .filter((flag) => rules.can_raise.includes(flag));
            for (const flag of ['invalid', 'overflow', 'underflow', 'inexact']) {
                answers[flag] = raised.includes(flag);
            }
        }
        return answers;
    }
    const MACHINES = ['linux-amd64', 'linux-arm64', 'linux-armel', 'wasm32-wasi'];

    test('the oracle\'s answers are marked right, and a wrong sticky bit wrong, on seeds of every machine', () => {
        const wrong = [];
        for (const name of MACHINES) {
            for (const seed of SEEDS) {
                const problem = problemOf(seed);
                const facts = onMachine(name, problem);
                const answers = oracleAnswers(name, problem);
                const lines = practice.grade(facts, answers, practiceReason);
                if (lines.map(({ field }) => field).join() !== Object.keys(answers).join()
                    || !lines.every(({ correct }) => correct)) {
                    wrong.push(`${name}, seed ${seed}: ${lines.filter(({ correct }) => !correct)
                        .map(({ field }) => field).join(', ')} marked wrong, or asked otherwise`);
                }
                if ('sticky' in answers) {
                    const sticky = practice.grade(facts, { ...answers, sticky: 1 - answers.sticky }, practiceReason)
                        .find(({ field }) => field === 'sticky');
                    if (sticky.correct) {
                        wrong.push(`${name}, seed ${seed}: a wrong sticky bit marked right`);
                    }
                }
            }
        }
        assert.deepEqual(wrong.slice(0, 5), []);
    });

    test('arm64 meets tininess before rounding among the first 100 seeds', () => {
        const differing = SEEDS.filter((seed) => {
            const problem = problemOf(seed);
            return oracleAnswers('linux-arm64', problem).underflow !== oracleAnswers('linux-amd64', problem).underflow;
        });
        assert.ok(differing.length > 0, 'no seed where arm64 and x86-64 differ on underflow');
    });

    test('a machine that reports no exceptions asks for none, and says why', () => {
        const flagsOnly = SEEDS.map((seed) => problemOf(seed))
            .find((problem) => practice.questions(realFacts(problem.a, problem.b, routine)).length === 4);
        const facts = onMachine('wasm32-wasi', flagsOnly);
        assert.deepEqual(practice.questions(facts), []);
        assert.match(practiceFlagsOnlyText(facts), /wasm32-wasi's C library reports no exceptions, so none is asked/);
        assert.deepEqual(practice.grade(facts, {}, practiceReason), []);
    });

    test('a blank answer is not answered and never right, and the score says so', () => {
        const problem = problemOf(SEEDS.find((seed) => practice.questions(factsOf(problemOf(seed)))
            .length === 8));
        const facts = factsOf(problem);
        const blank = { guard: '', round: '', sticky: '', direction: '', invalid: false, overflow: false,
            underflow: false, inexact: false };
        const lines = practice.grade(facts, blank, practiceReason);
        assert.deepEqual(lines.filter(({ answered }) => !answered).map(({ field }) => field),
            ['guard', 'round', 'sticky', 'direction']);
        assert.ok(lines.slice(0, 4).every(({ correct }) => !correct));
        const right = lines.filter(({ correct }) => correct).length;
        assert.deepEqual(practice.score(lines), { right, asked: 8,
            unanswered: ['guard', 'round', 'sticky', 'direction'] });
        assert.ok(right <= 4);
        const record = practice.recorded(practice.emptyRecord(), problem.seed, lines);
        assert.deepEqual(practice.progress(record), { checked: 1, allRight: 0 });
    });
});

describe('practice in every format, graded as exact arithmetic grades it', () => {
    const formats = routine.formats.flatMap((described) => [formatOf(described),
        ...(described.has_saturating_mode ? [formatOf(described, true)] : [])]);
    for (const format of formats) {
        test(`${format.name}${format.saturates ? ', saturating' : ''}`, () => {
            const oracleFormat = format.name === 'binary64' ? exact.DOUBLE : exact.formatOf({ name: format.name,
                precision: format.precision, exponent_bits: format.exponentBits, has_infinity: format.hasInfinity },
            format.saturates);
            const wrong = [];
            const kinds = new Set();
            for (const seed of SEEDS.slice(0, 40)) {
                const problem = problemOf(seed, format);
                const { a, b } = problem;
                const facts = realFacts(a, b, routine, format);
                kinds.add(problem.kind);
                if (a >> BigInt(format.width) !== 0n || b >> BigInt(format.width) !== 0n) {
                    wrong.push(`seed ${seed}: operands wider than ${format.width} bits`);
                }
                if (!practice.classesOf(facts).includes(problem.kind)) {
                    wrong.push(`seed ${seed}: not a ${problem.kind} problem`);
                }
                const steps = exact.exactFacts(a, b, routine, oracleFormat).steps;
                const answers = Object.fromEntries(expectedFlags(a, b, 'after', oracleFormat).map((flag) => [flag,
                    true]));
                for (const flag of ['invalid', 'overflow', 'underflow', 'inexact']) {
                    answers[flag] ??= false;
                }
                if (steps !== null && steps.p !== 0n) {
                    Object.assign(answers, { guard: Number(steps.guard), round: Number(steps.round),
                        sticky: Number(steps.sticky), direction: steps.up ? 'away-from-zero' : 'toward-zero' });
                }
                const lines = practice.grade(facts, answers, practiceReason);
                if (lines.length !== Object.keys(answers).length || !lines.every(({ correct }) => correct)) {
                    wrong.push(`seed ${seed}: ${lines.filter(({ correct }) => !correct).map(({ field }) => field)
                        .join(', ')} marked wrong`);
                }
                if ('sticky' in answers && practice.grade(facts, { ...answers, sticky: 1 - answers.sticky },
                    practiceReason).find(({ field }) => field === 'sticky').correct) {
                    wrong.push(`seed ${seed}: a wrong sticky bit marked right`);
                }
            }
            assert.deepEqual(wrong.slice(0, 5), []);
            assert.ok(kinds.size >= 5, `only ${[...kinds].join(', ')}`);
        });
    }
});

describe('what the reasons say of the cases that mislead', () => {
    test('an infinity operand is not rounded, and a zero product is exact: neither is said to be tiny or not', () => {
        for (const [a, b, words] of [['inf', '2', /not rounded/], ['0', '3', /zero product is exact/]]) {
            const facts = realFacts(parseReal(a).bits, parseReal(b).bits, routine);
            const reason = practiceReason('underflow', facts, false);
            assert.match(reason, words, `${a} × ${b}`);
            assert.doesNotMatch(reason, /tiny (after|before) rounding/, `${a} × ${b}`);
        }
    });
    test('a product below the normal range says why its cut keeps fewer bits, as many as exact arithmetic keeps',
        () => {
            const problem = SEEDS.map((seed) => problemOf(seed)).find(({ kind }) => kind === 'tiny');
            const steps = exact.exactFacts(problem.a, problem.b, routine).steps;
            const kept = Math.max(steps.top - steps.quantum + 1, 0);
            assert.ok(kept < 53);
            assert.match(practiceCutText(factsOf(problem)), new RegExp(`^The cut keeps ${kept} significant bits?, ` +
                'not 53: the product is below the smallest normal double, 2\\^-1022'));
        });
});

describe('the answers graded against the facts', () => {
    const withCut = SEEDS.slice(0, 40).map((seed) => factsOf(problemOf(seed)))
        .filter((facts) => practice.questions(facts).length === 8);
    const given = (right, changes = {}) => ({ ...right, ...changes });
    const flipped = { guard: (bit) => 1 - bit, round: (bit) => 1 - bit, sticky: (bit) => 1 - bit,
        direction: (way) => (way === 'toward-zero' ? 'away-from-zero' : 'toward-zero'), invalid: (raised) => !raised,
        overflow: (raised) => !raised, underflow: (raised) => !raised, inexact: (raised) => !raised };

    test('the right answers are all marked right, and each one changed is marked wrong alone', () => {
        for (const facts of withCut) {
            const right = practice.rightAnswers(facts);
            assert.ok(practice.grade(facts, right, practiceReason).every(({ correct }) => correct));
            for (const field of practice.questions(facts)) {
                const lines = practice.grade(facts, given(right, { [field]: flipped[field](right[field]) }),
                    practiceReason);
                assert.deepEqual(lines.filter(({ correct }) => !correct).map((line) => line.field), [field]);
            }
        }
    });

    test('the right answers are the facts\' bits, the significand\'s rounding and x86-64\'s exceptions', () => {
        const facts = realFacts(parseReal('3').bits, parseReal('1.0000000000000007').bits, routine);
        assert.deepEqual(practice.rightAnswers(facts), {
            guard: 1, round: 0, sticky: 0, direction: 'toward-zero',
            invalid: false, overflow: false, underflow: false, inexact: true,
        });
        const overflow = realFacts(parseReal('1.5').bits, parseReal('1.1984620899082105e+308').bits, routine);
        assert.equal(practice.rightAnswers(overflow).direction, 'away-from-zero');
        assert.equal(practice.rightAnswers(overflow).overflow, true);
    });

    test('a NaN, an infinity or a zero operand asks for the exceptions alone, and says why', () => {
        const cases = [
            ['nan', '2', 'A NaN or an infinity operand: the routine settles the product before any cut'],
            ['inf', '0', 'A NaN or an infinity operand: the routine settles the product before any cut'],
            ['0', '3', 'A zero operand: the product has no first 1'],
        ];
        for (const [a, b, why] of cases) {
            const facts = realFacts(parseReal(a).bits, parseReal(b).bits, routine);
            assert.deepEqual(practice.questions(facts), ['invalid', 'overflow', 'underflow', 'inexact'], `${a} × ${b}`);
            assert.equal(practiceFlagsOnlyText(facts), `${why}, so there is no guard, round or sticky bit and no ` +
                'rounding to predict. Say which exceptions are raised.');
        }
    });
});

describe('the exceptions as a chosen machine raises them', () => {
    const reasonsOf = (facts) => {
        const right = practice.rightAnswers(facts);
        return Object.fromEntries(['underflow', 'inexact'].map((flag) => [flag, [right[flag],
            practiceReason(flag, facts, right[flag])]]));
    };

    test('tininess before rounding on arm64, after it on x86-64, and no exception on armel', () => {
        const [a, b] = [0x000fffffffffffffn, 0x3ff0000000000001n];
        assert.deepEqual(reasonsOf(onMachine('linux-arm64', { a, b })), {
            underflow: [true, 'underflow is raised: the product is tiny before rounding and inexact'],
            inexact: [true, 'inexact is raised: the result is not the exact product'],
        });
        assert.deepEqual(reasonsOf(realFacts(a, b, routine)).underflow,
            [false, 'underflow is not raised: the product is not tiny after rounding']);
        assert.deepEqual(reasonsOf(onMachine('linux-armel', { a, b })), {
            underflow: [false, 'underflow is not raised: linux-armel never reports underflow'],
            inexact: [false, 'inexact is not raised: linux-armel never reports inexact'],
        });
    });
});

describe('the learner\'s record', () => {
    const lines = (right, asked = 8) => Array.from({ length: asked }, (_, index) => ({ correct: index < right }));

    test('each check counts, the last of a seed replaces the one before, and the oldest go past the limit', () => {
        let record = practice.emptyRecord();
        record = practice.recorded(record, 7, lines(8));
        record = practice.recorded(record, 9, lines(5));
        assert.deepEqual(practice.progress(record), { checked: 2, allRight: 1 });
        record = practice.recorded(record, 7, lines(3, 4));
        assert.deepEqual(record.problems, [{ seed: 9, asked: 8, right: 5 }, { seed: 7, asked: 4, right: 3 }]);
        assert.deepEqual(practice.progress(record), { checked: 2, allRight: 0 });
        for (let seed = 100; seed < 100 + practice.RECORD_LIMIT; seed += 1) {
            record = practice.recorded(record, seed, lines(8));
        }
        assert.equal(record.problems.length, practice.RECORD_LIMIT);
        assert.equal(record.problems[0].seed, 100);
        assert.ok(JSON.stringify(record).length < 8000, `${JSON.stringify(record).length} bytes`);
    });

    test('a record read back from its JSON is the same; anything else is refused, saying why', () => {
        const record = practice.recorded(practice.emptyRecord(), 7, lines(6));
        assert.deepEqual(practice.parseRecord(JSON.stringify(record)), record);
        assert.throws(() => practice.parseRecord('{"version": 1,'), /^Error: This is not JSON\.$/);
        const refused = ['null', '[]', '{"version": 2, "problems": []}', '{"version": 1, "problems": {}}',
            '{"version": 1, "problems": [{"seed": 0, "asked": 8, "right": 1}]}',
            '{"version": 1, "problems": [{"seed": 1, "asked": 8, "right": 9}]}',
            '{"version": 1, "problems": [{"seed": 1, "asked": 5, "right": 1}]}',
            '{"version": 1, "problems": [{"seed": 1, "asked": 8, "right": 1, "more": 1}]}',
            '{"version": 1, "problems": [{"seed": 1, "asked": 8, "right": 1}, {"seed": 1, "asked": 4, "right": 1}]}'];
        for (const text of refused) {
            assert.throws(() => practice.parseRecord(text), /^Error: This is not a practice record/, text);
        }
    });
});

// Each reason, whole, for the facts of a few products: a rewording changes
// these on purpose.
describe('each reason, in words built from the facts', () => {
    const reasons = (a, b) => {
        const facts = realFacts(parseReal(a).bits, parseReal(b).bits, routine);
        const right = practice.rightAnswers(facts);
        return Object.fromEntries(practice.questions(facts).map((field) => [field,
            practiceReason(field, facts, right[field])]));
    };

    test('a tie that stays, 3 × 1.0000000000000007', () => {
        assert.deepEqual(reasons('3', '1.0000000000000007'), {
            guard: 'the first bit below the cut is 1, so guard is 1',
            round: 'the second bit below the cut is 0, so round is 0',
            sticky: 'the bits below the round bit are 000…00, so sticky is 0',
            direction: 'guard 1, round and sticky 0: a tie, and the last kept bit is 0, even, so the kept bits stay',
            invalid: 'invalid is not raised: no operand is a signalling NaN, and the product is not infinity times zero',
            overflow: 'overflow is not raised: the product\'s magnitude, rounded to 53 bits, stays below 2^1024',
            underflow: 'underflow is not raised: the product is not tiny after rounding',
            inexact: 'inexact is raised: the result is not the exact product',
        });
    });

    test('a tie that goes up to even, 3 × 1.0000000000000002; more than half a step, 0.1 × 0.7', () => {
        assert.equal(reasons('3', '1.0000000000000002').direction, 'guard 1, round and sticky 0: a tie, and the last ' +
            'kept bit is 1, so one more in the last place makes it even');
        const above = reasons('0.1', '0.7');
        assert.match(above.sticky, /^the bits below the round bit are [01]{3}…[01]{2}, so sticky is 1$/);
    });

    test('less than half a step, and an exact product', () => {
        assert.equal(reasons('1.5', '1.5').direction, 'guard 0: less than half a step, so the kept bits stay as they are');
        assert.equal(reasons('1.5', '1.5').inexact, 'inexact is not raised: the result is the exact product');
    });

    test('the exceptions of a tiny product and of infinity times zero', () => {
        assert.deepEqual([reasons('1e-200', '1e-200').underflow, reasons('inf', '0').invalid], [
            'underflow is raised: the product is tiny after rounding and inexact',
            'invalid is raised: infinity times zero has no value']);
        assert.equal(reasons('2.2250738585072014e-308', '0.5').underflow,
            'underflow is not raised: the product is tiny after rounding, but exact');
    });
});
