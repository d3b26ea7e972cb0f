// Runs expected_values.py, the page's oracle, which works out apart from the
// page what it must show and say, and gives back its cases: the ones of a
// file of the tree, of a list made by a test, or --random ones. With
// MULSHOW_ORACLE_CACHE set to a folder, each answer is kept there and read
// back on the next run: the mutation workflow runs the tests once for each
// mutant of the arithmetic, and the oracle does not change between them.
'use strict';

const { execFileSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const HERE = __dirname;
const PYTHON = process.env.MULSHOW_PYTHON || 'python3';

// oracle('cases.json'), oracle(['--random', '300']) or oracle([{ name, a, b, i, j }, ...]).
function oracle(source) {
    const cache = process.env.MULSHOW_ORACLE_CACHE;
    if (!cache) {
        return runOracle(source);
    }
    // The answer depends on the oracle's script, on what it is asked, and on
    // the file of cases it reads, if any.
    const hash = crypto.createHash('sha256').update(fs.readFileSync(path.join(HERE, 'expected_values.py')))
        .update(JSON.stringify(source));
    if (typeof source === 'string') {
        hash.update(fs.readFileSync(path.join(HERE, source)));
    }
    const key = hash.digest('hex');
    const kept = path.join(cache, `${key}.json`);
    if (!fs.existsSync(kept)) {
        fs.mkdirSync(cache, { recursive: true });
        fs.writeFileSync(kept, JSON.stringify(runOracle(source)));
    }
    return JSON.parse(fs.readFileSync(kept, 'utf8'));
}

function runOracle(source) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'mulshow-oracle-'));
    try {
        const output = path.join(folder, 'expected.json');
        let input = source;
        if (Array.isArray(source) && typeof source[0] === 'object') {
            input = path.join(folder, 'cases.json');
            fs.writeFileSync(input, JSON.stringify(source));
        } else if (typeof source === 'string') {
            input = path.join(HERE, source);
        }
        execFileSync(PYTHON, [path.join(HERE, 'expected_values.py'), ...[input].flat(), output], { stdio: 'inherit' });
        return JSON.parse(fs.readFileSync(output, 'utf8'));
    } finally {
        fs.rmSync(folder, { recursive: true, force: true });
    }
}

module.exports = { oracle };
