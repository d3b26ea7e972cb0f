// ESLint's settings for the project's JavaScript: the page's modules, and the
// tests and benchmark, all CommonJS. Run from the top of the repository, with --config.
'use strict';

const js = require('@eslint/js');
const globals = require('globals');

module.exports = [
    js.configs.recommended,
    {
        rules: {
            'eqeqeq': 'error',
            'no-var': 'error',
            'prefer-const': 'error',
            'strict': ['error', 'global'],
        },
    },
    {
        // The page's modules, CommonJS, which esbuild bundles into the page's
        // one script (page.js) and Node.js's tests require.
        files: ['web/*.js'],
        languageOptions: {
            sourceType: 'commonjs',
            globals: { ...globals.browser, ...globals.es2021, module: 'readonly', require: 'readonly' },
        },
    },
    {
        files: ['web/**/*.cjs', 'bench/**/*.cjs'],
        languageOptions: { sourceType: 'commonjs', globals: globals.node },
    },
    {
        // The functions that the tests and the benchmarks hand to the page
        // run in the browser.
        files: ['web/test/*.cjs', 'bench/multiplier_step.cjs', 'bench/bit_press.cjs'],
        languageOptions: { globals: { ...globals.node, ...globals.browser } },
    },
];
