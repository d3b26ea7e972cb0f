// The WebAssembly module that the page embeds: it imports nothing, so that
// it runs with no runtime, and exports what the page calls, each answering
// as the lesson's programs do; its machines are the table of targets'.
//
//   node --test web/test/module.test.cjs
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const path = require('node:path');
const { test } = require('node:test');
const routine = require('./routine.cjs');

const TOP = path.join(__dirname, '..', '..');

test('the module imports nothing and exports what the page calls', () => {
    const module = new WebAssembly.Module(Buffer.from(require(routine.script), 'base64'));
    assert.deepEqual(WebAssembly.Module.imports(module), []);
    const functions = WebAssembly.Module.exports(module).filter((entry) => entry.kind === 'function');
    assert.deepEqual(functions.map((entry) => entry.name).sort(),
        ['_initialize', 'answer', 'formats', 'machines', 'multiplier', 'polsmos', 'polsmos2', 'product']);
});

test('polsmos and polsmos2 give the programs\' products', () => {
    assert.deepEqual([[22, 100], [-20, 34], [41, 12], [65536, 65536], [2147483647, 2]]
        .map(([i, j]) => routine.polsmos(i, j)), [2200, -680, 492, 0, -2]);
    assert.equal(routine.polsmos2(21.2, 412.123), 8737.007599999999);
});

// Each target of cmake/targets.cmake that the suite runs has its rules in the
// module, x86-64's first, and x87's besides; the module names no other.
test('the machines are the targets that run, x86-64 first, and x87', () => {
    const rows = execFileSync('cmake', ['-DLIST=rows', '-P', path.join(TOP, 'cmake', 'scripts', 'list.cmake')],
        { encoding: 'utf8' }).split('\n').map((line) => line.split('\t'));
    const running = rows.filter(([, field, value]) => field === 'runner' && value !== 'none').map(([target]) => target);
    assert.ok(running.length > 1, 'the table of targets lists the targets that run');
    const names = routine.machines.map(({ name }) => name);
    assert.equal(names[0], 'linux-amd64');
    assert.deepEqual([...names].sort(), [...running, 'x87'].sort());
});

// The answer of one product, as the page reads it: the bits, the
// exceptions, and each step with its variables as soft_product --trace
// writes them; a machine that reports no exceptions has null for them.
test('a product\'s answer', () => {
    const answer = routine.product('linux-amd64', 0x3ff0000000000001n, 0x4008000000000000n);
    assert.equal(answer.bits, 0x4008000000000002n);
    assert.deepEqual(answer.flags, ['inexact']);
    assert.deepEqual(answer.signalling, [false, false]);
    assert.deepEqual(routine.product('linux-hppa', 0x7ff8000000000000n, 0x7ff0000000000001n).signalling,
        [true, false]);
    const round = answer.steps.find(({ key }) => key === 'guard-round-and-sticky');
    assert.deepEqual(round, { name: 'Guard, round and sticky', key: 'guard-round-and-sticky', reached: true,
        variables: { kept: 0x18000000000001n, guard: 1, round: 0, sticky: 0 },
        text: 'kept=18000000000001 guard=1 round=0 sticky=0' });
    assert.equal(routine.product('wasm32-wasi', 0x3ff0000000000001n, 0x4008000000000000n).flags, null);
    const special = routine.product('linux-amd64', 0x7ff0000000000000n, 0n);
    assert.deepEqual([special.bits, special.flags], [0xfff8000000000000n, ['invalid']]);
    assert.deepEqual(special.steps.map(({ reached }) => reached), [true, true, ...Array(9).fill(false)]);
    assert.throws(() => routine.product('linux-vax', 0n, 0n), /no machine named linux-vax/);
});

// The same routine in another format: its bits in that width, the
// signalling NaN by the format's own quiet bit, and the step's variables in
// as many hex digits as the format's significands need.
test('a product in another format', () => {
    assert.deepEqual(routine.formats.map(({ name }) => name),
        ['binary16', 'bfloat16', 'binary32', 'binary64', 'e4m3', 'e5m2']);
    const answer = routine.product('linux-amd64', 0x3e00n, 0x3c01n, 'binary16');
    assert.deepEqual([answer.bits, answer.flags], [0x3e02n, ['inexact']]);
    assert.equal(answer.steps.find(({ key }) => key === 'guard-round-and-sticky').text,
        'kept=601 guard=1 round=0 sticky=0');
    assert.deepEqual(routine.product('linux-amd64', 0x7d01n, 0x3c00n, 'binary16').signalling, [true, false]);
    assert.deepEqual(routine.product('linux-amd64', 0x7en, 0x3cn, 'e4m3').bits, 0x7fn);
    assert.throws(() => routine.product('linux-amd64', 0n, 0n, 'binary8'), /no format named binary8/);
});
