// Every figure the page shows for random operands of every size, from
// subnormal to overflow, and for random products near overflow, subnormal
// ones and ties, against what expected_values.py --random works out: the
// texts, the summary's facts and the marks, typed into the fields of one page
// one case after another.
//
//   node random.test.cjs <index.html> <expected.json>
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { test } = require('node:test');
const { FIELDS, argument, launch, newPage, open, mismatches, assertNoProblems } = require('./browser.cjs');

const cases = JSON.parse(fs.readFileSync(argument(1, 'the expected values'), 'utf8'));

test(`${cases.length} random cases`, async () => {
    const browser = await launch();
    const { page, problems } = await newPage(browser);
    await open(page);
    const found = [];
    for (const testCase of cases) {
        for (const field of FIELDS) {
            await page.locator(`#${field}`).fill(testCase[field]);
        }
        const operands = `${testCase.a} x ${testCase.b}, ${testCase.i} x ${testCase.j}`;
        found.push(...(await mismatches(page, testCase)).map((mismatch) => `${operands}: ${mismatch}`));
    }
    assert.deepEqual(found, []);
    assertNoProblems(problems);
    await browser.close();
});
