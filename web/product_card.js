// The product card at the top of the page: the two reals and their product
// as bits grouped by field, each field decoded under it, the result, the
// four exceptions as lamps, and the gap figure, where the exact product lies
// between its two neighbours and which one it rounds to. Everything it
// shows is the facts' (realFacts of arithmetic.js), drawn, with its words
// from wording.js.
'use strict';

const {
    binary, shortestTextIn, describeBits, decodeBits, exactDecimal, finite, shortSteps,
} = require('./arithmetic.js');
const { gapFigureText, fieldsDecodedText, terms } = require('./wording.js');
const { element, figureToDraw, svg } = require('./page_output.js');


// A number's bits in three runs, sign, exponent and fraction, each with the
// words that decode it under it.
function showNumber(id, bits, format) {
    const text = binary(bits, format.width);
    const runs = [['sign', text.slice(0, 1)], ['exponent', text.slice(1, 1 + format.exponentBits)],
        ['fraction', text.slice(1 + format.exponentBits)]];
    const { kind, e } = describeBits(bits, format);
    const value = decodeBits(bits, format);
    const fraction = bits & ((1n << BigInt(format.fractionBits)) - 1n);
    const hidden = kind === 'normal' ? 1n << BigInt(format.fractionBits) : 0n;
    const decoded = fieldsDecodedText({ sign: value.sign, kind, e, emin: format.emin, bias: format.bias,
        biased: Number((bits >> BigInt(format.fractionBits)) & ((1n << BigInt(format.exponentBits)) - 1n)),
        significand: exactDecimal(finite(0, hidden | fraction, -format.fractionBits)) });
    element(id).replaceChildren(...runs.map(([field, run]) => {
        const group = document.createElement('span');
        group.className = `card-field ${field}`;
        const digits = document.createElement('span');
        digits.className = 'card-bits';
        digits.textContent = run;
        const words = document.createElement('span');
        words.className = 'card-decoded';
        words.textContent = decoded[field];
        group.append(digits, words);
        return group;
    }));
}


// The gap figure: the two neighbours as the ends of a segment, each with
// its last bits and whether it is even, the midpoint between them, the
// exact product's mark, the chosen end filled, and for doubles where x87's
// first rounding lands; a product that overflows before rounding, past the
// largest number, as the segment from it left open toward the overflow.
function showGapFigure(facts) {
    const { line } = facts;
    const [left, right, y] = [24, 296, 30];
    const { figure, picture } = figureToDraw('gap-figure', 'gap-caption', gapFigureText(facts,
        line === null || line.chosen === null ? null
            : { below: shortSteps(line.stepsBelow), above: shortSteps(line.stepsAbove) }));
    const overflows = facts.special === null && facts.overflow === 'before rounding';
    figure.dataset.kind = line === null ? (overflows ? 'overflow' : 'none') : line.chosen === null ? 'exact'
        : 'rounded';
    // For a finite result, the exact product's distance in steps from the
    // neighbour nearer zero, as an exact decimal, 0 for an exact product;
    // and the neighbour chosen, toward zero or away from zero.
    const towardZero = facts.sign ? 'above' : 'below';
    figure.dataset.below = line === null ? '' : line.chosen === null ? '0'
        : exactDecimal(facts.sign ? line.stepsAbove : line.stepsBelow);
    figure.dataset.chosen = line === null ? '' : line.chosen === null || line.chosen === towardZero ? 'toward-zero'
        : 'away-from-zero';
    if (overflows) {
        showOverflowGap(picture, facts, [left, right, y]);
        return;
    }
    if (line === null) {
        return;
    }
    const at = (place) => left + (right - left) * place;
    // An end past the largest number is the line's end, which no bits hold.
    const text = ({ bits, pastTheLargest }) => (pastTheLargest ? `${bits >> BigInt(facts.format.width - 1) ? '-' : ''}`
        + terms(facts.format).end : shortestTextIn(bits, facts.format));
    picture.append(svg('line', { x1: left, y1: y, x2: right, y2: y, class: 'gap-line' }));
    if (line.chosen === null) {
        picture.append(svg('circle', { cx: at(0.5), cy: y, r: 6, class: 'gap-end chosen' }));
        const exactLabel = svg('text', { x: at(0.5), y: y + 22, 'text-anchor': 'middle', class: 'gap-label' });
        exactLabel.textContent = `exactly ${shortestTextIn(facts.resultBits, facts.format)}`;
        picture.append(exactLabel);
        return;
    }
    picture.append(svg('line', { x1: at(0.5), y1: y - 8, x2: at(0.5), y2: y + 8, class: 'gap-midpoint' }));
    for (const [end, place, anchor] of [['below', 0, 'start'], ['above', 1, 'end']]) {
        const chosen = line.chosen === end;
        // An end past the largest number stands in the overflow band.
        if (line.ends[end].pastTheLargest) {
            picture.append(svg('rect', { x: at(place) - 10, y: y - 10, width: 20, height: 20, class: 'gap-overflow' }));
        }
        picture.append(svg('circle', { cx: at(place), cy: y, r: 6, class: `gap-end${chosen ? ' chosen' : ''}` }));
        // Each end's number on a line of its own, so that two long ones
        // never overlap; under them its last four bits, and which end is
        // even, as a tie is settled.
        const name = svg('text', { 'x': at(place), 'y': y + (end === 'below' ? 24 : 40), 'text-anchor': anchor,
            'class': 'gap-label' });
        name.textContent = `${chosen ? '● ' : ''}${text(line.ends[end])}`;
        picture.append(name);
        const { bits, pastTheLargest } = line.ends[end];
        const last = svg('text', { 'x': at(place), 'y': y + 56, 'text-anchor': anchor, 'class': 'gap-label gap-bits',
            'data-end': end });
        last.textContent = pastTheLargest ? 'past the largest' : `…${binary(bits & 15n, 4)} ${(bits & 1n) === 0n
            ? 'even' : 'odd'}`;
        picture.append(last);
    }
    if (line.places.x87 !== undefined) {
        const x87 = svg('path', { d: `M ${at(line.places.x87)} ${y - 4} l -5 -10 h 10 z`, class: 'gap-x87' });
        x87.append(svg('title', {}));
        x87.firstChild.textContent = 'where x87\'s first rounding lands';
        picture.append(x87);
    }
    picture.append(svg('path', { d: `M ${at(line.places.exact)} ${y - 4} l -6 -12 h 12 z`, class: 'gap-exact' }));
    const exactLabel = svg('text', { x: Math.min(Math.max(at(line.places.exact), 60), 260), y: 10,
        'text-anchor': 'middle', class: 'gap-label' });
    exactLabel.textContent = 'exact';
    picture.append(exactLabel);
}

// A product past the largest number before rounding: the largest number,
// and the segment from it open toward the overflow, where the product lies.
function showOverflowGap(picture, facts, [left, right, y]) {
    const words = terms(facts.format);
    picture.append(svg('line', { x1: left, y1: y, x2: right - 40, y2: y, class: 'gap-line' }),
        svg('line', { x1: right - 40, y1: y, x2: right, y2: y, class: 'gap-line gap-open' }),
        svg('circle', { cx: left, cy: y, r: 6, class: 'gap-end' }),
        svg('path', { d: `M ${right - 20} ${y - 4} l -6 -12 h 12 z`, class: 'gap-exact' }));
    const largest = svg('text', { 'x': left, 'y': y + 24, 'text-anchor': 'start', 'class': 'gap-label' });
    largest.textContent = words.largestValue;
    const end = svg('text', { 'x': right, 'y': y + 40, 'text-anchor': 'end', 'class': 'gap-label' });
    end.textContent = `${words.end} and past: overflow`;
    picture.append(largest, end);
}

// The card with no product, where an operand is not valid: its numbers and
// lamps empty, and its figure saying why.
function clearProductCard(why) {
    ['card-a', 'card-b', 'card-product', 'card-result'].forEach((id) => element(id).replaceChildren());
    element('exception-lamps').querySelectorAll('[data-flag]').forEach((lamp) => {
        lamp.dataset.raised = 'false';
        lamp.querySelector('.lamp-state').textContent = '';
    });
    figureToDraw('gap-figure', 'gap-caption', why).figure.dataset.kind = 'none';
}

// The card, for the facts of the reals' product and its bits.
function showProductCard(facts, productBits) {
    showNumber('card-a', facts.a.bits, facts.format);
    showNumber('card-b', facts.b.bits, facts.format);
    showNumber('card-product', productBits, facts.format);
    element('card-result').textContent = shortestTextIn(productBits, facts.format);
    element('exception-lamps').querySelectorAll('[data-flag]').forEach((lamp) => {
        const raised = facts.flags.includes(lamp.dataset.flag);
        lamp.dataset.raised = String(raised);
        lamp.querySelector('.lamp-state').textContent = raised ? 'raised' : 'not raised';
    });
    showGapFigure(facts);
}

module.exports = { showProductCard, clearProductCard, showGapFigure };
