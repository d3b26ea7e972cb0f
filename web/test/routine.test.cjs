// The lesson's routine, as the page's module runs it, against exact
// arithmetic: arithmetic.js's BigInt rounding, which shares no code with the
// routine, and this file's own statement of IEEE 754's exceptions, kept
// apart from the routine on purpose as an independent oracle. For the
// operands of both case tables and for drawn pairs: the bits that x86-64's
// rules give, its guard, round and sticky bits, and the exceptions raised
// with tininess after rounding (x86-64) and before it (arm64); and x87's
// product, rounded to 64 bits and then to 53. The NaNs that each machine
// chooses are its recorded answers' (lesson.machine_rules).
//
//   node --test web/test/routine.test.cjs
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { describe, test } = require('node:test');
const {
    DOUBLE, X87, decodeDouble, encodeDouble, exactProduct, roundValue, multiplySteps, hex64,
} = require('./exact_arithmetic.cjs');
// The operands are read as the page reads them; what is checked is worked out by the oracle.
const { parseReal } = require('../arithmetic.js');
const { expectedFlags } = require('./ieee_flags.cjs');
const routine = require('./routine.cjs');
const { xorshift } = require('./drawn_bits.cjs');

const MAGNITUDE = (1n << 63n) - 1n;
const INFINITY = 0x7ffn << 52n;
const isNan = (bits) => (bits & MAGNITUDE) > INFINITY;

// Every way the routine's answer for two doubles' bits departs from exact
// arithmetic, one line each.
function departures(aBits, bBits) {
    const found = [];
    const where = `${hex64(aBits)} x ${hex64(bBits)}`;
    const expect = (what, given, expected) => {
        if (JSON.stringify(given) !== JSON.stringify(expected)) {
            found.push(`${where}: ${what} is ${JSON.stringify(given)}, not ${JSON.stringify(expected)}`);
        }
    };
    const exact = exactProduct(decodeDouble(aBits), decodeDouble(bBits));
    const x86 = routine.product('linux-amd64', aBits, bBits);
    if (exact.kind === 'nan') {
        expect('a NaN product', isNan(x86.bits), true);
    } else {
        expect('the bits', hex64(x86.bits), hex64(encodeDouble(roundValue(exact, DOUBLE, 'nearest'))));
        const x87 = routine.product('x87', aBits, bBits);
        expect('x87\'s bits', hex64(x87.bits), hex64(encodeDouble(roundValue(roundValue(exact, X87, 'nearest'), DOUBLE,
            'nearest'))));
    }
    expect('x86-64\'s exceptions', x86.flags, expectedFlags(aBits, bBits, 'after'));
    expect('arm64\'s exceptions', routine.product('linux-arm64', aBits, bBits).flags,
        expectedFlags(aBits, bBits, 'before'));
    const bitsBelow = x86.steps.find(({ key }) => key === 'guard-round-and-sticky');
    if (exact.kind === 'finite' && exact.m !== 0n) {
        const { guard, round, sticky } = multiplySteps(aBits, bBits);
        const { variables } = bitsBelow;
        expect('guard, round and sticky', [variables.guard, variables.round, variables.sticky],
            [guard, round, sticky].map(Number));
    } else {
        expect('the step "Guard, round and sticky" reached', bitsBelow.reached, false);
    }
    return found;
}

// Drawn pairs, from a fixed seed: any bits, and products near the ends of
// the range, near 1 and near ties, and NaNs, infinities and zeros.
function* drawnPairs(count) {
    const next = xorshift(0x9e3779b97f4a7c15n);
    const specials = [0n, 1n << 63n, INFINITY, INFINITY | 1n, INFINITY | (1n << 51n) | 5n, 1n, 0x000fffffffffffffn];
    for (let index = 0; index < count; index += 1) {
        const [a, b] = [next(), next()];
        const exponents = [[0x3ffn, 0x3ffn], [0x1n, 0x3fen], [0x7fen, 0x400n], [0x200n, 0x1fdn], [0x0n, 0x43fn],
            [0x1ffn, 0x1ffn]][index % 6];
        const withExponents = [(a & ~(0x7ffn << 52n)) | (exponents[0] << 52n),
            (b & ~(0x7ffn << 52n)) | (exponents[1] << 52n)];
        yield index % 7 === 0 ? [a, b] : index % 11 === 0 ? [specials[Number(a % 7n)], b] : withExponents;
    }
}

describe('the routine against exact arithmetic', () => {
    for (const table of ['cases.json', 'boundary_cases.json']) {
        test(`the operands of ${table}`, () => {
            const cases = JSON.parse(fs.readFileSync(path.join(__dirname, table), 'utf8'));
            const bits = (testCase, name) => (testCase[`${name}-hex`] !== undefined
                ? BigInt('0x' + testCase[`${name}-hex`]) : parseReal(testCase[name]).bits);
            assert.ok(cases.length > 0);
            assert.deepEqual(cases.flatMap((testCase) => departures(bits(testCase, 'a'), bits(testCase, 'b'))), []);
        });
    }

    test('20,000 drawn pairs', () => {
        const found = [];
        for (const [a, b] of drawnPairs(20000)) {
            found.push(...departures(a, b));
            if (found.length >= 5) {
                break;
            }
        }
        assert.deepEqual(found.slice(0, 5), []);
    });

    // The oracle itself, where it is easy to get wrong: a product that
    // rounds up to 2^-1022 is tiny before rounding only, and one that
    // rounds to 2^1024 overflows.
    test('the oracle\'s exceptions at the ends of the range', () => {
        const justBelowNormal = [0x0010000000000001n, 0x3fefffffffffffffn];
        assert.deepEqual(expectedFlags(...justBelowNormal, 'after'), ['inexact']);
        const roundsUpToNormal = [parseReal('0x1.0000002p-511').bits, parseReal('0x1.ffffffcp-512').bits];
        assert.deepEqual(expectedFlags(...roundsUpToNormal, 'after'), ['inexact']);
        assert.deepEqual(expectedFlags(...roundsUpToNormal, 'before'), ['underflow', 'inexact']);
        assert.deepEqual(expectedFlags(0x7fefffffffffffffn, 0x3ff0000000000001n, 'after'), ['overflow', 'inexact']);
        assert.equal(departures(...roundsUpToNormal).length, 0);
    });
});
