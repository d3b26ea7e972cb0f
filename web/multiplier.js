// The page's view "Inside the multiplier": the product of the two reals'
// significands, 53 x 53 for doubles and as many as the reals' format has,
// or of the integers' 32-bit patterns, 32 x 32, as a circuit forms it, one
// stage at a time: the array of partial products, Booth's rows, each level
// of Dadda's tree, and the final add. Each bit is a
// dot in its column, shaped by where it comes from; the cut with the guard,
// round and sticky columns, or the boundary of the low 32 columns, are drawn
// through the columns. The lesson's model of the multiplier, in the page's
// module (routine.js), works out every bit; this script draws them, and only
// once the view is opened.
//
// explorer.js calls attach.
'use strict';

const { stickyFromTrailingZeros } = require('./arithmetic.js');
const { multiplierStageTitle, multiplierMarksText, stickyText, noSignificandProductText } = require('./wording.js');

const element = (id) => document.getElementById(id);

// One stage as rows of dots: each row a string of origin letters (. for
// no bit) and one of bits, most significant first.
function stages(model) {
    const { width } = model;
    const columns = 2 * width;
    const list = [{ kind: 'array', rows: model.array, origins: model.array_origins }];
    list.push({
        kind: 'booth', rows: model.booth.rows,
        // Booth's row i starts at column 2i, and runs to the left edge, its sign extended.
        origins: model.booth.rows.map((row, i) => 'p'.repeat(columns - 2 * i) + '.'.repeat(2 * i)),
    });
    model.levels.forEach((level, index) => {
        list.push({
            kind: 'level', level: index + 1, rows: level.rows, origins: level.origins,
            full: level.full_adders, half: level.half_adders,
        });
    });
    const last = list[list.length - 1];
    const product = BigInt('0x' + model.product).toString(2).padStart(columns, '0');
    list.push({
        kind: 'final', rows: [...last.rows, product], origins: [...last.origins, 'f'.repeat(columns)],
        hex: model.product,
    });
    return list;
}

// Each dot's shape, an SVG subpath that starts at its cell's column x
// and row y, in a grid of unit squares: a circle, a square, a triangle
// or a diamond.
const SHAPES = {
    p: ['partial', (x, y) => `M${x + 0.1} ${y + 0.5}a.4 .4 0 1 0 .8 0a.4 .4 0 1 0-.8 0`],
    s: ['sum', (x, y) => `M${x + 0.1} ${y + 0.1}h.8v.8h-.8z`],
    c: ['carry', (x, y) => `M${x + 0.1} ${y + 0.9}l.4-.8.4 .8z`],
    f: ['final', (x, y) => `M${x + 0.1} ${y + 0.5}l.4-.4.4 .4-.4 .4z`],
};

// The dots of a stage, as SVG: one path for each origin and bit, a 1
// filled and a 0 pale, each dot a subpath in its row and column; the
// final add's row stands a row apart. A few paths, not an element for
// each dot, so that thousands of dots are drawn at once.
function dotsSvg(stage) {
    const paths = {};
    const last = stage.origins.length - 1;
    stage.origins.forEach((origin, row) => {
        const y = row + (stage.kind === 'final' && row === last ? 1 : 0);
        for (let column = 0; column < origin.length; column += 1) {
            const letter = origin[column];
            if (letter !== '.') {
                const [name, shape] = SHAPES[letter];
                const key = `${name} ${stage.rows[row][column] === '1' ? 'one' : 'zero'}`;
                (paths[key] ??= []).push(shape(column, y));
            }
        }
    });
    const svg = Object.entries(paths).map(([key, shapes]) => `<path class="dot ${key}" d="${shapes.join('')}"/>`);
    return { svg: svg.join(''), height: last + 1 + (stage.kind === 'final' ? 1 : 0) };
}

// A marker through the columns from weight `high` down to weight `low`
// (a band), or, with low = high + 1, a line at the left edge of column high.
function markerHtml(kind, columns, high, low) {
    const clampedHigh = Math.min(high, columns - 1);
    const clampedLow = Math.max(low, 0);
    if (clampedLow > clampedHigh + 1 || (kind !== 'cut' && kind !== 'boundary' && clampedLow > clampedHigh)) {
        return '';
    }
    const left = ((columns - 1 - clampedHigh) / columns) * 100;
    const width = ((clampedHigh - clampedLow + 1) / columns) * 100;
    return `<span class="marker ${kind}" data-high="${high}" data-low="${low}" ` +
        `style="left:${left.toFixed(4)}%;width:${Math.max(width, 0).toFixed(4)}%"></span>`;
}

// The view's product: the significands of two finite reals other than
// zero, with the number of bits below the cut, or the integers' patterns.
function realProduct(facts) {
    if (facts === null || facts.steps === null || facts.steps.p === 0n) {
        return null;
    }
    // The routine's significands, in the reals' format: a subnormal
    // one's first 1 moved up to the hidden bit, bit 52 in a double.
    const unpacked = (operand) => operand.significand;
    return { width: facts.format.precision, a: unpacked(facts.a), b: unpacked(facts.b),
        below: facts.steps.below };
}

function integerProduct(integers) {
    if (integers === null) {
        return null;
    }
    return { width: 32, a: BigInt.asUintN(32, integers.i), b: BigInt.asUintN(32, integers.j), below: null };
}

// Sets up the view in #multiplier, a <details>: `operands()` gives the
// page's current { facts, integers }, either null when its fields are
// not valid, and `routine()` the module's routine. The view is built
// when first opened, and redrawn when the operands change while it is
// open.
function attach(operands, routine) {
    const view = element('multiplier');
    const state = { which: 'real', stage: 0, key: null, stages: null, built: false };

    function product() {
        const { facts, integers } = operands();
        return state.which === 'real' ? realProduct(facts) : integerProduct(integers);
    }

    function build() {
        const body = view.querySelector('.multiplier-body');
        body.replaceChildren(element('multiplier-template').content.cloneNode(true));
        view.addEventListener('click', (event) => {
            const button = event.target.closest('button');
            if (!button || button.getAttribute('aria-disabled') === 'true') {
                return;
            }
            if (button.dataset.product) {
                state.which = button.dataset.product;
                state.stage = 0;
                draw();
            } else if (button.dataset.move) {
                state.stage += Number(button.dataset.move);
                drawStage();
            }
        });
        state.built = true;
    }

    // Works out the stages for the current operands, once for each.
    function draw() {
        const current = product();
        // The reals' significands have as many bits as their format's precision.
        const precision = operands().facts?.format.precision ?? 53;
        element('multiplier-real').querySelector('[data-term="square"]').textContent =
            `${precision} × ${precision}`;
        view.querySelectorAll('[data-product]').forEach((button) => {
            button.setAttribute('aria-pressed', String(button.dataset.product === state.which));
        });
        const shown = element('multiplier-shown');
        const none = element('multiplier-none');
        shown.hidden = current === null;
        none.hidden = current !== null;
        if (current === null) {
            const { facts } = operands();
            none.textContent = state.which === 'real' ? noSignificandProductText(facts)
                : 'The integers\' fields do not hold two 32-bit integers: there is no product to form.';
            state.key = null;
            return;
        }
        const key = `${current.width} ${current.a} ${current.b}`;
        const another = key !== state.key;
        if (another) {
            state.key = key;
            state.current = current;
            state.stages = stages(routine().multiplier(current.width, current.a, current.b));
        }
        drawMarks(current);
        drawStage();
        if (another) {
            showLine();
        }
    }

    // Where the grid is wider than its box, a new product's columns open
    // scrolled to the cut, or to the line of the low 32 columns, in the
    // middle of the box; the learner scrolls from there.
    function showLine() {
        const box = element('multiplier-scroll');
        const line = box.querySelector('.marker.cut, .marker.boundary');
        if (line && box.scrollWidth > box.clientWidth) {
            box.scrollLeft = line.offsetLeft - box.clientWidth / 2;
        }
    }

    function drawMarks(current) {
        const columns = 2 * current.width;
        const { below } = current;
        const marks = below === null ? markerHtml('low', columns, 31, 0) + markerHtml('boundary', columns, 31, 32)
            : markerHtml('sticky', columns, below - 3, 0) + markerHtml('round', columns, below - 2, below - 2) +
              markerHtml('guard', columns, below - 1, below - 1) + markerHtml('cut', columns, below - 1, below);
        element('multiplier-marks').innerHTML = marks;
        element('multiplier-marks-text').textContent = multiplierMarksText(current.width, below);
        const sticky = element('multiplier-sticky');
        sticky.hidden = below === null;
        sticky.textContent = below === null ? ''
            : stickyText(stickyFromTrailingZeros(current.a, current.b, below - 2), below - 2);
        element('multiplier-low').hidden = below !== null;
    }

    function drawStage() {
        const list = state.stages;
        state.stage = Math.min(Math.max(state.stage, 0), list.length - 1);
        const stage = list[state.stage];
        const { width } = state.current;
        const grid = element('multiplier-grid');
        grid.style.setProperty('--columns', String(2 * width));
        grid.dataset.stage = stage.kind;
        const { svg, height } = dotsSvg(stage);
        const dots = element('multiplier-dots');
        dots.setAttribute('viewBox', `0 0 ${2 * width} ${height}`);
        dots.innerHTML = svg;
        const title = multiplierStageTitle(state.current.width, stage, state.stage, list.length);
        element('multiplier-stage').textContent = title;
        grid.setAttribute('aria-label', title);
        element('multiplier-prev').setAttribute('aria-disabled', String(state.stage === 0));
        element('multiplier-next').setAttribute('aria-disabled', String(state.stage === list.length - 1));
        const final = element('multiplier-final');
        final.hidden = stage.kind !== 'final';
        final.textContent = stage.kind === 'final' ? finalText(stage) : '';
    }

    // The product's bits, and its hex digits, as many as the columns
    // hold, in groups of four from the right, as the lesson's helper
    // prints hex.
    function finalText(stage) {
        const bits = stage.rows[stage.rows.length - 1];
        const grouped = (digits) => digits.replace(/\B(?=(?:[0-9a-f]{4})+$)/g, ' ');
        const hex = stage.hex.padStart(Math.ceil(bits.length / 4), '0');
        if (state.current.below === null) {
            return `The low 32 columns, polsmos's result: ${bits.slice(32)}, in hex ${grouped(hex.slice(-8))}.`;
        }
        return `The ${bits.length}-bit product, which the steps above cut and round: ${bits}, in hex ` +
            `${grouped(hex)}.`;
    }

    view.addEventListener('toggle', () => {
        if (view.open) {
            if (!state.built) {
                build();
            }
            draw();
        }
    });

    return {
        // Redraws the open view for new operands.
        update() {
            if (view.open && state.built) {
                draw();
            }
        },
        // Opens the view on one product: 'real' or 'integer'.
        open(which) {
            state.which = which;
            view.open = true;
        },
    };
}

module.exports = { attach };
