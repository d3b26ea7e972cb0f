// The page's module (arithmetic.js) against what every target measured:
// each case of each lesson/machines/<target>.txt, which the target's own
// workflow checks against its polsmos2 and fetestexcept, must be what
// machineProduct gives under that target's rules, bits and exceptions, and
// the x87 section what it gives under x87's. A target of cmake/targets.cmake
// with a recorded table and no rules fails too.
//
//   node --test web/test/machines.test.cjs
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { MACHINE_RULES, machineProduct, hex64 } = require('../arithmetic.js');

const TOP = path.join(__dirname, '..', '..');
const MACHINES = path.join(TOP, 'lesson', 'machines');

// { section: [{ name, first, second, answer }] } from a recorded table.
function recordedSections(text) {
    const sections = {};
    let section = null;
    for (const line of text.split('\n')) {
        const words = line.split(/\s+/).filter(Boolean);
        if (line.endsWith(':') && !line.startsWith('exceptions:')) {
            section = line;
            sections[section] = [];
        } else if (section !== null && words.length >= 5) {
            sections[section].push({ name: words[0], first: words[1], second: words[2], answer: words.slice(3).join(' ') });
        }
    }
    return sections;
}

// The answer as the probe prints it: bits, then the exceptions, none, or -
// where the machine reports none.
function modelled(machine, first, second) {
    const { bits, flags } = machineProduct(machine, BigInt('0x' + first), BigInt('0x' + second));
    const names = flags === null ? '-' : flags.join(' ') || 'none';
    return `${hex64(bits)} ${names}`;
}

// The differences between a table and the module, one line each, naming the
// target, the case, and both answers.
function differences(target, text) {
    const problems = [];
    for (const [section, cases] of Object.entries(recordedSections(text))) {
        const machine = section.startsWith('x87') ? 'x87' : target;
        for (const { name, first, second, answer } of cases) {
            const given = modelled(machine, first, second);
            if (given !== answer) {
                problems.push(`${target}: ${section} ${name} (${first} x ${second}): recorded ${answer}, `
                    + `the module gives ${given}`);
            }
        }
    }
    return problems;
}

const tables = fs.readdirSync(MACHINES).filter((file) => file.endsWith('.txt')).sort()
    .map((file) => ({ target: file.replace(/\.txt$/, ''), text: fs.readFileSync(path.join(MACHINES, file), 'utf8') }));

test('every recorded cell of every target is what its rules give', () => {
    assert.ok(tables.length > 0, `no table in ${MACHINES}`);
    const problems = [];
    for (const { target, text } of tables) {
        assert.ok(MACHINE_RULES[target], `${target} has a recorded table, but the module has no rules for it`);
        assert.ok(Object.keys(recordedSections(text)).length > 0, `${target}'s table records no case`);
        problems.push(...differences(target, text));
    }
    assert.deepEqual(problems, []);
});

test('every target of cmake/targets.cmake that runs here has rules and a table', () => {
    const table = fs.readFileSync(path.join(TOP, 'cmake', 'targets.cmake'), 'utf8');
    const rows = [...table.matchAll(/^(?:linux|windows|wasi)_target\((\S+)\s+\S+\s+(\S+)/gm)];
    const running = rows.filter(([, , runner]) => runner !== 'none').map(([, target]) => target);
    assert.ok(running.length > 0, 'no target read from cmake/targets.cmake');
    for (const target of running) {
        assert.ok(MACHINE_RULES[target], `${target} has no rules in the module`);
        assert.ok(tables.some((recorded) => recorded.target === target), `${target} has no recorded table`);
    }
});

test('a changed cell names the target and both answers', () => {
    const { text } = tables.find(({ target }) => target === 'linux-hppa');
    const line = text.split('\n').find((row) => row.startsWith('signalling-nan-first '));
    const changed = text.replace(line, line.replace('7ff0000000000001 none', '7ff8000000000001 invalid'));
    assert.deepEqual(differences('linux-hppa', changed), [
        'linux-hppa: polsmos2: signalling-nan-first (7ff0000000000001 x 3ff0000000000000): '
        + 'recorded 7ff8000000000001 invalid, the module gives 7ff0000000000001 none',
    ]);
});
