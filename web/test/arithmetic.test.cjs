// The page's arithmetic (arithmetic.js), loaded as Node.js loads a module,
// against what expected_values.py works out apart from it with exact
// fractions: every figure, every fact of the record that the page's words
// come from, and the marks of the number line, for the cases of cases.json,
// for the boundary classes of boundary_cases.json, and for random operands.
// Then what the page's controls do to an operand's bits, and text read as
// glibc's strtod reads it.
//
//   node --test web/test/arithmetic.test.cjs
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { describe, test } = require('node:test');
const arithmetic = require('../arithmetic.js');
const { oracle } = require('./oracle.cjs');

const {
    DOUBLE, realFacts, integerFacts, parseReal, parseInteger, exactDecimal, printfThreeDecimals, roundValue, hex64,
    shortSteps, decodeDouble, operandText, shortestText, nextDouble, flip, nextInteger, bitsOfNumber, finite,
} = arithmetic;

// A case's real operand, as the page reads it: text, or 64 bits in hex.
const operandBits = (testCase, name) => (testCase[`${name}-hex`] !== undefined
    ? BigInt('0x' + testCase[`${name}-hex`]) : parseReal(testCase[name]).bits);

const runs = (bits) => {
    const text = bits.toString(2).padStart(64, '0');
    return `${text.slice(0, 1)} ${text.slice(1, 12)} ${text.slice(12)}`;
};

// What the page shows for each id of a real product, from the module's
// facts; a NaN result is the module's own quiet NaN, where the page shows
// polsmos2's, whose sign and payload the oracle leaves open.
function figures(facts) {
    const { steps, line, x87, exact, result } = facts;
    const shown = {
        'a-hex': hex64(facts.a.bits), 'b-hex': hex64(facts.b.bits), 'a-bits': runs(facts.a.bits),
        'b-bits': runs(facts.b.bits), 'a-exact': exactDecimal(facts.a.value), 'b-exact': exactDecimal(facts.b.value),
        'real-exact': exactDecimal(exact), 'real-below': exactDecimal(roundValue(exact, DOUBLE, 'down')),
        'real-above': exactDecimal(roundValue(exact, DOUBLE, 'up')), 'real-product': exactDecimal(result),
        'product-bits': runs(facts.resultBits), 'product-hex': hex64(facts.resultBits),
        'real-printf': printfThreeDecimals(result), 'real-x87': exactDecimal(x87.value),
        'x87-extended': exactDecimal(x87.extended), 'real-float': exactDecimal(facts.float),
        'product-kind': facts.resultKind, 'rounding-case': facts.roundingCase ?? '',
        'steps-below': '', 'steps-above': '', 'steps-below-short': '', 'steps-above-short': '',
    };
    for (const [name, operand] of [['a', facts.a], ['b', facts.b]]) {
        shown[`${name}-kind`] = operand.kind;
        shown[`${name}-exponent`] = operand.e === null ? 'none' : String(operand.e);
    }
    const resultExponent = arithmetic.describeDouble(facts.resultBits).e;
    shown['product-exponent'] = resultExponent === null ? 'none' : String(resultExponent);
    Object.assign(shown, steps === null ? {
        'significand-product': '', 'significand-point': '', 'significand-normalised': '', 'guard-bit': '',
        'round-bit': '', 'sticky-bit': '',
    } : {
        'significand-product': steps.p === 0n ? '0' : `${steps.kept}|${steps.dropped}`,
        'significand-point': steps.unnormalised ?? '', 'significand-normalised': steps.normalised ?? '',
        'guard-bit': String(steps.guard), 'round-bit': String(steps.round), 'sticky-bit': String(steps.sticky),
    });
    if (line !== null && line.chosen === null) {
        Object.assign(shown, { 'steps-below': '0', 'steps-above': '0' });
    } else if (line !== null) {
        Object.assign(shown, {
            'steps-below': exactDecimal(line.stepsBelow), 'steps-above': exactDecimal(line.stepsAbove),
            'steps-below-short': shortSteps(line.stepsBelow), 'steps-above-short': shortSteps(line.stepsAbove),
        });
    }
    return shown;
}

// The facts of the record, by the oracle's names.
function factsByOracleNames(facts) {
    const x87 = facts.x87.same ? 'same' : facts.x87.value.kind === 'inf' ? 'infinity'
        : facts.line.places.x87 === 0 ? 'below' : 'above';
    return {
        a_kind: facts.a.kind, b_kind: facts.b.kind, product_kind: facts.resultKind, special: facts.special,
        x87_below_cut: facts.x87.leftBelowCut, gap_case: facts.gapCase,
        rounding_case: facts.roundingCase, direction: facts.direction, overflow: facts.overflow,
        below_normal: facts.belowNormal, carry: facts.carry, x87, x87_made_tie: facts.x87.madeTie,
        flags: facts.flags,
    };
}

function integerFigures(integer) {
    return {
        'int-exact': integer.exact.toString(), 'int-product': integer.product.toString(),
        'int-product-unsigned': integer.unsigned.toString(), 'int-wraps': integer.wraps.toString(),
    };
}

// Every mismatch between the module and the oracle for one case.
function mismatches(testCase) {
    const facts = realFacts(operandBits(testCase, 'a'), operandBits(testCase, 'b'));
    const integer = integerFacts(parseInteger(testCase.i).value, parseInteger(testCase.j).value);
    const found = [];
    for (const [id, text] of Object.entries({ ...figures(facts), ...integerFigures(integer) })) {
        const expected = testCase.expected[id];
        const matches = testCase.patterns.includes(id) ? new RegExp(`^${expected}$`).test(text) : text === expected;
        if (!matches) {
            found.push(`#${id} is ${JSON.stringify(text)}, not ${JSON.stringify(expected)}`);
        }
    }
    for (const [name, value] of Object.entries(factsByOracleNames(facts))) {
        if (JSON.stringify(value) !== JSON.stringify(testCase.facts[name])) {
            found.push(`the fact ${name} is ${JSON.stringify(value)}, not ${JSON.stringify(testCase.facts[name])}`);
        }
    }
    // A mark's place has six decimals, rounded down: within a millionth,
    // and the rounding of the oracle's place to a Number.
    const places = facts.line?.places ?? {};
    for (const mark of new Set([...Object.keys(places), ...Object.keys(testCase.marks)])) {
        if (!(Math.abs(places[mark] - testCase.marks[mark]) <= 1.000001e-6)) {
            found.push(`the ${mark} mark stands at ${places[mark]}, not ${testCase.marks[mark]}`);
        }
    }
    return found;
}

// Every mismatch between the lesson's routine as the module traces it and
// the oracle's figures and facts: its product, its exceptions, its guard,
// round and sticky bits, its tiny product, and the exact product that its
// significands and exponents stand for, whose binary point follows bit 104
// before the step "Normalise" and bit 105 after it.
function traceMismatches(testCase) {
    const facts = realFacts(operandBits(testCase, 'a'), operandBits(testCase, 'b'));
    const { steps, result, flags } = arithmetic.routineSteps(facts.a.bits, facts.b.bits);
    const found = [];
    const text = (value) => JSON.stringify(value, (_, item) => (typeof item === 'bigint' ? `${item}n` : item));
    const expect = (what, value, expected) => {
        if (text(value) !== text(expected)) {
            found.push(`${what} is ${text(value)}, not ${text(expected)}`);
        }
    };
    const productHex = testCase.expected['product-hex'];
    if (testCase.patterns.includes('product-hex')) {
        expect('the result matches /^' + productHex + '$/', new RegExp(`^${productHex}$`).test(hex64(result)), true);
    } else {
        expect('the result', hex64(result), productHex);
    }
    expect('the exceptions', flags, testCase.facts.flags);
    expect('the steps', steps.map((step) => step.name),
        arithmetic.ROUTINE_STEPS.slice(0, testCase.facts.special !== null || facts.exact.m === 0n ? 2
            : testCase.facts.overflow === 'none' ? 11 : 10));
    const variables = Object.fromEntries(steps.map((step) => [step.key, step.variables]));
    expect('the sign', variables.signs.sign, Number(facts.a.bits >> 63n) ^ Number(facts.b.bits >> 63n));
    if (variables.exponents === undefined) {
        return found;
    }
    const magnitude = { ...facts.exact, sign: 0 };
    const worth = (significand, exponent, point) => exactDecimal(finite(0, significand, exponent - point));
    expect('the significands\' product', worth(variables['significands-multiplied'].product,
        variables.exponents.exponent, 104), exactDecimal(magnitude));
    expect('the normalised product', worth(variables.normalise.product, variables.normalise.exponent, 105),
        exactDecimal(magnitude));
    expect('its leading 1', variables.normalise.product >> 105n, 1n);
    expect('the cut', variables.cut.bits >> 11n, variables.normalise.product >> 53n);
    const bitsBelow = variables['guard-round-and-sticky'];
    expect('guard, round and sticky', [bitsBelow.guard, bitsBelow.round, bitsBelow.sticky].map(String),
        ['guard-bit', 'round-bit', 'sticky-bit'].map((id) => testCase.expected[id]));
    expect('tiny', variables['below-the-range'].tiny === 1, testCase.facts.flags.includes('underflow')
        || (testCase.facts.gap_case === 'exact' && testCase.facts.below_normal));
    if (variables.encode !== undefined) {
        const storedExponent = Number((result >> 52n) & 0x7ffn);
        expect('the stored exponent', variables.encode.stored_exponent, storedExponent);
        expect('the kept bits, rounded', variables.round.kept,
            (storedExponent === 0 ? 0n : 1n << 52n) | (result & ((1n << 52n) - 1n)));
    }
    return found;
}

for (const table of ['cases.json', 'boundary_cases.json']) {
    describe(table, () => {
        for (const testCase of oracle(table)) {
            test(testCase.name, () => assert.deepEqual(mismatches(testCase), []));
            test(`${testCase.name}: the routine's steps`, () => assert.deepEqual(traceMismatches(testCase), []));
        }
    });
}

// Products below the range that the tables above leave out: the only 1
// below the round bit is the first or second bit that the shift moves out,
// and 54 ones, which escape tininess only at 2^-1023, lie further down.
test('the routine\'s steps below the range', () => {
    const table = [
        { name: 'sticky from the first bit out of 53', 'a-hex': '1e60020000000000', 'b-hex': '1e50000000000000' },
        { name: 'sticky from the first of 2 bits out', 'a-hex': '1ff0000000000002', 'b-hex': '1ff0020000000000' },
        { name: '54 ones at 2^-1031, tiny', a: '0x1.0000002p-513', b: '0x1.ffffffcp-518' },
        { name: '54 ones at 2^-1023, tiny before rounding only', a: '0x1.0000002p-511', b: '0x1.ffffffcp-512' },
    ].map((testCase) => ({ i: '1', j: '1', ...testCase }));
    const found = oracle(table).flatMap((testCase) => traceMismatches(testCase).map((text) => `${testCase.name}: ${text}`));
    assert.deepEqual(found, []);
});

// x86-64's NaNs, which the routine gives: the first NaN operand, quieted,
// with its sign and payload; infinity times zero, the default NaN, with its
// sign bit set; invalid for a signalling operand, either one.
test('the routine\'s NaNs and their exceptions', () => {
    const table = [
        [0x7ff0000000000000n, 0xfff80000deadbeefn, 0xfff80000deadbeefn, []],
        [0xfff80000deadbeefn, 0x7ff0000000000000n, 0xfff80000deadbeefn, []],
        [0xfff0000000000000n, 0x7ff4000000000123n, 0x7ffc000000000123n, ['invalid']],
        [0x7ff0000000000001n, 0x3ff0000000000000n, 0x7ff8000000000001n, ['invalid']],
        [0x7ff8000000000001n, 0x7ff0000000000002n, 0x7ff8000000000001n, ['invalid']],
        [0x0000000000000000n, 0xfff0000000000000n, 0xfff8000000000000n, ['invalid']],
        [0x8000000000000000n, 0x7ff8000000000000n, 0x7ff8000000000000n, []],
    ];
    for (const [a, b, result, flags] of table) {
        const steps = arithmetic.routineSteps(a, b);
        assert.deepEqual([hex64(steps.result), steps.flags], [hex64(result), flags], `${hex64(a)} x ${hex64(b)}`);
    }
});

// The module's steps are the routine's: the names of its `// Step: NAME.`
// comments, in their order.
test('the steps are named as the routine\'s comments name them', () => {
    const routine = fs.readFileSync(path.join(__dirname, '..', '..', 'lesson', 'soft_multiply.cpp'), 'utf8');
    assert.deepEqual(arithmetic.ROUTINE_STEPS, [...routine.matchAll(/\/\/ Step: (.+)\.$/gm)].map((match) => match[1]));
});

test('random operands of every size, and random products near overflow, subnormal ones and ties', () => {
    const found = oracle(['--random', '300']).flatMap((testCase) => [...mismatches(testCase),
        ...traceMismatches(testCase)].map((mismatch) => `${testCase.a} x ${testCase.b}: ${mismatch}`));
    assert.deepEqual(found, []);
});

// Text read to a double's bits as strtod reads it, against the oracle:
// Python's float() and float.fromhex(), which round correctly, and for
// NaN(n) the C library's own strtod.
describe('text read as strtod reads it', () => {
    const table = {
        'NaN(n) with the payload that glibc gives it': ['nan', '-NaN', 'nan()', 'nan(123)', '-nan(0x7b)',
            'nan(0X7B)', 'nan(0173)', 'nan(08)', 'nan(0x)', 'nan(abc)', 'NAN(_)', 'nan(0xfffffffffffff)',
            'nan(0x8000000000000)', 'nan(99999999999999999999999)', 'nan(18446744073709551615)',
            'nan(18446744073709551616)', 'nan(1_)', 'nan(0)', 'nan(00)'],
        'hexadecimal': ['0x1p3', '0x.8p1', '0x.08p1', '0X1.P-2', '-0x1.8', '0x1p-1074', '0x1p-1075', '0x1.8p-1074',
            '0x1.0000000000000fp0', '0x1.fffffffffffff8p1023', '0x1p1024', '0x0p99999'],
        'decimal': ['1.', '.5', '.125', '-0.0', '5e-324', '2.4703282292062328e-324', '2.4703282292062327e-324',
            '1.7976931348623158e308', '1.7976931348623159e308', '0e999999', '1e-99999999', '123456789012345678901234567890',
            '4.9406564584124654e-324', '2.2250738585072011e-308', '+1E+0'],
        'infinities': ['inf', '-INF', 'Infinity', '+infinity'],
    };
    for (const [name, texts] of Object.entries(table)) {
        test(name, () => {
            const expected = oracle(texts.map((a) => ({ name: a, a, b: '1', i: '1', j: '1' })));
            assert.deepEqual(texts.map((text) => hex64(parseReal(text).bits)),
                expected.map((testCase) => testCase.expected['a-hex']));
        });
    }
});

// Bits decoded to a value and encoded again are the same bits, a NaN's
// payload and sign included.
test('a distance in steps is written exactly where it is short, and said to be rounded where it is not', () => {
    const table = [
        [finite(0, 1n, -1), '0.5'], [finite(0, 3n, -5), '0.09375'],
        [finite(0, (1n << 52n) - 1n, -53), 'about 0.5000'], [finite(0, 1n, -60), 'under 0.0001'],
        [finite(0, 99999n, -17), 'about 0.7629'],
    ];
    for (const [distance, text] of table) {
        assert.equal(shortSteps(distance), text);
    }
});

test('a double decoded and encoded again keeps its bits', () => {
    const table = [0n, 1n << 63n, 1n, 0x000fffffffffffffn, 0x0010000000000000n, 0x3fb999999999999an,
        0xffefffffffffffffn, 0x7ff0000000000000n, 0x7ff0000000000001n, 0xfff800000000007bn, 0x7fffffffffffffffn,
        0xfff4000000000000n];
    assert.deepEqual(table.map((bits) => hex64(arithmetic.encodeDouble(decodeDouble(bits)))), table.map(hex64));
});

test('bits are written most significant first, as many as asked, two\'s complement for a negative value', () => {
    assert.deepEqual([arithmetic.binary(5n, 8), arithmetic.binary(-1n, 4), arithmetic.binary(-2n, 32)],
        ['00000101', '1111', '1'.repeat(31) + '0']);
});

// Text written from bits reads back to the same bits: the shortest decimal,
// and a quiet NaN with its payload; a signalling NaN has no such text.
test('an operand written as text reads back to its bits', () => {
    const bits = [0n, 1n << 63n, 1n, 0x000fffffffffffffn, 0x0010000000000000n, 0x3fb999999999999an,
        0xc0c11080f9096bb9n, 0x7fefffffffffffffn, 0x7ff0000000000000n, 0xfff0000000000000n, 0x7ff8000000000000n,
        0xfff800000000007bn, 0x7fffffffffffffffn];
    for (const pattern of bits) {
        assert.equal(parseReal(operandText(pattern)).bits, pattern, hex64(pattern));
    }
    assert.equal(operandText(0x7ff8000000000000n), 'nan');
    assert.equal(operandText(0x7ff0000000000001n), null);
    assert.equal(operandText(0xfff4000000000000n), null);
    assert.deepEqual([0x7ff800000000007bn, 0xfff0000000000000n, 1n << 63n].map(shortestText), ['nan', '-inf', '-0']);
});

// What ◀ and ▶ and a bit button do, against the neighbours that JavaScript's
// own doubles give.
describe('the controls', () => {
    const bitsOf = bitsOfNumber;
    test('the double after and before, as nextafter gives them', () => {
        const table = [
            [0, 1, Number.MIN_VALUE], [-0, 1, Number.MIN_VALUE], [0, -1, -Number.MIN_VALUE],
            [1, -1, 1 - Number.EPSILON / 2], [1, 1, 1 + Number.EPSILON], [-1, 1, -(1 - Number.EPSILON / 2)],
            [-1, -1, -(1 + Number.EPSILON)], [Number.MAX_VALUE, 1, Infinity], [-Number.MAX_VALUE, -1, -Infinity],
            [Infinity, 1, Infinity], [Infinity, -1, Number.MAX_VALUE], [-Infinity, -1, -Infinity],
            [-Infinity, 1, -Number.MAX_VALUE], [Number.MIN_VALUE, -1, 0], [-Number.MIN_VALUE, 1, -0],
        ];
        for (const [from, direction, to] of table) {
            assert.equal(nextDouble(bitsOf(from), direction), bitsOf(to), `${from} by ${direction}`);
        }
        assert.equal(nextDouble(0x7ff800000000007bn, 1), 0x7ff800000000007bn);
    });

    test('a bit pressed flips that bit alone, a NaN\'s fraction bits too', () => {
        assert.equal(flip(0x7ff800000000007bn, 0, 64), 0x7ff800000000007an);
        assert.equal(flip(0x7ff0000000000001n, 51, 64), 0x7ff8000000000001n);
        assert.equal(flip(0n, 63, 64), 1n << 63n);
        assert.equal(BigInt.asIntN(32, flip(0n, 31, 32)), -(2n ** 31n));
    });

    test('an integer steps by one and wraps around at the ends', () => {
        assert.equal(nextInteger(2n ** 31n - 1n, 1), -(2n ** 31n));
        assert.equal(nextInteger(-(2n ** 31n), -1), 2n ** 31n - 1n);
        assert.equal(nextInteger(-1n, 1), 0n);
    });
});

describe('text that is no number', () => {
    const table = [
        ['', /^Enter a number/], ['  ', /^Enter a number/], ['1e', /exponent has no digits/],
        ['-2.5E+', /exponent has no digits/], ['abc', /^Not a number/], ['0x', /^Not a number/],
        ['nan(1', /^Not a number/], ['1.2.3', /^Not a number/], ['infinit', /^Not a number/],
        ['a0x1p3', /^Not a number/], ['0x1p3abc', /^Not a number/], ['xinf', /^Not a number/], ['nanx', /^Not a number/],
        ['1ex', /^Not a number/], ['x1e', /^Not a number/], ['12e', /exponent has no digits/], ['12.5e', /exponent has no digits/],
        ['.25e-', /exponent has no digits/],
    ];
    for (const [text, message] of table) {
        test(JSON.stringify(text), () => assert.match(parseReal(text).error, message));
    }
    const integers = [['', /^Enter a whole number/], ['1.5', /^Not a whole number/], ['2147483648', /^Out of range/],
        ['-2147483649', /^Out of range/], ['0x10', /^Not a whole number/]];
    for (const [text, message] of integers) {
        test(`the integer ${JSON.stringify(text)}`, () => assert.match(parseInteger(text).error, message));
    }
    test('the ends of the integers are read', () => {
        assert.deepEqual([' 2147483647 ', '-2147483648', '+7'].map((text) => parseInteger(text).value),
            [2n ** 31n - 1n, -(2n ** 31n), 7n]);
    });
});

test('text beyond the doubles gets strtod\'s value and a note', () => {
    const table = [['1e400', 'inf'], ['-1e400', '-inf'], ['1e-400', '0'], ['-0x1p-1080', '-0'], ['1e99999999', 'inf']];
    for (const [text, value] of table) {
        const read = parseReal(text);
        assert.equal(exactDecimal(decodeDouble(read.bits)), value.replace('-0', '-0'), text);
        assert.equal(read.note, `Out of range for a double: strtod gives ${value}.`, text);
    }
    assert.equal(parseReal('1e308').note, undefined);
});
