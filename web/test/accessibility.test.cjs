// What the page is for a person: axe-core finds no violation, every control
// has a label, the keyboard reaches each field and can change it, and a
// screenshot of the page lands in the output folder, to be looked at.
//
//   node accessibility.test.cjs <index.html> <output folder>
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const { FIELDS, argument, launch, openPage, assertNoProblems } = require('./browser.cjs');

const AXE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

let browser;
before(async () => {
    browser = await launch();
});
after(async () => {
    await browser.close();
});

async function violations(page) {
    await page.addScriptTag({ content: AXE });
    // axe would fetch the style sheet for some checks, which a page opened
    // from a file may not do.
    const results = await page.evaluate(() => window.axe.run(document, { preload: false }));
    return results.violations.map((violation) => `${violation.id}: ${violation.help} (${violation.nodes
        .map((node) => node.target.join(' ')).join(', ')})`);
}

test('axe-core finds no violation, with the results shown and with every field rejected', async () => {
    for (const query of [undefined, { a: 'abc', b: '', i: '2147483648', j: 'x' }]) {
        const { page, problems } = await openPage(browser, query);
        assert.deepEqual(await violations(page), []);
        assertNoProblems(problems);
        await page.close();
    }
});

test('every control has a label', async () => {
    const { page, problems } = await openPage(browser);
    const controls = await page.locator('input, select, textarea, button').evaluateAll((elements) =>
        elements.map((control) => [control.id, [...control.labels].map((label) => label.textContent.trim())]));
    assert.deepEqual(controls.map(([id]) => id).sort(), [...FIELDS].sort());
    for (const [id, labels] of controls) {
        assert.equal(labels.length, 1, `#${id} has one label`);
        assert.notEqual(labels[0], '', `#${id}'s label has text`);
    }
    assertNoProblems(problems);
    await page.close();
});

test('the Tab key reaches every field, and what is typed there changes the page', async () => {
    const { page, problems } = await openPage(browser);
    const reached = [];
    for (let press = 0; press < 20 && reached.length < FIELDS.length; press += 1) {
        await page.keyboard.press('Tab');
        const id = await page.evaluate(() => document.activeElement.id);
        if (FIELDS.includes(id) && !reached.includes(id)) {
            reached.push(id);
        }
    }
    assert.deepEqual([...reached].sort(), [...FIELDS].sort());

    await page.keyboard.press('Shift+Tab');
    const field = await page.evaluate(() => document.activeElement.id);
    const product = await page.locator('#real-product').textContent();
    const integerProduct = await page.locator('#int-product').textContent();
    await page.keyboard.press('End');
    await page.keyboard.type('1');
    const changed = field === 'a' || field === 'b' ? '#real-product' : '#int-product';
    assert.notEqual(await page.locator(changed).textContent(), changed === '#real-product' ? product : integerProduct);
    assertNoProblems(problems);
    await page.close();
});

test('a screenshot of the page', async () => {
    const output = argument(1, 'the output folder');
    fs.mkdirSync(output, { recursive: true });
    const { page, problems } = await openPage(browser, { a: '30.68', b: '26.432', i: '2147483647', j: '2' });
    await page.setViewportSize({ width: 1100, height: 900 });
    const file = path.join(output, 'explorer.png');
    await page.screenshot({ path: file, fullPage: true });
    assert.ok(fs.statSync(file).size > 0);
    assertNoProblems(problems);
    await page.close();
});
