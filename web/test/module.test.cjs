// The WebAssembly module that the page embeds: it imports nothing, so that
// it runs with no runtime, and exports polsmos and polsmos2 as functions.
//
//   node module.test.cjs <module.js>
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const vm = require('node:vm');
const { test } = require('node:test');

// module.js is a script for the page that sets one global variable.
function moduleBytes(script) {
    const context = {};
    vm.runInNewContext(fs.readFileSync(script, 'utf8'), context);
    return Buffer.from(context.mulshowModuleHex, 'hex');
}

test('the module imports nothing and exports polsmos and polsmos2', () => {
    const module = new WebAssembly.Module(moduleBytes(process.argv[2]));
    assert.deepEqual(WebAssembly.Module.imports(module), []);
    const functions = WebAssembly.Module.exports(module).filter((entry) => entry.kind === 'function');
    assert.deepEqual(functions.map((entry) => entry.name).sort(), ['polsmos', 'polsmos2']);
    assert.ok(new WebAssembly.Instance(module, {}));
});
