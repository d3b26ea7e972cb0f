// The page's routine, loaded in Node.js from the module.js that the build
// made, as the page loads it: MULSHOW_MODULE_SCRIPT names it, or it is the
// one that the README's light build of the page writes, under build/web.
'use strict';

const path = require('node:path');
const { load } = require('../routine.js');

const script = process.env.MULSHOW_MODULE_SCRIPT
    || path.join(__dirname, '..', '..', 'build', 'web', 'web', 'module', 'module.js');

// The routine, and the path of the script that it was loaded from.
module.exports = { ...load(require(script)), script };
