# Writes a WebAssembly module into a script, as hexadecimal text that the page
# turns back into bytes: a page opened from a file may not fetch the module.
# Node.js's require() gets the same text.
#
#   cmake -DMODULE=<module.wasm> -DOUTPUT=<module.js> -P embed_module.cmake

file(READ "${MODULE}" hex HEX)
file(WRITE "${OUTPUT}" "// Made by the build: the lesson's routine and the multiply library compiled to WebAssembly, for routine.js.
var mulshowModuleHex = '${hex}';
if (typeof module === 'object') {
    module.exports = mulshowModuleHex;
}
")
