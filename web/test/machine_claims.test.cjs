// What the docs and the page say about a machine's rules, checked against the
// rules that the routine holds, which the page's module exports: every
// sentence of the lesson, the docs and the page's fixed text that names a
// machine and a subject on which machines differ (NaNs, tininess, the
// exceptions) is one of CLAIMS below, word for word, and what each states of
// a machine, its rules and its products under them hold. A sentence reworded,
// or a new one, fails until it is written here on purpose.
//
//   node --test web/test/machine_claims.test.cjs
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { describe, test } = require('node:test');
const routine = require('./routine.cjs');

const TOP = path.join(__dirname, '..', '..');
const DOCUMENTS = ['LESSON.md', 'README.md', 'ARCHITECTURE.md', 'doc/building.md', 'doc/machines.md.in', 'web/index.html'];

// The names the docs give machines beside the routine's own (linux-arm64,
// and arm64 for it), and the subjects on which machines differ.
const MACHINE_WORDS = ['x86-64', 'x86', '64-bit ARM', '32-bit ARM', 'ARM', 'RISC-V', 'PA-RISC', 'SPARC', 'MIPS', 'POWER',
    'IBM Z', 'Alpha', 'WebAssembly', 'x87', 'qemu'];
const SUBJECTS = /NaN|tinin|tiny|underflow|quiet|signall|payload|canonical|exception|inexact|invalid/;

const rulesOf = Object.fromEntries(routine.machines.map(({ name, rules }) => [name, rules]));
const bit = (index) => 1n << BigInt(index);
const productOf = (machine, a, b, format = 'binary64') => {
    const { bits, flags } = routine.product(machine, a, b, format);
    return [bits, flags];
};

// Each sentence that names a machine and a subject on which machines differ,
// where it is written, with what it states as checks of the rules (`holds`:
// each true of the routine's machines), or, where it states no rule of a
// machine, why not.
const CLAIMS = [
    {
        in: 'LESSON.md', says: 'Which NaN, IEEE 754 leaves to the machine: x86\'s has its sign bit set, and prints as `-nan`.',
        holds: [() => rulesOf['linux-amd64'].default_nan >> 63n === 1n],
    },
    {
        in: 'LESSON.md',
        says: 'Before that it notes whether the product is tiny as x86-64 decides it: still below 2⁻¹⁰²² once rounded to ' +
            '53 bits with no bound on the exponent.',
        holds: [() => rulesOf['linux-amd64'].tininess === 'after_rounding'],
    },
    {
        in: 'LESSON.md',
        says: '**A NaN, as x86-64 makes it.** IEEE 754 says that a NaN operand gives a NaN, but leaves its sign and its ' +
            'payload, the fraction bits, to the machine.',
        why: 'a heading, then what IEEE 754 says',
    },
    {
        in: 'LESSON.md',
        says: 'Under x86-64\'s rules, `soft_polsmos2` returns a NaN operand with its sign and payload, quieted, the first ' +
            'operand where both are NaN, and for infinity times zero the NaN that x86 makes, with its sign bit set.',
        holds: [
            () => !rulesOf['linux-amd64'].every_nan_is_default,
            () => rulesOf['linux-amd64'].quieting_sets === bit(51) && rulesOf['linux-amd64'].quieting_clears === 0n,
            () => rulesOf['linux-amd64'].nan_choice === 'first',
            () => productOf('linux-amd64', 0x7ff0000000000000n, 0n)[0] === rulesOf['linux-amd64'].default_nan,
            () => rulesOf['linux-amd64'].default_nan >> 63n === 1n,
        ],
    },
    {
        in: 'LESSON.md',
        says: 
            '**The exceptions, as x86-64 raises them.** A multiplication also raises IEEE 754\'s exceptions, ' +
            'flags that the machine keeps and `fetestexcept` reads: invalid for a signalling NaN operand or ' +
            'infinity times zero, overflow, always with inexact, for a product past the largest double, inexact ' +
            'for a product that is not exact, and underflow for one that is inexact and tiny.',
        holds: [
            () => rulesOf['linux-amd64'].reports_exceptions,
            () => ['invalid', 'overflow', 'underflow', 'inexact'].every((flag) => rulesOf['linux-amd64'].can_raise.includes(flag)),
            () => productOf('linux-amd64', 0x7ff0000000000001n, 0x3ff0000000000000n)[1].join() === 'invalid',
            () => productOf('linux-amd64', 0x7fe0000000000000n, 0x4000000000000000n)[1].join() === 'overflow,inexact',
        ],
    },
    {
        in: 'LESSON.md',
        says: 'Machines decide "tiny" in one of two ways, and `soft_polsmos2_raising` does as x86-64 does: tiny after ' +
            'rounding, below 2⁻¹⁰²² once rounded to 53 bits with no bound on the exponent.',
        holds: [() => rulesOf['linux-amd64'].tininess === 'after_rounding'],
    },
    {
        in: 'LESSON.md',
        says: 'Without `--machine`, `soft_polsmos2` follows x86-64\'s rules, and a NaN that it returns need only be a NaN ' +
            'where the machine\'s is one.',
        why: 'what the lesson\'s checker compares; lesson.soft_product runs it',
    },
    {
        in: 'LESSON.md',
        says: '`--x86-nans` asks for NaNs with the same bits too, as on an x86 processor; `--x86-flags`, for an x86-64 ' +
            'processor, asks for the same exceptions too: `fetestexcept` after each `polsmos2` against ' +
            '`soft_polsmos2_raising`:',
        why: 'the options of the lesson\'s checker, whose run the lesson shows',
    },
    {
        in: 'LESSON.md',
        says: 'The product explorer gives any product on the machine you choose, with a sentence for each way its answer ' +
            'differs from x86-64\'s: [the first case on arm64](web/index.html?a=2.2250738585072009e-308&b=1.0000000000000002' +
            '&machine=linux-arm64#step-on-another-machine:belowNormal=true,tinyAfterRounding=false), which raises ' +
            'underflow where x86-64 does not.',
        holds: [
            () => productOf('linux-arm64', 0x000fffffffffffffn, 0x3ff0000000000001n)[1].includes('underflow'),
            () => !productOf('linux-amd64', 0x000fffffffffffffn, 0x3ff0000000000001n)[1].includes('underflow'),
        ],
    },
    {
        in: 'LESSON.md',
        says: '**Tininess, two ways.** (2⁻¹⁰²² − 2⁻¹⁰⁷⁴) × (1 + 2⁻⁵²) is below 2⁻¹⁰²² before rounding, and rounds up to ' +
            '2⁻¹⁰²²; 2⁻¹⁰²² × (1 − 2⁻⁵³) is below it even when rounded to 53 bits with no bound on the exponent. x86-64 ' +
            'detects tininess after rounding, so the first raises no underflow; 64-bit ARM detects it before, so both do:',
        holds: [
            () => rulesOf['linux-amd64'].tininess === 'after_rounding',
            () => rulesOf['linux-arm64'].tininess === 'before_rounding',
        ],
    },
    {
        in: 'LESSON.md',
        says: '**binary16\'s tininess.** The machines\' rules are written for binary64, and narrow to each format as ' +
            'converting a NaN narrows it: x86-64\'s default NaN, `fff8000000000000`, is `fe00` in binary16.',
        holds: [
            () => rulesOf['linux-amd64'].default_nan === 0xfff8000000000000n,
            () => productOf('linux-amd64', 0x7c00n, 0n, 'binary16')[0] === 0xfe00n,
        ],
    },
    {
        in: 'LESSON.md',
        says: 'Tininess keeps its rule too: (2⁻¹⁴ − 2⁻²⁴) × (1 + 2⁻¹⁰) rounds up to 2⁻¹⁴, binary16\'s smallest normal ' +
            'number, and is tiny on arm64, before rounding, but not on x86-64:',
        holds: [
            () => productOf('linux-arm64', 0x03ffn, 0x3c01n, 'binary16').join() === '1024,underflow,inexact',
            () => productOf('linux-amd64', 0x03ffn, 0x3c01n, 'binary16').join() === '1024,inexact',
        ],
    },
    {
        in: 'LESSON.md',
        says: 'Every pair of the 8-bit formats, 2¹⁶ of them, and drawn ones of the others; with `--machine`, for ' +
            'binary32, each target\'s `float` multiplication too, bits and exceptions, and for binary16 x86-64\'s ' +
            'F16C instructions, which convert to `float` and back around a `float` product, exact because 24 bits ' +
            'hold the 22 of two 11-bit significands:',
        why: 'what the lesson\'s checker of the narrow formats compares; the lesson.soft_formats tests run it',
    },
    {
        in: 'LESSON.md',
        says: 'Before its verdict, on a processor with AVX512-BF16, it shows a machine that differs: x86-64\'s own ' +
            'conversion to bfloat16, `vcvtneps2bf16`, after a `float` product, which reads a subnormal float as zero ' +
            'and raises no exception.',
        why: 'what the lesson\'s checker of the narrow formats prints of an instruction, no rule of the routine',
    },
    {
        in: 'LESSON.md', says: 'On x86-64 it is quieted, bit 51 set, and the first NaN wins.',
        holds: [
            () => rulesOf['linux-amd64'].quieting_sets === bit(51),
            () => rulesOf['linux-amd64'].nan_choice === 'first',
        ],
    },
    {
        in: 'LESSON.md', says: 'RISC-V returns its one canonical NaN, whatever came in.',
        holds: [() => rulesOf['linux-riscv64'].every_nan_is_default],
    },
    {
        in: 'LESSON.md',
        says: 'PA-RISC reads bit 51 the other way: to it `7ff0000000000001` is quiet and passes through untouched, and ' +
            '`fff800000000beef` is the signalling one, which wins, quieted by clearing bit 51 and setting bit 50:',
        holds: [
            () => rulesOf['linux-hppa'].signalling_when_bit_51_is_set,
            () => rulesOf['linux-hppa'].quieting_clears === bit(51) && rulesOf['linux-hppa'].quieting_sets === bit(50),
            () => productOf('linux-hppa', 0x7ff0000000000001n, 0x3ff0000000000000n)[0] === 0x7ff0000000000001n,
            () => productOf('linux-hppa', 0x7ff0000000000001n, 0xfff800000000beefn)[0] === 0xfff400000000beefn,
        ],
    },
    {
        in: 'LESSON.md',
        says: '**Try it.** [Problems on arm64](web/index.html?practice=3&machine=linux-arm64#practice:resultKind=subnormal) ' +
            'ask for the exceptions as arm64 raises them, tininess before rounding.',
        holds: [() => rulesOf['linux-arm64'].tininess === 'before_rounding' && rulesOf['linux-arm64'].reports_exceptions],
    },
    {
        in: 'LESSON.md',
        says: 'Before you run it, predict the bits and the exceptions of these three products under SPARC\'s rules, from ' +
            'the table in [the machines\' page](doc/machines.md#where-machines-differ): a quiet NaN times a signalling ' +
            'one, two quiet NaNs whose larger fraction is the second, and infinity times −0.',
        why: 'an exercise, whose answer the learner finds by running it',
    },
    {
        in: 'doc/machines.md.in',
        says: '- linux-i386 builds `polsmos2` with SSE2\'s `mulsd`, the instruction of x86-64\'s `polsmos2`, yet under ' +
            'qemu-i386 chooses between two NaNs a quiet one first, then the larger fraction, then the positive one; ' +
            'natively and under Wine the same instruction takes the first NaN.',
        holds: [
            () => rulesOf['linux-i386'].nan_choice === 'quiet_first_then_larger_fraction',
            () => rulesOf['linux-amd64'].nan_choice === 'first' && rulesOf.windows.nan_choice === 'first',
            () => productOf('linux-i386', 0xfff8000000000000n, 0x7ff8000000000000n)[0] === 0x7ff8000000000000n,
        ],
    },
    {
        in: 'doc/machines.md.in',
        says: 'The table marks those cells. linux-alpha and linux-sparc64 make the same choice under their emulators; no ' +
            'processor here says whether it is theirs. x87\'s choice, measured natively, is another: its loads quiet a ' +
            'signalling NaN, so its multiply meets two quiet NaNs and takes the larger fraction, then the positive one.',
        holds: [
            () => ['linux-alpha', 'linux-sparc64'].every((name) => rulesOf[name].nan_choice === rulesOf['linux-i386'].nan_choice),
            () => rulesOf.x87.nan_choice === 'larger_quieted_fraction',
            () => productOf('x87', 0xfff8000000000000n, 0x7ff8000000000000n)[0] === 0x7ff8000000000000n,
        ],
    },
    {
        in: 'doc/machines.md.in',
        says: 'Of a quiet NaN and a signalling one with a larger fraction, x87 gives the signalling one quieted, and qemu\'s ' +
            'rule the quiet one; the probe\'s pairs of equal fractions and opposite signs, and of a signalling NaN larger ' +
            'than the quiet one, tell the rules apart.',
        holds: [
            () => productOf('x87', 0xfff8000000000001n, 0x7ff0000000000002n)[0] === 0x7ff8000000000002n,
            () => productOf('linux-sparc64', 0xfff8000000000001n, 0x7ff0000000000002n)[0] === 0xfff8000000000001n,
        ],
    },
    {
        in: 'doc/machines.md.in',
        says: '- WebAssembly has no exception flags, and a NaN\'s bits are the engine\'s: wasm32-wasi\'s cells are those of ' +
            'Node.js on this x86-64 processor.',
        holds: [() => !rulesOf['wasm32-wasi'].reports_exceptions && rulesOf['wasm32-wasi'].can_raise.length === 0],
    },
    {
        in: 'doc/machines.md.in',
        says: 'Two answers depend on how a target is built: the project builds linux-alpha with GCC\'s defaults, without ' +
            '`-mieee-with-inexact`, so it never reports inexact; and x87 (the probe\'s second section on linux-amd64, ' +
            'measured natively in 64-bit code) rounds a product to 64 bits before it rounds it to a double because ' +
            'Linux starts a process with x87\'s precision control at 64 bits.',
        holds: [
            () => !rulesOf['linux-alpha'].can_raise.includes('inexact'),
            () => rulesOf.x87.rounds_to_64_bits_first,
        ],
    },
    {
        in: 'web/index.html', says: 'IEEE 754\'s exceptions, as x86-64 raises them for this product: .',
        why: 'the heading of the flags that the module gives for the product',
    },
    {
        in: 'web/index.html', says: 'The exceptions raised, as x86-64 raises them: check each',
        holds: [() => rulesOf['linux-amd64'].reports_exceptions],
    },
    {
        in: 'doc/building.md',
        says:
            '`practice=SEED` in the address, or the link "Practice: predict, then reveal" at the top, which ' +
            'opens seed 1, shows `#practice`: the seed\'s problem, a pair of numbers that `web/practice.js` ' +
            'draws in the reals\' format, the one that `format=NAME` names, as the page multiplies in it (the ' +
            'smallest formats\' come with how to work them by hand), in the reals\' fields, with the ' +
            'significands\' product and its cut, and every figure that gives the answers away hidden until the ' +
            'learner has answered: the guard, round and sticky bits (`#predict-guard` and the others, each a ' +
            'choice of not answered, 0 and 1), the significand\'s rounding (`#predict-direction`, not answered ' +
            'until chosen) and x86-64\'s exceptions (`#predict-invalid` and the others, boxes, where one left ' +
            'clear says "not raised").',
        holds: [() => rulesOf['linux-amd64'].reports_exceptions],
    },
    {
        in: 'doc/building.md',
        says:
            'With `machine=NAME` in the address, the exceptions asked are that machine\'s, and their reasons ' +
            'follow its rules; a machine that reports no exceptions (`wasm32-wasi`) asks for none, and says why.',
        holds: [() => !rulesOf['wasm32-wasi'].reports_exceptions],
    },
    {
        in: 'doc/building.md',
        says:
            'Seventeen problems in twenty are of the classes that learners get wrong: an exact tie, guard 1 with ' +
            'round 0 and sticky 1, rounding that carries out of the 53 bits, a tiny result, a product tiny ' +
            'before rounding but not after it (where arm64 and x86-64 differ), overflow.',
        holds: [() => rulesOf['linux-arm64'].tininess !== rulesOf['linux-amd64'].tininess],
    },
    {
        in: 'README.md',
        says: 'Named examples in the card set operands that show a tie, x87 rounding otherwise, an overflow by ' +
            'rounding alone, a NaN\'s payload and more, each with a line on what to notice, and the lesson links to the ' +
            'page wherever it can show a claim.',
        holds: [() => rulesOf.x87.rounds_to_64_bits_first],
    },
    {
        in: 'ARCHITECTURE.md',
        says:
            '- **The page computes no rule that the routine holds.** A machine\'s NaNs, tininess and flags, the ' +
            'rounding, the neighbours, x87\'s and the float row, and the multiplier\'s bits come from the ' +
            'module\'s record; no page script names a machine but x86-64 and x87, writes a NaN\'s bits but the ' +
            'one `strtod` reads `nan` as, or sets a rule\'s field (`web.invariants`), and the record matches ' +
            'exact arithmetic in every format (`web.formats`).',
        why: 'an invariant of the code, which web.invariants and web.formats check',
    },
    {
        in: 'ARCHITECTURE.md',
        says:
            'Two implementations are kept apart on purpose, as independent oracles: the exact arithmetic of ' +
            '`web/test/exact_arithmetic.cjs`, against which `web.formats` holds the module\'s record in every ' +
            'format and mode (result, case, direction, carry, overflow, tininess both ways, guard, round and ' +
            'sticky, the cut, the neighbours and distances), and with IEEE 754\'s exceptions as ' +
            '`web/test/routine.test.cjs` states them (tininess after and before rounding) the routine itself; ' +
            'and `web/test/expected_values.py`, which works out in Python, apart from the page, what the page ' +
            'must show, with its own statement of x86-64\'s and x87\'s NaNs for the rows it checks.',
        why: 'how the tests are laid out',
    },
    {
        in: 'ARCHITECTURE.md',
        says:
            '`realFacts` asks `routine.product` for the record, which passes the bits to the module\'s `product` ' +
            'export (`web/module/exports.cpp`); `write_record` (`web/module/record.cpp`) runs ' +
            '`soft_multiply_traced` with the format that `every_format()` names, under x86-64\'s rules, under ' +
            'the same rules looking for tininess before rounding, under the chosen machine\'s and every ' +
            'machine\'s rules, and for doubles x87\'s and the floats\', and writes in JSON the format\'s fields, ' +
            'the operands, the exact product, the rounding, the neighbours, the steps (`traced_steps`, ' +
            '`lesson/soft_trace.cpp`) and the rows.',
        why: 'how the module\'s record is made, not a machine\'s rule',
    },
    {
        in: 'doc/building.md', says: 'Debian\'s C++ library for WebAssembly has no exceptions, so the target builds with ' +
            '`-fno-exceptions`.',
        why: 'C++ exceptions, not IEEE 754\'s',
    },
    {
        in: 'doc/building.md',
        says: 
            'In it, `#examples` holds named examples, chips that each set two operands, with one line on what to ' +
            'notice, which becomes the card\'s caption when pressed: a tie (0.1 × 3), x87 giving the other double, x87 overflowing where ' +
            '`polsmos2` does not, a zero from two nonzero numbers, a tie at half the smallest subnormal, a ' +
            'product rounding up to 2⁻¹⁰²², an overflow by rounding alone, a NaN with a payload, and an integer ' +
            'product that wraps.',
        holds: [() => rulesOf.x87.rounds_to_64_bits_first],
    },
    {
        in: 'doc/building.md',
        says: 
            'Below each real\'s bits, the page multiplies the two doubles step by step, in the steps of the ' +
            'lesson\'s `soft_polsmos2`, with their names and in their order, each an anchor (`#step-signs` to ' +
            '`#step-encode`) and a chip with its result in a line that opens to the step, with the routine\'s ' +
            'variables under it on request: the signs, the special operands, each ' +
            'operand decoded and the exponents added, the integer significands multiplied exactly, normalised ' +
            'and cut, the shift below the range, the guard, round and sticky bits, the rounding with the two ' +
            'doubles around the product and the number line, overflow, and the result encoded; then the IEEE 754 ' +
            'exceptions that x86-64 raises (`#real-flags`); and under "Going further" the other machines and ' +
            'x87\'s two roundings.',
        why: 'what the page shows',
    },
    {
        in: 'doc/building.md',
        says: 
            'IEEE 754 leaves the sign of a NaN result unspecified, and so does WebAssembly: the rows that give ' +
            'an exact value write a NaN result `nan`, with no sign, and the row of `polsmos2`\'s result, its ' +
            'bits and its `%.3f` show the NaN that this machine\'s `polsmos2` returned, with the sign it gave, ' +
            'and say so.',
        why: 'what IEEE 754 and WebAssembly leave open, and what the page writes',
    },
    {
        in: 'doc/building.md',
        says: 
            '- `web.routine` (`web/test/routine.test.cjs`): the lesson\'s routine, as the module runs it, ' +
            'against exact arithmetic in `BigInt`, which shares no code with it, and an oracle of IEEE 754\'s ' +
            'exceptions written apart from it on purpose: for the operands of both case tables and 20,000 drawn ' +
            'pairs, x86-64\'s bits, its guard, round and sticky bits, the exceptions with tininess after ' +
            'rounding (x86-64) and before it (arm64), and x87\'s product rounded to 64 bits and then to 53.',
        why: 'what a test does',
    },
    {
        in: 'doc/building.md',
        says: 'One run in a `test` build tree, on a machine with 2 cores while CI ran beside it, against exact ' +
            'arithmetic and, under x86-64\'s rules, against the processor\'s F16C instructions, bits and exceptions:',
        why: 'what a run of the lesson\'s checker of the narrow formats compared, shown beside it',
    },
    {
        in: 'doc/building.md',
        says: '- `web.invariants` (`web/test/invariants.test.cjs`): no page script names a machine but x86-64 and x87, ' +
            'writes a NaN\'s bits but `strtod`\'s, or sets a rule\'s field; `web/wording.js` reaches neither the ' +
            'arithmetic nor the module.',
        why: 'what a test does',
    },
];

// The sentences of a document's prose: a Markdown file's without its fenced
// blocks and comments, a page's text without its scripts and styles.
function sentences(file) {
    let text = fs.readFileSync(path.join(TOP, file), 'utf8');
    if (file.endsWith('.html')) {
        text = text.replace(/<(script|style)[\s\S]*?<\/\1>/g, '').replace(/<!--[\s\S]*?-->/g, '')
            .replace(/<\/(p|li|h\d|dt|dd|summary|td|th|caption|legend|label|button|option)>/g, '\n\n')
            .replace(/<[^>]+>/g, '').replaceAll('&lt;', '<').replaceAll('&gt;', '>').replaceAll('&amp;', '&');
    } else {
        let fenced = false;
        text = text.split('\n').filter((line) => {
            if (/^\s*```/.test(line)) {
                fenced = !fenced;
                return false;
            }
            return !fenced;
        }).join('\n').replace(/<!--[\s\S]*?-->/g, '');
    }
    return text.split(/\n\s*\n|\n(?=\s*(?:#|[-*] |\d+\. |\|))/)
        .flatMap((paragraph) => paragraph.replace(/\s+/g, ' ').trim().split(/(?<=[.!?])\s+(?=[A-Z*[(`#|-])/))
        .filter(Boolean);
}

// Whether a sentence names a machine, by one of MACHINE_WORDS, a machine's
// name or the architecture in it, and a subject on which machines differ.
const MACHINE_NAMES = [...MACHINE_WORDS, ...routine.machines.flatMap(({ name }) => [name, name.replace(/^linux-/, '')])]
    .map((name) => new RegExp(`(^|[^\\w-])${name.replace(/[.+]/g, '\\$&')}(?![\\w-])`));

function namesAMachineRule(sentence) {
    return MACHINE_NAMES.some((name) => name.test(sentence)) && SUBJECTS.test(sentence);
}

function machineSentences(file) {
    return sentences(file).filter(namesAMachineRule);
}

describe('what the docs and the page say of a machine\'s rules', () => {
    test('every sentence that states a machine\'s rule is one of the claims checked here, word for word', () => {
        const unchecked = DOCUMENTS.flatMap((file) => machineSentences(file)
            .filter((sentence) => !CLAIMS.some((claim) => claim.in === file && claim.says === sentence))
            .map((sentence) => `${file}: ${sentence}`));
        assert.deepEqual(unchecked, []);
    });

    test('every claim is still written where it says', () => {
        const gone = CLAIMS.filter((claim) => !machineSentences(claim.in).includes(claim.says));
        assert.deepEqual(gone.map((claim) => `${claim.in}: ${claim.says}`), []);
    });

    test('what each claim states of a machine holds under the routine\'s rules', () => {
        for (const claim of CLAIMS) {
            assert.ok(claim.holds?.length > 0 !== Boolean(claim.why), `${claim.says}: states rules to check, or why not`);
            for (const [index, holds] of (claim.holds ?? []).entries()) {
                assert.ok(holds(), `${claim.in}: "${claim.says}" check ${index + 1}`);
            }
        }
    });
});

describe('the checks themselves', () => {
    test('a sentence about a machine\'s rule is found in prose, and one in a code block or about no rule is not', () => {
        assert.ok(namesAMachineRule('RISC-V keeps the NaN\'s payload.'));
        assert.ok(namesAMachineRule('linux-hppa quiets it.'));
        assert.ok(!namesAMachineRule('RISC-V has a 32-bit multiply, `mulw`.'));
        assert.ok(!namesAMachineRule('A NaN has a payload.'));
    });

    test('a rule changed in the routine fails the claims that state it', () => {
        const riscv = rulesOf['linux-riscv64'];
        const saved = riscv.every_nan_is_default;
        riscv.every_nan_is_default = false;
        try {
            const claim = CLAIMS.find(({ says }) => says.startsWith('RISC-V returns'));
            assert.ok(!claim.holds.every((holds) => holds()));
        } finally {
            riscv.every_nan_is_default = saved;
        }
    });
});
