// StrykerJS's settings: mutation testing of the page's scripts whose results
// the Node.js tests reach and hold exactly (wording.js, whose sentences
// they check by their slots, not yet), with those tests, run from the top
// of the repository by the mutation workflow. Stryker 9.6.1 runs on Node.js 20.
// Its tap runner runs each test file as node --test-reporter=tap would, and
// learns in a first run which files reach which mutant: each mutant then
// runs only the files that reach it, and a file stops at its first failing
// test. Only the scripts and their tests are copied into Stryker's
// sandbox, not build/, and what the tests read beside them: the lesson's
// routine, whose steps the module names, the page and the lesson, which
// name them too, and the x87 answers that this machine recorded. The tests
// load the module that the mutation preset's build made, named by
// MULSHOW_MODULE_SCRIPT. A mutant that cannot change any result is marked
// beside the code, with the reason, by a `// Stryker disable` comment.
'use strict';

module.exports = {
    mutate: ['web/arithmetic.js', 'web/practice.js', 'web/routine.js'],
    testRunner: 'tap',
    coverageAnalysis: 'perTest',
    tap: {
        // The quickest first: a mutant that the first file a run reaches
        // kills costs no more.
        testFiles: ['web/test/claims_as_data.test.cjs', 'web/test/rule_sentences.test.cjs',
            'web/test/arithmetic.test.cjs', 'web/test/practice.test.cjs', 'web/test/wording.test.cjs',
            'web/test/routine.test.cjs', 'web/test/formats.test.cjs'],
        forceBail: true,
    },
    ignorePatterns: ['/*', '!/web', '/web/*', '!/web/arithmetic.js', '!/web/routine.js', '!/web/wording.js',
        '!/web/practice.js', '!/web/index.html', '!/web/test', '!/lesson', '/lesson/*', '!/lesson/soft_multiply.cpp', '!/lesson/machines',
        '!/LESSON.md'],
    tempDirName: 'build/mutation/stryker-tmp',
    // The report of every mutant, survivors with their place, as JSON.
    reporters: ['clear-text', 'progress-append-only', 'json'],
    jsonReporter: { fileName: 'build/mutation/mutation.json' },
    clearTextReporter: { allowColor: false, logTests: false },
    thresholds: { high: 95, low: 90, break: 90 },
    concurrency: 2,
};
