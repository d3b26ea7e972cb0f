// Each kind of bad input, in each field, set in the address and typed: a
// message beside the field, with role="alert"; the results of its section
// cleared, those of the other section kept; nothing on the console; and all
// back as before once the field is put right.
//
//   node bad_input.test.cjs <index.html>
'use strict';

const assert = require('node:assert/strict');
const { after, before, describe, test } = require('node:test');
const { INTEGER_IDS, REAL_IDS, launch, openPage, texts, typeInto, assertNoProblems } = require('./browser.cjs');

// Each row: the field, the text, and what its message must say.
const BAD_INPUT = [
    ['a', 'abc', /Not a number/],
    ['a', '1e', /exponent has no digits/],
    ['a', '', /Enter a number/],
    ['b', '1.2.3', /Not a number/],
    ['b', '-1.5e+', /exponent has no digits/],
    ['b', ' ', /Enter a number/],
    ['i', 'abc', /Not a whole number/],
    ['i', '1e', /Not a whole number/],
    ['i', '2147483648', /Out of range: .* from -2147483648 to 2147483647/],
    ['i', '', /Enter a whole number/],
    ['j', '-2147483649', /Out of range/],
    ['j', '99999999999999999999', /Out of range/],
    ['j', '1.5', /Not a whole number/],
    ['j', '', /Enter a whole number/],
];

const sectionIds = (field) => (['a', 'b'].includes(field) ? [REAL_IDS, INTEGER_IDS] : [INTEGER_IDS, REAL_IDS]);

let browser;
let defaults;
before(async () => {
    browser = await launch();
    const { page } = await openPage(browser);
    defaults = await texts(page, [...INTEGER_IDS, ...REAL_IDS]);
    await page.close();
});
after(async () => {
    await browser.close();
});

async function assertRejected(page, field, message) {
    const [ownIds, otherIds] = sectionIds(field);
    const error = page.locator(`#${field}-error`);
    assert.match(await error.textContent(), message);
    assert.equal(await error.getAttribute('role'), 'alert');
    assert.equal(await page.locator(`#${field}`).getAttribute('aria-invalid'), 'true');
    assert.ok(Object.values(await texts(page, ownIds)).every((text) => text === ''), 'results left standing');
    const others = await texts(page, otherIds);
    assert.deepEqual(others, Object.fromEntries(otherIds.map((id) => [id, defaults[id]])));
}

async function assertRecovered(page, field) {
    assert.equal(await page.locator(`#${field}-error`).textContent(), '');
    assert.equal(await page.locator(`#${field}`).getAttribute('aria-invalid'), null);
    assert.deepEqual(await texts(page, [...INTEGER_IDS, ...REAL_IDS]), defaults);
}

for (const [field, text, message] of BAD_INPUT) {
    describe(`#${field} = ${JSON.stringify(text)}`, () => {
        test('set in the address', async () => {
            const { page, problems } = await openPage(browser, { [field]: text });
            await assertRejected(page, field, message);
            assertNoProblems(problems);
            await page.close();
        });

        test('typed, then put right', async () => {
            const { page, problems } = await openPage(browser);
            const before = await page.locator(`#${field}`).inputValue();
            await typeInto(page, field, text);
            await assertRejected(page, field, message);
            await typeInto(page, field, before);
            await assertRecovered(page, field);
            assertNoProblems(problems);
            await page.close();
        });
    });
}
