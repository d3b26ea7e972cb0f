// What a learner clicks and types beside the decimal fields: each bit a
// button that flips it, a NaN's included, the step buttons, the hexadecimal
// fields, text that strtod reads out of range, and the named examples; each
// through the mouse or the keyboard, into the address, and back from it.
//
//   node controls.test.cjs <index.html>
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { open, openSteps, shown, typeInto, pageForTests } = require('./browser.cjs');
const { realFacts, parseReal } = require('../arithmetic.js');
const { decisionText } = require('../wording.js');
const routine = require('./routine.cjs');
const { exactFacts } = require('./exact_arithmetic.cjs');

// 2^-1074's every digit.
const SMALLEST_SUBNORMAL = `0.${(5n ** 1074n).toString().padStart(1074, '0')}`;

// Each row: what it does, the operands in the address, the buttons pressed
// (by CSS selector) or the texts typed (field and text), and what the page
// then shows, by id, with the address's operands.
const CONTROLS = [
    ['21.2\'s last bit flipped', {}, [['click', '#a-bits button >> nth=63']],
        { 'a-hex': '4035333333333332', 'a': '21.199999999999996' }],
    ['21.2\'s sign bit flipped', {}, [['click', '#a-bits .sign button']], { 'a-hex': 'c035333333333333', 'a': '-21.2' }],
    ['the double after 21.2', {}, [['click', '#a-next']],
        { 'a-exact': '21.2000000000000028421709430404007434844970703125', 'a': '21.200000000000003' }],
    ['the double before 412.123, and back', {}, [['click', '#b-prev'], ['click', '#b-prev'], ['click', '#b-next']],
        { 'b-hex': '4079c1f7ced91686', 'b': '412.12299999999993' }],
    ['from -0 up and down through zero', { a: '-0' }, [['click', '#a-next']],
        { 'a-exact': SMALLEST_SUBNORMAL, 'a-kind': 'subnormal', 'a-hex': '0000000000000001' }],
    ['from 0 down', { b: '0' }, [['click', '#b-prev']], { 'b-exact': '-' + SMALLEST_SUBNORMAL, 'b': '-5e-324' }],
    ['no double after infinity', { a: 'inf' }, [['click', '#a-next']], { 'a': 'inf', 'a-hex': '7ff0000000000000' }],
    ['the largest double after infinity\'s negative', { a: '-inf' }, [['click', '#a-next']],
        { 'a': '-1.7976931348623157e+308', 'a-kind': 'normal', 'a-exponent': '1023' }],
    ['the integers step and wrap at the ends', { i: '2147483647', j: '-2147483648' },
        [['click', '#i-next'], ['click', '#j-prev']], { 'i': '-2147483648', 'j': '2147483647' }],
    ['an integer\'s step down and back', { i: '0' }, [['click', '#i-prev'], ['click', '#i-prev'], ['click', '#i-next']],
        { 'i': '-1', 'i-bits': '1'.repeat(32) }],
    ['an integer\'s top bit flipped', {}, [['click', '#i-bits button >> nth=0']],
        { 'i': '-2147483626', 'int-product': '2200', 'int-product-unsigned': '2200', 'int-wraps': '-50' }],
    ['bits typed in hex', {}, [['type', 'a-hex', '4020000000000000'], ['type', 'b-hex', 'fff0000000000000']],
        { 'a': '8', 'a-exact': '8', 'b': '-inf', 'b-kind': 'infinity' }],
    ['a hexadecimal real, as strtod reads it', {}, [['type', 'a', '0x1p3'], ['type', 'b', '0x10']],
        { 'a-exact': '8', 'b-exact': '16', 'real-product': '128', 'a': '0x1p3' }],
    ['NaN(123) read as glibc\'s strtod reads it', {}, [['type', 'a', 'NaN(123)']],
        { 'a-hex': '7ff800000000007b', 'a-kind': 'NaN' }],
    ['a signalling NaN typed in hex keeps its bits', {}, [['type', 'a-hex', '7ff0000000000001']],
        { 'a-hex': '7ff0000000000001', 'a': 'nan', 'a-kind': 'NaN' }],
    ['a NaN\'s last fraction bit pressed', { a: '-nan' }, [['click', '#a-bits button >> nth=63']],
        { 'a-hex': 'fff8000000000001', 'a': '-nan(0x1)' }],
    ['a quiet NaN made signalling by its quiet bit', { a: 'nan(0x5)' }, [['click', '#a-bits button >> nth=12']],
        { 'a-hex': '7ff0000000000005', 'a': 'nan', 'a-kind': 'NaN' }],
    ['a signalling NaN\'s bits from the address, pressed and stepped', { 'b-hex': '7ff4000000000000' },
        [['click', '#b-bits button >> nth=63'], ['click', '#b-next'], ['click', '#b-prev']],
        { 'b-hex': '7ff4000000000001', 'b': 'nan', 'b-kind': 'NaN' }],
];

// Each row: the text, the bits of the double that strtod reads from it, and
// the note beside the field.
const OUT_OF_RANGE = [
    ['1e999', '7ff0000000000000', /Out of range for a double: strtod gives inf\./],
    ['-0x1p1024', 'fff0000000000000', /Out of range for a double: strtod gives -inf\./],
    ['1e-999', '0000000000000000', /Out of range for a double: strtod gives 0\./],
    ['-2e-324', '8000000000000000', /Out of range for a double: strtod gives -0\./],
    ['1e308', '7fe1ccf385ebc8a0', /^$/],
    ['0x1p-1074', '0000000000000001', /^$/],
];

const session = pageForTests();

const pick = (figures, ids) => Object.fromEntries(ids.map((id) => [id, figures[id]]));

for (const [name, query, actions, expected] of CONTROLS) {
    test(name, async () => {
        for (const byKeyboard of [false, true]) {
            await open(session.page, query);
            for (const [how, target, text] of actions) {
                if (how === 'type') {
                    await typeInto(session.page, target, text);
                } else if (byKeyboard) {
                    await session.page.locator(target).focus();
                    await session.page.keyboard.press('Enter');
                    assert.ok(await session.page.locator(target).evaluate((button) => button === document.activeElement),
                        `${target} keeps the focus`);
                } else {
                    await session.page.locator(target).click();
                }
            }
            const figures = await shown(session.page);
            assert.deepEqual(pick(figures, Object.keys(expected)), expected);
            const address = new URL(session.page.url()).searchParams;
            assert.deepEqual(['a', 'b', 'i', 'j'].map((field) => address.get(field) ?? address.get(`${field}-hex`)),
                ['a', 'b', 'i', 'j'].map((field) => (address.has(field) ? figures[field] : figures[`${field}-hex`])),
                'the address holds the operands');
            await session.page.goto(session.page.url());
            await session.page.waitForSelector('body[data-ready="true"]');
            assert.deepEqual(await shown(session.page), figures, 'the address gives the page back as it was');
        }
    });
}

test('each named example sets the operands it names, and the address, and keeps the others', async () => {
    await open(session.page, { a: '2', b: '3', i: '4', j: '5' });
    const examples = await session.page.locator('#examples button').evaluateAll((buttons) =>
        buttons.map((button) => [button.id, { ...button.dataset }]));
    assert.ok(examples.length >= 8, 'at least eight examples');
    for (const [id, named] of examples) {
        const before = await shown(session.page);
        await session.page.locator(`#${id}`).click();
        const after = await shown(session.page);
        const address = new URL(session.page.url()).searchParams;
        for (const field of ['a', 'b', 'i', 'j']) {
            const value = named[field] ?? before[field];
            assert.equal(after[field], value, `#${id} sets #${field}`);
            assert.equal(address.get(field), value, `#${id} puts #${field} in the address`);
        }
        assert.notDeepEqual(after, before, `#${id} changes what the page shows`);
    }
});

test('an example pressed on a phone says what to notice as the card\'s caption, with what it changes in view',
    async () => {
        const viewport = session.page.viewportSize();
        await session.page.setViewportSize({ width: 390, height: 844 });
        await open(session.page);
        for (const [id, changed] of [['example-tie', '#gap-figure'], ['example-nan-payload', '#gap-figure'],
            ['example-wraps', '#int-product']]) {
            await session.page.locator(`#${id}`).click();
            const note = await session.page.locator(`#${id}-note`).textContent();
            assert.equal(await session.page.locator('#example-caption').textContent(), note, id);
            assert.equal(await session.page.locator(`#${id}`).getAttribute('aria-current'), 'true', id);
            assert.equal(await session.page.locator('#examples [aria-current]').count(), 1, id);
            const inView = await session.page.locator(changed).evaluate((node) => {
                const box = node.getBoundingClientRect();
                return box.top >= 0 && box.bottom <= innerHeight;
            });
            assert.ok(inView, `${id}: ${changed} is in view`);
        }
        await session.page.setViewportSize(viewport);
    });

for (const [text, value, note] of OUT_OF_RANGE) {
    test(`${text} reads as 0x${value}, with ${note.source === '^$' ? 'no note' : 'a note'}`, async () => {
        await open(session.page);
        await typeInto(session.page, 'a', text);
        assert.equal(await session.page.locator('#a-hex').inputValue(), value);
        assert.match(await session.page.locator('#a-note').textContent(), note);
        assert.equal(await session.page.locator('#a-note').getAttribute('role'), 'status');
        assert.equal(await session.page.locator('#a-note').isVisible(), note.source !== '^$');
        await typeInto(session.page, 'a', '21.2');
        assert.equal(await session.page.locator('#a-note').textContent(), '');
    });
}

// A machine chosen shows its answer for the operands and how it differs
// from x86-64's, and the address keeps the choice; a name in the address
// that is no target's leaves the machine x86-64.
test('the machine chosen shows its answer, and the address keeps it', async () => {
    await open(session.page, { a: '2.2250738585072009e-308', b: '1.0000000000000002' });
    const result = () => session.page.locator('#machine-result').textContent();
    const options = await session.page.locator('#machine option').evaluateAll((list) => list.map((option) => option.value));
    assert.equal(options[0], 'linux-amd64', 'x86-64 first');
    assert.ok(['linux-arm64', 'windows', 'wasm32-wasi'].every((name) => options.includes(name)) && !options.includes('x87'));
    assert.equal(await result(), '0010000000000000 inexact');
    await session.page.selectOption('#machine', 'linux-arm64');
    assert.equal(await result(), '0010000000000000 underflow inexact');
    assert.match(await session.page.locator('#machine-differences').textContent(), /^arm64 detects tininess before/);
    assert.equal(new URL(session.page.url()).searchParams.get('machine'), 'linux-arm64');
    await session.page.goto(session.page.url());
    await session.page.waitForSelector('body[data-ready="true"]');
    assert.equal(await session.page.locator('#machine').inputValue(), 'linux-arm64');
    assert.equal(await result(), '0010000000000000 underflow inexact');
    await open(session.page, { a: '0.1', b: '3', machine: 'no-such-machine' });
    assert.equal(await session.page.locator('#machine').inputValue(), 'linux-amd64');
    assert.equal(await result(), '3fd3333333333334 inexact');
});

test('one choice shows the routine\'s variables under every step, and hides them again', async () => {
    await open(session.page, { a: '21.2', b: '412.123' });
    await openSteps(session.page);
    // The variables shown, and those of the steps shown.
    const shownVariables = () => session.page.locator('.routine-variables').evaluateAll((nodes) => [
        nodes.filter((node) => node.checkVisibility()).length,
        nodes.filter((node) => node.closest('li').checkVisibility()).length]);
    const [none, steps] = await shownVariables();
    assert.equal(none, 0);
    assert.ok(steps >= 10, `${steps} steps show`);
    await session.page.locator('#show-variables').check();
    assert.deepEqual(await shownVariables(), [steps, steps]);
    assert.equal(await session.page.locator('#vars-exponents').textContent(), 'exponent=12');
    await session.page.locator('#show-variables').uncheck();
    assert.deepEqual(await shownVariables(), [0, steps]);
});

test('the steps are chips, folded, each with its result in a line, a step that did nothing greyed; a chip opens '
    + 'its step, and a folded step keeps its words', async () => {
    for (const [a, b, idle] of [['21.2', '412.123', ['special-operands', 'below-the-range', 'above-the-range']],
        ['1e-310', '0.5', ['special-operands', 'above-the-range']], ['1e308', '10', ['special-operands',
            'below-the-range']]]) {
        await open(session.page, { a, b });
        const chips = await session.page.locator('#real-steps > li').evaluateAll((steps) => steps.map((step) => ({
            key: step.querySelector('.step-line').dataset.line, line: step.querySelector('.step-line').textContent,
            idle: step.dataset.idle === 'true', open: step.querySelector('details').open })));
        assert.ok(chips.every(({ line, open: opened }) => line !== '' && !opened), `${a} × ${b}: ${JSON.stringify(chips)}`);
        assert.deepEqual(chips.filter((chip) => chip.idle).map(({ key }) => key), idle, `${a} × ${b}`);
        const { steps } = exactFacts(parseReal(a).bits, parseReal(b).bits, routine);
        assert.equal(chips.find(({ key }) => key === 'guard-round-and-sticky').line,
            `G${steps.guard} R${steps.round} S${steps.sticky}`, `${a} × ${b}`);
        assert.equal(await session.page.locator('#step-decision').textContent(),
            decisionText(realFacts(parseReal(a).bits, parseReal(b).bits, routine)));
    }
    await session.page.locator('#step-round > details > summary').click();
    assert.ok(await session.page.locator('#step-decision').isVisible(), 'the chip opens its step');
});
