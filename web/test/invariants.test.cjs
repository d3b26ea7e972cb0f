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
// Every script of web/ is one of the page's.
const SCRIPTS = fs.readdirSync(WEB).filter((name) => name.endsWith('.js'));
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
        // A rule's field is read, never written; wording.js's RULE_WORDS holds
        // the words for each field's values, keyed by the field's name.
        const fields = Object.keys(routine.machines[0].rules).join('|');
        const code = text.replace(/const RULE_WORDS = \{[^;]*\};/, '');
        const written = [...code.matchAll(new RegExp(`\\b(?:${fields})\\b\\s*(?::|=[^=])`, 'g'))].map(([found]) => found);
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

// Each script names what it uses: a module it requires by its path, never a
// global that another script set.
test('no page script sets a global for another to read', () => {
    for (const script of SCRIPTS) {
        const text = read(script);
        assert.deepEqual([...text.matchAll(/\b(?:globalThis|window)\.\w+\s*=[^=]|\bmulshow[A-Z]\w*/g)]
            .map(([found]) => found), [], `${script} shares a global`);
        for (const [, required] of text.matchAll(/require\('\.\/([\w.]+)'\)/g)) {
            assert.ok(SCRIPTS.includes(required), `${script} requires ${required}, which is no page script`);
        }
    }
});

// The facts that the module's record gives are not worked out again in the
// page: none of the exact arithmetic's own steps, roundings of a product or
// tininess tests, which web/test/exact_arithmetic.cjs keeps as the oracle,
// is defined in a page script.
test('the page works out none of the record\'s facts again', () => {
    const oracleOnly = ['multiplySteps', 'x87Facts', 'nanRows', 'tinyAfterRounding', 'nearestProduct',
        'beyondTheLine', 'lineEnd', 'exactFacts', 'roundingCase'];
    const oracle = fs.readFileSync(path.join(__dirname, 'exact_arithmetic.cjs'), 'utf8');
    for (const name of oracleOnly) {
        assert.match(oracle, new RegExp(`function ${name}\\b|const ${name} =`), `the oracle defines ${name}`);
        for (const script of SCRIPTS) {
            assert.doesNotMatch(read(script), new RegExp(`function ${name}\\b|const ${name} =`),
                `${script} defines ${name}`);
        }
    }
});
