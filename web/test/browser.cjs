// What the browser tests of the page share: Debian's Chromium driven by
// playwright-core, the page opened from its file, what it shows read back,
// and every console message and uncaught error the page gives, which a test
// then expects to be none.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { after, before } = require('node:test');
const { pathToFileURL } = require('node:url');
const { chromium } = require('playwright-core');
const { contradictions } = require('./claims.cjs');

const FIELDS = ['a', 'b', 'i', 'j'];

// The command line: node <test> <index.html> [more arguments...]
function argument(index, what) {
    const value = process.argv[2 + index];
    if (!value) {
        throw new Error(`usage: node ${path.basename(process.argv[1])} <index.html> ...: ${what} is missing`);
    }
    return value;
}

// Chromium runs as root here, which its sandbox refuses.
function launch() {
    return chromium.launch({
        executablePath: process.env.MULSHOW_CHROMIUM || '/usr/bin/chromium',
        args: ['--no-sandbox'],
    });
}

function pageAddress(query, hash = '') {
    const address = pathToFileURL(path.resolve(argument(0, 'the page')));
    address.search = query ? new URLSearchParams(query).toString() : '';
    address.hash = hash;
    return address.href;
}

// A page of the browser that a test file opens its addresses in, one after
// another. `problems` collects every console message of a level above info,
// and every uncaught error.
async function newPage(browser, viewport) {
    const page = await browser.newPage(viewport ? { viewport } : {});
    const problems = [];
    page.on('console', (message) => {
        if (!['log', 'info', 'debug'].includes(message.type())) {
            problems.push(`console ${message.type()}: ${message.text()}`);
        }
    });
    page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
    return { page, problems };
}

// Opens the page with the given operands in its address (an object, or none
// for the defaults), and a hash if one is given, and waits until it shows
// its results.
async function open(page, query, hash) {
    await page.goto(pageAddress(query, hash));
    await page.waitForSelector('body[data-ready="true"]');
}

// What the page shows, by id: the text of each result (each element marked
// data-out) and the value of each input.
function shown(page, scope = 'main') {
    return page.locator(scope).evaluate((root) => Object.fromEntries(
        [...root.querySelectorAll('[data-out], input')].map((node) => [node.id, node.value ?? node.textContent])));
}

// Types text into a field as a person would, key by key, after emptying it.
async function typeInto(page, field, text) {
    const input = page.locator(`#${field}`);
    await input.fill('');
    await input.pressSequentially(text);
}

// Where each mark of the number line stands, from 0 (the double below) to 1
// (the one above), or null for a mark not shown.
function markPlaces(page) {
    return page.locator('#number-line').evaluate((line) => Object.fromEntries(
        [...line.querySelectorAll('.mark')].map((mark) => {
            const box = mark.getBoundingClientRect();
            const axis = line.getBoundingClientRect();
            const seen = mark.checkVisibility() && axis.width > 0;
            return [mark.id.replace('-mark', ''), seen ? (box.left - axis.left) / axis.width : null];
        })));
}

// Every short form (the text of each id given, which ends -short) that does
// not stand for the whole decimal beside it: its first significant digits,
// the count of those left out, and its last digits, in place or times a power
// of ten. A decimal longer than a phone's line must have one.
function shortFormMismatches(texts, ids) {
    const found = [];
    for (const [id, short] of ids.map((name) => [name, texts[name]])) {
        const whole = texts[id.slice(0, -'-short'.length)];
        const significant = whole.replace(/\D/g, '').replace(/^0+/, '');
        const parts = /^(-?)([\d.]+)…\((\d+) digits\)…(\d+)(?: × 10\^(-?\d+))?$/.exec(short);
        if (short === '') {
            if (whole.length > 40) {
                found.push(`#${id} is empty beside ${whole.length} characters`);
            }
            continue;
        }
        if (!parts) {
            found.push(`#${id} "${short}" is not a short form`);
            continue;
        }
        const [, sign, head, left, tail, power] = parts;
        const headDigits = head.replace(/\D/g, '').replace(/^0+/, '');
        const firstDigit = whole.search(/[1-9]/);
        const point = whole.includes('.') ? whole.indexOf('.') : whole.length;
        const inPlace = power === undefined ? whole.startsWith(sign + head)
            : Number(power) === point - firstDigit - (firstDigit < point ? 1 : 0) && /^\d\.\d+$/.test(head);
        if (!inPlace || sign !== (whole.startsWith('-') ? '-' : '') || !significant.startsWith(headDigits) ||
            !significant.endsWith(tail) || headDigits.length + Number(left) + tail.length !== significant.length) {
            found.push(`#${id} "${short}" does not stand for ${whole}`);
        }
    }
    return found;
}

// The labels of the number line's ends that are shown.
function endLabels(page) {
    return page.locator('#number-line').evaluate((line) => Object.fromEntries(
        ['below', 'above'].filter((end) => line.querySelector(`#${end}-mark`).checkVisibility()).map(
            (end) => [`${end}-label`, line.querySelector(`#${end}-mark .label`).textContent])));
}

// Every mismatch between what the page shows for a case and what
// expected_values.py worked out: the text of each id, what each sentence of
// the steps, the summary and the number line's labels say (claims.cjs), and
// the place of each mark, within a hundredth of a pixel per hundred.
// Every step opened, as a learner opens them to read them.
const openSteps = (page) => page.locator('#real-steps details.step').evaluateAll((steps) => steps.forEach((step) => {
    step.open = true;
}));

async function mismatches(page, testCase) {
    const found = [];
    await openSteps(page);
    const texts = await shown(page);
    for (const [id, expected] of Object.entries(testCase.expected)) {
        const matches = testCase.patterns.includes(id) ? new RegExp(`^${expected}$`).test(texts[id])
            : texts[id] === expected;
        if (!matches) {
            found.push(`#${id} is ${JSON.stringify(texts[id])}, not ${JSON.stringify(expected)}`);
        }
    }
    found.push(...contradictions({ ...texts, ...await endLabels(page) }, testCase));
    const shortForms = await page.locator('.digits > summary').evaluateAll((nodes) => nodes.map((node) => node.id));
    found.push(...shortFormMismatches(texts, shortForms));
    const shut = await page.locator('details.digits').evaluateAll((nodes) => nodes
        .filter((digits) => !digits.open && !digits.querySelector('summary').checkVisibility())
        .map((digits) => digits.querySelector('code').id));
    found.push(...shut.map((id) => `#${id} is shut, with no summary to open it`));
    const places = await markPlaces(page);
    for (const [mark, place] of Object.entries(places)) {
        const expected = testCase.marks[mark] ?? null;
        if ((expected === null) !== (place === null) || Math.abs(place - expected) > 1e-4) {
            found.push(`#${mark}-mark stands at ${place}, not ${expected}`);
        }
    }
    return found;
}

function assertNoProblems(problems) {
    assert.deepEqual(problems, [], 'the page wrote to the console or threw');
}

// The browser that all the tests of a file share, launched before the first
// and closed after the last, and with `withPage` one page of it, which the
// tests open their addresses in one after another, which `prepare` may then
// set up, and which must have given no problem once they are done. Its
// `browser` and `page` are set once the tests run. One hook does each, since
// Node runs a file's own hooks without waiting for one another.
function sessionForTests(withPage, prepare = async () => {}) {
    const session = {};
    before(async () => {
        session.browser = await launch();
        if (withPage) {
            Object.assign(session, await newPage(session.browser));
            await prepare(session.page);
        }
    });
    after(async () => {
        await session.browser.close();
        if (withPage) {
            assertNoProblems(session.problems);
        }
    });
    return session;
}

const browserForTests = () => sessionForTests(false);
const pageForTests = (prepare) => sessionForTests(true, prepare);

module.exports = {
    FIELDS, argument, newPage, open, openSteps, shown, typeInto, mismatches, assertNoProblems, browserForTests, pageForTests,
};
