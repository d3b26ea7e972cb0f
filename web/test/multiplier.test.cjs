// Inside the multiplier: the page's multiplierLevels (arithmetic.js) against
// the lesson's helper, multiplier --json, key for key and value for value, on
// the significands and the 32-bit integers of the page's tables of cases
// (cases.json and boundary_cases.json) and on 10,000 drawn pairs, half of
// them significands of normal doubles, half 32-bit integers. The helper is
// the one that MULSHOW_MULTIPLIER names, or else the lesson's own,
// build/lesson/multiplier, which LESSON.md's g++ line builds.
//
//   node --test web/test/multiplier.test.cjs
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { decodeDouble, parseReal, parseInteger, multiplierLevels } = require('../arithmetic.js');

const HELPER = process.env.MULSHOW_MULTIPLIER || path.join('build', 'lesson', 'multiplier');
const DRAWN = 10000;
// The helper's answers are read a batch at a time: a 53-bit product's
// levels take some 23 kB of JSON.
const BATCH = 500;

// The helper's JSON objects for pairs of operands of one width.
function helperLevels(width, pairs) {
    const objects = [];
    for (let start = 0; start < pairs.length; start += BATCH) {
        const input = pairs.slice(start, start + BATCH).map(([a, b]) => `${a.toString(16)} ${b.toString(16)}\n`);
        const output = execFileSync(HELPER, ['--json-lines', String(width)],
            { input: input.join(''), encoding: 'utf8', maxBuffer: 64 * 1024 * 1024 });
        objects.push(...output.trim().split('\n').map((line) => JSON.parse(line)));
    }
    return objects;
}

function compare(width, pairs) {
    const expected = helperLevels(width, pairs);
    assert.equal(expected.length, pairs.length);
    pairs.forEach(([a, b], index) => {
        assert.deepEqual(multiplierLevels(width, a, b), expected[index],
            `${width} bits, ${a.toString(16)} x ${b.toString(16)}`);
    });
}

// The significand of a finite double other than zero, its hidden 1 put back.
const significand = (bits) => (bits & ((1n << 52n) - 1n)) | ((bits >> 52n) & 0x7ffn ? 1n << 52n : 0n);

test('the helper is there', () => {
    assert.ok(fs.existsSync(HELPER),
        `${HELPER} is missing: build it with LESSON.md's g++ line, or name it in MULSHOW_MULTIPLIER`);
});

test('the significands and the integers of the page\'s tables of cases', () => {
    const significands = [];
    const integers = [];
    for (const table of ['cases.json', 'boundary_cases.json']) {
        for (const testCase of JSON.parse(fs.readFileSync(path.join(__dirname, table), 'utf8'))) {
            const bits = ['a', 'b'].map((name) => (testCase[`${name}-hex`] !== undefined
                ? BigInt('0x' + testCase[`${name}-hex`]) : parseReal(testCase[name]).bits));
            const values = bits.map(decodeDouble);
            if (values.every((value) => value.kind === 'finite' && value.m !== 0n)) {
                significands.push(bits.map(significand));
            }
            const [i, j] = [testCase.i, testCase.j].map((text) => parseInteger(text).value);
            if (i !== undefined && j !== undefined) {
                integers.push([BigInt.asUintN(32, i), BigInt.asUintN(32, j)]);
            }
        }
    }
    assert.ok(significands.length > 30 && integers.length > 30);
    compare(53, significands);
    compare(32, integers);
});

test(`${DRAWN} drawn pairs: significands of normal doubles, and 32-bit integers`, () => {
    let seed = 20261217n;
    const draw = (width) => {
        seed = (seed * 6364136223846793005n + 1442695040888963407n) % 2n ** 64n;
        return seed >> BigInt(64 - width);
    };
    const significands = [];
    const integers = [];
    for (let pair = 0; pair < DRAWN / 2; pair += 1) {
        significands.push([draw(52) | 1n << 52n, draw(52) | 1n << 52n]);
        integers.push([draw(32), draw(32)]);
    }
    compare(53, significands);
    compare(32, integers);
});
