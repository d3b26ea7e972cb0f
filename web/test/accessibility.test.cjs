// What the page is for a person who uses a screen reader or the keyboard:
// axe-core finds no violation, every control has a name, the results are
// announced, and the keyboard reaches every field and button and can change
// the operands with them; the view inside the multiplier, open, as well; and each link of the lesson into the page opens it
// at the operands it names.
//
//   node accessibility.test.cjs <index.html>
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { pathToFileURL } = require('node:url');
const { FIELDS, argument, open, pageForTests } = require('./browser.cjs');
const { problemOf } = require('./problems.cjs');
const routine = require('./routine.cjs');
const exact = require('./exact_arithmetic.cjs');

const AXE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const INPUTS = [...FIELDS, 'a-hex', 'b-hex'];
// The practice's answers, in the section that practice=SEED shows: each
// exception a checkbox, each bit and the rounding a choice.
const PRACTICE_INPUTS = ['invalid', 'overflow', 'underflow', 'inexact'].map((field) => `predict-${field}`);
const PRACTICE_CHOICES = ['guard', 'round', 'sticky', 'direction'].map((field) => `predict-${field}`);
const STEP_BUTTONS = FIELDS.flatMap((field) => [`${field}-prev`, `${field}-next`]);

const session = pageForTests();

async function violations() {
    await session.page.addScriptTag({ content: AXE });
    // axe would fetch the style sheet for some checks, which a page opened
    // from a file may not do.
    const results = await session.page.evaluate(() => window.axe.run(document, { preload: false }));
    return results.violations.map((violation) => `${violation.id}: ${violation.help} (${violation.nodes
        .map((node) => node.target.join(' ')).join(', ')})`);
}

test('axe-core finds no violation: results shown, a tie, a NaN, overflow, every field rejected, and practice',
    async () => {
        for (const query of [undefined, { a: '3', b: '1.0000000000000007' }, { a: 'nan', b: '1e999' },
            { a: '1e300', b: '1e10' }, { a: 'abc', b: '', i: '2147483648', j: 'x' }, { practice: '1' }]) {
            await open(session.page, query);
            assert.deepEqual(await violations(), []);
        }
        await session.page.locator('#predict-check').click();
        assert.deepEqual(await violations(), [], 'practice, checked');
    });

test('axe-core finds no violation with the view inside the multiplier open, at each stage and on each product',
    async () => {
        const page = pathToFileURL(path.resolve(argument(0, 'the page'))).href;
        for (const address of [`${page}?a=3&b=1.0000000000000007#multiplier`, `${page}?a=inf&b=2#multiplier`,
            `${page}?i=-20&j=34#multiplier-integer`]) {
            await session.page.goto(address);
            await session.page.waitForSelector('#multiplier-stage, #multiplier-none:not([hidden])');
            assert.deepEqual(await violations(), [], address);
            if (await session.page.locator('#multiplier-next').isVisible()) {
                for (const presses of [1, 8]) {
                    for (let press = 0; press < presses; press += 1) {
                        await session.page.locator('#multiplier-next').click();
                    }
                    assert.deepEqual(await violations(), [], `${address}, ${presses} on`);
                }
            }
        }
    });

test('every input has one label, every button a name, and the bits one button each', async () => {
    await open(session.page);
    const inputs = await session.page.locator('input').evaluateAll((elements) =>
        elements.map((input) => [input.id, [...input.labels].map((label) => label.textContent.trim())]));
    assert.deepEqual(inputs.map(([id]) => id).sort(), [...INPUTS, ...PRACTICE_INPUTS, 'saturate', 'show-variables'].sort());
    const choices = await session.page.locator('#practice select').evaluateAll((elements) =>
        elements.map((select) => [select.id, [...select.labels].map((label) => label.textContent.trim())]));
    assert.deepEqual(choices.map(([id]) => id), PRACTICE_CHOICES);
    for (const [id, labels] of [...inputs, ...choices]) {
        assert.equal(labels.length, 1, `#${id} has one label`);
        assert.notEqual(labels[0], '', `#${id}'s label has text`);
    }
    const unnamed = await session.page.locator('button').evaluateAll((buttons) =>
        buttons.filter((button) => !(button.getAttribute('aria-label') || button.textContent).trim()).length);
    assert.equal(unnamed, 0);
    for (const [id, width] of [['a-bits', 64], ['b-bits', 64], ['i-bits', 32], ['j-bits', 32]]) {
        assert.equal(await session.page.locator(`#${id} button`).count(), width, `#${id}: a button per bit`);
    }
});

test('the summary is a polite live region, and the notes of strtod\'s reading are status messages', async () => {
    await open(session.page);
    assert.equal(await session.page.locator('#rounding-summary').getAttribute('aria-live'), 'polite');
    for (const note of ['a-note', 'b-note']) {
        assert.equal(await session.page.locator(`#${note}`).getAttribute('role'), 'status');
    }
});

// Each operand's bits are one stop of the Tab key, so that the fields and the
// steps after them are a few presses away, not behind 192 bit buttons; the
// arrow keys, Home and End move among the bits.
const BITS = { 'a-bits': 64, 'b-bits': 64, 'i-bits': 32, 'j-bits': 32 };

test('the Tab key reaches every field and button, each operand\'s bits once, and the keyboard changes the operands',
    async () => {
        await open(session.page);
        const bitButtons = Object.values(BITS).reduce((sum, width) => sum + width, 0);
        const controls = await session.page.locator('input, button').evaluateAll((nodes) =>
            nodes.filter((node) => node.checkVisibility()).length);
        const stops = await session.page.locator('input, button, a[href], summary').evaluateAll((nodes) =>
            nodes.filter((node) => node.checkVisibility()).length);
        const reached = [];
        for (let press = 0; press < stops + 5; press += 1) {
            await session.page.keyboard.press('Tab');
            const name = await session.page.evaluate(() => {
                const active = document.activeElement;
                return active.matches('input, button')
                    ? active.id || `${active.closest('[id]').id} bit ${active.dataset.place}` : null;
            });
            if (name && !reached.includes(name)) {
                reached.push(name);
            }
        }
        for (const id of [...INPUTS, ...STEP_BUTTONS, 'a-bits bit 63', 'b-bits bit 63', 'i-bits bit 31', 'j-bits bit 31']) {
            assert.ok(reached.includes(id), `Tab reaches ${id}`);
        }
        assert.equal(reached.length, controls - bitButtons + Object.keys(BITS).length,
            `Tab reaches every control but the bits, and one bit of each operand: ${reached}`);

        for (const [id, width] of Object.entries(BITS)) {
            await session.page.locator(`#${id} button >> nth=0`).focus();
            const places = [];
            for (let press = 0; press < width; press += 1) {
                places.push(await session.page.evaluate(() => document.activeElement.dataset.place));
                await session.page.keyboard.press('ArrowRight');
            }
            assert.deepEqual(places, [...Array(width).keys()].map((place) => String(width - 1 - place)),
                `ArrowRight steps through every bit of #${id}, and stops at the last`);
            await session.page.keyboard.press('Home');
            await session.page.keyboard.press('ArrowLeft');
            assert.equal(await session.page.evaluate(() => document.activeElement.dataset.place), String(width - 1),
                `Home goes to #${id}'s first bit, and ArrowLeft stays there`);
            await session.page.keyboard.press('End');
            await session.page.keyboard.press('Shift+Tab');
            await session.page.keyboard.press('Tab');
            assert.equal(await session.page.evaluate(() => document.activeElement.dataset.place), '0',
                `Tab comes back to #${id}'s bit focused last`);
        }

        await session.page.locator('#b').focus();
        const product = await session.page.locator('#real-product').textContent();
        await session.page.keyboard.press('End');
        await session.page.keyboard.type('1');
        assert.notEqual(await session.page.locator('#real-product').textContent(), product);
        await session.page.locator('#j-bits button >> nth=31').focus();
        await session.page.keyboard.press('Space');
        assert.equal(await session.page.locator('#j').inputValue(), '101');
    });

// From the top of the page: one Tab to the link to the integers, two to the
// link to the reals; Enter follows it, and the next Tab is in its first field.
test('the operands are three Tab presses away, through the skip links', async () => {
    for (const [presses, field] of [[1, 'a'], [2, 'i']]) {
        await open(session.page);
        for (let press = 0; press < presses; press += 1) {
            await session.page.keyboard.press('Tab');
        }
        assert.ok(await session.page.evaluate(() => document.activeElement.matches('a.skip-link')),
            `Tab ${presses} is on a skip link`);
        assert.ok(await session.page.locator('a.skip-link:focus').isVisible(), 'the focused skip link shows');
        await session.page.keyboard.press('Enter');
        await session.page.keyboard.press('Tab');
        assert.equal(await session.page.evaluate(() => document.activeElement.id), field,
            `${presses + 1} Tab presses reach #${field}`);
    }
});

test('every link of the page leads to a file shipped beside it, and to the heading it names', async () => {
    await open(session.page);
    const links = await session.page.locator('a[href]').evaluateAll((anchors) => anchors.map((anchor) => anchor.href));
    assert.ok(links.some((link) => link.includes('#stage-2')) && links.some((link) => link.includes('#stage-3')),
        'the page links to the lesson\'s stages 2 and 3');
    for (const link of links) {
        await session.page.goto(link);
        const target = new URL(link).hash.slice(1);
        if (target) {
            assert.equal(await session.page.locator(`[id="${target}"]`).count(), 1, `${link} has its heading`);
        } else {
            assert.ok((await session.page.locator('h1').count()) > 0, `${link} is a page`);
        }
    }
});

test('each link of lesson.html into the page opens it at the operands it names, the view inside the multiplier for ' +
    'a link to it, and each link within leads to its heading',
    async () => {
        const lesson = pathToFileURL(path.join(path.dirname(path.resolve(argument(0, 'the page'))), 'lesson.html')).href;
        await session.page.goto(lesson);
        const links = await session.page.locator('main a[href]').evaluateAll((anchors) =>
            anchors.map((anchor) => anchor.getAttribute('href')));
        const intoPage = links.filter((link) => link.startsWith('index.html?'));
        assert.ok(intoPage.length >= 5, `lesson.html links to the page at its claims: ${intoPage}`);
        for (const link of intoPage) {
            await session.page.goto(lesson);
            await session.page.locator(`a[href="${link}"] >> nth=0`).click();
            await session.page.waitForSelector('body[data-ready="true"]');
            const address = new URL(link, 'file:///');
            for (const [field, value] of address.searchParams) {
                // practice=SEED sets the seed's problem in the reals' fields.
                const fields = field === 'practice' ? Object.entries(problemOf(Number(value)))
                    .filter(([name]) => ['a', 'b'].includes(name))
                    .map(([name, bits]) => [`${name}-hex`, bits.toString(16).padStart(16, '0')]) : [[field, value]];
                for (const [id, shown] of fields) {
                    assert.equal(await session.page.locator(`#${id}`).inputValue(), shown, `${link}: #${id}`);
                }
            }
            const named = address.hash.slice(1).split(':')[0];
            // A link to the view inside the multiplier opens it on its product.
            const which = { 'multiplier': 'real', 'multiplier-integer': 'integer' }[named];
            if (which) {
                await session.page.waitForSelector('#multiplier-stage:not(:empty)');
                assert.equal(await session.page.locator(`#multiplier-${which}`).getAttribute('aria-pressed'), 'true', link);
            }
            assert.ok(await session.page.locator(`#${which ? 'multiplier' : named}`).evaluate((target) => {
                const box = target.getBoundingClientRect();
                return box.top < window.innerHeight && box.bottom > 0;
            }), `${link} opens the page at #${named}`);
            assert.deepEqual(session.problems, [], `${link} opens without a page error`);
        }
        await session.page.goto(lesson);
        const within = links.filter((link) => link.startsWith('#'));
        assert.ok(within.some((link) => link.startsWith('#machines-')), 'lesson.html links to the machines page');
        for (const link of within) {
            assert.equal(await session.page.locator(`[id="${link.slice(1)}"]`).count(), 1, `${link} has its heading`);
        }
    });

test('lesson.html: axe-core finds no violation on a wide screen and a phone; one title, a list of contents that '
    + 'leads to each part, lines of at most 80 characters, and its figures, each named', async () => {
    const viewport = session.page.viewportSize();
    const lesson = pathToFileURL(path.join(path.dirname(path.resolve(argument(0, 'the page'))), 'lesson.html')).href;
    for (const [width, height] of [[1280, 800], [390, 844]]) {
        await session.page.setViewportSize({ width, height });
        await session.page.goto(lesson);
        assert.deepEqual(await violations(), [], `lesson.html at ${width} × ${height}`);
        const { titles, parts, listed, measure } = await session.page.evaluate(() => {
            const zero = document.createElement('span');
            zero.textContent = '0';
            const paragraph = document.querySelector('main > p:nth-of-type(2)');
            paragraph.append(zero);
            const widths = [paragraph.getBoundingClientRect().width, zero.getBoundingClientRect().width];
            zero.remove();
            return {
                titles: document.querySelectorAll('h1').length,
                parts: [...document.querySelectorAll('main > h2')].map((heading) => heading.id)
                    .filter((id) => id !== 'contents'),
                listed: [...document.querySelectorAll('nav.contents a')].map((link) => link.getAttribute('href').slice(1)),
                measure: widths[0] / widths[1],
            };
        });
        assert.equal(titles, 1);
        // The lesson's figures, each named by its label and captioned by it.
        const figures = await session.page.locator('.lesson-figure').evaluateAll((drawings) => drawings.map((drawing) =>
            [drawing.querySelector('svg[role="img"]')?.getAttribute('aria-label'),
                drawing.querySelector('figcaption').textContent]));
        assert.ok(figures.length >= 3, `${figures.length} figures`);
        for (const [name, caption] of figures) {
            assert.ok(name && name.length > 20 && caption === name, `a figure named "${name}", captioned "${caption}"`);
        }
        // The 8-bit formats' codes, each cell of the class that exact arithmetic gives its code.
        const grids = await session.page.locator('.codes-figure svg').evaluateAll((drawings) => drawings.map(
            (drawing) => [...drawing.querySelectorAll('.code-cell')].map((cell) => cell.classList[1])));
        assert.deepEqual(grids, ['e4m3', 'e5m2'].map((name) => {
            const format = exact.formatOf(routine.formats.find((described) => described.name === name));
            return Array.from({ length: 256 }, (_, code) => exact.describeBits(BigInt(code), format).kind);
        }));
        assert.deepEqual(listed, parts);
        assert.ok(measure <= 80, `a line holds ${measure.toFixed(0)} characters at ${width} × ${height}`);
    }
    await session.page.setViewportSize(viewport);
});
