// ESLint's settings for the project's JavaScript: the page's scripts,
// classic scripts for the browser, and the tests and benchmark, CommonJS for
// Node.js. Run from the top of the repository, with --config.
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
        // The page's arithmetic and its sentences: classic scripts with no
        // page in them, which Node.js loads as CommonJS modules too.
        files: ['web/arithmetic.js', 'web/wording.js'],
        languageOptions: { sourceType: 'script', globals: { ...globals.es2021, module: 'readonly' } },
    },
    {
        // The practice problems, which take the arithmetic from arithmetic.js:
        // a global in the page, require() in Node.js.
        files: ['web/practice.js'],
        languageOptions: {
            sourceType: 'script',
            globals: { ...globals.es2021, module: 'readonly', require: 'readonly', mulshowArithmetic: 'readonly' },
        },
    },
    {
        // The routine's script, which loads the module, in the page and in Node.js.
        files: ['web/routine.js'],
        languageOptions: {
            sourceType: 'script',
            globals: {
                ...globals.es2021, module: 'readonly', WebAssembly: 'readonly', TextDecoder: 'readonly', atob: 'readonly',
            },
        },
    },
    {
        files: ['web/explorer.js', 'web/multiplier.js'],
        languageOptions: {
            sourceType: 'script',
            // module.js, made by the build, sets the module's bytes;
            // routine.js loads it; arithmetic.js and wording.js the
            // arithmetic and the sentences; multiplier.js the view inside
            // the multiplier; practice.js the practice problems.
            globals: {
                ...globals.browser, mulshowModule: 'readonly', mulshowRoutine: 'readonly', mulshowArithmetic: 'readonly',
                mulshowWording: 'readonly', mulshowMultiplierView: 'readonly', mulshowPractice: 'readonly',
            },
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
