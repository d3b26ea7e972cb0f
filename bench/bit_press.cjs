// The cost of a press of a bit button: in Debian's headless Chromium, the
// page opened from its file at each pair of operands below, then bits of
// both reals pressed in turn, each twice (flipped, then back), ROUNDS times.
// Each press is timed in the page, from the click until the whole page,
// every step and the number line, is worked out again and laid out (the
// drawing of the pixels after it is not counted). It prints, for each pair,
// the median press and the slowest.
//
//   node bench/bit_press.cjs [BUILD_DIR] [ROUNDS]
//
// BUILD_DIR is the web preset's build tree (build/web); ROUNDS is 20 unless given.
'use strict';

const path = require('node:path');
const { openBrowser, median, milliseconds, run } = require('./page_timing.cjs');

const buildDir = path.resolve(process.argv[2] || 'build/web');
const rounds = Number(process.argv[3] || 20);

// The pairs: the defaults, a subnormal product, and an overflow; the bits
// pressed: the sign, an exponent bit and fraction bits, high and low.
const PAIRS = [['21.2 x 412.123', ''], ['1e-310 x 0.5', '?a=1e-310&b=0.5'], ['1e308 x 10', '?a=1e308&b=10']];
const PLACES = [63, 55, 51, 30, 0];

function pressInPage({ rounds, places }) {
    const times = [];
    const press = (button) => {
        const before = performance.now();
        button.click();
        document.getElementById('real-steps').getBoundingClientRect();
        times.push(performance.now() - before);
    };
    for (let round = 0; round < rounds; round += 1) {
        for (const operand of ['a', 'b']) {
            for (const place of places) {
                const button = () => document.querySelector(`#${operand}-bits button[data-place="${place}"]`);
                press(button());
                press(button());
            }
        }
    }
    return times;
}

async function main() {
    const { browser, address } = await openBrowser(buildDir);
    const page = await browser.newPage();
    console.log(`Chromium ${browser.version()}, headless, ${rounds} rounds of ${2 * 2 * PLACES.length} presses ` +
        'for each pair, each timed from the click until the page is laid out again');
    for (const [what, query] of PAIRS) {
        await page.goto(address + query);
        await page.waitForSelector('body[data-ready="true"]', { state: 'attached' });
        const times = await page.evaluate(pressInPage, { rounds, places: PLACES });
        console.log(`${what}: ${times.length} presses, median ${milliseconds(median(times))}, ` +
            `slowest ${milliseconds(Math.max(...times))}`);
    }
    await browser.close();
}

run(main);
