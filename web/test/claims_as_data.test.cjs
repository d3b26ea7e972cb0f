// The claims that the lesson's links into the page and the page's named
// examples make, read as data and checked against the facts that the page's
// module works out for their operands, with no browser and nothing built.
//
// A link from LESSON.md into the page names, in its fragment, the step it
// shows and what that step shows there: index.html?a=3&b=1.0000000000000007
// followed by #step-decision:gapCase=tie says that the decision step shows a
// tie. Each claim is a fact of realFacts (a and b) or integerFacts (i and j),
// by its path, and its value, written with - for a space and + between the
// items of a list. A named example's note marks each word that states a
// claim: <span data-claim="line.chosen=above">above</span> 0.3, where the
// words must hold the claim's value (infinity holds inf), and the value
// must hold.
//
//   node --test web/test/claims_as_data.test.cjs
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { describe, test } = require('node:test');
const { DOUBLE, formatOf, realFacts, integerFacts, parseReal, parseInteger } = require('../arithmetic.js');
const routine = require('./routine.cjs');
const { problemOf } = require('./problems.cjs');

const TOP = path.join(__dirname, '..', '..');
const LESSON = fs.readFileSync(path.join(TOP, 'LESSON.md'), 'utf8');
const PAGE = fs.readFileSync(path.join(TOP, 'web', 'index.html'), 'utf8');

// A fact as a claim writes it.
function written(value) {
    if (Array.isArray(value)) {
        return value.join('+');
    }
    return String(value).replaceAll(' ', '-');
}

// The facts of the operands that an address, or an example's data, sets:
// with practice=SEED, the seed's problem's; in the format that format=NAME
// names, saturating with saturate=1, the reals by their text or, as a-hex
// and b-hex, their bits.
function factsOf(operands) {
    if (operands.practice !== undefined) {
        const { a, b } = problemOf(Number(operands.practice));
        return realFacts(a, b, routine);
    }
    const reals = ['a', 'b', 'a-hex', 'b-hex'];
    if (reals.some((name) => operands[name] !== undefined)) {
        const described = routine.formats.find(({ name }) => name === (operands.format ?? 'binary64'));
        const format = described.name === 'binary64' ? DOUBLE : formatOf(described, operands.saturate === '1');
        const bits = (name, text) => (operands[`${name}-hex`] !== undefined ? BigInt('0x' + operands[`${name}-hex`])
            : parseReal(operands[name] ?? text, format).bits);
        return realFacts(bits('a', '21.2'), bits('b', '412.123'), routine, format);
    }
    return integerFacts(parseInteger(operands.i ?? '22').value, parseInteger(operands.j ?? '100').value);
}

// Every claim of a list, path=value, that the facts deny, or whose path
// names no fact.
function denied(claims, facts) {
    return claims.flatMap((claim) => {
        const [name, value] = claim.split('=');
        const fact = name.split('.').reduce((object, key) => object?.[key], facts);
        if (fact === undefined || value === undefined) {
            return [`${claim} names no fact`];
        }
        return written(fact) === value ? [] : [`${claim}, but the facts say ${written(fact)}`];
    });
}

// Every link of a Markdown text into the page: its text, its operands, the
// element it names and its claims.
function linksIntoPage(markdown) {
    return [...markdown.matchAll(/\[([^\]]*)\]\(web\/index\.html\?([^)#]*)(?:#([^)]*))?\)/g)].map(
        ([link, text, query, fragment]) => {
            const [id, claims] = (fragment ?? '').split(':');
            return {
                link, text: text.replace(/\s+/g, ' '), operands: Object.fromEntries(new URLSearchParams(query)), id,
                claims: claims?.split(',') ?? [],
            };
        });
}

// The machines that a text names, by a machine's name or by the
// architecture in it: arm64 names linux-arm64.
function machinesNamed(text) {
    const named = (word) => new RegExp(`(^|[^\\w-])${word}(?![\\w-])`).test(text);
    return routine.machines.map(({ name }) => name).filter((name) => named(name) || named(name.replace(/^linux-/, '')));
}

// Where a link's text says other than what the link opens: the operands of
// a product it writes out (−20 × 34), a machine it names, which the link must
// choose or claim a fact of (x87.same), a machine the link chooses without
// naming it, and a step it names by its title, which the link must open.
function textMismatches({ text, operands, id, claims }) {
    const found = [];
    const product = /(−?[\d.e+]+) × (−?[\d.e+]+)/.exec(text);
    if (product) {
        const written = product.slice(1).map((operand) => operand.replace('−', '-'));
        const opened = [operands.i ?? operands.a, operands.j ?? operands.b];
        if (written.join() !== opened.join()) {
            found.push(`"${text}" opens ${opened.join(' × ')}`);
        }
    }
    const named = machinesNamed(text);
    for (const machine of named.filter((name) => name !== operands.machine)) {
        if (!claims.some((claim) => claim.startsWith(`${machine}.`))) {
            found.push(`"${text}" names ${machine}, but the link opens ${operands.machine ?? 'no machine'}`);
        }
    }
    if (operands.machine && !named.includes(operands.machine)) {
        found.push(`"${text}" opens ${operands.machine} without naming it`);
    }
    const step = routine.stepNames.find(({ name }) => name === text);
    if (step && id !== `step-${step.key}`) {
        found.push(`"${text}" names the step ${step.name}, but the link opens #${id}`);
    }
    return found;
}

// Every claim a named example's note marks, with the word that states it.
function exampleClaims(html) {
    return [...html.matchAll(/<li><button id="(example-[\w-]+)"([^>]*)>[\s\S]*?<\/li>/g)].map(([item, id, attributes]) => ({
        id,
        operands: Object.fromEntries([...attributes.matchAll(/data-([abij])="([^"]*)"/g)].map(([, name, value]) => [name, value])),
        claims: [...item.matchAll(/<span data-claim="([^"]*)">([^<]*)<\/span>/g)].map(([, claim, word]) => ({ claim, word })),
    }));
}

describe('each link of the lesson into the page', () => {
    const links = linksIntoPage(LESSON);

    test('the lesson links into the page, and each link names an element of the page and what it shows', () => {
        assert.ok(links.length > 0, 'LESSON.md links into the page');
        for (const { link, id, claims } of links) {
            assert.ok(id && PAGE.includes(`id="${id}"`), `${link} names an element of web/index.html`);
            assert.ok(claims.length > 0, `${link} says what the page shows there`);
        }
    });

    test('each link\'s text names what the link opens: its operands, its machine, its step', () => {
        assert.deepEqual(links.flatMap(textMismatches), []);
    });

    test('what each link claims, the facts of its operands hold', () => {
        for (const { link, operands, claims } of links) {
            assert.deepEqual(denied(claims, factsOf(operands)), [], link);
        }
    });
});

describe('each named example\'s note', () => {
    const examples = exampleClaims(PAGE);

    test('each note marks the claims it makes', () => {
        assert.ok(examples.length > 0, 'web/index.html has named examples');
        for (const { id, claims } of examples) {
            assert.ok(claims.length > 0, `#${id}'s note marks its claims`);
        }
    });

    test('each marked word is the claim\'s value, and the facts of the example\'s operands hold it', () => {
        for (const { id, operands, claims } of examples) {
            for (const { claim, word } of claims) {
                assert.ok(written(word).includes(claim.split('=')[1]), `#${id}: "${word}" states ${claim}`);
            }
            assert.deepEqual(denied(claims.map(({ claim }) => claim), factsOf(operands)), [], `#${id}`);
        }
    });
});

describe('the checks themselves', () => {
    test('a claim the facts deny, or that names no fact, is found', () => {
        const facts = factsOf({ a: '3', b: '1.0000000000000009' });
        assert.deepEqual(denied(['gapCase=tie', 'no.such=thing', 'flags'], facts),
            ['gapCase=tie, but the facts say exact', 'no.such=thing names no fact', 'flags names no fact']);
        assert.deepEqual(denied(['flags=inexact', 'line.chosen=above'], factsOf({ a: '0.1', b: '3' })), []);
    });

    test('a link\'s text that names other operands, another machine or another step is found', () => {
        const link = (text, query, fragment) => linksIntoPage(`[${text}](web/index.html?${query}#${fragment})`)[0];
        const cases = [
            [link('−20 × 34', 'i=-20&j=34', 'x:wraps=0'), []],
            [link('−20 ×\n34', 'i=20&j=34', 'x:wraps=0'), ['"−20 × 34" opens 20 × 34']],
            [link('the first case on arm64', 'a=1&b=2&machine=linux-arm64', 'x:y=1'), []],
            [link('the first case on arm64', 'a=1&b=2&machine=linux-riscv64', 'x:y=1'), [
                '"the first case on arm64" names linux-arm64, but the link opens linux-riscv64',
                '"the first case on arm64" opens linux-riscv64 without naming it']],
            [link('x87\'s double rounding', 'a=1&b=2', 'multiplier:x87.same=false'), []],
            [link('x87\'s double rounding', 'a=1&b=2', 'multiplier:steps.sticky=1'), [
                '"x87\'s double rounding" names x87, but the link opens no machine']],
            [link('Cut', 'a=1&b=2', 'step-cut:y=1'), []],
            [link('Cut', 'a=1&b=2', 'step-round:y=1'), ['"Cut" names the step Cut, but the link opens #step-round']],
        ];
        for (const [found, expected] of cases) {
            assert.deepEqual(textMismatches(found), expected, found.link);
        }
    });

    test('links and marked words are read as written', () => {
        assert.deepEqual(linksIntoPage('[x](web/index.html?i=2&j=3#int-wrap-note:wraps=0,sign=0) [y\n z](web/index.html?a=1)'), [
            { link: '[x](web/index.html?i=2&j=3#int-wrap-note:wraps=0,sign=0)', text: 'x', operands: { i: '2', j: '3' },
                id: 'int-wrap-note', claims: ['wraps=0', 'sign=0'] },
            { link: '[y\n z](web/index.html?a=1)', text: 'y z', operands: { a: '1' }, id: '', claims: [] }]);
        assert.deepEqual(exampleClaims('<li><button id="example-t" type="button" data-a="0.1" data-b="3">t</button>\n' +
            '<span>the <span data-claim="gapCase=tie">tie</span> goes up</span></li>'),
        [{ id: 'example-t', operands: { a: '0.1', b: '3' }, claims: [{ claim: 'gapCase=tie', word: 'tie' }] }]);
    });
});
