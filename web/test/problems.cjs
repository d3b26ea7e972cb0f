// The practice's problem of a seed in a format, as the page draws it: with
// the guard, round and sticky bits of each candidate from the module's
// record (realFacts), in Node.js.
'use strict';

const practice = require('../practice.js');
const { DOUBLE, realFacts } = require('../arithmetic.js');
const routine = require('./routine.cjs');

const problemOf = (seed, format = DOUBLE) => practice.problem(seed,
    (a, b) => realFacts(a, b, routine, format).steps, format);

module.exports = { problemOf };
