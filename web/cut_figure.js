// The cut figure: the significands' product as a strip of cells, the bits
// kept in one row and the bits dropped in the next, so that the cut is the
// row break; under it a lens with the last kept bits and the guard, round
// and sticky bits large, sticky drawn round the bits it is the OR of; and
// the decision. A subnormal result's strip starts at the smallest normal
// number's place, with the places it was shifted by drawn empty, against a
// ruler marked at 2^emin and at the smallest subnormal number. Everything
// it draws is the record's steps (realFacts of arithmetic.js); its words
// are cutFigureText's.
'use strict';

const { cutFigureText, stickyCellText } = require('./wording.js');
const { figureToDraw, svg } = require('./page_output.js');

const [LEFT, WIDTH] = [8, 304];
const LENS_CELL = 34;


// The places of the strip: each kept bit, a subnormal result's shifted-out
// places first, then each dropped bit, with its role.
function stripOf(facts) {
    const { steps, format } = facts;
    // The kept bits start at the first 1: a normal result's are its
    // precision's last, after a 0 where the product carried into no second
    // integer bit; below the range the places above the first 1, down from
    // 2^emin, are the ones shifted out.
    const keptBits = facts.belowNormal ? steps.kept.replace(/^0+/, '') : steps.kept.slice(-format.precision);
    const shifted = facts.belowNormal ? format.precision - keptBits.length : 0;
    const kept = [...'0'.repeat(shifted)].map((bit) => ({ bit, role: 'shifted' }))
        .concat([...keptBits].map((bit) => ({ bit, role: 'kept' })));
    const dropped = [...steps.dropped].map((bit, index) => ({ bit, role: ['guard', 'round'][index] ?? 'sticky' }));
    return { kept, dropped, shifted, keptBits };
}

function drawRow(picture, cells, y, width) {
    cells.forEach(({ bit, role }, index) => {
        picture.append(svg('rect', { x: LEFT + index * width, y, width: Math.max(width - 1, 1), height: 10,
            class: `cut-cell ${role} ${bit === '1' ? 'one' : 'zero'}` }));
    });
}

// The strip alone, kept bits over dropped ones, into `picture`, with no
// lens: practice's, whose guard, round and sticky bits are the learner's
// to answer.
function drawStrip(picture, facts) {
    const { kept, dropped } = stripOf(facts);
    const width = Math.min(12, WIDTH / Math.max(kept.length, dropped.length));
    picture.replaceChildren();
    drawRow(picture, kept, 4, width);
    picture.append(svg('line', { x1: LEFT, y1: 17, x2: LEFT + WIDTH, y2: 17, class: 'cut-line' }));
    drawRow(picture, dropped, 20, width);
    picture.setAttribute('aria-label', `The significands' product as cells: ${kept.length} places kept, then `
        + `${dropped.length} dropped, the first the guard bit, the next the round bit.`);
}

function showCutFigure(facts) {
    const { figure, picture } = figureToDraw('cut-figure', 'cut-caption', cutFigureText(facts));
    const { steps, format } = facts;
    if (steps === null || steps.p === 0n) {
        figure.dataset.kind = 'none';
        return;
    }
    const { kept, dropped, shifted, keptBits } = stripOf(facts);
    figure.dataset.kind = shifted > 0 ? 'subnormal' : 'normal';
    const width = Math.min(12, WIDTH / Math.max(kept.length, dropped.length));
    let y = 12;
    if (shifted > 0) {
        const end = LEFT + kept.length * width;
        picture.append(svg('text', { 'x': LEFT, y, 'class': 'cut-label' }, `2^${format.emin}`),
            svg('text', { 'x': end, y, 'text-anchor': 'end', 'class': 'cut-label' },
                `2^${format.emin - format.fractionBits}`));
        picture.append(svg('line', { x1: LEFT, y1: y + 4, x2: end, y2: y + 4, class: 'cut-ruler' }),
            svg('line', { x1: LEFT, y1: y + 1, x2: LEFT, y2: y + 7, class: 'cut-ruler' }),
            svg('line', { x1: end, y1: y + 1, x2: end, y2: y + 7, class: 'cut-ruler' }));
        y += 16;
    }
    picture.append(svg('text', { x: LEFT, y: y + 4, class: 'cut-label' },
        `kept, ${kept.length - shifted} bits${shifted > 0 ? `, below ${shifted} places shifted out` : ''}`));
    drawRow(picture, kept, y + 8, width);
    picture.append(svg('line', { x1: LEFT, y1: y + 21, x2: LEFT + WIDTH, y2: y + 21, class: 'cut-line' }));
    drawRow(picture, dropped, y + 24, width);
    if (dropped.length > 2) {
        picture.append(svg('rect', { x: LEFT + 2 * width - 1, y: y + 23, width: (dropped.length - 2) * width + 1,
            height: 12, class: 'cut-sticky-bound' }));
    }
    picture.append(svg('text', { x: LEFT, y: y + 48, class: 'cut-label' },
        `dropped, ${steps.dropped.length}: G, R, then ${dropped.length - 2} for S`));

    // The lens: the last kept bits, the cut, and the guard, round and sticky bits.
    const lensY = y + 58;
    const last = keptBits.slice(-4);
    const lens = [...last].map((bit) => ({ bit, role: 'kept', name: '' }))
        .concat([['guard', 'G'], ['round', 'R'], ['sticky', 'S']].map(([role, name]) => ({
            bit: String(steps[role]), role, name })));
    lens.forEach(({ bit, role, name }, index) => {
        const x = LEFT + index * (LENS_CELL + 6) + (index >= last.length ? 14 : 0);
        picture.append(svg('rect', { x, y: lensY, width: LENS_CELL, height: LENS_CELL, rx: 4,
            class: `cut-lens ${role} ${bit === '1' ? 'one' : 'zero'}` }));
        picture.append(svg('text', { 'x': x + LENS_CELL / 2, 'y': lensY + 23, 'text-anchor': 'middle',
            'class': 'cut-lens-bit' }, bit));
        if (name) {
            picture.append(svg('text', { 'x': x + LENS_CELL / 2, 'y': lensY + LENS_CELL + 15, 'text-anchor': 'middle',
                'class': 'cut-label' }, name));
        }
    });
    const cutX = LEFT + last.length * (LENS_CELL + 6) + 4;
    picture.append(svg('line', { x1: cutX, y1: lensY - 4, x2: cutX, y2: lensY + LENS_CELL + 4, class: 'cut-line' }));
    picture.append(svg('text', { 'x': LEFT + WIDTH, 'y': lensY + LENS_CELL + 34, 'text-anchor': 'end',
        'class': 'cut-label' }, stickyCellText(steps)));
    picture.setAttribute('viewBox', `0 0 320 ${lensY + LENS_CELL + 40}`);
}

// The figure with no product, where an operand is not valid, saying why.
function clearCutFigure(why) {
    figureToDraw('cut-figure', 'cut-caption', why).figure.dataset.kind = 'none';
}

module.exports = { showCutFigure, clearCutFigure, drawStrip };
