// The cost of stepping the page's view inside the multiplier: in Debian's
// headless Chromium, the page opened from its file at its defaults (the
// significands of 21.2 and 412.123, 53 x 53) and at two integers (32 x 32),
// the view opened, then its Next and Previous buttons pressed through every
// stage and back, ROUNDS times. Each step is timed in the page, from the
// press until the new stage is laid out (the drawing of the pixels after it
// is not counted), and the median, the slowest stage's median and the
// slowest step are printed; so is the time the view takes to open, which
// works out the product's levels once.
//
//   node bench/multiplier_step.cjs [BUILD_DIR] [ROUNDS]
//
// BUILD_DIR is the web preset's build tree (build/web); ROUNDS is 20 unless given.
'use strict';

const path = require('node:path');
const { openBrowser, median, milliseconds, run } = require('./page_timing.cjs');

const buildDir = path.resolve(process.argv[2] || 'build/web');
const rounds = Number(process.argv[3] || 20);

// In the page: opens the view and steps it `rounds` times through every
// stage and back; gives the time to open, and each step's time by stage.
function stepInPage(rounds) {
    const view = document.getElementById('multiplier');
    const laidOut = () => document.getElementById('multiplier-grid').getBoundingClientRect().height;
    const start = performance.now();
    // Opened, the view builds itself on the toggle event, which comes a task
    // later: here it is sent at once, so that the opening is timed.
    view.open = true;
    view.dispatchEvent(new Event('toggle'));
    laidOut();
    const opening = performance.now() - start;
    const next = document.getElementById('multiplier-next');
    const previous = document.getElementById('multiplier-prev');
    const byStage = {};
    const step = (button) => {
        const before = performance.now();
        button.click();
        laidOut();
        const time = performance.now() - before;
        const stage = document.getElementById('multiplier-stage').textContent.replace(/:.*/, '');
        (byStage[stage] ??= []).push(time);
    };
    for (let round = 0; round < rounds; round += 1) {
        while (next.getAttribute('aria-disabled') !== 'true') {
            step(next);
        }
        while (previous.getAttribute('aria-disabled') !== 'true') {
            step(previous);
        }
    }
    return { opening, byStage };
}

async function main() {
    const { browser, address } = await openBrowser(buildDir);
    const page = await browser.newPage();
    console.log(`Chromium ${browser.version()}, headless, ${rounds} rounds of every stage and back`);
    for (const [what, query, which] of [['21.2 x 412.123, 53 x 53', '', 'real'],
        ['-20 x 34, 32 x 32', '?i=-20&j=34', 'integer']]) {
        await page.goto(address + query);
        await page.waitForSelector('body[data-ready="true"]');
        if (which === 'integer') {
            await page.evaluate(() => {
                const view = document.getElementById('multiplier');
                view.open = true;
            });
            await page.waitForSelector('#multiplier-integer');
            await page.click('#multiplier-integer');
            await page.evaluate(() => {
                document.getElementById('multiplier').open = false;
            });
        }
        const { opening, byStage } = await page.evaluate(stepInPage, rounds);
        const all = Object.values(byStage).flat();
        const [slowStage, slowTimes] = Object.entries(byStage).sort(([, x], [, y]) => median(y) - median(x))[0];
        console.log(`${what}: ${all.length} steps, median ${milliseconds(median(all))}, slowest step ` +
            `${milliseconds(Math.max(...all))}; the slowest stage, ${slowStage}, median ${milliseconds(median(slowTimes))}` +
            `; opening the view ${milliseconds(opening)}`);
    }
    await browser.close();
}

run(main);
