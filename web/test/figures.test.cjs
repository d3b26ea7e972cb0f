// The figures of the rounding. The cut figure: its cells hold the
// significands' product as exact arithmetic cuts it, the kept bits (a
// subnormal result's after the places shifted out) and the dropped ones, the
// lens the guard, round and sticky bits, and its label says them; a product
// with nothing to cut draws no strip; on a phone the lens's cells are big
// enough to tap, and in forced colours a 1 still differs from a 0. The range
// figure: the result's region and the product's binade as exact arithmetic
// gives them, its mark in the band of its exponent. In forced colours the
// number line, the multiplier and the fields keep their meaning.
//
//   node figures.test.cjs <index.html>
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { open, pageForTests } = require('./browser.cjs');
const { formatOf, parseReal } = require('../arithmetic.js');
const routine = require('./routine.cjs');
const exact = require('./exact_arithmetic.cjs');
const { expectedFlags } = require('./ieee_flags.cjs');
const { xorshift } = require('./drawn_bits.cjs');

const session = pageForTests();

const oracleFormat = (name) => (name === 'binary64' ? exact.DOUBLE
    : exact.formatOf(routine.formats.find((described) => described.name === name)));

// What the figure draws: each row's bits by the cells' roles, the lens's
// bits, and its kind and label.
const drawn = () => session.page.locator('#cut-figure').evaluate((figure) => {
    const cells = (role) => [...figure.querySelectorAll(`.cut-cell.${role}`)]
        .map((cell) => (cell.classList.contains('one') ? '1' : '0')).join('');
    return {
        kind: figure.dataset.kind, label: figure.querySelector('svg').getAttribute('aria-label'),
        shifted: cells('shifted'), kept: cells('kept'),
        dropped: [...figure.querySelectorAll('.cut-cell.guard, .cut-cell.round, .cut-cell.sticky')]
            .map((cell) => (cell.classList.contains('one') ? '1' : '0')).join(''),
        lens: [...figure.querySelectorAll('.cut-lens-bit')].map((text) => text.textContent).join(''),
    };
});

test('the figure cuts each product as exact arithmetic does', async () => {
    const table = [
        ['binary64', '21.2', '412.123'], ['binary64', '1e-310', '0.5'], ['binary64', '1.5', '2'],
        ['binary64', '-3.7', '0.3'], ['binary16', '0.0001', '0.25'], ['e4m3', '1.5', '1.25'],
        ['e5m2', '3', '5'],
    ];
    for (const [format, a, b] of table) {
        const described = routine.formats.find(({ name }) => name === format);
        const pageFormat = formatOf(described);
        const [aBits, bBits] = [parseReal(a, pageFormat).bits, parseReal(b, pageFormat).bits];
        const { steps, belowNormal } = exact.exactFacts(aBits, bBits, routine, oracleFormat(format));
        await open(session.page, { a, b, ...(format === 'binary64' ? {} : { format }) });
        const figure = await drawn();
        const where = `${format} ${a} × ${b}`;
        // The kept bits from the first 1; below the range, the places
        // above it down from 2^emin are the shifted ones.
        const kept = belowNormal ? steps.kept.replace(/^0+/, '') : steps.kept.slice(-described.precision);
        assert.equal(figure.kind, belowNormal ? 'subnormal' : 'normal', where);
        assert.equal(figure.kept, kept, where);
        assert.equal(figure.shifted, '0'.repeat(described.precision - kept.length), where);
        assert.equal(figure.dropped, steps.dropped, where);
        assert.equal(figure.lens, `${kept.slice(-4)}${steps.guard}${steps.round}${steps.sticky}`, where);
        assert.ok(figure.label.startsWith(`guard ${steps.guard}, round ${steps.round}, sticky ${steps.sticky} (`),
            `${where}: ${figure.label}`);
        assert.equal(await session.page.locator('#cut-caption').textContent(), figure.label, where);
    }
});

test('a product with nothing to cut draws no strip, and says why', async () => {
    for (const [a, b, why] of [['inf', '2', /^No bits to cut: an infinite operand/], ['0', '3', /^A zero operand/],
        ['nan', '1', /^No bits to cut: a NaN operand/]]) {
        await open(session.page, { a, b });
        const figure = await drawn();
        assert.equal(figure.kind, 'none', `${a} × ${b}`);
        assert.match(figure.label, why);
        assert.equal(await session.page.locator('#cut-figure svg').isVisible(), false);
    }
});

test('on a narrow phone the strip fits and the lens\'s cells are at least 24 px', async () => {
    const viewport = session.page.viewportSize();
    await session.page.setViewportSize({ width: 320, height: 640 });
    await open(session.page, { a: '21.2', b: '412.123' });
    const { figure, cells } = await session.page.locator('#cut-figure').evaluate((node) => ({
        figure: node.querySelector('svg').getBoundingClientRect().right,
        cells: [...node.querySelectorAll('.cut-lens')].map((cell) => cell.getBoundingClientRect().width),
    }));
    assert.ok(figure <= 320, `the figure ends at ${figure} px`);
    assert.equal(cells.length, 7);
    assert.ok(cells.every((width) => width >= 24), `the lens's cells are ${cells.join(', ')} px wide`);
    await session.page.setViewportSize(viewport);
});

test('in forced colours a 1 differs from a 0, in the strip and in the lens', async () => {
    await session.page.emulateMedia({ forcedColors: 'active' });
    await open(session.page, { a: '21.2', b: '412.123' });
    const fills = await session.page.locator('#cut-figure').evaluate((node) => Object.fromEntries(
        ['.cut-cell.kept.one', '.cut-cell.kept.zero', '.cut-lens.one', '.cut-lens.zero'].map((selector) =>
            [selector, getComputedStyle(node.querySelector(selector)).fill])));
    assert.notEqual(fills['.cut-cell.kept.one'], fills['.cut-cell.kept.zero']);
    assert.notEqual(fills['.cut-lens.one'], fills['.cut-lens.zero']);
    await session.page.emulateMedia({ forcedColors: 'none' });
});

test('the range figure places each product in its region and binade as exact arithmetic does', async () => {
    const table = [
        ['binary64', '21.2', '412.123'], ['binary64', '1e-310', '0.5'], ['binary64', '1e308', '10'],
        ['binary64', '1e-200', '1e-200'], ['binary64', '0', '3'], ['binary64', 'inf', '2'],
        ['binary64', '1.7976931348623157e308', '1.0000000000000002'], ['binary16', '0.00001', '0.5'],
        ['e4m3', '256', '2'], ['e4m3', '2', '0.001953125'], ['binary64', '2.2250738585072009e-308', '1.0000000000000002'],
        // The largest subnormal binary16 number times the number after 1: tiny before rounding, not after.
        ['binary16', 0x03ffn, 0x3c01n],
    ];
    for (const [format, a, b] of table) {
        const described = routine.formats.find(({ name }) => name === format);
        const pageFormat = formatOf(described);
        const bits = (operand) => (typeof operand === 'bigint' ? operand : parseReal(operand, pageFormat).bits);
        const facts = exact.exactFacts(bits(a), bits(b), routine, oracleFormat(format));
        const operands = typeof a === 'bigint' ? { 'a-hex': a.toString(16), 'b-hex': b.toString(16) } : { a, b };
        await open(session.page, { ...operands, ...(format === 'binary64' ? {} : { format }) });
        const where = `${format} ${a} × ${b}`;
        const region = facts.special !== null ? 'none' : facts.overflow !== 'none' ? 'overflow'
            : { zero: 'zero', subnormal: 'subnormal' }[facts.resultKind] ?? 'normal';
        const figure = await session.page.locator('#range-figure').evaluate((node) => {
            const box = (selector) => node.querySelector(selector)?.getBoundingClientRect() ?? null;
            const mark = box('.range-mark');
            const middle = mark === null ? null : mark.left + mark.width / 2;
            const band = mark === null ? null : ['subnormal', 'normal', 'overflow'].find((name) => {
                const { left, right } = box(`.range-band.${name}`);
                return middle >= left && middle <= right;
            });
            return { region: node.dataset.region, label: node.querySelector('svg').getAttribute('aria-label'),
                band: band ?? null, tiny: node.dataset.tiny,
                marks: node.querySelectorAll('.range-mark.rounded').length };
        });
        assert.equal(figure.region, region, where);
        // Tiny before rounding, and after rounding with no bound on the exponent.
        const tininess = !facts.belowNormal ? 'none' : facts.tinyAfterRounding ? 'both' : 'before-only';
        assert.equal(figure.tiny, facts.special === null ? tininess : 'none', where);
        assert.equal(figure.marks, figure.tiny === 'before-only' ? 1 : 0, where);
        assert.equal(await session.page.locator('#range-caption').textContent(), figure.label, where);
        const nonzero = facts.steps !== null && facts.steps.p !== 0n;
        if (nonzero) {
            const { top } = facts.steps;
            assert.ok(figure.label.startsWith(`The exact product, between 2^${top} and 2^${top + 1},`),
                `${where}: ${figure.label}`);
            const { emin, emax } = oracleFormat(format);
            assert.equal(figure.band, top < emin ? 'subnormal' : top > emax ? 'overflow' : 'normal', where);
        } else {
            assert.equal(figure.band, null, where);
        }
    }
});

test('in forced colours the number line\'s chosen end is filled, the multiplier\'s dots differ from the page, and a '
    + 'number\'s fields keep lines of their own', async () => {
    await session.page.emulateMedia({ forcedColors: 'active' });
    await open(session.page, { a: '21.2', b: '412.123' }, '#multiplier');
    await session.page.waitForSelector('#multiplier-stage:not(:empty)');
    const colours = await session.page.evaluate(() => {
        const canvas = getComputedStyle(document.body).backgroundColor;
        const chosen = getComputedStyle(document.querySelector('#number-line .end.chosen'), '::before');
        return {
            canvas, chosen: chosen.backgroundColor,
            dots: [...new Set([...document.querySelectorAll('#multiplier .dot:not(.zero)')]
                .map((dot) => getComputedStyle(dot).fill))],
            lines: ['sign', 'exponent', 'fraction'].map((field) => getComputedStyle(document
                .querySelector(`#a-bits .${field}`)).textDecorationLine + getComputedStyle(document
                .querySelector(`#a-bits .${field}`)).textDecorationStyle),
        };
    });
    assert.notEqual(colours.chosen, colours.canvas, 'the chosen end is filled');
    assert.ok(colours.dots.length > 0 && colours.dots.every((fill) => fill !== colours.canvas),
        `the dots are ${colours.dots.join(', ')} on ${colours.canvas}`);
    assert.equal(new Set(colours.lines).size, 3, `the fields' lines: ${colours.lines.join(', ')}`);
    await session.page.emulateMedia({ forcedColors: 'none' });
});

// On drawn pairs and edges of every format and mode, the card's figures
// and lamps say what the independent oracle gives: the cut's bits, the
// distance from the neighbour nearer zero and the one chosen, the region,
// and the exceptions that x86-64 raises, tininess after rounding.
test('on pairs of every format, the cut, the gap, the range and the lamps are what exact arithmetic gives',
    async () => {
        const next = xorshift(0x51cafe5eedn);
        const modes = routine.formats.flatMap((described) => [[described, false],
            ...(described.has_saturating_mode ? [[described, true]] : [])]);
        for (const [described, saturates] of modes) {
            const format = formatOf(described, saturates);
            const mask = (1n << BigInt(format.width)) - 1n;
            const one = BigInt(format.bias) << BigInt(format.fractionBits);
            // A tie (3 × the number after 1 has a 1 two places below the cut), a negative product, drawn pairs.
            const pairs = [[one | (1n << BigInt(format.fractionBits - 1)), one | 1n],
                [(one | 1n) | (1n << BigInt(format.width - 1)), one + (3n << BigInt(format.fractionBits - 2))],
                ...Array.from({ length: 4 }, () => [next() & mask, next() & mask])];
            for (const [a, b] of pairs) {
                const oracle = format.name === 'binary64' ? exact.DOUBLE : exact.formatOf(described, saturates);
                const facts = exact.exactFacts(a, b, routine, oracle);
                const hex = (bits) => bits.toString(16);
                await open(session.page, { 'a-hex': hex(a), 'b-hex': hex(b),
                    ...(format.name === 'binary64' ? {} : { format: format.name }), ...(saturates ? { saturate: '1' } : {}) });
                const where = `${format.name}${saturates ? ', saturating' : ''} ${hex(a)} × ${hex(b)}`;
                const shown = await session.page.evaluate(() => ({
                    cut: document.querySelector('#cut-figure svg').getAttribute('aria-label'),
                    below: document.getElementById('gap-figure').dataset.below,
                    chosen: document.getElementById('gap-figure').dataset.chosen,
                    region: document.getElementById('range-figure').dataset.region,
                    lamps: [...document.querySelectorAll('#exception-lamps [data-raised="true"]')]
                        .map((lamp) => lamp.dataset.flag),
                }));
                if (facts.steps !== null && facts.steps.p !== 0n) {
                    assert.ok(shown.cut.startsWith(`guard ${facts.steps.guard}, round ${facts.steps.round}, sticky `
                        + `${facts.steps.sticky} (`), `${where}: ${shown.cut}`);
                }
                const { line } = facts;
                const towardZero = facts.sign ? 'above' : 'below';
                assert.deepEqual([shown.below, shown.chosen], line === null ? ['', '']
                    : [line.chosen === null ? '0' : exact.exactDecimal(facts.sign ? line.stepsAbove : line.stepsBelow),
                        line.chosen === null || line.chosen === towardZero ? 'toward-zero' : 'away-from-zero'], where);
                assert.equal(shown.region, facts.special !== null ? 'none' : facts.overflow !== 'none' ? 'overflow'
                    : { zero: 'zero', subnormal: 'subnormal' }[facts.resultKind] ?? 'normal', where);
                assert.deepEqual(shown.lamps, expectedFlags(a, b, 'after', oracle), where);
            }
        }
    });
