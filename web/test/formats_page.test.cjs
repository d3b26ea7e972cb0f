// The page in every format: with format=NAME (and saturate=1) in the
// address and the operands' bits as a-hex and b-hex in that width, the page
// shows in #product-hex the product that exact arithmetic rounds to (a NaN's
// bits, the machine's choice, as the routine gives them), in #real-flags the
// routine's exceptions under x86-64's rules, and in #machine-result the
// chosen machine's answer; the bits as buttons in the format's width, and
// no x87 or float row but for doubles. Then the choice itself: a decimal
// rounded to the format, with the note that says so, kept in the address.
//
//   node formats_page.test.cjs <index.html>
'use strict';

const assert = require('node:assert/strict');
const { describe, test } = require('node:test');
const { open, pageForTests } = require('./browser.cjs');
const { formatOf, realFacts, hexBits, describeBits } = require('../arithmetic.js');
const routine = require('./routine.cjs');

const formatNamed = (name, saturates = false) => formatOf(routine.formats.find((format) => format.name === name),
    saturates);

// Each row: the format, whether it saturates, the operands' bits in hex, and
// the machine chosen.
const CASES = [
    ['binary16', false, '4d4d', '5e71', 'linux-arm64'],
    ['binary16', false, '0001', '3800', 'linux-arm64'],
    ['binary16', false, '7bff', '4000', 'linux-riscv64'],
    ['binary16', false, '7c00', '0000', 'linux-arm64'],
    ['bfloat16', false, '0080', '3f00', 'linux-arm64'],
    ['bfloat16', false, '4396', '4396', 'linux-amd64'],
    ['binary32', false, '00800000', '3effffff', 'linux-mips'],
    ['e4m3', false, '7e', '40', 'linux-amd64'],
    ['e4m3', true, 'fe', '40', 'linux-amd64'],
    ['e4m3', false, '01', '30', 'linux-arm64'],
    ['e5m2', true, '7c', '3c', 'linux-amd64'],
    ['e5m2', false, '7b', '7b', 'linux-sparc64'],
];

// The formats that some target here multiplies, which the tests run: the
// others' machine answers are their rules', not measurements.
const MULTIPLIED_HERE = new Set(['binary16', 'binary32', 'binary64']);

const session = pageForTests(async () => {});

const text = (selector) => session.page.locator(selector).textContent();

describe('each format\'s product, flags and machine', () => {
    for (const [name, saturates, aHex, bHex, machine] of CASES) {
        test(`${name}${saturates ? ', saturating' : ''}: ${aHex} x ${bHex} on ${machine}`, async () => {
            const format = formatNamed(name, saturates);
            const [a, b] = [aHex, bHex].map((hex) => BigInt('0x' + hex));
            const facts = realFacts(a, b, routine, format);
            const x86 = facts.routine;
            const expected = facts.resultKind === 'NaN' && describeBits(x86.bits, format).kind === 'NaN'
                ? x86.bits : facts.resultBits;
            const chosen = routine.product(machine, a, b, name, saturates);
            const chosenFlags = chosen.flags === null ? '-' : chosen.flags.join(' ') || 'none';
            await open(session.page, { 'a-hex': aHex, 'b-hex': bHex, format: name, machine,
                ...(saturates ? { saturate: '1' } : {}) });
            assert.deepEqual({
                product: await text('#product-hex'),
                flags: await text('#real-flags'),
                machine: await text('#machine-result'),
                hex: await session.page.locator('#a-hex').inputValue(),
                buttons: await session.page.locator('#a-bits button').count(),
                x87: await session.page.locator('#step-x87-rounded-twice').isVisible(),
                float: await session.page.locator('#float-heading').isVisible(),
                subnormalNote: (await text('#step-exponents .note')).includes(`0.f × 2^${format.emin}:`),
                infinityShown: format.hasInfinity || !/inf/.test(await text('#real-below') + await text('#real-above')),
                machinesNote: /the product of doubles/.test(await text('#machines-note'))
                    && /not a measurement/.test(await text('#machines-note')) === !MULTIPLIED_HERE.has(name),
            }, {
                product: hexBits(expected, format),
                flags: x86.flags.join(' ') || 'none',
                machine: `${hexBits(chosen.bits, format)} ${chosenFlags}`,
                hex: aHex,
                buttons: format.width,
                x87: false,
                float: false,
                subnormalNote: true,
                infinityShown: true,
                machinesNote: true,
            });
        });
    }
});

describe('choosing a format', () => {
    test('the texts are read again, rounded to it, and the address keeps it', async () => {
        await open(session.page, { a: '21.2', b: '3' });
        await session.page.locator('#format').selectOption('binary16');
        assert.equal(await text('#a-note'), 'binary16 has no such number: rounded to the nearest, 21.203125.');
        assert.equal(await session.page.locator('#a-hex').inputValue(), '4d4d');
        assert.equal(new URL(session.page.url()).searchParams.get('format'), 'binary16');
        assert.match(await text('#format-note'), /^binary16: 16 bits, a sign, 5 exponent bits and 10 fraction bits/);
        await session.page.locator('#format').selectOption('e4m3');
        assert.ok(await session.page.locator('#saturate').isVisible(), 'an 8-bit format may saturate');
        await session.page.locator('#saturate').check();
        assert.equal(new URL(session.page.url()).searchParams.get('saturate'), '1');
        assert.match(await text('#format-note'), /It has no infinities: .* up to 1\.110 × 2\^8/);
        await session.page.locator('#format').selectOption('binary64');
        assert.ok(await session.page.locator('#step-x87-rounded-twice').isVisible(), 'doubles have x87\'s row');
        assert.equal(await session.page.locator('#a-bits button').count(), 64);
        assert.equal(new URL(session.page.url()).searchParams.get('format'), null);
    });

    test('the multiplier\'s array is the format\'s significands', async () => {
        await open(session.page, { format: 'binary16', a: '21.2', b: '412.123' }, '#multiplier');
        assert.equal(await text('#multiplier-real'), 'The reals\' significands, 11 × 11');
        assert.equal(await session.page.locator('.multiplier [style*="--columns"]').evaluate((grid) =>
            grid.style.getPropertyValue('--columns')), '22');
    });

    test('a named example, a product of doubles, brings the doubles back', async () => {
        await open(session.page, { format: 'e4m3', a: '3', b: '0.5' });
        await session.page.locator('#example-tie').click();
        assert.equal(await session.page.locator('#format').inputValue(), 'binary64');
        assert.equal(await session.page.locator('#a-hex').inputValue().then((hex) => hex.length), 16);
    });

    test('bits wider than the format are refused', async () => {
        await open(session.page, { format: 'e5m2' });
        await session.page.locator('#a-hex').fill('1ff');
        assert.equal(await text('#a-error'), 'Not e5m2 bits: write up to 2 hexadecimal digits.');
    });
});
