// ESLint's settings for the project's JavaScript: the page's script, a
// classic script for the browser, and the tests and benchmark, CommonJS for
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
        files: ['web/explorer.js'],
        languageOptions: {
            sourceType: 'script',
            // module.js, made by the build, sets the module's bytes.
            globals: { ...globals.browser, mulshowModuleHex: 'readonly' },
        },
    },
    {
        files: ['web/**/*.cjs', 'bench/**/*.cjs'],
        languageOptions: { sourceType: 'commonjs', globals: globals.node },
    },
    {
        // The functions that the tests hand to the page run in the browser.
        files: ['web/test/*.cjs'],
        languageOptions: { globals: { ...globals.node, ...globals.browser } },
    },
];
