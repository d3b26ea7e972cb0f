// Every figure the page shows, for each case of cases.json, against what
// expected_values.py works out apart from the page: with the operands set in
// the address, and typed into the fields.
//
//   node values.test.cjs <index.html> <expected.json>
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { after, before, describe, test } = require('node:test');
const { INTEGER_IDS, REAL_IDS, FIELDS, argument, launch, openPage, texts, typeInto, assertNoProblems } =
    require('./browser.cjs');

const cases = JSON.parse(fs.readFileSync(argument(1, 'the expected values'), 'utf8'));
const IDS = [...INTEGER_IDS, ...REAL_IDS];
const operands = (testCase) => Object.fromEntries(FIELDS.map((field) => [field, testCase[field]]));

let browser;
before(async () => {
    browser = await launch();
});
after(async () => {
    await browser.close();
});

// The bits of a double in three runs, coloured apart; the low 32 bits of the
// exact integer product marked.
async function assertFieldsMarked(page, expected) {
    for (const id of ['a-bits', 'b-bits', 'product-bits']) {
        const [sign, exponent, fraction] = expected[id].split(' ');
        const runs = await texts(page, [`${id} .sign`, `${id} .exponent`, `${id} .fraction`]);
        assert.deepEqual(Object.values(runs), [sign, exponent, fraction], `#${id} by field`);
        const colours = await page.locator(`#${id} span`).evaluateAll(
            (spans) => spans.map((span) => getComputedStyle(span).color));
        assert.equal(new Set(colours).size, 3, `#${id}: one colour for each field`);
    }
    assert.equal(await page.locator('#int-exact-bits mark').textContent(), expected['int-exact-bits'].slice(32));
}

// The number line marks the neighbour that polsmos2 returned.
async function assertChosenNeighbour(page, expected) {
    if (expected['steps-below'] === '' || expected['steps-below'] === '0') {
        return;
    }
    const chosen = await page.locator('#number-line .chosen').evaluateAll((marks) => marks.map((mark) => mark.id));
    const neighbour = expected['real-product'] === expected['real-below'] ? 'below-mark' : 'above-mark';
    assert.deepEqual(chosen, [neighbour]);
}

for (const testCase of cases) {
    describe(testCase.name, () => {
        test('set in the address', async () => {
            const { page, problems } = await openPage(browser, operands(testCase));
            assert.deepEqual(await texts(page, IDS), testCase.expected);
            await assertFieldsMarked(page, testCase.expected);
            await assertChosenNeighbour(page, testCase.expected);
            assertNoProblems(problems);
            await page.close();
        });

        test('typed into the fields, which puts them in the address', async () => {
            const { page, problems } = await openPage(browser);
            for (const field of FIELDS) {
                await typeInto(page, field, testCase[field]);
            }
            assert.deepEqual(await texts(page, IDS), testCase.expected);
            const query = new URL(page.url()).searchParams;
            assert.deepEqual(Object.fromEntries(FIELDS.map((field) => [field, query.get(field)])), operands(testCase));
            assertNoProblems(problems);
            await page.close();
        });
    });
}

// The figures that the release promises for the programs' own operands, which
// are the page's defaults.
test('the defaults are 21.2 x 412.123 and 22 x 100, with the promised figures', async () => {
    const { page, problems } = await openPage(browser);
    const fields = {};
    for (const field of FIELDS) {
        fields[field] = await page.locator(`#${field}`).inputValue();
    }
    assert.deepEqual(fields, { a: '21.2', b: '412.123', i: '22', j: '100' });
    assert.deepEqual(await texts(page, ['real-product', 'real-printf', 'a-bits']), {
        'real-product': '8737.007599999999001738615334033966064453125',
        'real-printf': '8737.008',
        'a-bits': '0 10000000011 0101001100110011001100110011001100110011001100110011',
    });
    assertNoProblems(problems);
    await page.close();
});
