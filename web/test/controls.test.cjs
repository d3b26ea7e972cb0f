// What a learner clicks and types beside the decimal fields: each bit a
// button that flips it, the step buttons, the hexadecimal fields, and text
// that strtod reads out of range; each through the mouse or the keyboard, and
// into the address.
//
//   node controls.test.cjs <index.html>
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { open, shown, typeInto, pageForTests } = require('./browser.cjs');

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
            assert.deepEqual(['a', 'b', 'i', 'j'].map((field) => address.get(field)),
                ['a', 'b', 'i', 'j'].map((field) => figures[field]), 'the address holds the operands');
        }
    });
}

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
