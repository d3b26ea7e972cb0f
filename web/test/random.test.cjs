// Every figure the page shows for random operands of every size, from
// subnormal to overflow, against what expected_values.py --random works out,
// typed into the fields of one page one case after another.
//
//   node random.test.cjs <index.html> <expected.json>
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { test } = require('node:test');
const { INTEGER_IDS, REAL_IDS, FIELDS, argument, launch, openPage, texts, assertNoProblems } =
    require('./browser.cjs');

const cases = JSON.parse(fs.readFileSync(argument(1, 'the expected values'), 'utf8'));

test(`${cases.length} random cases`, async () => {
    const browser = await launch();
    const { page, problems } = await openPage(browser);
    const mismatches = [];
    for (const testCase of cases) {
        for (const field of FIELDS) {
            await page.locator(`#${field}`).fill(testCase[field]);
        }
        const shown = await texts(page, [...INTEGER_IDS, ...REAL_IDS]);
        for (const [id, expected] of Object.entries(testCase.expected)) {
            if (shown[id] !== expected) {
                mismatches.push(`${testCase.a} x ${testCase.b}, ${testCase.i} x ${testCase.j}: #${id} is ` +
                    `${shown[id]}, not ${expected}`);
            }
        }
    }
    assert.deepEqual(mismatches, []);
    assertNoProblems(problems);
    await browser.close();
});
