// The page's module against the lesson's soft_polsmos2, variable by
// variable: routineSteps() of arithmetic.js and the line that
// `soft_product --hex --trace` prints for each pair, on the operands of
// cases.json and boundary_cases.json, on NaN, infinity and zero operands, and
// on drawn pairs; and the exceptions of realFacts() against the routine's,
// and, on an x86-64 processor, against the ones that fetestexcept reports
// after polsmos2, through soft_multiply_check. The helpers are the ones that
// MULSHOW_SOFT_PRODUCT and MULSHOW_SOFT_MULTIPLY_CHECK name, else the test
// preset's.
//
//   node --test web/test/trace.test.cjs
'use strict';

const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { hex64, parseReal, realFacts, routineSteps, variableText } = require('../arithmetic.js');

const TOP = path.join(__dirname, '..', '..');
const SOFT_PRODUCT = process.env.MULSHOW_SOFT_PRODUCT || path.join(TOP, 'build/test/test/lesson_soft_product');
const SOFT_MULTIPLY_CHECK = process.env.MULSHOW_SOFT_MULTIPLY_CHECK
    || path.join(TOP, 'build/test/test/lesson_soft_multiply_check');
const DRAWN_PAIRS = 120000;

// The module's trace as soft_product writes it: step-key.variable=value,
// then the product's bits and its exceptions.
function traceFields(aBits, bBits) {
    const { steps, result, flags } = routineSteps(aBits, bBits);
    const fields = {};
    for (const { key, variables } of steps) {
        for (const [name, value] of Object.entries(variables)) {
            fields[`${key}.${name}`] = variableText(name, value);
        }
    }
    return { ...fields, result: hex64(result), flags: flags.join(',') || 'none' };
}

const parsedLine = (line) => Object.fromEntries(line.split(' ').map((field) => field.split('=')));

// The operands of a file of the page's cases, as the page reads them.
function tableOperands(file) {
    const operand = (testCase, name) => (testCase[`${name}-hex`] !== undefined
        ? BigInt('0x' + testCase[`${name}-hex`]) : parseReal(testCase[name]).bits);
    return JSON.parse(fs.readFileSync(path.join(__dirname, file), 'utf8'))
        .map((testCase) => [operand(testCase, 'a'), operand(testCase, 'b')]);
}

// Operands that the page's tables leave out: signalling and quiet NaNs with
// payloads and signs, infinities and zeros with each other and with
// subnormal numbers, and the edges of the range.
const SPECIAL_OPERANDS = [0n, 1n << 63n, 1n, 0x800fffffffffffffn, 0x0010000000000000n, 0x3ff0000000000000n,
    0xffefffffffffffffn, 0x7ff0000000000000n, 0xfff0000000000000n, 0x7ff8000000000000n, 0xfff80000deadbeefn,
    0x7ff0000000000001n, 0xfff4000000000123n];
const specialPairs = () => SPECIAL_OPERANDS.flatMap((a) => SPECIAL_OPERANDS.map((b) => [a, b]));

// Drawn pairs, the same at every run (splitmix64): a quarter random bits,
// the rest with exponents that add up to near -1074, -1022 or 1023, where
// products are subnormal, round up to 2^-1022 or overflow, half of those
// with short significands, whose products are often ties.
function drawnPairs(count) {
    let state = 20260829n;
    const next = () => {
        state = BigInt.asUintN(64, state + 0x9e3779b97f4a7c15n);
        let z = state;
        z = BigInt.asUintN(64, (z ^ (z >> 30n)) * 0xbf58476d1ce4e5b9n);
        z = BigInt.asUintN(64, (z ^ (z >> 27n)) * 0x94d049bb133111ebn);
        return z ^ (z >> 31n);
    };
    const uniform = (lowest, highest) => lowest + Number(next() % BigInt(highest - lowest + 1));
    const encoded = (exponent, length) => {
        const sign = next() >> 63n << 63n;
        const significand = ((next() >> BigInt(64 - length)) | (1n << BigInt(length - 1)) | 1n) << BigInt(53 - length);
        if (exponent < -1022) {
            return sign | (significand >> BigInt(-1022 - exponent));
        }
        return sign | (BigInt(exponent + 1023) << 52n) | (significand & ((1n << 52n) - 1n));
    };
    const pairs = [];
    while (pairs.length < count) {
        if (uniform(0, 3) === 0) {
            pairs.push([next(), next()]);
            continue;
        }
        const aim = [-1074, -1022, 1023][uniform(0, 2)] + uniform(-4, 4);
        const first = uniform(Math.max(-1074, aim - 1023), Math.min(1023, aim + 1074));
        const lengths = Math.min(Math.max(aim + 1075, 0), 53) + 2;
        const firstLength = uniform(0, 1) === 0 ? 53 : uniform(Math.max(1, lengths - 53), Math.min(53, lengths - 1));
        const secondLength = firstLength === 53 ? 53 : lengths - firstLength;
        pairs.push([encoded(first, firstLength), encoded(aim - first, secondLength)]);
    }
    return pairs;
}

// Every pair whose trace differs between the module and soft_product, with
// the fields that differ.
function differences(pairs) {
    const lines = execFileSync(SOFT_PRODUCT, ['--hex', '--trace'], { input: hexLines(pairs), encoding: 'utf8',
        maxBuffer: 1 << 30 })
        .trimEnd().split('\n');
    assert.equal(lines.length, pairs.length);
    const found = [];
    pairs.forEach(([a, b], index) => {
        const routine = parsedLine(lines[index]);
        const module = traceFields(a, b);
        const names = new Set([...Object.keys(routine), ...Object.keys(module)]);
        const fields = [...names].filter((name) => routine[name] !== module[name])
            .map((name) => `${name}: soft_product ${routine[name]}, module ${module[name]}`);
        if (fields.length > 0) {
            found.push(`${hex64(a)} x ${hex64(b)}: ${fields.join('; ')}`);
        }
    });
    return found;
}

const hexLines = (pairs) => pairs.map(([a, b]) => `${hex64(a)} ${hex64(b)}\n`).join('');
const TABLE_PAIRS = [...tableOperands('cases.json'), ...tableOperands('boundary_cases.json'), ...specialPairs()];
const DRAWN = drawnPairs(DRAWN_PAIRS);

test('the helpers are built', () => {
    for (const helper of [SOFT_PRODUCT, SOFT_MULTIPLY_CHECK]) {
        assert.ok(fs.existsSync(helper), `${helper} is missing: build it with `
            + '`cmake --preset test && cmake --build --preset test`, or name it in MULSHOW_SOFT_PRODUCT and '
            + 'MULSHOW_SOFT_MULTIPLY_CHECK');
    }
});

test('the trace of the page\'s cases and of special operands is the routine\'s', () => {
    assert.deepEqual(differences(TABLE_PAIRS), []);
});

test(`the trace of ${DRAWN_PAIRS} drawn pairs is the routine's`, () => {
    assert.deepEqual(differences(DRAWN).slice(0, 10), []);
});

// The facts record's exceptions, worked out from exact values, against the
// routine's.
test('the facts\' exceptions are the routine\'s', () => {
    const pairs = [...TABLE_PAIRS, ...DRAWN];
    const lines = execFileSync(SOFT_PRODUCT, ['--hex', '--flags'], { input: hexLines(pairs), encoding: 'utf8',
        maxBuffer: 1 << 30 }).trimEnd().split('\n');
    const found = pairs.flatMap(([a, b], index) => {
        const flags = realFacts(a, b).flags.join(' ') || 'none';
        return lines[index] === `${lines[index].slice(0, 16)} ${flags}` ? []
            : [`${hex64(a)} x ${hex64(b)}: soft_product ${lines[index]}, facts ${flags}`];
    });
    assert.deepEqual(found.slice(0, 10), []);
});

// With the test above, the machine's exceptions are the facts' on the same
// pairs. x86-64's rules are the routine's; an emulator's may not be.
test('the routine\'s exceptions are the machine\'s', { skip: process.arch !== 'x64' && 'not an x86-64 processor' },
    () => {
        const pairs = [...TABLE_PAIRS, ...DRAWN];
        const result = spawnSync(SOFT_MULTIPLY_CHECK, ['-', '--x86-nans', '--x86-flags'],
            { input: hexLines(pairs), encoding: 'utf8' });
        assert.deepEqual([result.status, result.stderr], [0, ''], result.stdout);
        assert.equal(result.stdout.split('\n')[0], `${pairs.length} given pairs`);
    });
