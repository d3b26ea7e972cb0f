// Every sentence that the page can write on a machine's rule, read for what
// it states and checked against the rules as the module gives them: the
// page's fixed text, and what wording.js writes for products in every format
// under every machine, each machine's differences from x86-64 and the
// reasons for each exception. A sentence such as "x86-64 looks for tininess
// before rounding" fails here, wherever it is written, whatever the words
// around it.
//
//   node --test web/test/rule_sentences.test.cjs
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { describe, test } = require('node:test');
const { formatOf, realFacts, parseReal } = require('../arithmetic.js');
const wording = require('../wording.js');
const routine = require('./routine.cjs');

// A machine as the sentences name it: x86-64, or a target's name without
// linux-.
const machineNamed = (name) => routine.machines.find((machine) => machine.name === name
    || machine.name === `linux-${name}` || (name === 'x86-64' && machine.name === 'linux-amd64'));

// Each kind of statement on a rule: what it matches, and the rule it states
// of the machine it names, or of `machine` where the sentence names none.
const STATEMENTS = [
    { kind: 'tininess', pattern: /\b([\w-]+) (?:looks for|detects|looks at) tininess (before|after) rounding/g,
        check: (match) => ({ machine: machineNamed(match[1]), stated: `${match[2]}_rounding`, field: 'tininess' }) },
    { kind: 'tininess of an exception\'s cause', pattern: /the product is (?:not )?tiny (before|after) rounding/g,
        check: (match, machine) => ({ machine, stated: `${match[1]}_rounding`, field: 'tininess' }) },
    { kind: 'exceptions reported', pattern: /\b([\w-]+)'s C library reports no exceptions/g,
        check: (match) => ({ machine: machineNamed(match[1]), stated: false, field: 'reports_exceptions' }) },
];

function statements(text, machine) {
    return STATEMENTS.flatMap(({ kind, pattern, check }) => [...text.matchAll(pattern)].map((match) => {
        const { machine: named, stated, field } = check(match, machine);
        return { kind, text: match[0], named, stated, field };
    }));
}

const wrong = (found) => found.filter(({ named, stated, field }) => named === undefined
    || named.rules[field] !== stated).map(({ text, named }) => `"${text}" (${named?.name ?? 'no such machine'})`);

// Products in every format whose exceptions the machines' rules decide: the
// smallest normal number times one less a step, which is tiny before
// rounding only, and products below the range, at the top and of NaNs.
function products() {
    const texts = ['0x1.fffp-1', '0x1.0000000001p-1', '1e-310', '3', 'nan', 'inf', '0', '1e300', '-2.5'];
    return routine.formats.flatMap((described) => {
        const format = formatOf(described);
        const smallestNormal = parseReal(`0x1p${format.emin}`, format).bits;
        // E4M3 has no infinity to read.
        const operands = texts.map((text) => parseReal(text, format).bits).filter((bits) => bits !== undefined);
        return operands.map((bits) => [smallestNormal, bits, format])
            .concat(operands.map((bits) => [bits, parseReal('0x1.8p-1', format).bits, format]));
    });
}

describe('what each sentence states of a rule is the module\'s rule', () => {
    test('the words for each product, under each machine', () => {
        const found = [];
        for (const [a, b, format] of products()) {
            const facts = realFacts(a, b, routine, format);
            const x86 = routine.product('linux-amd64', a, b, format.name, false);
            const x86Machine = machineNamed('x86-64');
            for (const text of [wording.rangeText, wording.flagsText, wording.summaryText]
                .filter((write) => facts.special === null || write !== wording.rangeText).map((write) => write(facts))) {
                found.push(...statements(text, x86Machine));
            }
            for (const machine of routine.machines) {
                const answer = routine.product(machine.name, a, b, format.name, false);
                const onMachine = { ...facts, machine, flags: answer.flags ?? [] };
                found.push(...statements(wording.flagsText(onMachine), machine));
                for (const sentence of wording.machineDifferences(machine.name, machine.rules, facts, answer, x86)) {
                    found.push(...statements(sentence, machine));
                }
            }
        }
        assert.deepEqual(wrong(found), []);
        // It read statements of every kind, so that it cannot pass by reading none.
        assert.deepEqual(STATEMENTS.map(({ kind }) => kind).filter((kind) => !found.some((f) => f.kind === kind)), []);
    });
    test('the page\'s own text and the notes of every format', () => {
        const page = fs.readFileSync(path.join(__dirname, '..', 'index.html'), 'utf8').replace(/<[^>]*>/g, '')
            .replace(/\s+/g, ' ');
        const notes = routine.formats.flatMap((described) => [wording.formatText(formatOf(described)),
            wording.machinesNote(formatOf(described))]);
        assert.deepEqual(wrong([page, ...notes].flatMap((text) => statements(text, machineNamed('x86-64')))), []);
    });
});
