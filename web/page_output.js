// Writing to the page: text and bits into an element, an operand's bits as
// buttons that the keyboard moves among, an exact decimal with its short
// form, an operand's message, and a section emptied. No state: each function
// writes what it is given.
'use strict';

const { binary } = require('./arithmetic.js');

const element = (id) => document.getElementById(id);

function show(id, text) {
    element(id).textContent = text;
}

// Writes bits into an element, each run of them in a span of the given
// class, with a space between runs but before a marked one.
function showBits(id, runs) {
    const target = element(id);
    target.replaceChildren();
    runs.forEach(([bits, className], index) => {
        if (index > 0 && !['low', 'cut', 'dropped'].includes(className)) {
            target.append(' ');
        }
        const run = document.createElement(className === 'low' ? 'mark' : 'span');
        run.className = className;
        run.textContent = bits;
        target.append(run);
    });
}

// An exact decimal with more significant digits than LONG_DECIMAL is
// shown short first: its first HEAD_DIGITS significant digits, how many
// are left out, and its last TAIL_DIGITS, in place or, far from 1, times a
// power of ten; null for one short enough to show whole. The head runs
// three digits past the 17 that the shortest text of any double needs,
// so that the last digit typed, which strtod rounded, shows as the
// digits it stands for: 2.2250738585072014e-308 as 2.2250738585072013830….
const LONG_DECIMAL = 30;
const HEAD_DIGITS = 20;
const TAIL_DIGITS = 6;

function shortDecimal(text) {
    const match = /^(-?)(\d+)(?:\.(\d+))?$/.exec(text);
    if (!match) {
        return null;
    }
    const [, sign, whole, fraction = ''] = match;
    const significant = (whole + fraction).replace(/^0+/, '');
    if (significant.length <= LONG_DECIMAL) {
        return null;
    }
    const power = whole.length - 1 - (whole.length + fraction.length - significant.length);
    const left = `…(${significant.length - HEAD_DIGITS - TAIL_DIGITS} digits)…${significant.slice(-TAIL_DIGITS)}`;
    if (power < -4 || power >= 20) {
        return `${sign}${significant[0]}.${significant.slice(1, HEAD_DIGITS)}${left} × 10^${power}`;
    }
    let seen = 0;
    let end = text.search(/[1-9]/);
    while (seen < HEAD_DIGITS) {
        seen += /\d/.test(text[end]) ? 1 : 0;
        end += 1;
    }
    return text.slice(0, end) + left;
}

// Shows an exact decimal, and, for a long one, its short form as the
// summary that opens it: the digits are one press away. A short one is
// shown open, with no summary.
function showDigits(id, text) {
    show(id, text);
    const short = shortDecimal(text);
    const digits = element(id).closest('details');
    show(`${id}-short`, short ?? '');
    if (short === null) {
        digits.open = true;
    } else if (digits.dataset.whole === 'true') {
        digits.open = false;
    }
    digits.dataset.whole = String(short === null);
}

// An operand's bits as buttons, most significant first, each of which
// flips its bit: the buttons stay in place from one value to the next, so
// that the keyboard's focus stays on the one pressed. The bits are one
// stop of the Tab key, the one last focused, and the arrow keys, Home and
// End move among them (moveAmongBits).
function showBitButtons(id, bits, width, runs) {
    const target = element(id);
    if (target.querySelectorAll('button').length !== width) {
        target.replaceChildren();
        let place = width;
        runs.forEach(([length, className], index) => {
            if (index > 0) {
                target.append(' ');
            }
            const run = document.createElement('span');
            run.className = className;
            for (let count = 0; count < length; count += 1) {
                place -= 1;
                const button = document.createElement('button');
                button.type = 'button';
                button.dataset.place = String(place);
                button.tabIndex = place === width - 1 ? 0 : -1;
                run.append(button);
            }
            target.append(run);
        });
    }
    const text = binary(bits, width);
    target.querySelectorAll('button').forEach((button, index) => {
        button.textContent = text[index];
        button.setAttribute('aria-label', `bit ${button.dataset.place}: ${text[index]}, press to flip`);
    });
}

// The keys that move the focus among an operand's bits, each to the bit it
// names: the next or previous one, or the first or last.
const BIT_KEYS = {
    ArrowLeft: (index) => index - 1, ArrowRight: (index) => index + 1,
    Home: () => 0, End: (index, count) => count - 1,
};

function moveAmongBits(event) {
    const button = event.target.closest('.bits[role="group"] button');
    if (!button || !(event.key in BIT_KEYS)) {
        return;
    }
    const buttons = [...button.closest('.bits').querySelectorAll('button')];
    const next = BIT_KEYS[event.key](buttons.indexOf(button), buttons.length);
    if (next >= 0 && next < buttons.length) {
        buttons[next].focus();
    }
    event.preventDefault();
}

// The bit last focused is the one that the Tab key comes back to.
function keepBitTabStop(event) {
    const button = event.target.closest('.bits[role="group"] button');
    if (button) {
        button.closest('.bits').querySelectorAll('button').forEach((other) => {
            other.tabIndex = other === button ? 0 : -1;
        });
    }
}

// Shows an operand's message in its role="alert" element, or clears it,
// and marks the field it is about invalid: its text, or its bits in hex.
// Returns whether the operand is valid.
function report(id, parsed, fieldId = id) {
    element(id + '-error').textContent = parsed.error ?? '';
    [element(id), element(`${id}-hex`)].filter(Boolean).forEach((field) => field.removeAttribute('aria-invalid'));
    if (parsed.error) {
        element(fieldId).setAttribute('aria-invalid', 'true');
    }
    return !parsed.error;
}

// Empties every result of a section; what it shows comes back with valid operands.
function clear(section) {
    element(section).querySelectorAll('[data-out]').forEach((output) => output.replaceChildren());
    element(section).dataset.stale = 'true';
}

// An SVG element, for the figures: `name` with its attributes, and its
// text if given.
function svg(name, attributes, text) {
    const node = document.createElementNS('http://www.w3.org/2000/svg', name);
    Object.entries(attributes).forEach(([key, value]) => node.setAttribute(key, String(value)));
    if (text !== undefined) {
        node.textContent = text;
    }
    return node;
}

// A figure made ready to draw anew: its picture emptied, and `label` as
// the picture's label and as the caption's text. Its element and picture.
function figureToDraw(id, captionId, label) {
    const figure = element(id);
    const picture = figure.querySelector('svg');
    picture.replaceChildren();
    picture.setAttribute('aria-label', label);
    show(captionId, label);
    return { figure, picture };
}

module.exports = {
    element, show, showBits, showDigits, shortDecimal, showBitButtons, moveAmongBits, keepBitTabStop, report, clear, svg,
    figureToDraw,
};
