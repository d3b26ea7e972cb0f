// Runs expected_values.py, the page's oracle, which works out apart from the
// page what it must show and say, and gives back its cases: the ones of a
// file of the tree, of a list made by a test, or --random ones.
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const HERE = __dirname;
const PYTHON = process.env.MULSHOW_PYTHON || 'python3';

// oracle('cases.json'), oracle(['--random', '300']) or oracle([{ name, a, b, i, j }, ...]).
function oracle(source) {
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
