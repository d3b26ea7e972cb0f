// The number line of the page: the exact product between the numbers
// around it, its marks placed from the facts' line, the distances in steps
// and the labels of its ends.
'use strict';

const { exactDecimal, shortSteps } = require('./arithmetic.js');
const { lineEndLabels } = require('./wording.js');
const { element, show } = require('./page_output.js');

const MARKS = ['below', 'above', 'exact', 'midpoint', 'x87'];

function placeMarks(positions) {
    for (const mark of MARKS) {
        const node = element(`${mark}-mark`);
        node.hidden = positions[mark] === undefined;
        node.style.left = node.hidden ? '' : `${(positions[mark] * 100).toFixed(4)}%`;
    }
}

// The number line: its marks, the distances in steps, and the labels of
// its ends.
function showNumberLine(facts) {
    const figure = element('number-line-figure');
    const { line } = facts;
    ['steps-below', 'steps-above', 'steps-below-short', 'steps-above-short'].forEach((id) => show(id, ''));
    const labels = line === null ? { below: 'below', above: 'above' } : lineEndLabels(facts);
    element('below-mark').querySelector('.label').textContent = labels.below;
    element('above-mark').querySelector('.label').textContent = labels.above;
    placeMarks(line === null ? {} : line.places);
    element('below-mark').classList.toggle('chosen', line !== null && line.chosen !== 'above');
    element('above-mark').classList.toggle('chosen', line?.chosen === 'above');
    if (line === null) {
        figure.dataset.kind = facts.overflow === 'before rounding' ? 'overflow' : 'none';
        return;
    }
    if (line.chosen === null) {
        figure.dataset.kind = 'exact';
        show('steps-below', '0');
        show('steps-above', '0');
        return;
    }
    figure.dataset.kind = 'rounded';
    show('steps-below', exactDecimal(line.stepsBelow));
    show('steps-above', exactDecimal(line.stepsAbove));
    show('steps-below-short', shortSteps(line.stepsBelow));
    show('steps-above-short', shortSteps(line.stepsAbove));
}

module.exports = { showNumberLine };
