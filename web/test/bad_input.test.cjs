// Each kind of bad input, in each field, set in the address and typed: a
// message beside the field, with role="alert"; the results of its section
// cleared, those of the other section kept; nothing on the console; and all
// back as before once the field is put right.
//
//   node bad_input.test.cjs <index.html>
'use strict';

const assert = require('node:assert/strict');
const { describe, test } = require('node:test');
const { open, shown, typeInto, pageForTests } = require('./browser.cjs');

// Each row: the field, the text, and what its message must say.
const BAD_INPUT = [
    ['a', 'abc', /Not a number/],
    ['a', '1e', /exponent has no digits/],
    ['a', '', /Enter a number/],
    ['a', '0x', /Not a number/],
    ['b', '1.2.3', /Not a number/],
    ['b', '-1.5e+', /exponent has no digits/],
    ['b', ' ', /Enter a number/],
    ['b', '0x1p', /Not a number/],
    ['i', 'abc', /Not a whole number/],
    ['i', '1e', /Not a whole number/],
    ['i', '2147483648', /Out of range: .* from -2147483648 to 2147483647/],
    ['i', '', /Enter a whole number/],
    ['j', '-2147483649', /Out of range/],
    ['j', '99999999999999999999', /Out of range/],
    ['j', '1.5', /Not a whole number/],
    ['j', '', /Enter a whole number/],
];

const sections = (field) => (['a', 'b'].includes(field) ? ['#reals', '#integers'] : ['#integers', '#reals']);
// The results of a section, without its inputs.
const results = async (page, section) => Object.fromEntries(Object.entries(await shown(page, section))
    .filter(([id]) => !['a', 'b', 'i', 'j', 'a-hex', 'b-hex', 'saturate', 'show-variables'].includes(id)));

let defaults;
const session = pageForTests(async (page) => {
    await open(page);
    defaults = await shown(page);
});

async function assertRejected(field, message) {
    const [own, other] = sections(field);
    const error = session.page.locator(`#${field}-error`);
    assert.match(await error.textContent(), message);
    assert.equal(await error.getAttribute('role'), 'alert');
    assert.equal(await session.page.locator(`#${field}`).getAttribute('aria-invalid'), 'true');
    const left = Object.entries(await results(session.page, own)).filter(([, text]) => text !== '');
    assert.deepEqual(left, [], 'results left standing');
    const others = await results(session.page, other);
    assert.deepEqual(others, Object.fromEntries(Object.keys(others).map((id) => [id, defaults[id]])));
}

for (const [field, text, message] of BAD_INPUT) {
    describe(`#${field} = ${JSON.stringify(text)}`, () => {
        test('set in the address', async () => {
            await open(session.page, { [field]: text });
            await assertRejected(field, message);
        });

        test('typed, then put right', async () => {
            await open(session.page);
            const before = await session.page.locator(`#${field}`).inputValue();
            await typeInto(session.page, field, text);
            await assertRejected(field, message);
            await typeInto(session.page, field, before);
            assert.equal(await session.page.locator(`#${field}-error`).textContent(), '');
            assert.equal(await session.page.locator(`#${field}`).getAttribute('aria-invalid'), null);
            assert.deepEqual(await shown(session.page), defaults);
        });
    });
}

test('hexadecimal text that is not a double\'s bits, pasted, is refused beside its operand, which stays', async () => {
    const invalid = (id) => session.page.locator(`#${id}`).getAttribute('aria-invalid');
    for (const text of ['4035g', '40353333333333330', '-1', '']) {
        await open(session.page);
        await session.page.locator('#a-hex').fill(text);
        assert.match(await session.page.locator('#a-error').textContent(), /Not a double's bits/);
        assert.equal(await session.page.locator('#a').inputValue(), '21.2');
        assert.deepEqual([await invalid('a-hex'), await invalid('a')], ['true', null], 'the hex field is marked');
        await typeInto(session.page, 'a-hex', '4035333333333333');
        assert.equal(await session.page.locator('#a-error').textContent(), '');
        assert.deepEqual([await invalid('a-hex'), await invalid('a')], [null, null]);
        assert.deepEqual(await shown(session.page), defaults);
    }
});
