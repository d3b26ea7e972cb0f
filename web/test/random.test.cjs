// Every figure the page shows for random operands of every size, from
// subnormal to overflow, and for random products near overflow, subnormal
// ones and ties, against what expected_values.py --random works out: the
// texts, the summary's facts and the marks, put into the fields of one page
// one case after another, each field with the input event that typing gives.
//
//   node random.test.cjs <index.html> <expected.json>
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { test } = require('node:test');
const { FIELDS, argument, newPage, open, mismatches, assertNoProblems, browserForTests } = require('./browser.cjs');

const cases = JSON.parse(fs.readFileSync(argument(1, 'the expected values'), 'utf8'));

const session = browserForTests();

test(`${cases.length} random cases`, async () => {
    const { page, problems } = await newPage(session.browser);
    await open(page);
    const found = [];
    for (const testCase of cases) {
        await page.evaluate(([fields, values]) => fields.forEach((field, index) => {
            const input = document.getElementById(field);
            input.value = values[index];
            input.dispatchEvent(new Event('input', { bubbles: true }));
        }), [FIELDS, FIELDS.map((field) => testCase[field])]);
        const operands = `${testCase.a} x ${testCase.b}, ${testCase.i} x ${testCase.j}`;
        found.push(...(await mismatches(page, testCase)).map((mismatch) => `${operands}: ${mismatch}`));
    }
    assert.deepEqual(found, []);
    assertNoProblems(problems);
});
