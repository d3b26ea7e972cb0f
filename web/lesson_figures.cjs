// The lesson's figures, drawn at build time by the page's own figure code
// from the operands that LESSON.md names: each line of it such as
//
//   <!-- figure: cut 21.2 412.123 -->
//
// asks for one figure (cut, gap or range) of the product of two reals, in
// binary64 unless `format=NAME` follows, and `<!-- figure: codes
// format=e4m3 -->` for the grid of a format's codes. Node.js runs the page's modules
// with the routine from the module script that the build made, on a
// document of its own that holds just the figure's elements, and writes a
// JSON list, in LESSON.md's order, of each figure's SVG markup and label,
// which lesson_page.py writes into lesson.html in place of the lines.
//
//   node web/lesson_figures.cjs MODULE_SCRIPT LESSON.md OUTPUT.json
'use strict';

const fs = require('node:fs');
const path = require('node:path');

// The elements that the figure code writes to, enough to draw and to
// write out: attributes, children, text and data.
class Element {
    constructor(name) {
        Object.assign(this, { name, attributes: new Map(), children: [], text: null, dataset: {} });
    }

    setAttribute(name, value) {
        this.attributes.set(name, String(value));
    }

    getAttribute(name) {
        return this.attributes.get(name) ?? null;
    }

    append(...nodes) {
        this.children.push(...nodes);
    }

    replaceChildren(...nodes) {
        this.children = nodes;
        this.text = null;
    }

    get firstChild() {
        return this.children[0] ?? null;
    }

    set textContent(text) {
        this.replaceChildren();
        this.text = String(text);
    }

    get textContent() {
        return this.text ?? this.children.map((child) => child.textContent).join('');
    }

    querySelector(name) {
        return this.children.find((child) => child.name === name) ?? null;
    }

    markup() {
        const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/"/g, '&quot;');
        const attributes = [...this.attributes].map(([name, value]) => ` ${name}="${escape(value)}"`).join('');
        const inside = this.text === null ? this.children.map((child) => child.markup()).join('') : escape(this.text);
        return `<${this.name}${attributes}>${inside}</${this.name}>`;
    }
}

const byId = new Map();
globalThis.document = {
    createElementNS: (namespace, name) => new Element(name),
    getElementById: (id) => byId.get(id) ?? null,
};

const [moduleScript, lesson, output] = process.argv.slice(2);
const { load } = require('./routine.js');
const routine = load(require(path.resolve(moduleScript)));
const { realFacts, parseReal, DOUBLE, formatOf } = require('./arithmetic.js');
const { showCutFigure } = require('./cut_figure.js');
const { showRangeFigure } = require('./range_figure.js');
const { showGapFigure } = require('./product_card.js');
const { showCodesFigure } = require('./codes_figure.js');

// Each kind's figure and caption, as index.html names them, its drawing,
// and the picture's size before the drawing sets its own.
const DRAW = {
    cut: ['cut-figure', 'cut-caption', showCutFigure, '0 0 320 160'],
    gap: ['gap-figure', 'gap-caption', showGapFigure, '0 0 320 92'],
    range: ['range-figure', 'range-caption', showRangeFigure, '0 0 320 96'],
    codes: ['codes-figure', 'codes-caption', showCodesFigure, '0 0 340 340'],
};

// A figure's picture, with the figure and caption elements that its code
// finds by id, as index.html names them.
function pictureFor(figureId, captionId, size) {
    const [figure, caption] = [new Element('figure'), new Element('figcaption')];
    const picture = new Element('svg');
    picture.setAttribute('xmlns', 'http://www.w3.org/2000/svg');
    picture.setAttribute('viewBox', size);
    picture.setAttribute('role', 'img');
    figure.append(picture);
    byId.clear();
    byId.set(figureId, figure).set(captionId, caption);
    return { picture, caption };
}

const figures = [];
for (const [, kind, words] of fs.readFileSync(lesson, 'utf8').matchAll(/^<!-- figure: (\w+)((?: \S+)*) -->$/gm)) {
    if (!(kind in DRAW)) {
        throw new Error(`LESSON.md asks for a figure of no kind the page draws: ${kind}`);
    }
    const tokens = words.trim().split(' ');
    const named = Object.fromEntries(tokens.filter((token) => token.includes('=')).map((token) => token.split('=')));
    const [a, b] = tokens.filter((token) => !token.includes('='));
    const described = routine.formats.find(({ name }) => name === (named.format ?? 'binary64'));
    const format = described.name === 'binary64' ? DOUBLE : formatOf(described);
    const [figureId, captionId, draw, size] = DRAW[kind];
    const { picture, caption } = pictureFor(figureId, captionId, size);
    draw(kind === 'codes' ? format : realFacts(parseReal(a, format).bits, parseReal(b, format).bits, routine, format));
    figures.push({ kind, svg: picture.markup(), label: caption.textContent });
}
fs.writeFileSync(output, `${JSON.stringify(figures, null, 1)}\n`);
