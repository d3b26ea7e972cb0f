// The cost of the product explorer page: the time from navigation until it
// shows the results for its defaults, in Debian's headless Chromium opening
// it from its file, and the bytes it loads. It runs the page RUNS times, each
// in a new page of one browser, and prints the median, the fastest and the
// slowest time, as the page's own performance mark gives it. The bytes are
// those of index.html and of each file it names, the page's whole.
//
//   node bench/web_load.cjs [BUILD_DIR] [RUNS]
//
// BUILD_DIR is the web preset's build tree (build/web), where the page is and
// where the build installed playwright-core; RUNS is 30 unless given.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { pathToFileURL } = require('node:url');

const buildDir = path.resolve(process.argv[2] || 'build/web');
const runs = Number(process.argv[3] || 30);
const { chromium } = require(path.join(buildDir, 'npm', 'node_modules', 'playwright-core'));

async function loadTimes(browser, address) {
    const times = [];
    for (let run = 0; run < runs; run += 1) {
        const page = await browser.newPage();
        await page.goto(address);
        await page.waitForSelector('body[data-ready="true"]');
        times.push(await page.evaluate(() => performance.getEntriesByName('results-shown')[0].startTime));
        await page.close();
    }
    return times.sort((x, y) => x - y);
}

// index.html and the files that it names in src and href attributes.
function pageFiles(page) {
    const html = fs.readFileSync(page, 'utf8');
    const named = [...html.matchAll(/\b(?:src|href)="([^":#]+)"/g)].map((match) => match[1]);
    return [page, ...named.map((name) => path.join(path.dirname(page), name))];
}

async function main() {
    const page = path.join(buildDir, 'index.html');
    const browser = await chromium.launch({
        executablePath: process.env.MULSHOW_CHROMIUM || '/usr/bin/chromium',
        args: ['--no-sandbox'],
    });
    const times = await loadTimes(browser, pathToFileURL(page).href);
    const version = browser.version();
    await browser.close();

    const milliseconds = (time) => `${time.toFixed(1)} ms`;
    console.log(`Chromium ${version}, headless, ${runs} loads of ${path.relative(process.cwd(), page)}`);
    console.log(`from navigation to the defaults shown: median ${milliseconds(times[Math.floor(runs / 2)])},` +
        ` fastest ${milliseconds(times[0])}, slowest ${milliseconds(times[runs - 1])}`);
    let total = 0;
    let gzipped = 0;
    for (const file of pageFiles(page)) {
        const bytes = fs.readFileSync(file);
        total += bytes.length;
        gzipped += zlib.gzipSync(bytes, { level: 9 }).length;
        console.log(`${path.basename(file).padEnd(14)} ${String(bytes.length).padStart(6)} bytes`);
    }
    console.log(`${'the page'.padEnd(14)} ${String(total).padStart(6)} bytes, ${gzipped} with each file gzipped`);
    const module = path.join(buildDir, 'web', 'multiply.wasm');
    console.log(`${'multiply.wasm'.padEnd(14)} ${String(fs.statSync(module).size).padStart(6)} bytes` +
        ', embedded in module.js');
}

main().catch((error) => {
    console.error(error);
    process.exitCode = 1;
});
