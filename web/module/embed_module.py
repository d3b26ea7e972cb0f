#!/usr/bin/env python3
"""Writes the page's WebAssembly module into a script, module.js, as base64
text that the page turns back into bytes with atob: a page opened from a
file may not fetch the module. The script sets one global variable,
mulshowModule, and Node.js's require() gets the same text.

usage: embed_module.py MODULE OUTPUT
"""

import base64
import sys


def main(arguments):
    if len(arguments) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    module, output = arguments
    with open(module, "rb") as file:
        text = base64.b64encode(file.read()).decode("ascii")
    with open(output, "w", encoding="ascii") as file:
        file.write("// Made by the build: the lesson's routine and the multiply library compiled to WebAssembly, "
                   "for routine.js.\n"
                   f"var mulshowModule = '{text}';\n"
                   "if (typeof module === 'object') {\n"
                   "    module.exports = mulshowModule;\n"
                   "}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
