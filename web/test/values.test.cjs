// What the page shows, against what expected_values.py works out apart from
// the page: one pass through every id for each case of cases.json and each
// boundary class of boundary_cases.json, with the operands set in the
// address; what the steps' sentences (#real-steps), the summary and the
// number line say, against the facts; and one case typed into the fields.
// The arithmetic itself is tested in Node.js (arithmetic.test.cjs). One page
// of one browser opens them all.
//
//   node values.test.cjs <index.html> <expected.json> <expected boundary classes.json>
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { test } = require('node:test');
const { FIELDS, argument, open, shown, typeInto, mismatches, pageForTests } = require('./browser.cjs');

// A case that gives an operand by its bits alone (a signalling NaN, which no
// text gives) cannot be set in the address.
const cases = [1, 2].flatMap((index) => JSON.parse(fs.readFileSync(argument(index, 'the expected values'), 'utf8')))
    .filter((testCase) => !['a-hex', 'b-hex'].some((name) => name in testCase));
const operands = (testCase) => Object.fromEntries(FIELDS.map((field) => [field, testCase[field]]));

const session = pageForTests();

// The bits of a double in three runs, coloured apart; the low 32 bits of the
// exact integer product marked; the bits below the cut of the significands'
// product set apart.
async function assertFieldsMarked(testCase) {
    const fields = ['sign', 'exponent', 'fraction'];
    for (const id of ['a-bits', 'b-bits', 'product-bits'].filter((name) => !testCase.patterns.includes(name))) {
        const runs = await session.page.locator(`#${id} span`).evaluateAll(
            (spans) => spans.map((span) => [span.className, span.textContent, getComputedStyle(span).color]));
        const texts = testCase.expected[id].split(' ');
        assert.deepEqual(runs.map(([field, text]) => [field, text]), fields.map((field, k) => [field, texts[k]]));
        assert.equal(new Set(runs.map(([, , colour]) => colour)).size, 3, `#${id}: one colour for each field`);
    }
    assert.equal(await session.page.locator('#int-exact-bits mark').textContent(),
        testCase.expected['int-exact-bits'].slice(32));
    if (testCase.expected['significand-product'].includes('|')) {
        const [, dropped] = testCase.expected['significand-product'].split('|');
        assert.equal(await session.page.locator('#significand-product .dropped').textContent(), dropped);
    }
}

// The number line marks the neighbour that polsmos2 returned; an exact
// product, no step from either end, is itself the double returned.
async function assertChosenNeighbour(testCase) {
    const chosen = await session.page.locator('#number-line .chosen').evaluateAll(
        (marks) => marks.filter((mark) => mark.checkVisibility()).map((mark) => mark.id));
    const exact = testCase.expected['steps-below'] === '0';
    assert.deepEqual(chosen, testCase.summary.chosen ? [`${testCase.summary.chosen}-mark`] : exact ? ['below-mark'] : []);
}

for (const testCase of cases) {
    test(testCase.name, async () => {
        await open(session.page, operands(testCase));
        assert.deepEqual(await mismatches(session.page, testCase), []);
        await assertFieldsMarked(testCase);
        await assertChosenNeighbour(testCase);
    });
}

test('operands typed into the fields are read, and go into the address', async () => {
    const testCase = cases.find((candidate) => candidate.facts.x87 === 'below');
    await open(session.page);
    for (const field of FIELDS) {
        await typeInto(session.page, field, testCase[field]);
    }
    assert.deepEqual(await mismatches(session.page, testCase), []);
    const query = new URL(session.page.url()).searchParams;
    assert.deepEqual(Object.fromEntries(FIELDS.map((field) => [field, query.get(field)])), operands(testCase));
});

// A product that is no finite number has nothing to round: the steps from
// the significands to the rounding are hidden, with their rows of the doubles
// around the product, which would read "nan".
test('a NaN product shows no doubles around it', async () => {
    await open(session.page, { a: 'inf', b: '0', i: '22', j: '100' });
    for (const id of ['step-round', 'step-significands-multiplied', 'real-below', 'real-above']) {
        assert.equal(await session.page.locator(`#${id}`).isVisible(), false, `#${id} is hidden`);
    }
    assert.equal(await session.page.locator('#step-encode').isVisible(), true);
});

// A long exact decimal's short form runs past the digits typed, so that the
// last one typed shows as the digits it was rounded from.
test('the short form of an exact value goes on past the digits typed', async () => {
    await open(session.page, { a: '2.2250738585072014e-308', b: '1', i: '22', j: '100' });
    assert.match(await session.page.locator('#a-exact-short').textContent(),
        /^2\.2250738585072013830…\(\d+ digits\)…\d{6} × 10\^-308$/);
});

// The figures that the release promises for the programs' own operands, which
// are the page's defaults, and the steps of their product.
test('the defaults are 21.2 x 412.123 and 22 x 100, with the promised figures and steps', async () => {
    await open(session.page);
    const figures = await shown(session.page);
    const pick = (ids) => Object.fromEntries(ids.map((id) => [id, figures[id]]));
    assert.deepEqual(pick(FIELDS), { a: '21.2', b: '412.123', i: '22', j: '100' });
    assert.deepEqual(pick(['real-product', 'real-printf', 'a-bits', 'a-hex', 'a-exponent', 'product-exponent',
        'guard-bit', 'round-bit', 'sticky-bit', 'int-wraps']), {
        'real-product': '8737.007599999999001738615334033966064453125',
        'real-printf': '8737.008',
        'a-bits': '0 10000000011 0101001100110011001100110011001100110011001100110011',
        'a-hex': '4035333333333333',
        'a-exponent': '4',
        'product-exponent': '13',
        'guard-bit': '0',
        'round-bit': '1',
        'sticky-bit': '1',
        'int-wraps': '0',
    });
    assert.match(figures['a-decoded'], /= 1023 \+ 4, significand 1\.0101/);
    assert.match(figures['exponents-sentence'], /^Added: 4 \+ 8 = 12\.$/);
    assert.equal(figures['vars-exponents'], 'exponent=12');
    assert.match(figures['steps-below-short'] + ' ' + figures['steps-above-short'], /^about 0\.2765 about 0\.7235$/);
});
