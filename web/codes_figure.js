// The codes figure: every code of an 8-bit format in a grid of 16 by 16,
// its high hex digit by row and its low one by column, each cell marked by
// the class that the format's fields give it (zero, subnormal, normal,
// infinity, NaN), by a letter as well as by its shade, so that the classes
// keep their meaning in forced colours; its label counts each class.
'use strict';

const { describeBits } = require('./arithmetic.js');
const { codesFigureText } = require('./wording.js');
const { figureToDraw, svg } = require('./page_output.js');

const CELL = 20;
const LETTER = { zero: '0', subnormal: 's', normal: '', infinity: '∞', NaN: 'N' };

function showCodesFigure(format) {
    const codes = Array.from({ length: 2 ** format.width }, (_, code) => describeBits(BigInt(code), format).kind);
    const counts = Object.fromEntries(Object.keys(LETTER).map((kind) => [kind, codes.filter((c) => c === kind).length]));
    const { picture } = figureToDraw('codes-figure', 'codes-caption', codesFigureText(format, counts));
    const digits = '0123456789abcdef';
    for (let index = 0; index < 16; index += 1) {
        picture.append(svg('text', { 'x': CELL * (index + 1) + CELL / 2, 'y': 14, 'text-anchor': 'middle',
            'class': 'code-label' }, digits[index]), svg('text', { 'x': CELL / 2, 'y': CELL * (index + 1) + 14,
            'text-anchor': 'middle', 'class': 'code-label' }, digits[index]));
    }
    codes.forEach((kind, code) => {
        const [x, y] = [CELL * ((code % 16) + 1), CELL * (Math.floor(code / 16) + 1)];
        picture.append(svg('rect', { x, y, width: CELL - 1, height: CELL - 1, class: `code-cell ${kind}` }));
        if (LETTER[kind]) {
            picture.append(svg('text', { 'x': x + CELL / 2 - 0.5, 'y': y + 14, 'text-anchor': 'middle',
                'class': 'code-letter' }, LETTER[kind]));
        }
    });
    picture.setAttribute('viewBox', `0 0 ${CELL * 17} ${CELL * 17}`);
}

module.exports = { showCodesFigure };
