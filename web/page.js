// The page's script: the bundle that web/CMakeLists.txt makes with esbuild
// of this file and the modules it requires, which the built index.html
// holds, with the WebAssembly module's bytes as the text of #module-bytes.
// Opened from the repository, this file runs unbundled, with no require(),
// and a page built without the module has no #module-bytes: either way it
// says how to build the page, with a link to the built page at the same
// operands.
'use strict';

const moduleBytes = document.getElementById('module-bytes');
if (typeof require === 'function' && moduleBytes !== null) {
    require('./explorer.js').start(moduleBytes.textContent.trim());
} else {
    const built = new URL('../build/web/index.html', window.location.href);
    built.search = window.location.search;
    built.hash = window.location.hash;
    document.getElementById('built-page').href = built.href;
    document.getElementById('build-notice').hidden = false;
    document.body.dataset.ready = 'no-module';
}
