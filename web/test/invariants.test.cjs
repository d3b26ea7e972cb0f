// The invariants that ARCHITECTURE.md states for the page, held by reading
// its scripts: the page computes no rule that the routine holds, and the
// sentences compute nothing.
//
//   node --test web/test/invariants.test.cjs
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const routine = require('./routine.cjs');

const WEB = path.join(__dirname, '..');
const SCRIPTS = ['routine.js', 'arithmetic.js', 'wording.js', 'multiplier.js', 'practice.js', 'explorer.js'];
const read = (name) => fs.readFileSync(path.join(WEB, name), 'utf8');

// A machine's rules live in the lesson's C++ table alone: no page script
// names a machine but x86-64, whose answers the steps show, and x87, whose
// row they show; and none writes a NaN's bits but the one that strtod gives
// for the text nan.
test('the page computes no rule that the routine holds', () => {
    const named = routine.machines.map(({ name }) => name).filter((name) => !['linux-amd64', 'x87'].includes(name));
    assert.ok(named.length > 0);
    for (const script of SCRIPTS) {
        const text = read(script);
        assert.deepEqual(named.filter((name) => text.includes(`'${name}'`)), [], `${script} names a machine`);
        // A double's bits with the exponent all ones: an infinity's or a NaN's.
        const literals = [...text.matchAll(/0x[7f]ff[0-9a-f]{13}n/gi)].map(([literal]) => literal.toLowerCase());
        assert.deepEqual(literals.filter((literal) => literal !== '0x7ff8000000000000n'), [],
            `${script} writes a NaN's bits`);
        // A rule's field is read, never written.
        const fields = Object.keys(routine.machines[0].rules).join('|');
        const written = [...text.matchAll(new RegExp(`\\b(?:${fields})\\b\\s*(?::|=[^=])`, 'g'))].map(([found]) => found);
        assert.deepEqual(written.filter(() => script !== 'routine.js'), [], `${script} writes a rule`);
    }
});

// wording.js turns the records that it is given into words: it reaches
// neither the arithmetic nor the routine, so that a sentence cannot work out
// its own idea of what happened.
test('the sentences compute nothing', () => {
    const text = read('wording.js');
    for (const source of ['mulshowArithmetic', 'mulshowRoutine', 'require(\'', 'roundValue', '.product(']) {
        assert.ok(!text.includes(source), `wording.js uses ${source}`);
    }
});
