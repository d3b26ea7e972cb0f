// The product card at the top of the page: the operands' and the product's
// bits by field, each decoded under it, the result, the four exceptions as
// lamps and the gap figure, all from the module's record, and on the first
// screen; in forced colours a raised lamp still stands out.
//
//   node product_card.test.cjs <index.html>
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { open, pageForTests } = require('./browser.cjs');
const { realFacts, parseReal, shortestText } = require('../arithmetic.js');
const routine = require('./routine.cjs');
const { DOUBLE, decodeDouble, encodeDouble, exactProduct, roundValue } = require('./exact_arithmetic.cjs');

const session = pageForTests();
const FLAGS = ['invalid', 'overflow', 'underflow', 'inexact'];

const lamps = () => session.page.locator('#exception-lamps [data-flag]').evaluateAll((nodes) =>
    nodes.map((node) => [node.dataset.flag, node.dataset.raised]));

test('the card shows each product\'s result, lamps and gap as the record gives them', async () => {
    for (const [a, b] of [['21.2', '412.123'], ['0.1', '3'], ['1e308', '10'], ['inf', '0'], ['1.5', '2']]) {
        const facts = realFacts(parseReal(a).bits, parseReal(b).bits, routine);
        await open(session.page, { a, b });
        assert.deepEqual(await lamps(), FLAGS.map((flag) => [flag, String(facts.flags.includes(flag))]), `${a} × ${b}`);
        assert.equal(await session.page.locator('[data-result]').textContent(),
            shortestText(facts.routine.bits), `${a} × ${b}`);
        const label = await session.page.locator('#gap-figure svg').getAttribute('aria-label');
        assert.equal(await session.page.locator('#gap-caption').textContent(), label);
        const overflows = facts.special === null && facts.overflow === 'before rounding';
        assert.equal(await session.page.locator('#gap-figure').getAttribute('data-kind'),
            facts.line === null ? (overflows ? 'overflow' : 'none') : facts.line.chosen === null ? 'exact' : 'rounded',
            `${a} × ${b}`);
        if (facts.line?.chosen) {
            assert.match(label, new RegExp(`rounds to the one ${facts.line.chosen}\\.$`), `${a} × ${b}`);
        }
    }
});

test('the gap\'s ends show their last bits, a tie goes to the even one, and x87\'s first rounding is marked for '
    + 'doubles', async () => {
    for (const [a, b, tie] of [['21.2', '412.123', false], ['3', '1.0000000000000007', true],
        ['1.4895342926674515', '1.7680525435438577', false]]) {
        await open(session.page, { a, b });
        const exact = exactProduct(decodeDouble(parseReal(a).bits), decodeDouble(parseReal(b).bits));
        const ends = Object.fromEntries(['below', 'above'].map((end) => [end,
            encodeDouble(roundValue(exact, DOUBLE, end === 'below' ? 'down' : 'up'))]));
        const lastBits = (bits) => `…${(bits & 15n).toString(2).padStart(4, '0')} ${bits & 1n ? 'odd' : 'even'}`;
        const shownBits = await session.page.locator('#gap-figure .gap-bits').evaluateAll((nodes) =>
            Object.fromEntries(nodes.map((node) => [node.dataset.end, node.textContent])));
        assert.deepEqual(shownBits, { below: lastBits(ends.below), above: lastBits(ends.above) }, `${a} × ${b}`);
        // These products are positive: toward zero is the end below.
        const chosen = { 'toward-zero': 'below', 'away-from-zero': 'above' }[await session.page.locator('#gap-figure')
            .getAttribute('data-chosen')];
        if (tie) {
            assert.match(shownBits[chosen], / even$/, `${a} × ${b}: a tie goes to the even end`);
        }
        // x87's first rounding, to 64 bits, then to 53: a mark where it lands.
        const facts = realFacts(parseReal(a).bits, parseReal(b).bits, routine);
        assert.equal(await session.page.locator('#gap-figure .gap-x87').count(), facts.line.places.x87 === undefined
            ? 0 : 1, `${a} × ${b}`);
    }
    await open(session.page, { a: '1.5', b: '1.25', format: 'e4m3' });
    assert.equal(await session.page.locator('#gap-figure .gap-x87').count(), 0, 'no x87 mark outside doubles');
});

test('an overflow by rounding has its upper end in the overflow band, and no other product has', async () => {
    for (const [a, b, bands] of [['1.5', '1.1984620899082105e+308', 1], ['21.2', '412.123', 0], ['3', '1.0000000000000007', 0]]) {
        await open(session.page, { a, b });
        assert.equal(await session.page.locator('#gap-figure .gap-overflow').count(), bands, `${a} × ${b}`);
    }
});

test('with the gap figure focused, the arrow keys step a by one number, and the caption says the new gap', async () => {
    await open(session.page, { a: '21.2', b: '412.123' });
    const caption = session.page.locator('#gap-caption');
    assert.equal(await caption.getAttribute('aria-live'), 'polite');
    const before = await caption.textContent();
    await session.page.locator('#gap-figure').focus();
    await session.page.keyboard.press('ArrowRight');
    assert.equal(await session.page.locator('#a-hex').inputValue(), '4035333333333334');
    assert.notEqual(await caption.textContent(), before);
    await session.page.keyboard.press('ArrowLeft');
    await session.page.keyboard.press('ArrowLeft');
    assert.equal(await session.page.locator('#a-hex').inputValue(), '4035333333333332');
});

test('each field is decoded under its bits', async () => {
    await open(session.page, { a: '21.2', b: '412.123' });
    const fields = await session.page.locator('#card-a .card-field').evaluateAll((nodes) => nodes.map((node) =>
        [node.querySelector('.card-bits').textContent.length, node.querySelector('.card-decoded').textContent]));
    assert.deepEqual(fields.map(([length]) => length), [1, 11, 52]);
    assert.deepEqual(fields.slice(0, 2).map(([, words]) => words), ['+', '1027 − 1023 = 4']);
    assert.match(fields[2][1], /^1\.3249/);
});

test('an operand\'s bits, the result and the gap figure are on the first screen at 1280 × 800, and within 1.2 '
    + 'screens at 390 × 844', async () => {
    const viewport = session.page.viewportSize();
    for (const [width, height, screens] of [[1280, 800, 1], [390, 844, 1.2]]) {
        await session.page.setViewportSize({ width, height });
        await open(session.page, { a: '0.1', b: '3' });
        for (const selector of ['#card-a', '[data-result]', '#gap-figure']) {
            const box = await session.page.locator(selector).boundingBox();
            assert.ok(box.y >= 0 && box.y + box.height <= screens * height,
                `at ${width} × ${height}, ${selector} spans ${box.y} to ${box.y + box.height} px`);
        }
    }
    await session.page.setViewportSize(viewport);
});

test('in forced colours a raised lamp differs from one not raised', async () => {
    await session.page.emulateMedia({ forcedColors: 'active' });
    await open(session.page, { a: '0.1', b: '3' });
    const colours = await session.page.locator('#exception-lamps [data-flag]').evaluateAll((nodes) => nodes.map(
        (node) => getComputedStyle(node).backgroundColor));
    assert.notEqual(colours[3], colours[0], 'inexact, raised, against invalid, not raised');
    await session.page.emulateMedia({ forcedColors: 'none' });
});
