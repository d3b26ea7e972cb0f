// StrykerJS's settings: mutation testing of the page's arithmetic
// (arithmetic.js) with its Node.js tests, run from the top of the repository
// by the mutation workflow. Stryker 9.6.1 runs on Node.js 20; its command
// runner runs the tests with node --test. Only the scripts and their tests
// are copied into Stryker's sandbox, not build/, and what the tests read
// beside them: the lesson's routine, whose steps the module names, the page
// and the lesson, which name them too, and the x87 answers that this
// machine recorded. The tests load the module that the mutation preset's
// build made, named by MULSHOW_MODULE_SCRIPT. A mutant that cannot change
// any result is marked beside the code, with the reason, by a
// `// Stryker disable` comment.
'use strict';

module.exports = {
    mutate: ['web/arithmetic.js'],
    testRunner: 'command',
    // One file after the other: a mutant that the first kills costs no more.
    commandRunner: {
        command: 'node web/test/arithmetic.test.cjs && node web/test/routine.test.cjs '
            + '&& node web/test/wording.test.cjs && node web/test/formats.test.cjs',
    },
    ignorePatterns: ['/*', '!/web', '/web/*', '!/web/arithmetic.js', '!/web/routine.js', '!/web/wording.js',
        '!/web/index.html', '!/web/test', '!/lesson', '/lesson/*', '!/lesson/soft_multiply.cpp', '!/lesson/machines',
        '!/LESSON.md'],
    tempDirName: 'build/mutation/stryker-tmp',
    reporters: ['clear-text', 'progress-append-only'],
    clearTextReporter: { allowColor: false, logTests: false },
    thresholds: { high: 95, low: 90, break: 90 },
    concurrency: 2,
};
