// The module's record of a product in every format the routine multiplies
// in, binary16, bfloat16, binary32, binary64 and the two 8-bit ones,
// saturating or not, as the page reads it (realFacts), against the
// independent exact arithmetic of exact_arithmetic.cjs: the product's bits
// (a NaN's where the rules fix them), the rounding's case, direction, carry
// and overflow, tininess before and after rounding, the exceptions with
// either tininess (x86-64's and arm64's, against ieee_flags.cjs), the guard,
// round and sticky bits, the cut, and the number line's neighbours and
// distances; on every pair of each format's edges and on drawn pairs (the
// lesson's tests prove the routine itself on every 8-bit pair); and text
// read into each format and written back from it.
//
//   node --test web/test/formats.test.cjs
'use strict';

const assert = require('node:assert/strict');
const { describe, test } = require('node:test');
const {
    formatOf, realFacts, parseReal, shortestTextIn, operandText, hexBits, nextDouble, decodeBits, exactDecimal,
    DOUBLE,
} = require('../arithmetic.js');
const exact = require('./exact_arithmetic.cjs');
const { expectedFlags } = require('./ieee_flags.cjs');
const routine = require('./routine.cjs');
const { xorshift } = require('./drawn_bits.cjs');

const modes = routine.formats.flatMap((described) => [formatOf(described),
    ...(described.has_saturating_mode ? [formatOf(described, true)] : [])]);
const narrow = modes.filter(({ name }) => name !== 'binary64');
const modeName = (format) => format.name + (format.saturates ? ', saturating' : '');
const every = (format) => Array.from({ length: 2 ** format.width }, (_, bits) => BigInt(bits));

// A format's edges: zeros, the smallest subnormal and normal numbers, one
// and the number after it, the largest number, infinity, quiet NaNs and a
// signalling one (its quiet bit cleared, the bit below it set), each with
// either sign.
function edges(format) {
    const one = BigInt(format.bias) << BigInt(format.fractionBits);
    const quietBit = 1n << BigInt(format.fractionBits - 1);
    const positive = [0n, 1n, 1n << BigInt(format.fractionBits), one, one | 1n,
        parseReal('1e30', { ...format, saturates: true }).bits, format.quietNan, format.quietNan | 1n,
        ...(format.hasInfinity ? [parseReal('inf', format).bits, (format.quietNan ^ quietBit) | (quietBit >> 1n)] : [])];
    return positive.flatMap((bits) => [bits, bits | (1n << BigInt(format.width - 1))]);
}

function drawnPairs(format, count = 3000) {
    const mask = (1n << BigInt(format.width)) - 1n;
    const next = xorshift(0x9e3779b97f4a7c15n);
    return Array.from({ length: count }, () => [next() & mask, next() & mask]);
}

function pairs(format) {
    const edge = edges(format);
    return edge.flatMap((a) => edge.map((b) => [a, b])).concat(drawnPairs(format));
}

// What the page shows of a product, from the record or from the oracle's
// facts alike: each value as exact decimal digits, each bit as a number.
function shown(facts) {
    const value = (x) => (x === null || x === undefined ? null : exactDecimal(x));
    const { steps, line } = facts;
    return {
        result: value(facts.result), resultKind: facts.resultKind, exact: value(facts.exact),
        gapCase: facts.gapCase, roundingCase: facts.roundingCase, direction: facts.direction, carry: facts.carry,
        overflow: facts.overflow, belowNormal: facts.belowNormal, tinyAfterRounding: facts.tinyAfterRounding,
        steps: steps === null ? null : { guard: steps.guard, round: steps.round, sticky: steps.sticky,
            quantum: steps.p === 0n ? null : steps.quantum, top: steps.p === 0n ? null : steps.top,
            kept: steps.kept, dropped: steps.dropped },
        line: line === null ? null : { below: value(line.below), above: value(line.above), chosen: line.chosen,
            stepsBelow: value(line.stepsBelow), stepsAbove: value(line.stepsAbove), exactPlace: line.places.exact },
    };
}

const text = (value) => JSON.stringify(value, (_, v) => (typeof v === 'bigint' ? String(v) : v));

// The quickest checks first: a fault they find costs no more.
test('the page\'s double, which it reads before the module is loaded, is the module\'s binary64', () => {
    assert.deepEqual(DOUBLE, formatOf(routine.formats.find(({ name }) => name === 'binary64')));
});

describe('text read into a narrower format', () => {
    const [binary16, e4m3] = ['binary16', 'e4m3'].map((name) => formatOf(routine.formats
        .find((format) => format.name === name)));

    test('what a decimal gives, and the note beside it', () => {
        const read = (text, format) => {
            const { bits, note, error } = parseReal(text, format);
            return error ?? `${hexBits(bits, format)} ${note ?? ''}`.trim();
        };
        const table = [
            ['21.2', binary16, '4d4d binary16 has no such number: rounded to the nearest, 21.203125.'],
            ['0.5', binary16, '3800'],
            ['1e-7', binary16, '0002 binary16 has no such number: rounded to the nearest, 0.00000011920928955078125.'],
            ['65519.99', binary16, '7bff binary16 has no such number: rounded to the nearest, 65504.'],
            ['65520', binary16, '7c00 Out of range for binary16: it gives inf.'],
            ['-1e-9', binary16, '8000 Out of range for binary16: it gives -0.'],
            ['nan(5)', binary16, '7e05'],
            ['464', e4m3, '7e e4m3 has no such number: rounded to the nearest, 448.'],
            ['465', e4m3, '7f Out of range for e4m3: it gives nan.'],
            ['-465', { ...e4m3, saturates: true }, 'fe Out of range for e4m3: it gives -448.'],
            ['inf', e4m3, 'e4m3 has no infinities: its largest number is 448.'],
        ];
        assert.deepEqual(table.map(([text, format]) => read(text, format)), table.map(([, , expected]) => expected));
    });
    test('the next number stops at the largest one where there is no infinity', () => {
        assert.equal(exactDecimal(decodeBits(nextDouble(0x7en, 1, e4m3), e4m3)), '448');
        assert.equal(nextDouble(0x7bffn, 1, binary16), 0x7c00n);
        // Below the top binade's largest significand, and below the top binade, the next one is there.
        assert.deepEqual([0x76n, 0x78n, 0xfen].map((bits) => nextDouble(bits, 1, e4m3)), [0x77n, 0x79n, 0xfdn]);
        assert.equal(shortestTextIn(0x3555n, binary16), '0.3333');
    });
    test('each number written out reads back to its bits', () => {
        for (const format of narrow.filter(({ saturates }) => !saturates)) {
            const failed = [];
            for (const bits of format.width <= 16 ? every(format) : edges(format)) {
                const text = operandText(bits, format);
                if (text !== null && parseReal(text, format).bits !== bits) {
                    failed.push(hexBits(bits, format));
                    if (failed.length >= 5) {
                        break;
                    }
                }
            }
            assert.deepEqual(failed, [], format.name);
        }
    });
});

// The first five of a list of pairs whose record differs from what exact
// arithmetic gives: the facts the page shows, the exceptions (tininess
// after rounding on x86-64 and before it on arm64), and no x87 or float row
// outside binary64.
function recordFaults(format, list) {
    const oracleFormat = format === DOUBLE ? exact.DOUBLE : exact.formatOf({ name: format.name,
        precision: format.precision, exponent_bits: format.exponentBits, has_infinity: format.hasInfinity },
    format.saturates);
    const wrong = [];
    for (const [a, b] of list) {
        const facts = realFacts(a, b, routine, format);
        const [got, want] = [shown(facts), shown(exact.exactFacts(a, b, routine, oracleFormat))];
        const differing = Object.keys(want).filter((key) => text(got[key]) !== text(want[key]));
        if (differing.length > 0) {
            wrong.push(`${hexBits(a, format)} x ${hexBits(b, format)}: ${differing.map((key) =>
                `${key} ${text(got[key])}, not ${text(want[key])}`).join('; ')}`);
        }
        for (const [machine, when] of [['linux-amd64', 'after'], ['linux-arm64', 'before']]) {
            const flags = facts.machines.get(machine).flags;
            const ieee = expectedFlags(a, b, when, oracleFormat);
            if (text(flags) !== text(ieee)) {
                wrong.push(`${hexBits(a, format)} x ${hexBits(b, format)}: ${machine} raises ${text(flags)}, `
                    + `not ${text(ieee)}`);
            }
        }
        if (format.name !== 'binary64' && (facts.x87 !== null || facts.float !== null)) {
            wrong.push(`${hexBits(a, format)} x ${hexBits(b, format)}: an x87 or float row, which only doubles have`);
        }
        if (wrong.length >= 5) {
            break;
        }
    }
    return wrong;
}

// Every format's edges first, which find most faults soonest, then the
// drawn pairs.
describe('the module\'s record in every format, against exact arithmetic', () => {
    for (const format of modes) {
        test(`${modeName(format)}: every pair of its edges`, () => {
            const edge = edges(format);
            assert.deepEqual(recordFaults(format, edge.flatMap((a) => edge.map((b) => [a, b]))), []);
        });
    }
    for (const format of modes) {
        test(`${modeName(format)}: drawn pairs`, () => {
            assert.deepEqual(recordFaults(format, drawnPairs(format, format.width > 32 ? 1500 : 3000)), []);
        });
    }
});

// A machine's NaN for a product whose result is one, stated here as its
// rules are written (for binary64, narrowed to the format), for x86-64 and
// arm64: a NaN operand quieted (its top fraction bit set; E4M3's one NaN has
// none to set), of two the first on x86-64, a signalling one first on arm64;
// for infinity times zero the default NaN, negative on x86-64, positive on
// arm64, quiet, with no payload; and E4M3's overflow, which has no
// infinity, its NaN of the product's sign.
function expectedNan(machine, a, b, format) {
    const sign = 1n << BigInt(format.width - 1);
    const magnitude = sign - 1n;
    const top = ((1n << BigInt(format.exponentBits)) - 1n) << BigInt(format.fractionBits);
    const quietBit = 1n << BigInt(format.fractionBits - 1);
    const isNan = (bits) => (format.hasInfinity ? (bits & magnitude) > top : (bits & magnitude) === magnitude);
    const signals = (bits) => format.hasInfinity && isNan(bits) && (bits & quietBit) === 0n;
    if (isNan(a) || isNan(b)) {
        const chosen = !isNan(a) || (machine === 'linux-arm64' && signals(b) && !signals(a)) ? b : a;
        return format.hasInfinity ? chosen | quietBit : chosen;
    }
    if (format.hasInfinity) {
        return (machine === 'linux-amd64' ? sign : 0n) | top | quietBit;
    }
    return ((a ^ b) & sign) | magnitude;
}

describe('a NaN result\'s bits, where x86-64\'s and arm64\'s rules fix them, in every format', () => {
    for (const format of modes) {
        test(modeName(format), () => {
            const wrong = [];
            for (const [a, b] of pairs(format)) {
                const facts = realFacts(a, b, routine, format);
                for (const machine of facts.resultKind === 'NaN' ? ['linux-amd64', 'linux-arm64'] : []) {
                    const { bits } = facts.machines.get(machine);
                    const expected = expectedNan(machine, a, b, format);
                    if (bits !== expected) {
                        wrong.push(`${hexBits(a, format)} x ${hexBits(b, format)} on ${machine}: `
                            + `${hexBits(bits, format)}, not ${hexBits(expected, format)}`);
                    }
                }
                if (wrong.length >= 5) {
                    break;
                }
            }
            assert.deepEqual(wrong.slice(0, 5), []);
        });
    }
});


