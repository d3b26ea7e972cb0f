// The page as the repository keeps it, opened from a checkout with nothing
// built: page.js runs unbundled, and it cannot multiply without the module
// and the bundle that the build makes, so it says so, with the lesson's command that builds it and a link to the built
// page at the same operands, and throws nothing.
//
//   node checkout.test.cjs <the repository's web/index.html>
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { pathToFileURL } = require('node:url');
const { argument, browserForTests, newPage } = require('./browser.cjs');

const session = browserForTests();
const source = path.resolve(argument(0, 'the repository\'s web/index.html'));
const top = path.dirname(path.dirname(source));

// The command that the lesson gives to build the page without its tests.
function lessonCommand() {
    const lesson = fs.readFileSync(path.join(top, 'LESSON.md'), 'utf8');
    const command = lesson.split('\n').find((line) => line.startsWith('cmake --preset web '));
    assert.ok(command, 'LESSON.md gives the command that builds the page');
    return command;
}

test('opened from the repository, the page gives the command that builds it and a link to the built page', async () => {
    const { page, problems } = await newPage(session.browser);
    const address = pathToFileURL(source);
    address.search = '?a=0.1&b=3';
    address.hash = '#step-round';
    await page.goto(address.href);
    await page.waitForSelector('body[data-ready="no-module"]');
    assert.ok(await page.locator('#build-notice').isVisible(), 'the notice shows');
    assert.equal(await page.locator('#build-command').textContent(), lessonCommand());
    const built = new URL(await page.locator('#built-page').getAttribute('href'));
    assert.equal(built.pathname, pathToFileURL(path.join(top, 'build', 'web', 'index.html')).pathname);
    assert.equal(built.search, '?a=0.1&b=3', 'the built page opens at the same operands');
    assert.equal(built.hash, '#step-round', 'and at the same step');
    assert.deepEqual(problems, [], 'page.js, unbundled, runs with nothing missing and throws nothing');
});

test('built, the page keeps the notice hidden', async () => {
    const built = path.resolve(argument(1, 'the built index.html'));
    const { page, problems } = await newPage(session.browser);
    await page.goto(pathToFileURL(built).href);
    await page.waitForSelector('body[data-ready="true"]');
    assert.equal(await page.locator('#build-notice').isVisible(), false);
    assert.deepEqual(problems, []);
});
