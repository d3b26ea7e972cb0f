// The cost of the product explorer page: the time from navigation until it
// shows the results for its defaults, in Debian's headless Chromium opening
// it from its file, and the bytes it loads. It runs the page RUNS times, each
// in a new page of one browser, and prints the median, the fastest and the
// slowest time, as the page's own performance mark gives it. A blank page,
// which sets the same mark from its one line of script, is loaded as many
// times in the same browser, and the ratio of the two medians is printed: the
// page's cost beside the browser's own. The bytes are those of index.html and
// of each script and style sheet it names, the page's whole.
//
//   node bench/web_load.cjs [BUILD_DIR] [RUNS]
//
// BUILD_DIR is the web preset's build tree (build/web), where the page is and
// where the build installed playwright-core; RUNS is 30 unless given.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { pathToFileURL } = require('node:url');

const buildDir = path.resolve(process.argv[2] || 'build/web');
const runs = Number(process.argv[3] || 30);
const { chromium } = require(path.join(buildDir, 'npm', 'node_modules', 'playwright-core'));

const BLANK_PAGE = `<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>blank</title></head>
<body><script>performance.mark('results-shown'); document.body.dataset.ready = 'true';</script></body></html>
`;

// The two pages are loaded in turns, so that a change in the machine's load
// weighs on both alike.
async function loadTimes(browser, addresses) {
    const times = addresses.map(() => []);
    for (let run = 0; run < runs; run += 1) {
        for (const [index, address] of addresses.entries()) {
            times[index].push(await loadTime(browser, address));
        }
    }
    return times.map((list) => list.sort((x, y) => x - y));
}

async function loadTime(browser, address) {
    const page = await browser.newPage();
    await page.goto(address);
    await page.waitForSelector('body[data-ready="true"]', { state: 'attached' });
    const time = await page.evaluate(() => performance.getEntriesByName('results-shown')[0].startTime);
    await page.close();
    return time;
}

// index.html and the scripts and style sheets that it names, which it loads.
function pageFiles(page) {
    const html = fs.readFileSync(page, 'utf8');
    const named = [...html.matchAll(/<(?:script src|link rel="stylesheet" href)="([^"]+)"/g)].map((match) => match[1]);
    return [page, ...named.map((name) => path.join(path.dirname(page), name))];
}

async function main() {
    const page = path.join(buildDir, 'index.html');
    const browser = await chromium.launch({
        executablePath: process.env.MULSHOW_CHROMIUM || '/usr/bin/chromium',
        args: ['--no-sandbox'],
    });
    const blank = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'web_load-')), 'blank.html');
    fs.writeFileSync(blank, BLANK_PAGE);
    const [times, blankTimes] = await loadTimes(browser, [page, blank].map((file) => pathToFileURL(file).href));
    const version = browser.version();
    await browser.close();
    fs.rmSync(path.dirname(blank), { recursive: true });

    const milliseconds = (time) => `${time.toFixed(1)} ms`;
    const median = (list) => list[Math.floor(runs / 2)];
    console.log(`Chromium ${version}, headless, ${runs} loads of ${path.relative(process.cwd(), page)}` +
        ' and of a blank page, in turns');
    console.log(`from navigation to the defaults shown: median ${milliseconds(median(times))},` +
        ` fastest ${milliseconds(times[0])}, slowest ${milliseconds(times[runs - 1])}`);
    console.log(`the blank page: median ${milliseconds(median(blankTimes))},` +
        ` fastest ${milliseconds(blankTimes[0])}, slowest ${milliseconds(blankTimes[runs - 1])}`);
    console.log(`the page's median over the blank page's: ${(median(times) / median(blankTimes)).toFixed(2)}`);
    let total = 0;
    let gzipped = 0;
    for (const file of pageFiles(page)) {
        const bytes = fs.readFileSync(file);
        total += bytes.length;
        gzipped += zlib.gzipSync(bytes, { level: 9 }).length;
        console.log(`${path.basename(file).padEnd(14)} ${String(bytes.length).padStart(6)} bytes`);
    }
    console.log(`${'the page'.padEnd(14)} ${String(total).padStart(6)} bytes, ${gzipped} with each file gzipped`);
    const module = path.join(buildDir, 'web', 'module', 'multiply.wasm');
    console.log(`${'multiply.wasm'.padEnd(14)} ${String(fs.statSync(module).size).padStart(6)} bytes` +
        ', embedded in index.html');
}

main().catch((error) => {
    console.error(error);
    process.exitCode = 1;
});
