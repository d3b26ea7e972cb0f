// What the browser tests of the page share: Debian's Chromium driven by
// playwright-core, the page opened from its file, and every console message
// and uncaught error the page gives, which a test then expects to be none.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { chromium } = require('playwright-core');

// The ids of the page's results, each section's apart.
const INTEGER_IDS = ['i-bits', 'j-bits', 'int-exact', 'int-exact-bits', 'int-product', 'int-product-bits'];
const REAL_IDS = ['a-bits', 'a-exact', 'b-bits', 'b-exact', 'real-exact', 'real-below', 'real-above', 'real-product',
    'product-bits', 'real-printf', 'real-x87', 'real-float', 'steps-below', 'steps-above'];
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

function pageAddress(query) {
    const address = pathToFileURL(path.resolve(argument(0, 'the page')));
    address.search = query ? new URLSearchParams(query).toString() : '';
    return address.href;
}

// Opens the page with the given operands in its address (an object, or none
// for the defaults) and waits until it shows its results. `problems` collects
// every console message of a level above info, and every uncaught error.
async function openPage(browser, query) {
    const page = await browser.newPage();
    const problems = [];
    page.on('console', (message) => {
        if (!['log', 'info', 'debug'].includes(message.type())) {
            problems.push(`console ${message.type()}: ${message.text()}`);
        }
    });
    page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
    await page.goto(pageAddress(query));
    await page.waitForSelector('body[data-ready="true"]');
    return { page, problems };
}

// The text of each element, by id.
async function texts(page, ids) {
    const result = {};
    for (const id of ids) {
        result[id] = await page.locator(`#${id}`).textContent();
    }
    return result;
}

// Types text into a field as a person would, key by key, after emptying it.
async function typeInto(page, field, text) {
    const input = page.locator(`#${field}`);
    await input.fill('');
    await input.pressSequentially(text);
}

function assertNoProblems(problems) {
    assert.deepEqual(problems, [], 'the page wrote to the console or threw');
}

module.exports = { INTEGER_IDS, REAL_IDS, FIELDS, argument, launch, openPage, texts, typeInto, assertNoProblems };
