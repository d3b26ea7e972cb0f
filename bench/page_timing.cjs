// What the benchmarks that time the product explorer's controls share:
// Debian's headless Chromium, the page of a `web` build tree, and how they
// write a time and take a median.
'use strict';

const path = require('node:path');
const { pathToFileURL } = require('node:url');

// The browser, from the playwright-core that the build installed, and the
// page's address.
async function openBrowser(buildDir) {
    const { chromium } = require(path.join(buildDir, 'npm', 'node_modules', 'playwright-core'));
    const browser = await chromium.launch({
        executablePath: process.env.MULSHOW_CHROMIUM || '/usr/bin/chromium',
        args: ['--no-sandbox'],
    });
    return { browser, address: pathToFileURL(path.join(buildDir, 'index.html')).href };
}

const median = (list) => [...list].sort((x, y) => x - y)[Math.floor(list.length / 2)];
const milliseconds = (time) => `${time.toFixed(2)} ms`;

// Runs a benchmark, and reports its failure in the exit status.
function run(main) {
    main().catch((error) => {
        console.error(error);
        process.exitCode = 1;
    });
}

module.exports = { openBrowser, median, milliseconds, run };
