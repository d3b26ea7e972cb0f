// The range figure: where the exact product lies in its format's range, by
// exponent: the subnormal band from the smallest subnormal number to
// 2^emin, the normal band up to 2^(emax + 1), and past it the band where a
// product overflows (to infinity, to NaN, or saturating to the largest
// number); then, joined to the product's mark, its binade, the numbers from
// 2^top to 2^(top + 1), with the product's place in it. What it draws is the
// record's (realFacts of arithmetic.js); its words are rangeFigureText's,
// and its region is the result's: zero, subnormal, normal or overflow, or
// none for a NaN or infinite operand. A product tiny before rounding but not
// after it, rounded up to 2^emin, has a second mark there.
'use strict';

const { rangeFigureText } = require('./wording.js');
const { figureToDraw, svg } = require('./page_output.js');

const [LEFT, RIGHT, OVERFLOW] = [10, 286, 24];
const SUBNORMAL_WIDTH = 14;


function regionOf(facts) {
    if (facts.special !== null) {
        return 'none';
    }
    if (facts.overflow !== 'none') {
        return 'overflow';
    }
    return { zero: 'zero', subnormal: 'subnormal' }[facts.resultKind] ?? 'normal';
}

// The x of an exponent on the range's ruler: the subnormal band keeps a
// width that can be seen, as binary64's is 52 of 2098 exponents.
function placeOf(format) {
    const lowest = format.emin - format.fractionBits;
    const top = format.emax + 1;
    const boundary = LEFT + Math.max(SUBNORMAL_WIDTH, (RIGHT - LEFT) * (format.emin - lowest) / (top - lowest));
    return (exponent) => {
        if (exponent >= top) {
            return RIGHT + OVERFLOW / 2;
        }
        if (exponent < format.emin) {
            return LEFT + (boundary - LEFT) * Math.max(exponent - lowest, 0) / (format.emin - lowest);
        }
        return boundary + (RIGHT - boundary) * (exponent - format.emin) / (top - format.emin);
    };
}

function showRangeFigure(facts) {
    const { figure, picture } = figureToDraw('range-figure', 'range-caption', rangeFigureText(facts));
    figure.dataset.region = regionOf(facts);
    figure.dataset.tiny = 'none';
    const { format, steps } = facts;
    if (facts.special !== null) {
        return;
    }
    const at = placeOf(format);
    const y = 22;
    const boundary = at(format.emin);
    // What the band past the range gives: infinity, NaN, or the largest number.
    const past = format.saturates ? 'max' : format.hasInfinity ? '∞' : 'NaN';
    picture.append(
        svg('rect', { x: LEFT, y, width: boundary - LEFT, height: 10, class: 'range-band subnormal' }),
        svg('rect', { x: boundary, y, width: RIGHT - boundary, height: 10, class: 'range-band normal' }),
        svg('rect', { x: RIGHT, y, width: OVERFLOW, height: 10, class: 'range-band overflow' }),
        svg('text', { 'x': LEFT, 'y': y - 4, 'class': 'range-label' }, `2^${format.emin - format.fractionBits}`),
        svg('text', { 'x': boundary, 'y': y + 22, 'class': 'range-label' }, `2^${format.emin}`),
        svg('text', { 'x': RIGHT, 'y': y + 22, 'text-anchor': 'end', 'class': 'range-label' }, `2^${format.emax + 1}`),
        svg('text', { 'x': RIGHT + OVERFLOW / 2, 'y': y - 4, 'text-anchor': 'middle', 'class': 'range-label' }, past),
    );
    if (steps === null || steps.p === 0n) {
        picture.setAttribute('viewBox', `0 0 320 ${y + 28}`);
        return;
    }
    const mark = at(steps.top);
    // Tiny before rounding, below 2^emin, but not after it: the rounded
    // product's own mark, at 2^emin, beside the exact product's.
    figure.dataset.tiny = !facts.belowNormal ? 'none' : facts.tinyAfterRounding ? 'both' : 'before-only';
    if (figure.dataset.tiny === 'before-only') {
        picture.append(svg('line', { x1: boundary, y1: y - 6, x2: boundary, y2: y + 14,
            class: 'range-mark rounded' }));
    }
    picture.append(svg('line', { x1: mark, y1: y - 6, x2: mark, y2: y + 14, class: 'range-mark' }),
        svg('text', { 'x': Math.min(Math.max(mark, 100), 244), 'y': y - 4, 'text-anchor': 'middle',
            'class': 'range-label' }, `2^${steps.top}`));
    if (steps.top > format.emax || steps.top < steps.quantum) {
        picture.setAttribute('viewBox', `0 0 320 ${y + 28}`);
        return;
    }
    // The binade, joined to the mark, with the exact product to scale in it.
    const binadeY = y + 48;
    const { m, e } = facts.exact;
    const place = Math.min(Math.max(Number(m) * 2 ** (e - steps.top) - 1, 0), 1);
    const x = LEFT + (RIGHT + OVERFLOW - LEFT) * place;
    picture.append(
        svg('path', { d: `M ${mark - 1} ${y + 14} L ${mark + 1} ${y + 14} L ${RIGHT + OVERFLOW} ${binadeY - 4} `
            + `L ${LEFT} ${binadeY - 4} Z`, class: 'range-zoom' }),
        svg('line', { x1: LEFT, y1: binadeY, x2: RIGHT + OVERFLOW, y2: binadeY, class: 'range-binade' }),
        svg('line', { x1: x, y1: binadeY - 6, x2: x, y2: binadeY + 6, class: 'range-mark' }),
        svg('text', { 'x': LEFT, 'y': binadeY + 18, 'class': 'range-label' }, `2^${steps.top}`),
        svg('text', { 'x': RIGHT + OVERFLOW, 'y': binadeY + 18, 'text-anchor': 'end', 'class': 'range-label' },
            `2^${steps.top + 1}`),
        svg('text', { 'x': (LEFT + RIGHT + OVERFLOW) / 2, 'y': binadeY + 18, 'text-anchor': 'middle',
            'class': 'range-label' }, `2^${steps.top - steps.quantum} steps of 2^${steps.quantum}`),
    );
    picture.setAttribute('viewBox', `0 0 320 ${binadeY + 24}`);
}

// The figure with no product, where an operand is not valid, saying why.
function clearRangeFigure(why) {
    const { figure } = figureToDraw('range-figure', 'range-caption', why);
    figure.dataset.region = 'none';
    figure.dataset.tiny = 'none';
}

module.exports = { showRangeFigure, clearRangeFigure };
