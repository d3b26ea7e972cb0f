# Writes a WebAssembly module into a script, as hexadecimal text that the page
# turns back into bytes: a page opened from a file may not fetch the module.
#
#   cmake -DMODULE=<module.wasm> -DOUTPUT=<module.js> -P embed_module.cmake

file(READ "${MODULE}" hex HEX)
file(WRITE "${OUTPUT}" "// Made by the build: the multiply library compiled to WebAssembly, for explorer.js.
var mulshowModuleHex = '${hex}';
")
