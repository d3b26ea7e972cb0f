// The page's arithmetic (arithmetic.js), loaded as Node.js loads a module,
// against what expected_values.py works out apart from it with exact
// fractions: every figure, every fact of the record that the page's words
// come from, and the marks of the number line, for the cases of cases.json,
// for the boundary classes of boundary_cases.json, and for random operands.
// Then what the page's controls do to an operand's bits, and text read as
// glibc's strtod reads it. Last, inside the multiplier: the levels that the
// module's model gives, two of them whole as the lesson's helper prints them,
// and what the lesson says of them, for the significands and the integers of
// both tables and for drawn operands of every width; where each of their
// bits comes from, for the page's view; and the sticky bit from trailing
// zeros. The routine's steps and the exceptions it raises are checked here
// too, through the record that the page shows them from.
//
//   node --test web/test/arithmetic.test.cjs
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { describe, test } = require('node:test');
const arithmetic = require('../arithmetic.js');
const { oracle } = require('./oracle.cjs');
const routine = require('./routine.cjs');

const {
    DOUBLE, realFacts, integerFacts, parseReal, parseInteger, exactDecimal, printfThreeDecimals, roundValue, hex64,
    shortSteps, decodeDouble, operandText, shortestText, nextDouble, flip, nextInteger, bitsOfNumber, finite,
    stickyFromTrailingZeros, rowText,
} = arithmetic;
// The oracle's steps and unpacked significands, which the page's own have
// given way to the module's record.
const { multiplySteps } = require('./exact_arithmetic.cjs');
const multiplierLevels = routine.multiplier;
const stepNames = routine.stepNames.map(({ name }) => name);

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
        'real-printf': printfThreeDecimals(result), 'real-x87': rowText(x87.value),
        'x87-extended': rowText(x87.extended), 'real-float': rowText(facts.float),
        'product-kind': facts.resultKind, 'rounding-case': facts.roundingCase ?? '',
        'steps-below': '', 'steps-above': '', 'steps-below-short': '', 'steps-above-short': '',
    };
    for (const [name, operand] of [['a', facts.a], ['b', facts.b]]) {
        shown[`${name}-kind`] = operand.kind;
        shown[`${name}-exponent`] = operand.exponent === null ? 'none' : String(operand.exponent);
    }
    const resultExponent = arithmetic.describeDouble(facts.resultBits).e;
    shown['product-exponent'] = resultExponent === null ? 'none' : String(resultExponent);
    Object.assign(shown, steps === null ? {
        'significand-product': '', 'significand-point': '', 'significand-normalised': '',
        'significand-subnormal': '', 'guard-bit': '', 'round-bit': '', 'sticky-bit': '',
    } : {
        'significand-product': steps.p === 0n ? '0' : `${steps.kept}|${steps.dropped}`,
        'significand-point': steps.unnormalised ?? '', 'significand-normalised': steps.normalised ?? '',
        'significand-subnormal': steps.subnormal ?? '',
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
    const facts = realFacts(operandBits(testCase, 'a'), operandBits(testCase, 'b'), routine);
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
    const facts = realFacts(operandBits(testCase, 'a'), operandBits(testCase, 'b'), routine);
    const { bits: result, flags } = facts.routine;
    const steps = facts.routine.steps.filter((step) => step.reached);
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
        stepNames.slice(0, testCase.facts.special !== null || facts.exact.m === 0n ? 2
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
        const answer = routine.product('linux-amd64', a, b);
        assert.deepEqual([hex64(answer.bits), answer.flags], [hex64(result), flags], `${hex64(a)} x ${hex64(b)}`);
    }
});

// The x87 row's NaN against x87's products as this machine measured them
// (lesson/machines/linux-amd64.txt, its x87 section): both NaN operands
// quieted, the larger fraction, else the positive one. The float row keeps x86-64's NaN
// but the 29 low fraction bits that a float has no room for.
test('the x87 and float rows give this machine\'s NaN, sign and payload', () => {
    const recorded = fs.readFileSync(path.join(__dirname, '..', '..', 'lesson', 'machines', 'linux-amd64.txt'), 'utf8');
    const [polsmos2Section, x87Section] = recorded.split(/^x87, .*:$/m);
    const polsmos2Results = Object.fromEntries([...polsmos2Section.matchAll(/^([\w-]+) +[0-9a-f]{16} [0-9a-f]{16} {2}([0-9a-f]{16}) /gm)]
        .map(([, name, result]) => [name, result]));
    const nanCases = [...x87Section.matchAll(/^([\w-]+) +([0-9a-f]{16}) ([0-9a-f]{16}) {2}([0-9a-f]{16}) /gm)]
        .filter(([, , , , result]) => (BigInt('0x' + result) & ((1n << 63n) - 1n)) > 0x7ffn << 52n);
    assert.ok(nanCases.length >= 10, 'the recorded x87 section has its NaN cases');
    for (const [, name, a, b, result] of nanCases) {
        const facts = realFacts(BigInt('0x' + a), BigInt('0x' + b), routine);
        assert.equal(rowText(facts.x87.value), `${result.startsWith('f') ? '-' : ''}nan, bits ${result}`, name);
        assert.equal(facts.x87.same, result === polsmos2Results[name], `${name}: x87 gives the same NaN as polsmos2`);
    }
    const table = [
        ['inf', '0', '-nan, bits fff8000000000000'],
        ['-nan(0xbeef)', '1', '-nan, bits fff8000000000000'],
        ['nan(0x20000000)', '1', 'nan, bits 7ff8000020000000'],
        ['1e300', '1e-300', '-nan, bits fff8000000000000'],
    ];
    for (const [a, b, float] of table) {
        assert.equal(rowText(realFacts(parseReal(a).bits, parseReal(b).bits, routine).float), float, `${a} × ${b}`);
    }
});

// One list of steps: the routine's `// Step: NAME.` comments, the module's
// steps, the page's step headings, each in an item #step-KEY, before the
// steps beside the routine, and the bold names of the lesson's list of the
// routine's steps, each linking to the page's step: the same names, in the
// same order.
test('the routine, the module, the page and the lesson name the same steps in the same order', () => {
    const read = (...parts) => fs.readFileSync(path.join(__dirname, '..', '..', ...parts), 'utf8');
    const source = read('lesson', 'soft_multiply.cpp');
    assert.deepEqual(stepNames, [...source.matchAll(/\/\/ Step: (.+)\.$/gm)].map((match) => match[1]));
    const steps = read('web', 'index.html').match(/<ol id="real-steps"[^>]*>([\s\S]*?)<\/ol>/)[1];
    const items = [...steps.matchAll(/<li id="([\w-]+)"([^>]*)><details class="step"><summary><h3>([^<]*)<\/h3>/g)]
        .map(([, id, attributes, heading]) => ({ id, heading, beside: /\bbeside-routine\b/.test(attributes) }));
    const inRoutine = items.filter((item) => !item.beside);
    assert.deepEqual(inRoutine.map((item) => item.heading), stepNames);
    assert.deepEqual(inRoutine.map((item) => item.id), routine.stepNames.map(({ key }) => `step-${key}`));
    assert.deepEqual(items.slice(inRoutine.length), items.filter((item) => item.beside),
        'the steps beside the routine come after its own');
    assert.ok(items.every((item) => item.id.startsWith('step-')), 'every step has an anchor #step-…');
    // The list runs from the line after its heading sentence to the first
    // paragraph that is neither an item nor indented into one.
    const lessonList = read('LESSON.md').split('The routine\'s steps, in its order:\n\n')[1].split(/\n\n(?=[^\s-])/)[0];
    const named = [...lessonList.matchAll(/^- \*\*\[([^\]]+)\]\(web\/index\.html\?[^)#]*#(step-[\w-]+)/gm)];
    assert.deepEqual(named.map(([, name]) => name), stepNames);
    assert.deepEqual(named.map(([, , id]) => id), inRoutine.map((item) => item.id));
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

describe('inside the multiplier', () => {
    test('a 4-bit and a 6-bit product, as the lesson\'s helper prints them', () => {
        // The rows as the helper prints them, without where each bit comes from.
        const withoutOrigins = (model) => {
            const rows = structuredClone(model);
            delete rows.array_origins;
            rows.levels.forEach((level) => delete level.origins);
            return rows;
        };
        assert.deepEqual(withoutOrigins(multiplierLevels(4, 0xbn, 0xdn)), {
            width: 4, array: ['00001011', '00000000', '00101100', '01011000'],
            booth: { digits: [1, -1, 1], rows: ['00001011', '11010100', '10110000'] },
            levels: [
                { rows: ['01111011', '00001000', '00001100'], full_adders: 0, half_adders: 2 },
                { rows: ['01111111', '00010000'], full_adders: 3, half_adders: 1 },
            ],
            product: '8f',
        });
        assert.deepEqual(withoutOrigins(multiplierLevels(6, 0x2dn, 0x3bn)), {
            width: 6,
            array: ['000000101101', '000001011010', '000000000000', '000101101000', '001011010000', '010110100000'],
            booth: { digits: [-1, -1, 0, 1], rows: ['111111010011', '111101001100', '000000000000', '101101000000'] },
            levels: [
                {
                    rows: ['011110101101', '000011101010', '000110110000', '000000011000'],
                    full_adders: 3, half_adders: 3,
                },
                { rows: ['011000010101', '000011111010', '001101010000'], full_adders: 5, half_adders: 1 },
                { rows: ['010110111001', '010010100110'], full_adders: 7, half_adders: 1 },
            ],
            product: 'a5f',
        });
    });

    // What the lesson says of every product: each level adds up to it, the
    // levels have Dadda's heights, the adders number (n - 1)(n - 3) full and
    // n - 1 half, Booth's digits make b and their rows add up to the product
    // modulo 2^(2n), and the array's row i is a shifted i places or zeros.
    function checkLevels(width, a, b) {
        const shown = multiplierLevels(width, a, b);
        const columns = 2 * width;
        const sum = (rows) => rows.reduce((total, row) => total + BigInt('0b' + row), 0n);
        const where = `${width} bits, ${a.toString(16)} x ${b.toString(16)}`;
        assert.deepEqual(Object.keys(shown), ['width', 'array', 'array_origins', 'booth', 'levels', 'product'], where);
        assert.equal(shown.width, width, where);
        assert.equal(shown.product, (a * b).toString(16), where);
        assert.deepEqual(shown.array, [...Array(width).keys()].map((i) => ((b >> BigInt(i)) & 1n ? a << BigInt(i) : 0n)
            .toString(2).padStart(columns, '0')), where);
        const heights = [2, 3, 4, 6, 9, 13, 19, 28, 42, 63].filter((height) => height < width).reverse();
        assert.deepEqual(shown.levels.map((level) => level.rows.length), heights, where);
        for (const level of shown.levels) {
            assert.equal(sum(level.rows), a * b, where);
            assert.ok(level.rows.every((row) => row.length === columns && /^[01]+$/.test(row)), where);
        }
        const count = (name) => shown.levels.reduce((total, level) => total + level[name], 0);
        assert.deepEqual([count('full_adders'), count('half_adders')],
            width > 2 ? [(width - 1) * (width - 3), width - 1] : [0, 0], where);
        const digits = shown.booth.digits;
        assert.equal(digits.length, Math.floor(width / 2) + 1, where);
        assert.ok(digits.every((digit) => Number.isInteger(digit) && digit >= -2 && digit <= 2), where);
        assert.equal(digits.reduce((total, digit, i) => total + BigInt(digit) * 4n ** BigInt(i), 0n), b, where);
        assert.ok(shown.booth.rows.every((row) => row.length === columns), where);
        assert.equal(BigInt.asUintN(columns, sum(shown.booth.rows)), a * b, where);
    }

    // The significand of a finite double other than zero, as the routine
    // unpacks it: its hidden 1 put back, or a subnormal one's first 1 moved up to it.
    const significand = (bits) => require('./exact_arithmetic.cjs').significand(bits).m;

    for (const table of ['cases.json', 'boundary_cases.json']) {
        test(`the significands and the integers of ${table}`, () => {
            for (const testCase of JSON.parse(fs.readFileSync(path.join(__dirname, table), 'utf8'))) {
                const [a, b] = ['a', 'b'].map((name) => decodeDouble(operandBits(testCase, name)));
                if (a.kind === 'finite' && b.kind === 'finite' && a.m !== 0n && b.m !== 0n) {
                    checkLevels(53, significand(operandBits(testCase, 'a')), significand(operandBits(testCase, 'b')));
                }
                const [i, j] = [testCase.i, testCase.j].map((text) => parseInteger(text).value);
                if (i !== undefined && j !== undefined) {
                    checkLevels(32, BigInt.asUintN(32, i), BigInt.asUintN(32, j));
                }
            }
        });
    }

    test('drawn operands of every width from 2 to 64, and the largest', () => {
        let seed = 35n;
        const draw = (width) => {
            seed = (seed * 6364136223846793005n + 1442695040888963407n) % 2n ** 64n;
            return seed >> BigInt(64 - width);
        };
        for (let width = 2; width <= 64; width += 1) {
            checkLevels(width, draw(width), draw(width));
            checkLevels(width, 2n ** BigInt(width) - 1n, 2n ** BigInt(width) - 1n);
        }
    });

    // The 4-bit array reduced by hand: heights 1 2 3 4 3 2 1 from column 0,
    // cut to 3 by a half adder in column 3 and one in column 4 (whose carry
    // in makes 4), then to 2 by a half adder in column 2 and full adders in
    // columns 3 to 5; each column keeps the bits no adder took, then the
    // sums, then the carries in.
    test('where each bit comes from: a 4-bit product by hand', () => {
        const shown = multiplierLevels(4, 0xbn, 0xdn);
        assert.deepEqual(shown.array_origins, ['....pppp', '...pppp.', '..pppp..', '.pppp...']);
        assert.deepEqual(shown.levels.map((level) => level.origins),
            [['.ppppppp', '..psppp.', '..ccsp..'], ['.psssppp', '.ccccsp.']]);
    });

    // At every width: the rows of the model, one letter a bit, a
    // level's packed to the top; a 0 wherever there is no bit, for any operands; a full
    // adder takes one bit away, a half adder none; and each level's new
    // sums and carries are one of each per adder.
    test('where each bit comes from, at every width from 2 to 64', () => {
        for (let width = 2; width <= 64; width += 1) {
            const ones = 2n ** BigInt(width) - 1n;
            const shown = multiplierLevels(width, ones, ones);
            const stages = [shown.array_origins, ...shown.levels.map((level) => level.origins)];
            const values = [shown.array, ...shown.levels.map((level) => level.rows)];
            const dots = (rows) => rows.join('').replace(/\./g, '').length;
            assert.equal(dots(shown.array_origins), width * width);
            stages.forEach((rows, stage) => {
                assert.equal(rows.length, values[stage].length, `${width} bits, stage ${stage}`);
                rows.forEach((row, r) => {
                    assert.match(row, new RegExp(`^[.psc]{${2 * width}}$`));
                    [...row].forEach((letter, column) => {
                        if (letter === '.') {
                            assert.equal(values[stage][r][column], '0', `${width} bits, stage ${stage}, row ${r}`);
                            assert.ok(stage === 0 || rows.slice(r).every((below) => below[column] === '.'),
                                'a level is packed to the top');
                        }
                    });
                });
                if (stage > 0) {
                    const level = shown.levels[stage - 1];
                    assert.equal(dots(rows), dots(stages[stage - 1]) - level.full_adders, `${width} bits, stage ${stage}`);
                    const count = (letter, list) => list.join('').split(letter).length - 1;
                    const adders = level.full_adders + level.half_adders;
                    // A sum or carry of an earlier level may stay; none is lost.
                    assert.ok(count('s', rows) >= adders && count('c', rows) >= adders);
                }
            });
        }
    });

    // x and y from 1 to 64 and every place up to 13 against the product's
    // low bits; then the significands of both tables against the sticky bit
    // of the page's steps, the bits below the round bit.
    test('the sticky bit from trailing zeros', () => {
        for (let x = 1n; x <= 64n; x += 1n) {
            for (let y = 1n; y <= 64n; y += 1n) {
                for (let place = 0; place <= 13; place += 1) {
                    const low = (x * y) & ((1n << BigInt(place)) - 1n);
                    assert.equal(stickyFromTrailingZeros(x, y, place).sticky, low === 0n ? 0n : 1n, `${x} ${y} ${place}`);
                }
            }
        }
        assert.deepEqual(stickyFromTrailingZeros(0b101000n, 0b110n, 4).zeros, [3, 1]);
        let checked = 0;
        for (const table of ['cases.json', 'boundary_cases.json']) {
            for (const testCase of JSON.parse(fs.readFileSync(path.join(__dirname, table), 'utf8'))) {
                const [aBits, bBits] = ['a', 'b'].map((name) => operandBits(testCase, name));
                const [a, b] = [aBits, bBits].map(decodeDouble);
                if (a.kind === 'finite' && b.kind === 'finite' && a.m !== 0n && b.m !== 0n) {
                    const steps = multiplySteps(aBits, bBits);
                    assert.equal(stickyFromTrailingZeros(significand(aBits), significand(bBits), steps.below - 2).sticky,
                        steps.sticky, JSON.stringify(testCase));
                    checked += 1;
                }
            }
        }
        assert.ok(checked > 0);
    });
});
