"""Writes the page with its script and style sheets in place of the elements
that name them, and the WebAssembly module's bytes beside the script.

<script src="NAME"></script> becomes <script> and the script's text, the
bundle that esbuild made, minified; before the first script comes
<script id="module-bytes" type="text/plain"> with the module's bytes in
base64, which the script reads and which the browser does not run; and
<link rel="stylesheet" href="NAME"> becomes <style> and the style sheet's
text, minified by rCSSmin. A page opened from a file takes longer to show
the more bytes it holds, whatever they are, so the page ships none that only
a reader of the sources needs; the sources keep them.

Each script begins with V8's compile hint, //# allFunctionsCalledOnLoad,
which Chromium reads: the page calls most of its functions to show its
defaults, and a function compiled with its script is not parsed again when
it is first called.

    write_page.py PAGE OUTPUT [--module WASM] [--script FILE]... [--style FILE]...
"""

import argparse
import base64
import pathlib
import sys

import rcssmin


def inlined(page, files, element_of, tag, transform):
    for file in files:
        element = element_of(file.name)
        if element not in page:
            sys.exit(f"the page has no {element}")
        text = transform(file.read_text(encoding="utf-8"))
        page = page.replace(element, f"<{tag}>{text}</{tag}>")
    return page


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n", maxsplit=1)[0])
    parser.add_argument("page", type=pathlib.Path)
    parser.add_argument("output", type=pathlib.Path)
    parser.add_argument("--module", type=pathlib.Path)
    parser.add_argument("--script", type=pathlib.Path, action="append", default=[])
    parser.add_argument("--style", type=pathlib.Path, action="append", default=[])
    options = parser.parse_args()

    page = options.page.read_text(encoding="utf-8")
    if options.module is not None:
        first_script = page.find("<script src=")
        if first_script < 0:
            sys.exit("the page has no script for the module's bytes to go before")
        encoded = base64.b64encode(options.module.read_bytes()).decode("ascii")
        page = (page[:first_script] + f'<script id="module-bytes" type="text/plain">{encoded}</script>\n'
                + page[first_script:])
    page = inlined(page, options.script, lambda name: f'<script src="{name}"></script>', "script",
                   lambda text: "//# allFunctionsCalledOnLoad\n" + text.strip())
    page = inlined(page, options.style, lambda name: f'<link rel="stylesheet" href="{name}">', "style",
                   rcssmin.cssmin)
    options.output.write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
