// Runs a WebAssembly module for WASI with Node.js's built-in WASI, as a program
// runs: with its arguments, the environment and the standard descriptors of
// this process, ending with the module's exit status.
//
//   node run_wasi_module.mjs <module.wasm> [arguments...]
//
// The module sees no files: it is given no preopened folder.

import { readFile } from 'node:fs/promises';
import { basename } from 'node:path';
import { argv, env, exit } from 'node:process';
import { WASI } from 'node:wasi';

const [modulePath, ...moduleArguments] = argv.slice(2);
if (modulePath === undefined) {
    console.error('usage: node run_wasi_module.mjs <module.wasm> [arguments...]');
    exit(2);
}

const wasi = new WASI({
    version: 'preview1',
    args: [basename(modulePath, '.wasm'), ...moduleArguments],
    env,
    returnOnExit: true,
});
const module = await WebAssembly.compile(await readFile(modulePath));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
exit(wasi.start(instance));
