// Practice on the page: the problem of a seed in the reals' fields, with
// every figure that gives its answers away hidden (explorer.css) until the
// learner checks them; the questions, the check, the score and the
// learner's record. The address keeps the seed. The page's state is
// explorer.js's, which it hands over with the few of its functions that
// practice needs: attach({ state, setRealBits }).
'use strict';

const practice = require('./practice.js');
const { realFacts } = require('./arithmetic.js');
const {
    practiceReason, practiceFlagsOnlyText, noFlagsText, practiceCutText, practiceByHandText,
} = require('./wording.js');
const { element, show } = require('./page_output.js');
const { drawStrip } = require('./cut_figure.js');

// The answer after a cell's tap: not answered, then 0, then 1, then not
// answered again.
const NEXT_ANSWER = { '': '0', '0': '1', '1': '' };

function attach({ state, setRealBits }) {
    // Practice (practice.js): the problem of a seed in the reals' fields,
    // with every figure that gives its answers away hidden (explorer.css)
    // until the learner checks them. The address keeps the seed.

    // Sets the seed's problem in the reals' fields, its questions unanswered;
    // showReals then asks them, from the product's facts.
    function showProblem(seed) {
        // In the reals' format, whose bits below the cut the module's record gives.
        const { a, b } = practice.problem(seed, (aBits, bBits) => realFacts(aBits, bBits, state.routine, state.format)
            .steps, state.format);
        state.practiceSeed = seed;
        setRealBits('a', a);
        setRealBits('b', b);
        element('practice').hidden = false;
        element('practice-leave').hidden = true;
        element('practice-form').reset();
        element('practice-feedback').replaceChildren();
        element('practice-score').textContent = '';
        showProgress(readRecord());
        document.body.dataset.practice = 'asking';
    }

    // What the problem asks, from its product's facts, and the exceptions as
    // the chosen machine raises them.
    function showProblemQuestions(facts) {
        const bitsAsked = practice.questions(facts).includes('guard');
        element('practice-problem').textContent = `Problem ${state.practiceSeed}: ${element('a').value} × ` +
            `${element('b').value}, in the reals' fields below. ` + (!bitsAsked ? practiceFlagsOnlyText(facts)
            : facts.flags === null ? 'Say what the bits below the cut are and which way the significand rounds; ' +
                `then check. ${noFlagsText(facts.machine)}`
                : 'Say what the bits below the cut are, which way the significand rounds, and which exceptions are ' +
                  'raised; then check.');
        element('practice-product-line').hidden = !bitsAsked;
        element('practice-product').textContent = bitsAsked ? `${facts.steps.kept}|${facts.steps.dropped}` : '';
        element('practice-cut').hidden = !bitsAsked;
        if (bitsAsked) {
            drawStrip(element('practice-strip'), facts);
        }
        showCellAnswers();
        show('practice-cut-note', [bitsAsked && facts.belowNormal ? practiceCutText(facts) : '',
            bitsAsked && 2 * facts.format.precision <= 8 ? practiceByHandText(facts.format) : '']
            .filter(Boolean).join(' '));
        element('practice-bits').hidden = !bitsAsked;
        element('practice-flags').hidden = facts.flags === null;
        const machine = element('machine').value;
        element('practice-flags-legend').textContent = `The exceptions raised, as ${machine === state.machineChoices[0].name
            ? 'x86-64' : machine} raises them: check each`;
    }

    // The cells' buttons say the answers chosen, as the fields hold them.
    function showCellAnswers() {
        element('practice-cut').querySelectorAll('[data-answer]').forEach((cell) => {
            const field = cell.dataset.answer;
            const answer = element(`predict-${field}`).value;
            const shown = `${field[0].toUpperCase()} ${answer === '' ? '?' : answer}`;
            cell.textContent = shown;
            cell.setAttribute('aria-label', `${shown}: the ${field} bit, ${answer === '' ? 'not answered' : answer}`);
        });
    }
    element('practice-cut').addEventListener('click', (event) => {
        const cell = event.target.closest('[data-answer]');
        if (cell) {
            const field = element(`predict-${cell.dataset.answer}`);
            field.value = NEXT_ANSWER[field.value];
            showCellAnswers();
        }
    });
    element('practice-bits').addEventListener('change', showCellAnswers);

    function leavePractice() {
        if (state.practiceSeed === null) {
            return;
        }
        state.practiceSeed = null;
        element('practice').hidden = true;
        element('practice-leave').hidden = true;
        delete document.body.dataset.practice;
    }

    // An operand changed during a problem: the practice asks whether to leave
    // the problem, and keeps it, its answers hidden and its seed in the
    // address, until the learner says.
    function askToLeavePractice() {
        if (state.practiceSeed === null) {
            return;
        }
        element('practice-leave-question').textContent = `The operands are no longer problem ${state.practiceSeed}'s. ` +
            'Leave the problem and see every step, or go back to it?';
        element('practice-leave').hidden = false;
    }

    // The facts of the problem's product, with the exceptions of the chosen
    // machine, and for a machine other than x86-64 its name and rules, which
    // the reasons follow.
    function practiceFacts() {
        const facts = state.shownFacts;
        const chosen = state.machineChoices.find(({ name }) => name === element('machine').value);
        if (chosen === state.machineChoices[0]) {
            return facts;
        }
        return { ...facts, flags: facts.machines.get(chosen.name).flags, machine: chosen };
    }

    // The learner's record (practice.js), kept in this browser's
    // localStorage; a browser that keeps none starts from an empty one.
    const RECORD_KEY = 'mulshow-practice';

    function readRecord() {
        try {
            return practice.parseRecord(localStorage.getItem(RECORD_KEY) ?? '');
        } catch {
            return practice.emptyRecord();
        }
    }

    function keepRecord(record) {
        try {
            localStorage.setItem(RECORD_KEY, JSON.stringify(record));
        } catch {
            // A browser that keeps nothing for a page opened from a file: the
            // record lasts as long as the page.
        }
        showProgress(record);
    }

    function showProgress(record) {
        const { checked, allRight } = practice.progress(record);
        const problems = (count) => `${count} ${count === 1 ? 'problem' : 'problems'}`;
        element('practice-progress').textContent = checked === 0 ? 'No problem checked yet.'
            : `${problems(checked)} checked, ${allRight} with every answer right.`;
    }

    function importRecord() {
        try {
            keepRecord(practice.parseRecord(element('practice-record').value));
            element('practice-record-error').textContent = '';
        } catch (error) {
            element('practice-record-error').textContent = `${error.message} Your record is as it was.`;
        }
    }

    // Each answer against the facts, one line each with its reason; then the
    // page shows every step, from the first that the answers are about.
    function checkPractice() {
        const facts = practiceFacts();
        // A bit is '' until chosen, then 0 or 1; the direction '' until chosen.
        const given = Object.fromEntries(practice.questions(facts).map((field) => {
            const input = element(`predict-${field}`);
            return [field, field === 'direction' ? input.value
                : ['guard', 'round', 'sticky'].includes(field) ? (input.value === '' ? '' : Number(input.value))
                    : input.checked];
        }));
        const graded = practice.grade(facts, given, practiceReason);
        const label = (field) => (field === 'direction' ? 'Rounding' : `${field[0].toUpperCase()}${field.slice(1)}`);
        element('practice-feedback').replaceChildren(...graded.map(({ field, answered, correct, reason }) => {
            const line = document.createElement('li');
            line.dataset.field = field;
            line.dataset.correct = answered ? String(correct) : 'unanswered';
            line.textContent = `${label(field)}: ${!answered ? 'not answered' : correct ? 'right' : 'wrong'}, ${reason}.`;
            return line;
        }));
        const { right, asked, unanswered } = practice.score(graded);
        element('practice-score').textContent = asked === 0 ? 'Nothing to check: see why above.'
            : `${right} of ${asked} right.` + (unanswered.length === 0 ? ''
                : ` Not answered: ${unanswered.map((field) => label(field).toLowerCase()).join(', ')}.`);
        if (asked > 0) {
            keepRecord(practice.recorded(readRecord(), state.practiceSeed, graded));
        }
        document.body.dataset.practice = 'revealed';
        // The feedback opens in view, with Next above it, and takes the focus.
        element('practice-result').focus();
    }

    return {
        showProblem, showProblemQuestions, leavePractice, askToLeavePractice, practiceFacts, checkPractice,
        readRecord, importRecord,
    };
}

module.exports = { attach };
