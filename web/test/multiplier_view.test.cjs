// The page's view inside the multiplier, in Chromium: opened by its control
// from the keyboard, stepped through every stage by the keyboard alone, and
// at each stage its dots read back, row, column, shape and bit, against
// the module's model for the page's operands and against what the array's
// structure and the product say apart from it; the markers' places over the
// columns of the cut, the guard, round and sticky bits, or the low 32
// columns; the final add against the page's own bits of the product; and the
// addresses that open it.
//
//   node multiplier_view.test.cjs <index.html>
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { test } = require('node:test');
const { pathToFileURL } = require('node:url');
const { argument, open, pageForTests } = require('./browser.cjs');
const { parseReal, realFacts } = require('../arithmetic.js');
const { significand } = require('./exact_arithmetic.cjs');
const routine = require('./routine.cjs');

const multiplierLevels = routine.multiplier;

const session = pageForTests();

// The significands of two reals, and the bits below their product's cut.
function realOperands(a, b) {
    const [aBits, bBits] = [a, b].map((text) => parseReal(text).bits);
    const facts = realFacts(aBits, bBits, routine);
    // The routine's significands, a subnormal one's first 1 moved up to bit 52.
    return { width: 53, a: significand(aBits).m, b: significand(bBits).m, below: facts.steps.below };
}

const integerOperands = (i, j) => ({ width: 32, a: BigInt.asUintN(32, i), b: BigInt.asUintN(32, j), below: null });

// Every dot of the view, a subpath of one of its SVG paths, one for each
// origin and bit, in a grid of unit cells: its row and column from 1, its
// origin, and its bit.
const dots = () => session.page.locator('#multiplier-dots path').evaluateAll((paths) => paths.flatMap((path) => {
    const origin = ['partial', 'sum', 'carry', 'final'].find((name) => path.classList.contains(name));
    const bit = path.classList.contains('one') ? '1' : path.classList.contains('zero') ? '0' : '?';
    return [...path.getAttribute('d').matchAll(/M([\d.]+) ([\d.]+)/g)].map(([, x, y]) => ({
        row: Math.floor(Number(y)) + 1, column: Math.floor(Number(x)) + 1, origin, bit,
    }));
}));

// Presses Tab until the control that `selector` names has the focus.
async function tabTo(selector) {
    for (let press = 0; press < 40; press += 1) {
        if (await session.page.evaluate((wanted) => document.activeElement.matches(wanted), selector)) {
            return;
        }
        await session.page.keyboard.press('Tab');
    }
    assert.fail(`Tab never reaches ${selector}`);
}

// The dots of one stage against the rows the module gives for it: the rows
// in order, each dot's bit the row's bit in its column, and the columns'
// weights adding up to the product.
function checkStage(shown, rows, product, where) {
    const columns = rows[0].length;
    const gridRows = [...new Set(shown.map((dot) => dot.row))].sort((x, y) => x - y);
    assert.equal(gridRows.length, rows.length, `${where}: rows`);
    let sum = 0n;
    for (const dot of shown) {
        const row = rows[gridRows.indexOf(dot.row)];
        assert.equal(dot.bit, row[dot.column - 1], `${where}: the bit at row ${dot.row}, column ${dot.column}`);
        sum += BigInt(dot.bit) << BigInt(columns - dot.column);
    }
    return sum;
}

// Opens the page at the operands, opens the view from the keyboard on the
// product named, and steps through every stage with Enter and Space.
async function stepThrough(query, which, operands) {
    await open(session.page, query);
    // From the last control of the steps before it.
    await session.page.locator('#real-steps').evaluate((steps) => [...steps.querySelectorAll('summary, button, a[href]')]
        .filter((node) => node.checkVisibility()).pop().focus());
    await tabTo('#multiplier > summary');
    assert.equal(await session.page.locator('#multiplier > summary').textContent(), 'Inside the multiplier');
    await session.page.keyboard.press('Enter');
    await session.page.waitForSelector('#multiplier-dots path');
    if (which === 'integer') {
        await tabTo('#multiplier-integer');
        await session.page.keyboard.press('Space');
    }
    assert.equal(await session.page.locator(`#multiplier-${which}`).getAttribute('aria-pressed'), 'true');
    const { width, a, b } = operands;
    const model = multiplierLevels(width, a, b);
    const columns = 2 * width;
    const where = `${JSON.stringify(query)} ${which}`;

    // The array: row i holds columns i to i + width - 1, each a partial product's bit.
    const array = await dots();
    assert.equal(array.length, width * width, `${where}: the array's bits`);
    for (const dot of array) {
        const weight = columns - dot.column;
        assert.ok(dot.origin === 'partial' && weight >= dot.row - 1 && weight < dot.row - 1 + width, `${where} array`);
    }
    assert.equal(checkStage(array, model.array, a * b, `${where} array`), a * b);

    await tabTo('#multiplier-next');
    await session.page.keyboard.press('Enter');
    // Booth's row i: from column 2i to the left edge; the rows add up to the product modulo 2^columns.
    const booth = await dots();
    assert.equal(booth.length, model.booth.rows.reduce((total, row, i) => total + columns - 2 * i, 0), `${where} Booth`);
    assert.equal(BigInt.asUintN(columns, checkStage(booth, model.booth.rows, a * b, `${where} Booth`)), a * b);

    let before = array.length;
    for (const [index, level] of model.levels.entries()) {
        await session.page.keyboard.press(index % 2 === 0 ? 'Space' : 'Enter');
        const shown = await dots();
        const title = await session.page.locator('#multiplier-stage').textContent();
        assert.match(title, new RegExp(`level ${index + 1} of Dadda's tree over the array's ${width} rows, not ` +
            `Booth's, .*: ${level.rows.length} rows, ` +
            `${level.full_adders} full adders? and ${level.half_adders} half adders?\\.`), where);
        assert.equal(checkStage(shown, level.rows, a * b, `${where} level ${index + 1}`), a * b);
        // A full adder leaves one bit fewer; a half adder as many.
        assert.equal(shown.length, before - level.full_adders, `${where} level ${index + 1}`);
        assert.ok(shown.every((dot) => ['partial', 'sum', 'carry'].includes(dot.origin)));
        assert.ok(shown.some((dot) => dot.origin === 'sum') && shown.some((dot) => dot.origin === 'carry'));
        before = shown.length;
    }

    await session.page.keyboard.press('Enter');
    const final = await dots();
    const productRow = Math.max(...final.map((dot) => dot.row));
    const productDots = final.filter((dot) => dot.row === productRow).sort((x, y) => x.column - y.column);
    assert.ok(productDots.every((dot) => dot.origin === 'final'), where);
    const bits = productDots.map((dot) => dot.bit).join('');
    assert.equal(bits, (a * b).toString(2).padStart(columns, '0'), `${where}: the final add`);
    // Its hex beside the bits, in groups of four digits from the right.
    const hex = (width === 32 ? (a * b) & 0xffffffffn : a * b).toString(16)
        .padStart(width === 32 ? 8 : Math.ceil(columns / 4), '0').replace(/\B(?=(?:[0-9a-f]{4})+$)/g, ' ');
    assert.ok((await session.page.locator('#multiplier-final').textContent()).endsWith(`, in hex ${hex}.`),
        `${where}: the product in hex, ${hex}`);
    assert.equal(await session.page.locator('#multiplier-next').getAttribute('aria-disabled'), 'true');
    // Shift+Tab back to the previous button, and back a stage.
    await session.page.keyboard.press('Shift+Tab');
    await session.page.keyboard.press('Space');
    assert.match(await session.page.locator('#multiplier-stage').textContent(), new RegExp(`level ${model.levels.length} `));
    return bits;
}

// The left edge and width of each marker, in columns from the grid's left edge.
const markers = () => session.page.locator('#multiplier-grid').evaluate((grid) => {
    const box = grid.getBoundingClientRect();
    const columns = Number(grid.style.getPropertyValue('--columns'));
    const cell = box.width / columns;
    return Object.fromEntries([...grid.querySelectorAll('.marker')].map((marker) => {
        const place = marker.getBoundingClientRect();
        return [marker.classList[1], [(place.left - box.left) / cell, place.width / cell]];
    }));
});

// Where each column stands, from the grid's left edge, in columns: the
// centre of its dots as drawn, from the paths' boxes and the grid's box, for
// the column of the first dot of each path (so the drawing is measured, not
// only the numbers).
const dotColumns = () => session.page.locator('#multiplier-grid').evaluate((grid) => {
    const box = grid.getBoundingClientRect();
    const cell = box.width / Number(grid.style.getPropertyValue('--columns'));
    const svg = grid.querySelector('svg');
    const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
    const centres = {};
    for (const path of grid.querySelectorAll('#multiplier-dots path')) {
        for (const [, x] of path.getAttribute('d').matchAll(/M([\d.]+) /g)) {
            const column = Math.floor(Number(x));
            centres[String(column + 1)] = (svg.getBoundingClientRect().left - box.left + (column + 0.5) * scale) / cell;
        }
    }
    return centres;
});

const REALS = [
    { a: '21.2', b: '412.123' },
    { a: '3', b: '1.0000000000000007' },
    { a: '1.4895342926674515', b: '1.7680525435438577' },
    { a: '2.2250738585072014e-308', b: '0.9999999999999999' },
    { a: '1e300', b: '5e-324' },
    { a: '5e-324', b: '-5e-324' },
];

for (const query of REALS) {
    test(`${query.a} × ${query.b}: every stage stepped by the keyboard, the final add the page's product bits`,
        async () => {
            const operands = realOperands(query.a, query.b);
            const bits = await stepThrough(query, 'real', operands);
            const pageBits = (await session.page.locator('#significand-product').textContent()).replace('|', '');
            assert.equal(bits, pageBits.slice(-106));
            const { below } = operands;
            const marks = await markers();
            const columns = await dotColumns();
            const near = (x, y) => Math.abs(x - y) < 0.01;
            // The cut stands at the left edge of column below - 1, the guard's,
            // when that is a column of the product; past the top column, the
            // sticky columns take in all of them.
            if (below > 106) {
                assert.deepEqual(Object.keys(marks), ['sticky']);
                assert.ok(near(marks.sticky[0], 0) && near(marks.sticky[1], 106), 'every column under the sticky bit');
            } else {
                assert.ok(near(marks.cut[0], 105 - (below - 1)), `the cut at ${marks.cut[0]}, below ${below}`);
            }
            if (below >= 1 && below <= 106) {
                assert.ok(near(marks.guard[0], 105 - (below - 1)) && near(marks.guard[1], 1), 'the guard column');
                // The dots of the guard's column stand in its band.
                const guardCenter = columns[String(106 - (below - 1))];
                assert.ok(guardCenter > marks.guard[0] && guardCenter < marks.guard[0] + 1,
                    `the guard's dots at ${guardCenter}`);
            }
            if (below >= 2 && below <= 107) {
                assert.ok(near(marks.round[0], 106 - (below - 1)) && near(marks.round[1], 1), 'the round column');
            }
            if (below >= 3 && below <= 108) {
                assert.ok(near(marks.sticky[0], 106 - (below - 2)) && near(marks.sticky[0] + marks.sticky[1], 106),
                    'the sticky columns, out to the right edge');
            }
            const sticky = await session.page.locator('#multiplier-sticky').textContent();
            const dropped = BigInt('0b' + pageBits.slice(-106)) & ((1n << BigInt(Math.max(below - 2, 0))) - 1n);
            assert.match(sticky, new RegExp(`the sticky bit is ${dropped === 0n ? 0 : 1}\\.$`));
            assert.equal(await session.page.locator('#sticky-bit').textContent(), dropped === 0n ? '0' : '1');
        });
}

for (const [i, j] of [[-20n, 34n], [65536n, 65536n], [-2147483648n, 2147483647n]]) {
    test(`${i} × ${j}: every stage of the integers' product, the low 32 columns polsmos's bits`, async () => {
        const bits = await stepThrough({ i: String(i), j: String(j) }, 'integer', integerOperands(i, j));
        assert.equal(bits.slice(32), await session.page.locator('#int-product-bits').textContent());
        const marks = await markers();
        assert.ok(Math.abs(marks.boundary[0] - 32) < 0.01, 'the boundary left of column 31');
        assert.ok(Math.abs(marks.low[0] - 32) < 0.01 && Math.abs(marks.low[1] - 32) < 0.01, 'the low 32 columns');
    });
}

test('no significand product for an infinity or a zero, and the view follows the operands', async () => {
    await open(session.page, { a: 'inf', b: '2', i: 'x' });
    await session.page.locator('#multiplier > summary').click();
    assert.match(await session.page.locator('#multiplier-none').textContent(), /no significand product/);
    assert.ok(!(await session.page.locator('#multiplier-shown').isVisible()));
    await session.page.locator('#multiplier-integer').click();
    assert.match(await session.page.locator('#multiplier-none').textContent(), /no product to form/);
    await session.page.locator('#i').fill('-20');
    await session.page.locator('#multiplier-next').click();
    assert.equal((await dots()).length,
        multiplierLevels(32, BigInt.asUintN(32, -20n), 100n).booth.rows.reduce((total, row, k) => total + 64 - 2 * k, 0));
    await session.page.locator('#multiplier-real').click();
    await session.page.locator('#a').fill('0');
    assert.match(await session.page.locator('#multiplier-none').textContent(), /zero operand/);
});

test('the address opens the view: #multiplier on the reals, #multiplier-integer on the integers', async () => {
    for (const [hash, which] of [['#multiplier', 'real'], ['#multiplier-integer', 'integer']]) {
        await session.page.goto('about:blank');
        await session.page.goto(`${pathToFileURL(path.resolve(argument(0, 'the page'))).href}?i=-20&j=34${hash}`);
        await session.page.waitForSelector('#multiplier-dots path');
        assert.equal(await session.page.locator(`#multiplier-${which}`).getAttribute('aria-pressed'), 'true', hash);
        assert.ok(await session.page.locator('#multiplier').evaluate((view) => view.open));
        assert.ok(await session.page.locator('#multiplier-stage').isVisible());
    }
});
