// What the page looks like on a narrow phone, 320 x 640, a phone, 390 x 844,
// and a laptop, 1366 x 768:
// nothing scrolls sideways whatever the operands, no text is smaller than
// 12 px, the number line's included, every button on the phone is a target of
// 24 x 24 px or more, and on the laptop the result stays in sight while an
// operand is typed. The view inside the multiplier, 106 columns of dots, at
// every stage keeps its dots readable on the phone and the narrow phone,
// scrolling sideways in its own box; binary16's 22 columns fit the screen,
// with no scrolling at all. A screenshot of each
// lands in the output folder, to be looked at.
//
//   node layout.test.cjs <index.html> <output folder>
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { pathToFileURL } = require('node:url');
const { argument, newPage, open, typeInto, assertNoProblems, browserForTests } = require('./browser.cjs');

const SCREENS = {
    narrow: { width: 320, height: 640 }, phone: { width: 390, height: 844 }, laptop: { width: 1366, height: 768 },
};
// The longest texts the page writes: a subnormal exact product, the largest
// doubles, a NaN, rejected fields.
const OPERANDS = [
    {},
    { a: '2.168e-159', b: '8.35e-150', i: '-2147483648', j: '-2147483648' },
    { a: '-1.7976931348623157e308', b: '0.9999999999999999' },
    { a: '4.9e-324', b: '-1.5', i: '2147483647', j: '2' },
    { a: '1.8284530060910665e+154', b: '9.831771059325663e+153' },
    { a: '-nan', b: 'abc', i: '99999999999999999999' },
];

const session = browserForTests();

// Every element whose own text is drawn smaller than 12 px.
const smallText = (page) => page.evaluate(() => [...document.querySelectorAll('body *')]
    .filter((node) => [...node.childNodes].some((child) => child.nodeType === Node.TEXT_NODE && child.data.trim()))
    .filter((node) => node.checkVisibility() && parseFloat(getComputedStyle(node).fontSize) < 12)
    .map((node) => `${node.tagName.toLowerCase()}#${node.id} ${getComputedStyle(node).fontSize}`));

// Every button drawn smaller than 24 x 24 px, and every two bit buttons side by
// side with no gap between them.
const smallTargets = (page) => page.evaluate(() => {
    const found = [];
    const buttons = [...document.querySelectorAll('button')].filter((button) => button.checkVisibility());
    for (const button of buttons) {
        const box = button.getBoundingClientRect();
        if (box.width < 24 || box.height < 24) {
            found.push(`${button.id || button.getAttribute('aria-label')}: ${box.width} x ${box.height}`);
        }
    }
    for (const bits of document.querySelectorAll('.bits')) {
        const boxes = [...bits.querySelectorAll('button')].map((button) => button.getBoundingClientRect());
        boxes.slice(1).forEach((box, index) => {
            const before = boxes[index];
            if (box.top < before.bottom && box.left - before.right < 1) {
                found.push(`#${bits.id}: bits ${index} and ${index + 1} touch`);
            }
        });
    }
    return found;
});

test('on a phone, every button is at least 24 x 24 px, and the bit buttons have gaps between them', async () => {
    const { page, problems } = await newPage(session.browser, SCREENS.phone);
    await open(page);
    assert.deepEqual(await smallTargets(page), []);
    assertNoProblems(problems);
    await page.close();
});

// Products whose exact decimals run to hundreds of digits, each shown short.
const SUBNORMAL_PRODUCTS = [{ a: '2.168e-159', b: '8.35e-150' }, { a: '4.9e-324', b: '-1.5' }, { a: '1e-300', b: '1.5e-10' }];

test('on a phone, a subnormal product\'s page is at most twice as tall as the defaults\'', async (t) => {
    const { page, problems } = await newPage(session.browser, SCREENS.phone);
    const height = async (query) => {
        await open(page, query);
        return page.evaluate(() => document.documentElement.scrollHeight);
    };
    const usual = await height();
    t.diagnostic(`the defaults: ${usual} px at ${SCREENS.phone.width} px wide`);
    for (const query of SUBNORMAL_PRODUCTS) {
        const tall = await height(query);
        t.diagnostic(`${query.a} x ${query.b}: ${tall} px, ${(tall / usual).toFixed(2)} times the defaults`);
        assert.ok(tall <= 2 * usual, `${JSON.stringify(query)}: ${tall} px against ${usual} px`);
    }
    assertNoProblems(problems);
    await page.close();
});

for (const [screen, viewport] of Object.entries(SCREENS)) {
    test(`on a ${screen}, ${viewport.width} x ${viewport.height}: no sideways scroll, no text under 12 px`, async () => {
        const { page, problems } = await newPage(session.browser, viewport);
        for (const query of OPERANDS) {
            await open(page, query);
            const width = await page.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
            assert.ok(width[0] <= width[1], `${JSON.stringify(query)}: the page is ${width[0]} px wide`);
            assert.deepEqual(await smallText(page), [], JSON.stringify(query));
        }
        const output = argument(1, 'the output folder');
        fs.mkdirSync(output, { recursive: true });
        await open(page, { a: '30.68', b: '26.432', i: '2147483647', j: '2' });
        await page.screenshot({ path: path.join(output, `explorer-${screen}.png`), fullPage: true });
        assertNoProblems(problems);
        await page.close();
    });
}

// At 1280 x 800 the operands stay at the top of the screen: what a link
// opens, a step's heading or the view inside the multiplier with its title
// and its Next button, stands below them.
test('on a laptop, no link\'s target is hidden under the operands', async () => {
    const { page, problems } = await newPage(session.browser, { width: 1280, height: 800 });
    for (const [hash, below] of [['#step-round', '#step-round h3'], ['#step-below-the-range', '#step-below-the-range h3'],
        ['#step-encode', '#step-encode h3'], ['#multiplier', '#multiplier > summary'],
        ['#multiplier', '#multiplier [data-move="1"]']]) {
        // A new document each time, not a jump within the one before.
        await page.goto('about:blank');
        await open(page, { a: '3', b: '1.0000000000000007' }, hash);
        // The page scrolls to the target once its results show; then it rests.
        await page.waitForFunction(() => window.scrollY > 0);
        const form = await page.locator('#real-operands').boundingBox();
        const target = await page.locator(below).boundingBox();
        assert.ok(target.y >= form.y + form.height, `${hash}: ${below} at ${target.y}, below the operands' ` +
            `${form.y + form.height}`);
        assert.ok(target.y + target.height <= 800, `${hash}: ${below} in sight`);
    }
    assertNoProblems(problems);
    await page.close();
});

test('on a laptop, the operand and polsmos2\'s result stay in sight while typing, far down the page', async () => {
    const { page, problems } = await newPage(session.browser, SCREENS.laptop);
    await open(page);
    await page.locator('#step-x87').scrollIntoViewIfNeeded();
    const before = await page.locator('#real-glance').textContent();
    await typeInto(page, 'b', '412.1231');
    for (const id of ['b', 'real-glance']) {
        const box = await page.locator(`#${id}`).boundingBox();
        assert.ok(box.y >= 0 && box.y + box.height <= SCREENS.laptop.height, `#${id} is in sight: ${box.y}`);
    }
    assert.notEqual(await page.locator('#real-glance').textContent(), before);
    assert.ok(await page.locator('#step-x87').evaluate((node) => node.getBoundingClientRect().top < innerHeight),
        'the page stayed scrolled down');
    assertNoProblems(problems);
    await page.close();
});

for (const screen of ['narrow', 'phone']) {
    test(`on a ${screen}, the view inside the multiplier at every stage: dots of 8 px columns or more, which scroll ` +
        'sideways in their own box and not the page, 24 px targets', async (t) => {
        const viewport = SCREENS[screen];
        const { page, problems } = await newPage(session.browser, viewport);
        const pageFile = pathToFileURL(path.resolve(argument(0, 'the page'))).href;
        // Each view: the operands, which product, and whether its whole grid fits the screen.
        const views = [['a=3&b=1.0000000000000007&i=-20&j=34', '#multiplier', false],
            ['a=3&b=1.0000000000000007&i=-20&j=34', '#multiplier-integer', false],
            ['format=binary16&a=21.2&b=412.123', '#multiplier', true]];
        for (const [query, hash, fits] of views) {
            const where = `${query}${hash}`;
            // A new document each time: a change of the fragment alone loads nothing.
            await page.goto('about:blank');
            await page.goto(`${pageFile}?${where}`);
            await page.waitForSelector('#multiplier-dots path');
            let stages = 0;
            for (;;) {
                const width = await page.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
                assert.ok(width[0] <= width[1], `${where}, stage ${stages + 1}: the page is ${width[0]} px wide`);
                assert.deepEqual(await smallTargets(page), [], `${where}, stage ${stages + 1}`);
                assert.deepEqual(await smallText(page), [], `${where}, stage ${stages + 1}`);
                stages += 1;
                if (await page.locator('#multiplier-next').getAttribute('aria-disabled') === 'true') {
                    break;
                }
                await page.locator('#multiplier-next').click();
            }
            const grid = await page.locator('#multiplier-grid').boundingBox();
            const columns = Number(await page.locator('#multiplier-grid').evaluate(
                (node) => node.style.getPropertyValue('--columns')));
            assert.ok(grid.width / columns >= 8, `${where}: ${columns} columns in ${grid.width} px`);
            const box = await page.locator('#multiplier-scroll').evaluate((node) => [node.scrollWidth, node.clientWidth]);
            assert.ok(fits ? box[0] <= box[1] : box[0] > box[1] || grid.width <= viewport.width,
                `${where}: the grid ${fits ? 'fits the screen' : 'scrolls in its box'}`);
            const inSight = await page.locator('#multiplier-scroll').evaluate((node) => {
                const line = node.querySelector('.marker.cut, .marker.boundary').getBoundingClientRect();
                const shown = node.getBoundingClientRect();
                return line.left >= shown.left && line.right <= shown.right;
            });
            assert.ok(inSight, `${where}: the cut, or the line of the low 32 columns, is in sight`);
            t.diagnostic(`${where}: ${stages} stages, the grid ${grid.width.toFixed(1)} px wide in a page ` +
                `${viewport.width} px wide`);
        }
        const output = argument(1, 'the output folder');
        fs.mkdirSync(output, { recursive: true });
        await page.locator('#multiplier').screenshot({ path: path.join(output, `multiplier-${screen}.png`) });
        assertNoProblems(problems);
        await page.close();
    });
}

