// What the page's sentences must and must not say, against the facts that
// expected_values.py works out apart from the page: the steps' sentences
// (#real-steps), the summary above the number line, and the labels of the
// line's ends. contradictions() lists every sentence that says what the
// facts deny, or leaves out what they hold; both the Node tests of the
// sentences and the browser's check of the page read through it.
'use strict';

const hasZeroOperand = (facts) => facts.a_kind === 'zero' || facts.b_kind === 'zero';

// Each claim: the sentence's id, what it is, the words that state it, and
// whether the facts of a case (and its expected figures) hold it. A sentence
// must use the words exactly when the facts hold the claim.
const CLAIMS = [
    ['special-sentence', 'a NaN operand', /^A NaN operand\b/, (facts) => facts.special === 'NaN operand'],
    ['special-sentence', 'infinity times zero', /^Infinity times zero\b/,
        (facts) => facts.special === 'infinity times zero'],
    ['special-sentence', 'an infinite operand', /^An infinity times\b/, (facts) => facts.special === 'infinite operand'],
    ['special-sentence', 'a zero operand', /^A zero operand\b/,
        (facts) => facts.special === null && hasZeroOperand(facts)],
    ['special-sentence', 'no special operand', /^None\b/, (facts) => facts.special === null && !hasZeroOperand(facts)],
    ['exponents-sentence', 'no exponents to add, for an infinity, a NaN or a zero', /^Not reached\b/,
        (facts) => facts.special !== null || hasZeroOperand(facts)],
    ['cut-sentence', 'a cut that no double has, moved up to 2^-1074', /\bNo double has a bit below 2\^-1074\b/,
        (facts) => facts.below_normal && facts.gap_case !== null && !hasZeroOperand(facts)],
    ['cut-sentence', 'a double\'s 53 bits from the first 1', /^A double keeps 53 significant bits\b/,
        (facts) => !facts.below_normal && facts.special === null && !hasZeroOperand(facts)],
    ['step-range', 'the cut moved for a product below the normal range', /\bso that the cut is at\b/,
        (facts) => facts.below_normal],
    ['step-decision', 'exact, nothing rounded', /\b(?:is|and) exact\b/, (facts) => facts.gap_case === 'exact'],
    ['step-decision', 'a tie', /\ba tie\b/, (facts) => facts.gap_case === 'tie'],
    ['step-decision', 'below half', /\bless than half\b/, (facts) => facts.gap_case === 'below half'],
    ['step-decision', 'above half', /\bmore than half\b/, (facts) => facts.gap_case === 'above half'],
    ['step-decision', 'rounded away from zero', /\brounded (?:up|away from zero)\b/,
        (facts) => facts.direction === 'away from zero'],
    ['step-decision', 'rounded towards zero', /\brounded (?:down|towards zero)\b/,
        (facts) => facts.direction === 'towards zero'],
    ['step-decision', 'a carry out of the 53 bits', /\bcarries out of the 53 bits\b/,
        (facts) => facts.carry === 'out of the 53 bits'],
    ['step-decision', 'a carry into one more bit', /\bcarries into the next place\b/,
        (facts) => facts.carry === 'into one more bit'],
    ['step-decision', 'the first bit, with no carry', /\bthe first significant bit, 2\^-1074, with nothing to carry\b/,
        (facts) => facts.carry === 'a first bit'],
    ['step-decision', 'overflow', /\boverflows\b/, (facts) => facts.overflow !== 'none'],
    ['step-overflow', 'overflow', /\bOverflow\b/, (facts) => facts.overflow !== 'none'],
    ['step-overflow', 'overflow before rounding', /\b2\^1024 or more before rounding\b/,
        (facts) => facts.overflow === 'before rounding'],
    ['step-overflow', 'no overflow', /^Not above the range\b/,
        (facts) => facts.overflow === 'none' && !hasZeroOperand(facts)],
    ['step-range', 'a subnormal result', /\bthe result is subnormal\b/,
        (facts) => facts.product_kind === 'subnormal'],
    ['step-range', 'tiny before rounding', /\bTiny before rounding\b/, (facts) => facts.below_normal],
    ['step-range', 'tiny after rounding, with no bound on the exponent', /\btiny after rounding too\b/,
        (facts) => facts.below_normal && (facts.rounding_case === 'exact' || facts.flags.includes('underflow'))],
    ['step-range', 'underflow raised, as x86-64 raises it', /\bunderflow is raised\b/,
        (facts) => facts.flags.includes('underflow')],
    ['step-flags', 'no exception raised', /^No exception is raised\b/, (facts) => facts.flags.length === 0],
    ['step-flags', 'invalid raised', /\bInvalid:/, (facts) => facts.flags.includes('invalid')],
    ['step-flags', 'overflow raised', /\bOverflow:/, (facts) => facts.flags.includes('overflow')],
    ['step-flags', 'underflow raised', /\bUnderflow:/, (facts) => facts.flags.includes('underflow')],
    ['step-flags', 'inexact raised', /\bInexact:/, (facts) => facts.flags.includes('inexact')],
    ['step-range', 'below half the smallest subnormal', /\bbelow half\b/,
        (facts) => facts.product_kind === 'zero' && facts.rounding_case === 'below half'],
    ['step-range', 'exactly half the smallest subnormal', /\bexactly half\b/,
        (facts) => facts.product_kind === 'zero' && facts.rounding_case === 'tie'],
    ['step-range', 'a product not below the normal range', /^Not below the range\b/,
        (facts) => !facts.below_normal && !hasZeroOperand(facts)],
    ['step-range', 'rounded up into the normal range', /\bthe smallest normal double\.$/,
        (facts) => facts.below_normal && facts.product_kind === 'normal'],
    ['step-x87', 'x87 gives another result', /\banother result\b|\boverflows to infinity\b/,
        (facts) => facts.x87 !== 'same'],
    ['step-x87', 'x87 overflows', /\boverflows to infinity\b/, (facts) => facts.x87 === 'infinity'],
    ['step-x87', 'x87 overflows where polsmos2 does not', /\bwhere polsmos2 does not\b/,
        (facts) => facts.x87 === 'infinity' && facts.overflow === 'none'],
    ['step-x87', 'x87\'s first rounding made a tie', /\ba tie that the exact product did not have\b/,
        (facts) => facts.x87_made_tie],
    ['rounding-summary', 'a NaN product', /\bthe product is NaN\b/,
        (facts) => ['NaN operand', 'infinity times zero'].includes(facts.special)],
    ['rounding-summary', 'an infinite operand, and an infinite product', /\bAn infinite operand gives an infinite\b/,
        (facts) => facts.special === 'infinite operand'],
    ['rounding-summary', 'a tie settled to even', /\btie\b.*\beven\b/, (facts) => facts.gap_case === 'tie'],
    ['rounding-summary', 'overflow', /\boverflow\b/, (facts) => facts.overflow !== 'none'],
    ['rounding-summary', 'a subnormal result', /\bsubnormal\b/, (facts) => facts.product_kind === 'subnormal'],
    ['rounding-summary', 'exact', /\bthe exact product is a double\b/i,
        (facts) => facts.rounding_case === 'exact'],
    ['rounding-summary', 'x87, rounding twice, gives the same', /\bx87, rounding twice, gives the same\b/,
        (facts) => facts.x87 === 'same' && facts.special === null && facts.overflow !== 'before rounding'],
    ['rounding-summary', 'x87, with nothing to round, gives the same', /\bx87 gives the same\b/,
        (facts) => facts.x87 === 'same' && (facts.special !== null || facts.overflow === 'before rounding')],
    ['rounding-summary', 'x87 gives the one below', /\banother result, the one below\b/,
        (facts) => facts.x87 === 'below'],
    ['rounding-summary', 'x87 gives the one above', /\banother result, the one above\b/,
        (facts) => facts.x87 === 'above'],
    ['rounding-summary', 'x87 gives infinity', /\banother result, infinity\b/, (facts) => facts.x87 === 'infinity'],
    ['rounding-summary', 'polsmos2 returns the one below', /\bpolsmos2 returns the one below\b/,
        (facts, summary) => summary.chosen === 'below'],
    ['rounding-summary', 'polsmos2 returns the one above', /\bpolsmos2 returns the one above\b/,
        (facts, summary) => summary.chosen === 'above'],
    ['above-label', 'a double above', /^above$/, (facts, summary, expected) => !/inf$/.test(expected['real-above'])],
    ['below-label', 'a double below', /^below$/,
        (facts, summary, expected) => facts.rounding_case !== 'exact' && !/inf$/.test(expected['real-below'])],
    ['below-label', 'the exact product, returned as it is', /^returned$/, (facts) => facts.rounding_case === 'exact'],
];

// The sentences of a case that says nothing of a finite product's steps
// (an infinite or NaN operand) are empty: no claim is read from them.
function contradictions(sentences, testCase) {
    const found = [];
    for (const [id, claim, words, holds] of CLAIMS) {
        const text = sentences[id] ?? '';
        if (text === '') {
            continue;
        }
        const says = words.test(text);
        const meant = Boolean(holds(testCase.facts, testCase.summary, testCase.expected));
        if (says !== meant) {
            found.push(`#${id} ${says ? 'says' : 'does not say'} ${claim}, which the facts ${meant ? 'hold' : 'deny'}:` +
                ` "${text}"`);
        }
    }
    return found;
}

const SENTENCE_IDS = [...new Set(CLAIMS.map(([id]) => id))];

module.exports = { contradictions, SENTENCE_IDS };
