// Practice on the page, in Chromium: `practice=SEED` in the address sets the
// seed's problem in the reals' fields, the same on every load, and hides
// every figure that gives its answers away; the learner answers by keyboard;
// Check marks each answer right or wrong against the facts that Node.js
// works out for the same seed, and shows the steps; Next draws the next
// seed's problem into the address; with a machine in the address, the
// exceptions are that machine's; a problem with a NaN operand asks for the
// exceptions alone; the progress survives a reload, and a record is given
// and taken as JSON, bad JSON refused; Tab reaches every control; a changed
// operand leaves the practice. On a phone the section fits with no sideways
// scroll.
//
//   node practice_page.test.cjs <index.html>
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { open, pageForTests } = require('./browser.cjs');
const practice = require('../practice.js');
const { problemOf } = require('./problems.cjs');
const { realFacts, formatOf } = require('../arithmetic.js');
const routine = require('./routine.cjs');

const session = pageForTests();
const FIELDS = ['guard', 'round', 'sticky', 'direction', 'invalid', 'overflow', 'underflow', 'inexact'];

const rightAnswers = (seed) => {
    const { a, b } = problemOf(seed);
    return practice.rightAnswers(realFacts(a, b, routine));
};
// The seeds' first problem with a cut, and the first with a NaN, an
// infinity or a zero operand.
const seeds = Array.from({ length: 50 }, (_, index) => index + 1);
const withCut = seeds.find((seed) => 'guard' in rightAnswers(seed));
const flagsOnly = seeds.find((seed) => !('guard' in rightAnswers(seed)));

const visible = (selector) => session.page.locator(selector).evaluateAll((nodes) => nodes.some((node) =>
    node.checkVisibility()));
const operandBits = () => session.page.evaluate(() => [document.getElementById('a-hex').value,
    document.getElementById('b-hex').value]);
const hex = (bits) => bits.toString(16).padStart(16, '0');

// Answers each question by keyboard: the arrow keys on a select, from "not
// answered" down to the answer, and Space on an exception's box to check it;
// a field left out of `given` is left as it is.
const CHOICES = { guard: ['0', '1'], round: ['0', '1'], sticky: ['0', '1'], direction: ['toward-zero', 'away-from-zero'] };
async function answer(given) {
    for (const field of FIELDS.filter((name) => name in given)) {
        const input = session.page.locator(`#predict-${field}`);
        await input.focus();
        if (field in CHOICES) {
            const steps = CHOICES[field].indexOf(String(given[field])) + 1;
            for (let step = 0; step < steps; step += 1) {
                await session.page.keyboard.press('ArrowDown');
            }
        } else if (Boolean(given[field]) !== await input.isChecked()) {
            await session.page.keyboard.press('Space');
        }
    }
    await session.page.locator('#predict-check').focus();
    await session.page.keyboard.press('Enter');
}

const feedback = () => session.page.locator('#practice-feedback li').evaluateAll((lines) => lines.map((line) =>
    [line.dataset.field, line.dataset.correct]));

test('the address\'s seed sets its problem, the same on every load, with the answers hidden', async () => {
    const { a, b } = problemOf(withCut);
    for (let load = 0; load < 2; load += 1) {
        await open(session.page, { practice: String(withCut) });
        assert.deepEqual(await operandBits(), [hex(a), hex(b)]);
        assert.ok(await visible('#practice'));
        assert.ok(await visible('#step-significands-multiplied'), 'the significands\' product shows');
        for (const hidden of ['.glance.practice-answer', '#step-guard-round-and-sticky', '#step-round',
            '#step-exceptions', '#step-encode', '.routine-variables', '#multiplier']) {
            assert.ok(!await visible(hidden), `${hidden} is hidden`);
        }
        const facts = realFacts(a, b, routine);
        assert.equal(await session.page.locator('#practice-product').textContent(),
            `${facts.steps.kept}|${facts.steps.dropped}`);
    }
});

test('right answers are marked right, wrong ones wrong, each with its reason; then the steps show', async () => {
    const right = rightAnswers(withCut);
    await open(session.page, { practice: String(withCut) });
    await answer(right);
    assert.deepEqual(await feedback(), FIELDS.map((field) => [field, 'true']));
    assert.ok(await visible('#step-round'), 'the steps show after the check');
    const sticky = await session.page.locator('#practice-feedback [data-field="sticky"]').textContent();
    assert.match(sticky, new RegExp(`^Sticky: right, the bits below the round bit are .*, so sticky is ${right.sticky}\\.$`));

    await open(session.page, { practice: String(withCut) });
    const wrong = { ...right, guard: 1 - right.guard, inexact: !right.inexact };
    await answer(wrong);
    assert.deepEqual(await feedback(), FIELDS.map((field) => [field, String(!['guard', 'inexact'].includes(field))]));
});

test('a blank check marks no bit and no rounding right, scores what was answered, and the feedback is in view',
    async () => {
        await open(session.page, { practice: String(withCut) });
        await answer({});
        const lines = await feedback();
        assert.deepEqual(lines.slice(0, 4), ['guard', 'round', 'sticky', 'direction'].map((field) =>
            [field, 'unanswered']));
        const right = lines.filter(([, correct]) => correct === 'true').length;
        assert.equal(await session.page.locator('#practice-score').textContent(),
            `${right} of 8 right. Not answered: guard, round, sticky, rounding.`);
        assert.equal(await session.page.evaluate(() => document.activeElement.id), 'practice-result');
        for (const selector of ['#practice-feedback', '#practice-next']) {
            const box = await session.page.locator(selector).boundingBox();
            const height = await session.page.evaluate(() => innerHeight);
            assert.ok(box.y >= 0 && box.y + Math.min(box.height, 40) <= height, `${selector} is in view`);
        }
    });

test('a machine that reports no exceptions asks for none, and checks with no error', async () => {
    await open(session.page, { practice: String(withCut), machine: 'wasm32-wasi' });
    assert.ok(!await visible('#practice-flags'));
    assert.match(await session.page.locator('#practice-problem').textContent(),
        /wasm32-wasi's C library reports no exceptions, so none is asked/);
    await answer(rightAnswers(withCut));
    assert.deepEqual(await feedback(), FIELDS.slice(0, 4).map((field) => [field, 'true']));
    assert.equal(await session.page.locator('#practice-score').textContent(), '4 of 4 right.');
});

test('practice in another format stays in it: its bits, its problem, graded in it, with how to work it by hand',
    async () => {
        const e4m3 = formatOf(routine.formats.find(({ name }) => name === 'e4m3'));
        const seed = seeds.find((candidate) => 'guard' in practice.rightAnswers(realFacts(problemOf(candidate, e4m3).a,
            problemOf(candidate, e4m3).b, routine, e4m3)));
        const { a, b } = problemOf(seed, e4m3);
        await open(session.page, { practice: String(seed), format: 'e4m3' });
        assert.deepEqual(await operandBits(), [a, b].map((bits) => bits.toString(16).padStart(2, '0')));
        assert.equal(new URL(session.page.url()).searchParams.get('format'), 'e4m3');
        assert.match(await session.page.locator('#practice-cut-note').textContent(),
            /small enough to work by hand: .* as 4-bit whole numbers into at most 8 bits/);
        await answer(practice.rightAnswers(realFacts(a, b, routine, e4m3)));
        assert.deepEqual(await feedback(), FIELDS.map((field) => [field, 'true']));
        await session.page.locator('#practice-next').click();
        assert.equal(new URL(session.page.url()).searchParams.get('format'), 'e4m3');
    });

test('Next draws the next seed\'s problem into the fields and the address, with the answers hidden again',
    async () => {
        await open(session.page, { practice: String(withCut) });
        await answer(rightAnswers(withCut));
        await session.page.locator('#practice-next').click();
        const address = new URL(session.page.url()).searchParams;
        assert.equal(address.get('practice'), String(withCut + 1));
        const { a, b } = problemOf(withCut + 1);
        assert.deepEqual(await operandBits(), [hex(a), hex(b)]);
        assert.deepEqual(await feedback(), []);
        assert.ok(!await visible('#step-round'));
    });

test('with a machine chosen in the address, the exceptions are asked and graded as that machine raises them',
    async () => {
        await open(session.page, { practice: String(withCut), machine: 'linux-armel' });
        assert.equal(await session.page.locator('#practice-flags-legend').textContent(),
            'The exceptions raised, as linux-armel raises them: check each');
        await answer({ ...rightAnswers(withCut), invalid: false, overflow: false, underflow: false, inexact: false });
        assert.deepEqual(await feedback(), FIELDS.map((field) => [field, 'true']));
        assert.match(await session.page.locator('#practice-feedback [data-field="inexact"]').textContent(),
            /^Inexact: right, inexact is not raised: linux-armel never reports inexact\.$/);
    });

test('a problem with a NaN, an infinity or a zero asks for the exceptions alone, and says why', async () => {
    await open(session.page, { practice: String(flagsOnly) });
    assert.ok(!await visible('#practice-bits'));
    assert.match(await session.page.locator('#practice-problem').textContent(),
        /so there is no guard, round or sticky bit and no rounding to predict/);
    await answer(rightAnswers(flagsOnly));
    assert.deepEqual(await feedback(), FIELDS.slice(4).map((field) => [field, 'true']));
});

test('the progress survives a reload; a record shown can be taken back, and one that is not a record is refused',
    async () => {
        // The tests before this one checked problems in the same browser.
        await open(session.page, { practice: String(withCut) });
        await session.page.evaluate(() => localStorage.clear());
        await open(session.page, { practice: String(withCut) });
        const progress = () => session.page.locator('#practice-progress').textContent();
        assert.equal(await progress(), 'No problem checked yet.');
        await answer(rightAnswers(withCut));
        await session.page.locator('#practice-next').click();
        await answer({ ...rightAnswers(withCut + 1), inexact: !rightAnswers(withCut + 1).inexact });
        assert.equal(await progress(), '2 problems checked, 1 with every answer right.');
        await session.page.reload();
        await session.page.waitForSelector('body[data-ready="true"]');
        assert.equal(await progress(), '2 problems checked, 1 with every answer right.');

        await session.page.locator('.practice-record > summary').click();
        await session.page.locator('#practice-export').click();
        const shown = JSON.parse(await session.page.locator('#practice-record').inputValue());
        assert.deepEqual(shown.problems.map(({ seed, right }) => [seed, right]),
            [[withCut, 8], [withCut + 1, 7]]);
        await session.page.locator('#practice-record').fill('{"version": 1, "problems": [{"seed": 3,');
        await session.page.locator('#practice-import').click();
        assert.match(await session.page.locator('#practice-record-error').textContent(),
            /^This is not JSON\. Your record is as it was\.$/);
        assert.equal(await progress(), '2 problems checked, 1 with every answer right.');
        await session.page.locator('#practice-record').fill('{"version": 1, "problems": [{"seed": 3, "asked": 8, ' +
            '"right": 8}]}');
        await session.page.locator('#practice-import').click();
        assert.equal(await session.page.locator('#practice-record-error').textContent(), '');
        assert.equal(await progress(), '1 problem checked, 1 with every answer right.');
    });

test('the Tab key reaches every control of the practice, in order', async () => {
    await open(session.page, { practice: String(withCut) });
    const controls = [...FIELDS.map((field) => `predict-${field}`), 'predict-check', 'practice-next'];
    const reached = [];
    for (let press = 0; press < 60 && !reached.includes('practice-next'); press += 1) {
        await session.page.keyboard.press('Tab');
        const id = await session.page.evaluate(() => document.activeElement.id);
        if (controls.includes(id)) {
            reached.push(id);
        }
    }
    assert.deepEqual(reached, controls);
});

test('a changed operand asks whether to leave the problem, and keeps it until the learner leaves', async () => {
    const practiceInAddress = () => new URL(session.page.url()).searchParams.get('practice');
    for (const change of [
        async () => {
            await session.page.locator('#a').fill('1.5');
            await session.page.locator('#a').dispatchEvent('input');
        },
        () => session.page.locator('#a-bits button').first().click(),
        () => session.page.locator('#example-tie').click(),
    ]) {
        await open(session.page, { practice: String(withCut) });
        await change();
        assert.ok(await visible('#practice-leave'), 'the practice asks');
        assert.ok(!await visible('#step-round'), 'the answers stay hidden');
        assert.equal(practiceInAddress(), String(withCut));
        await session.page.locator('#practice-back').click();
        assert.deepEqual(await operandBits(), [problemOf(withCut).a, problemOf(withCut).b].map(hex));
        assert.ok(!await visible('#practice-leave'));
        await change();
        await session.page.locator('#practice-leave-button').click();
        assert.ok(!await visible('#practice'));
        assert.ok(await visible('#step-round'));
        assert.equal(practiceInAddress(), null);
    }
});

test('on a phone, the practice fits with no sideways scroll, and its controls are 24 px tall or more', async () => {
    for (const viewport of [{ width: 320, height: 640 }, { width: 390, height: 844 }]) {
        await session.page.setViewportSize(viewport);
        await open(session.page, { practice: String(withCut) });
        const [scroll, width, practiceWidth] = await session.page.evaluate(() => [document.documentElement.scrollWidth,
            innerWidth, document.getElementById('practice').getBoundingClientRect().right]);
        assert.ok(scroll <= width, `at ${width} px the page is ${scroll} px wide`);
        assert.ok(practiceWidth <= width, `at ${width} px the practice reaches ${practiceWidth} px`);
    }
    const small = await session.page.locator('#practice label, #practice select, #practice button').evaluateAll(
        (nodes) => nodes.filter((node) => node.checkVisibility() && node.getBoundingClientRect().height < 24)
            .map((node) => node.textContent.trim()));
    assert.deepEqual(small, []);
});

test('the guard, round and sticky bits answered by tapping the cells: each tap steps the answer, the fields follow, '
    + 'and Check grades them', async () => {
    const right = rightAnswers(withCut);
    await open(session.page, { practice: String(withCut) });
    assert.ok(await visible('#practice-strip'), 'the strip shows');
    // A cell for each of the precision's places, then for each bit dropped.
    const { a, b } = problemOf(withCut);
    const { steps, format } = realFacts(a, b, routine);
    assert.equal(await session.page.locator('#practice-strip .cut-cell').count(), format.precision + steps.dropped.length);
    for (const field of ['guard', 'round', 'sticky']) {
        const cell = session.page.locator(`#practice-cut [data-answer="${field}"]`);
        assert.match(await cell.getAttribute('aria-label'), /not answered$/);
        const box = await cell.boundingBox();
        assert.ok(box.width >= 24 && box.height >= 24, `the ${field} cell is ${box.width} × ${box.height} px`);
        for (let tap = 0; tap <= right[field]; tap += 1) {
            await cell.click();
        }
        assert.equal(await session.page.locator(`#predict-${field}`).inputValue(), String(right[field]));
        assert.equal(await cell.getAttribute('aria-label'),
            `${field[0].toUpperCase()} ${right[field]}: the ${field} bit, ${right[field]}`);
    }
    await session.page.locator('#predict-check').click();
    assert.deepEqual((await feedback()).slice(0, 3), [['guard', 'true'], ['round', 'true'], ['sticky', 'true']]);
    // A field chosen by hand shows on its cell; the next problem starts unanswered.
    await session.page.locator('#practice-next').click();
    await session.page.locator('#predict-round').selectOption('1');
    assert.equal(await session.page.locator('#practice-cut [data-answer="round"]').textContent(), 'R 1');
    assert.equal(await session.page.locator('#practice-cut [data-answer="guard"]').textContent(), 'G ?');
});
