// The page's sentences (wording.js), written from the module's facts, read
// against the facts that expected_values.py works out apart from the page:
// for each boundary class of boundary_cases.json and each case of
// cases.json, each step's sentence, the summary and the labels of the number
// line say what the facts say (claims.cjs). Then the words a learner reads
// in a few cases of their own.
//
//   node --test web/test/wording.test.cjs
'use strict';

const assert = require('node:assert/strict');
const { describe, test } = require('node:test');
const { realFacts, integerFacts, parseReal, stickyFromTrailingZeros, formatOf } = require('../arithmetic.js');
const wording = require('../wording.js');
const { contradictions } = require('./claims.cjs');
const { oracle } = require('./oracle.cjs');
const { xorshift } = require('./drawn_bits.cjs');
const routine = require('./routine.cjs');

const operandBits = (testCase, name) => (testCase[`${name}-hex`] !== undefined
    ? BigInt('0x' + testCase[`${name}-hex`]) : parseReal(testCase[name]).bits);

// Each sentence of a real product, by the id of the element that shows it.
function sentences(facts) {
    const finite = facts.special === null;
    const labels = facts.line === null ? {} : wording.lineEndLabels(facts);
    return {
        'signs-sentence': wording.signsText(facts),
        'special-sentence': wording.specialText(facts),
        'exponents-sentence': wording.exponentsText(facts),
        'step-significands': finite ? wording.significandsText(facts) : '',
        'normalise-sentence': finite ? wording.normaliseText(facts) : '',
        'cut-sentence': finite ? wording.cutText(facts) : '',
        'step-decision': finite ? wording.decisionText(facts) : '',
        'step-range': finite ? wording.rangeText(facts) : '',
        'step-overflow': finite ? wording.overflowText(facts) : '',
        'step-flags': wording.flagsText(facts),
        'step-x87': wording.x87Text(facts),
        'rounding-summary': wording.summaryText(facts),
        'below-label': labels.below, 'above-label': labels.above,
    };
}

const factsOf = (testCase) => realFacts(operandBits(testCase, 'a'), operandBits(testCase, 'b'), routine);

for (const table of ['boundary_cases.json', 'cases.json']) {
    describe(`${table}: each sentence says what the facts say`, () => {
        for (const testCase of oracle(table)) {
            test(testCase.name, () => assert.deepEqual(contradictions(sentences(factsOf(testCase)), testCase), []));
        }
    });
}

const factsOfText = (a, b) => realFacts(parseReal(a).bits, parseReal(b).bits, routine);

describe('the words a learner reads', () => {
    test('an exponent below the bias is written as a difference', () => {
        const { a, b } = factsOfText('0.1', '1e-300');
        assert.match(wording.decodedText(a), /= 1023 − 4, significand 1\.1001/);
        assert.match(wording.decodedText(b), /= 1023 − 997,/);
        assert.match(wording.exponentsText(factsOfText('0.1', '1e-300')), /^Added: -4 − 997 = -1001\.$/);
        assert.match(wording.exponentsText(factsOfText('5e-324', '3')), /^Added: -1074 \+ 1 = -1073\.$/);
        assert.match(wording.decodedText(factsOfText('2', '1').a), /= 1023 \+ 1,/);
    });

    test('underflow is IEEE 754\'s exception, raised as x86-64 raises it, and tininess is told both ways', () => {
        const table = [
            ['2.2250738585072014e-308', '0.9999999999999999',
                [/tiny after rounding too/, /underflow is raised/, /the result is the smallest normal double\.$/]],
            ['2.2250738585072009e-308', '1.0000000000000002',
                [/it is 2\^-1022: not tiny after rounding/, /underflow is not raised/]],
            ['-2.2250738585072009e-308', '1.0000000000000002',
                [/carries its magnitude to 2\^-1022: the result is the negative of the smallest normal double\.$/]],
            ['4e-320', '0.5', [/tiny after rounding too/, /underflow is not raised/, /nothing is lost/]],
        ];
        for (const [a, b, words] of table) {
            const text = wording.rangeText(factsOfText(a, b));
            words.forEach((pattern) => assert.match(text, pattern, `${a} × ${b}`));
        }
    });

    test('a negative product is rounded towards or away from zero, a positive one down or up', () => {
        const table = [
            ['-0.1', '3', /rounded away from zero/], ['0.1', '3', /rounded up/],
            ['-21.2', '412.123', /rounded towards zero/], ['21.2', '412.123', /rounded down/],
        ];
        for (const [a, b, words] of table) {
            assert.match(wording.decisionText(factsOfText(a, b)), words, `${a} × ${b}`);
        }
    });

    test('a negative product\'s overflow and rounding are told by its magnitude', () => {
        assert.match(wording.overflowText(factsOfText('-1e308', '10')), /magnitude is 2\^1024 or more before rounding/);
        assert.match(wording.summaryText(factsOfText('-2.2250738585072014e-308', '0.9999999999999999')),
            /rounding carries its magnitude to 2\^-1022/);
    });

    // The fixed sentences, whole: a rewording changes these on purpose.
    test('the exceptions raised, each with its cause, whole', () => {
        const inexact = 'Inexact: the result is not the exact product.';
        const table = [
            ['inf', '0', 'Invalid: infinity times zero has no value.'],
            ['1e308', '10', 'Overflow: the product\'s magnitude, rounded to 53 bits, is 2^1024 or more, beyond the largest ' +
                `double. ${inexact}`],
            ['1e-200', '1e-200', `Underflow: the product is tiny after rounding and inexact. ${inexact}`],
            ['0.1', '3', inexact],
            ['3', '4', 'No exception is raised: the result is the exact product.'],
            ['nan', '2', 'No exception is raised: a quiet NaN operand gives a NaN quietly.'],
            ['-inf', '2', 'No exception is raised: an infinity times a number other than zero is exactly an infinity.'],
        ];
        for (const [a, b, words] of table) {
            assert.equal(wording.flagsText(factsOfText(a, b)), words, `${a} × ${b}`);
        }
        assert.equal(wording.flagsText(realFacts(0x7ff0000000000001n, 0x3ff0000000000000n, routine)),
            'Invalid: a signalling NaN operand.');
    });

    test('x87\'s path, whole', () => {
        const firstRounding = (kept) => 'x87 rounds the exact product to its 64-bit significand first, which keeps ' +
            `${kept}; then to the double's 53 bits. `;
        const madeTie = 'The first rounding left exactly half a step, a tie that the exact product did not have: the ' +
            'second settles it to even, so x87 ';
        const table = [
            ['3', '2', `${firstRounding('11 bits below the cut: 00000000000')}x87 gives the same double.`],
            ['1.4895342926674515', '1.7680525435438577',
                `${firstRounding('11 bits below the cut: 10000000000')}${madeTie}gives another result than polsmos2.`],
            ['1.8284530060910665e+154', '9.831771059325663e+153',
                `${firstRounding('11 bits below the cut: 10000000000')}${madeTie}overflows to infinity, where polsmos2 ` +
                'does not.'],
            ['1.7976931348623157e308', '1.0000000000000002',
                `${firstRounding('11 bits below the cut: 10000000000')}${madeTie}gives the same double.`],
            ['1e-200', '1e-200', 'x87 rounds the exact product to its 64-bit significand first, which keeps its 64 ' +
                'significant bits, all below the cut, the first of them 255 places below it; then to the double\'s ' +
                'cut at 2^-1074, where every double below 2^-1022 ends. x87 gives the same double.'],
            ['inf', '0', 'x87 has nothing to round here: it gives the same as polsmos2.'],
        ];
        for (const [a, b, words] of table) {
            assert.equal(wording.x87Text(factsOfText(a, b)), words, `${a} × ${b}`);
        }
        assert.equal(wording.x87Text(realFacts(0xfff8000000000001n, 0x7ff0000000000002n, routine)),
            'x87 has nothing to round here, but its loads quiet both NaN operands, and it takes the one with the ' +
            'larger fraction, or else the positive one: it gives another NaN than polsmos2.');
    });

    test('a learner\'s findings, each on its operands', () => {
        const table = [
            ['x87 keeps 64 significant bits, not the zeros above them', 'x87Text', '5e-324', '0.25',
                /keeps its 64 significant bits, all below the cut, the first of them 2 places below it;/],
            ['the same, far below the cut', 'x87Text', '1e-200', '1e-200', /the first of them 255 places below it;/],
            ['a NaN product is given no sign', 'signsText', 'inf', '0', /^0 xor 0 = 0, but the product is NaN/],
            ['the same, with two negative operands', 'signsText', '-0.0', '-inf', /but the product is NaN/],
            ['one bit is kept, not "are"', 'rangeText', '1.5e-323', '0.5', /and 1 bit is kept above it;/],
            ['no bit is kept, far below the cut', 'rangeText', '5e-324', '0.25', /and no bit is kept above it;/],
            ['bits are kept', 'rangeText', '1e-310', '0.5', /and 44 bits are kept above it;/],
            ['overflow by rounding, not to the nearer double', 'summaryText', '1.84375', '9.750200053490527e+307',
                /^Rounded once, the product's magnitude reaches 2\^1024, past the largest double:/],
        ];
        for (const [what, sentence, a, b, words] of table) {
            assert.match(wording[sentence](factsOfText(a, b)), words, what);
        }
        assert.doesNotMatch(wording.signsText(factsOfText('inf', '0')), /positive product/);
        assert.doesNotMatch(wording.summaryText(factsOfText('1.84375', '9.750200053490527e+307')), /nearer double/);
        assert.deepEqual(wording.lineEndLabels(factsOfText('-1.84375', '9.750200053490527e+307')),
            { below: '-2^1024, -∞', above: 'above' });
        assert.deepEqual(wording.lineEndLabels(factsOfText('-0', '412.123')), { below: 'returned', above: '' },
            'an exact product is the double returned, not one below');
    });

    test('one place, and many places', () => {
        assert.match(wording.rangeText(factsOfText('2.2250738585072009e-308', '1.0000000000000002')),
            /the routine shifts it 1 place right/);
        assert.match(wording.rangeText(factsOfText('4.9e-320', '3e10')), /the routine shifts it 4 places right/);
    });

    // The multiples of 2³² that keeping the low 32 bits takes off, then one
    // more where bit 31 is 1; an exact product within the low 32 bits loses
    // nothing to them.
    test('a product that wraps is said to gain or lose multiples of 2³², and where', () => {
        const table = [
            [-65536n, 65537n, /adds 2 × 2³² to it, and in what is left bit 31 is 1, .* takes 1 × 2³² more off\.$/],
            [65536n, 65536n, /takes 1 × 2³² off it, and what is left is read as a two's complement number\.$/],
            [2147483647n, 2147483647n, /takes 1073741823 × 2³² off it/], [22n, 100n, /fits in 32 bits/],
            [-20n, 34n, /^The exact product fits in 32 bits: polsmos returns it as it is\.$/],
            [46341n, 46341n, /^The exact product fits in the low 32 bits, so keeping them takes nothing off, but its bit 31 is 1, which two's complement reads as −2³¹, not 2³¹: that takes 1 × 2³² off it\.$/],
            [-2147483648n, -1n, /fits in the low 32 bits, so keeping them takes nothing off, but its bit 31 is 1/],
        ];
        for (const [i, j, words] of table) {
            assert.match(wording.wrapText(integerFacts(i, j)), words, `${i} × ${j}`);
        }
    });

    test('an infinity\'s or a NaN\'s exponent field is all ones, not 1023 + 1024', () => {
        for (const bits of [0x7ff0000000000000n, 0xfff8000000000000n]) {
            const text = wording.decodedText(realFacts(bits, 0n, routine).a);
            assert.match(text, /exponent 11111111111, all ones, which no number has/);
            assert.doesNotMatch(text, /1023 \+ 1024/);
        }
    });

    test('a NaN operand is named quiet or signalling, with its payload', () => {
        const table = [
            [0x7ff800000000007bn, /quiet, its first fraction bit 1, payload 0x7b$/],
            [0xfff0000000000001n, /^sign 1, .*signalling, its first fraction bit 0, payload 0x1$/],
            [0x7ff8000000000000n, /quiet, its first fraction bit 1, payload 0$/],
        ];
        for (const [bits, words] of table) {
            assert.match(wording.decodedText(realFacts(bits, 0n, routine).a), words);
        }
    });

    test('a NaN result gets the note on its sign and payload, and no other does', () => {
        assert.match(wording.nanNote(factsOfText('nan(5)', '1')), /no particular sign or payload/);
        assert.equal(wording.nanNote(factsOfText('inf', '1')), '');
    });

    // The lesson's tie, 3 x 1.0000000000000007: significands 18000000000000
    // and 10000000000003 in hex, 51 and 0 trailing zeros, and 52 bits below
    // the cut, so 50 below the round bit; then one with a 1 below them.
    test('inside the multiplier: the sticky bit from trailing zeros, whole', () => {
        const start = (a, b) => `The sticky bit needs none of those columns: the significands end in ${a} and ${b} ` +
            `zeros, ${a} + ${b} = ${a + b}, and a product ends in as many zeros as its operands together. `;
        const table = [
            [0x18000000000000n, 0x10000000000003n, 50,
                `${start(51, 0)}51 is at least the 50 columns below the round bit, so they are all 0: the sticky bit is 0.`],
            [0x18000000000000n, 0x10000000000002n, 53,
                `${start(51, 1)}52 is less than the 53 columns below the round bit, so one of them is 1: the sticky ` +
                'bit is 1.'],
            [0x10000000000001n, 0x10000000000001n, 0,
                `${start(0, 0)}No column lies below the round bit: the sticky bit is 0.`],
        ];
        for (const [a, b, place, words] of table) {
            assert.equal(wording.stickyText(stickyFromTrailingZeros(a, b, place), place), words);
        }
    });

    test('inside the multiplier: the markers\' columns, each stage\'s title, and no product to show', () => {
        const marks = [
            [52, /between columns 52 and 51; the guard bit is column 51; the round bit column 50; the sticky bit the OR of columns 49 to 0/],
            [0, /at the right edge, below column 0; no column is left for the sticky bit, which is 0\.$/],
            [2, /between columns 2 and 1; the guard bit is column 1; the round bit column 0; no column is left/],
            [107, /107 columns above column 0, left of them all.*the guard bit is left of the top column, a 0; the round bit column 105; the sticky bit the OR of columns 104 to 0/],
            [null, /left of the low 32 columns/],
        ];
        for (const [below, words] of marks) {
            assert.match(wording.multiplierMarksText(53, below), words, String(below));
        }
        const titles = [
            [{ kind: 'array', rows: Array(53) }, 0, /^Step 1 of 12: the array, 53 rows of partial products/],
            [{ kind: 'booth', rows: Array(27) }, 1, /^Step 2 of 12: Booth's radix-4 rows, 27 for 53 bits/],
            [{ kind: 'level', level: 9, rows: Array(2), full: 101, half: 1 }, 10,
                /^Step 11 of 12: level 9 of Dadda's tree over the array's 53 rows, not Booth's, so that its adders are Dadda's counts for a 53 × 53 array: 2 rows, 101 full adders and 1 half adder\.$/],
            [{ kind: 'level', level: 1, rows: Array(42), full: 1, half: 0 }, 2, /42 rows, 1 full adder and 0 half adders\.$/],
            [{ kind: 'final', rows: Array(3) }, 11, /^Step 12 of 12: the final add .* the 106-bit product/],
        ];
        for (const [stage, index, words] of titles) {
            assert.match(wording.multiplierStageTitle(53, stage, index, 12), words);
        }
        assert.match(wording.noSignificandProductText(factsOfText('inf', '2')), /infinity or a NaN/);
        assert.match(wording.noSignificandProductText(factsOfText('0', '2')), /zero operand/);
        assert.match(wording.noSignificandProductText(null), /do not hold two doubles/);
    });
});


// The sentences' typed slots against the facts, each checked its own way,
// not by the words around it: which way the exact product was rounded, and
// in the words its sign calls for; where it lay in the gap, from the
// routine's own guard, round and sticky bits; the double returned, its
// kind, the bits a subnormal one keeps, the exceptions raised as the
// routine raises them, and tininess both ways, before rounding from the
// exact product and after it from the routine's own variable.
describe('every typed slot of the sentences holds', () => {
    const { roundValue, encodeDouble, describeDouble, DOUBLE, bitLength } = require('../arithmetic.js');
    const compare = (x, y) => {
        const e = Math.min(x.e, y.e);
        const signed = (value) => (value.sign ? -value.m : value.m) << BigInt(value.e - e);
        return Math.sign(Number(signed(x) - signed(y)));
    };
    const SLOTTED = ['decisionText', 'rangeText', 'overflowText', 'flagsText', 'summaryText', 'x87Text',
        'cutFigureText'];
    const ones = (value) => [...value.toString(2)].filter((digit) => digit === '1').length;

    function slotFaults(facts) {
        const answer = facts.routine;
        const variables = Object.fromEntries(answer.steps.filter((step) => step.reached)
            .map(({ key, variables: step }) => [key, step]));
        const { exact, result } = facts;
        const holds = {
            direction: (value) => {
                if (exact.kind !== 'finite') {
                    return false;
                }
                // An infinity rounded to lies past every finite product.
                const beyond = result.kind === 'inf';
                const byValue = beyond ? (result.sign ? -1 : 1) : compare(result, exact);
                const byMagnitude = beyond ? 1 : compare({ ...result, sign: 0 }, { ...exact, sign: 0 });
                return { 'up': facts.sign === 0 && byValue > 0, 'down': facts.sign === 0 && byValue < 0,
                    'away from zero': facts.sign === 1 && byMagnitude > 0,
                    'towards zero': facts.sign === 1 && byMagnitude < 0 }[value];
            },
            gap: (value) => {
                const { guard, round, sticky } = variables['guard-round-and-sticky'] ?? { guard: 0, round: 0, sticky: 0 };
                const gap = { '000': 'exact', '100': 'tie' }[`${guard}${round}${sticky}`];
                return value === (gap ?? (guard ? 'above half' : 'below half'));
            },
            neighbour: (value) => encodeDouble(roundValue(exact, DOUBLE, value === 'below' ? 'down' : 'up'))
                === encodeDouble(result),
            kind: (value) => value === { inf: 'infinity' }[result.kind] || value === describeDouble(answer.bits).kind,
            count: (value) => value === Math.max(bitLength(exact.m) + exact.e + 1074, 0),
            bit: ({ name, value }, words) => value === (variables['guard-round-and-sticky'] ?? { [name]: 0 })[name]
                && words === `${name} ${value}`,
            // The exact product's 1s below the round bit, two places below the cut.
            ones: ({ ones: count }) => {
                const below = facts.steps.quantum - 2 - exact.e;
                return count === (below <= 0 ? 0 : ones(exact.m % (1n << BigInt(below))));
            },
            flag: ({ name, raised }) => (name === 'any' ? answer.flags.length > 0 : answer.flags.includes(name))
                === raised,
            tiny: ({ when, tiny }) => (when === 'before'
                ? compare({ ...exact, sign: 0 }, { kind: 'finite', sign: 0, m: 1n, e: DOUBLE.emin }) < 0
                : variables['below-the-range'].tiny === 1) === tiny,
            // The rule's value is the module's, and its words state that value.
            rule: ({ machine, field, value }, words) => value === routine.machines
                .find(({ name }) => name === machine).rules[field]
                && words === `tininess ${/^before/.test(value) ? 'before' : 'after'} rounding`,
            x87: (value) => value === (facts.x87.same ? 'same' : facts.x87.value.kind === 'nan' ? 'another NaN'
                : facts.x87.value.kind === 'inf' ? 'infinity'
                    : compare(facts.x87.value, exact) < 0 ? 'below' : 'above'),
        };
        return SLOTTED.flatMap((name) => {
            if (facts.special !== null && !['flagsText', 'summaryText', 'x87Text'].includes(name)) {
                return [];
            }
            const slots = [];
            const text = wording[name](facts, slots);
            return slots.filter(({ type, value, words }) => !holds[type](value, words) || !text.includes(words))
                .map(({ type, value }) => `${name}: ${type} ${JSON.stringify(value)}: "${text}"`);
        });
    }

    // Drawn pairs, from a fixed seed: any bits, and products near the ends
    // of the range and near ties.
    function* drawnPairs(count) {
        const next = xorshift(0x2545f4914f6cdd1dn);
        for (let index = 0; index < count; index += 1) {
            const [a, b] = [next(), next()];
            const exponents = [[0x3ffn, 0x3ffn], [0x1n, 0x3fen], [0x7fen, 0x400n], [0x200n, 0x1fdn]][index % 4];
            yield index % 5 === 0 ? [a, b]
                : [(a & ~(0x7ffn << 52n)) | (exponents[0] << 52n), (b & ~(0x7ffn << 52n)) | (exponents[1] << 52n)];
        }
    }

    for (const table of ['boundary_cases.json', 'cases.json']) {
        test(`the cases of ${table}`, () => {
            assert.deepEqual(oracle(table).flatMap((testCase) => slotFaults(factsOf(testCase))), []);
        });
    }

    test('20,000 drawn pairs', () => {
        const found = [];
        for (const [a, b] of drawnPairs(20000)) {
            found.push(...slotFaults(realFacts(a, b, routine)));
            if (found.length >= 5) {
                break;
            }
        }
        assert.deepEqual(found.slice(0, 5), []);
    });

    test('a slot that the facts deny is found: rounded "up" for a negative product rounded away from zero', () => {
        const facts = factsOfText('-0.1', '3');
        const slots = [];
        wording.decisionText(facts, slots);
        assert.deepEqual(slots.filter((s) => s.type === 'direction').map((s) => s.value), ['away from zero']);
        assert.deepEqual(slotFaults({ ...facts, sign: 0 }).filter((fault) => fault.includes('direction')).length > 0,
            true);
    });
});

// Each way a machine differs from x86-64, in one sentence, on operands
// where the recorded tables show it; and no sentence where it does not. An
// operand is text, or its bits.
describe('how a machine differs from x86-64', () => {
    const bitsOf = (operand) => (typeof operand === 'bigint' ? operand : parseReal(operand).bits);
    const differences = (name, a, b) => {
        const facts = realFacts(bitsOf(a), bitsOf(b), routine);
        const { rules } = routine.machines.find((machine) => machine.name === name);
        return wording.machineDifferences(name, rules, facts, routine.product(name, facts.a.bits, facts.b.bits),
            facts.routine);
    };
    test('one sentence for each rule that makes the answer differ', () => {
        const table = [
            ['linux-arm64', '2.2250738585072009e-308', '1.0000000000000002',
                [/^arm64 detects tininess before rounding: .* so it raises underflow, which x86-64 does not\.$/]],
            ['linux-armel', 'inf', '0', [/^armel's NaN for infinity times zero .* with the infinity's sign: it gives 7ff8000000000000, where x86-64 gives fff8000000000000\.$/,
                /^armel multiplies in software, and its multiply raises no exception, where x86-64 raises invalid\.$/]],
            ['linux-riscv64', 'nan(5)', '1', [/^riscv64 gives its one default NaN .*7ff8000000000000, where x86-64 gives 7ff8000000000005\.$/]],
            ['linux-alpha', '0.1', '3', [/^alpha, built without -mieee-with-inexact, raises no inexact, which x86-64 does\.$/]],
            ['wasm32-wasi', '0.1', '3', [/^wasm32-wasi's C library reports no exceptions/]],
            ['linux-arm64', 'nan(0xbeef)', '-nan(0x123)', []],
            ['linux-sparc64', '-nan', 'nan', [/^Of two NaN operands, sparc64 takes a quiet one first, else the one with the larger fraction, else the positive one, where x86-64 takes the first: it gives 7ff8000000000000, where x86-64 gives fff8000000000000\.$/]],
            // Two NaNs that are quiet to PA-RISC, signalling to x86-64: nothing to quiet on PA-RISC.
            ['linux-hppa', 0xfff4000000000003n, 0x7ff4000000000001n, [/^hppa takes a NaN whose first fraction bit is 1 as signalling, and 0 as quiet, the other way round from x86-64: it gives fff4000000000003, where x86-64 gives fffc000000000003\.$/,
                /^hppa raises no invalid, which x86-64 does: it takes this NaN as quiet\.$/]],
            ['linux-hppa', 'nan', '1', [/^hppa takes a NaN .* as quiet, the other way round from x86-64, and quiets a signalling one its own way: it gives 7ff4000000000000, where x86-64 gives 7ff8000000000000\.$/,
                /^hppa raises invalid, which x86-64 does not: it takes this NaN as signalling\.$/]],
            ['linux-amd64', '1e-200', '1e-200', []],
            ['linux-s390x', '0.1', '3', []],
        ];
        for (const [name, a, b, sentences] of table) {
            const said = differences(name, a, b);
            assert.equal(said.length, sentences.length, `${name}, ${a} × ${b}: ${said.join(' | ')}`);
            sentences.forEach((pattern, index) => assert.match(said[index], pattern, `${name}, ${a} × ${b}`));
        }
    });
});

describe('the words of every format state its own facts', () => {
    const formats = routine.formats.flatMap((described) => [formatOf(described),
        ...(described.has_saturating_mode ? [formatOf(described, true)] : [])]);
    for (const format of formats) {
        test(`${format.name}${format.saturates ? ', saturating' : ''}`, () => {
            const largest = format.largest << BigInt(format.emax - format.fractionBits);
            const { bits: negative } = parseReal(`-${largest}`, format);
            const { bits: two } = parseReal('2', format);
            const facts = realFacts(negative, two, routine, format);
            const summary = wording.summaryText(facts);
            // A negative overflow: its result named as a negative number, never "-the largest number".
            assert.doesNotMatch(summary, /-the /);
            assert.match(summary, facts.resultKind === 'normal' ? /the negative of the largest number/
                : facts.resultKind === 'NaN' ? /returns NaN/ : /returns -inf/);
            if (format.name !== 'binary64') {
                assert.doesNotMatch(wording.multiplierMarksText(format.precision, 2 * format.precision + 5), /1022/);
            }
        });
    }
});

test('a negative product rounded says which of its neighbours is toward zero', () => {
    const toward = realFacts(parseReal('-3').bits, parseReal('1.0000000000000007').bits, routine);
    assert.match(wording.summaryText(toward), /returns the one above, toward zero\./);
    const away = realFacts(parseReal('-0.1').bits, parseReal('3').bits, routine);
    assert.match(wording.summaryText(away), /returns the one below, away from zero\./);
    const positive = realFacts(parseReal('0.1').bits, parseReal('3').bits, routine);
    assert.match(wording.summaryText(positive), /returns the one above\./);
});
