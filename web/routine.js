// The lesson's routine as the page calls it: the WebAssembly module that
// module.js holds, compiled from the lesson's own C++ (soft_polsmos2 with
// every machine's rules and its trace, the model of a hardware multiplier)
// and the multiply library. This script only passes operands in and reads
// answers out; every rule is the module's.
//
// load(moduleText) gives the routine, in the page and in Node.js.
'use strict';

// The module's bytes, from the base64 text that module.js holds: by the
// engine's own decoder where it has one, as Chromium does and Node.js 20
// does not, which is much faster than the loop below.
function bytesOf(base64) {
    if (typeof Uint8Array.fromBase64 === 'function') {
        return Uint8Array.fromBase64(base64);
    }
    const text = atob(base64);
    const bytes = new Uint8Array(text.length);
    for (let index = 0; index < bytes.length; index += 1) {
        bytes[index] = text.charCodeAt(index);
    }
    return bytes;
}

// A step's variables as the module writes them, a wide one as hex text:
// as values (a wide one a BigInt), and as the text that the lesson's
// trace prints.
function stepOf({ name, key, reached, variables }) {
    const entries = Object.entries(variables);
    return {
        name, key, reached,
        variables: Object.fromEntries(entries.map(([variable, value]) => [variable,
            typeof value === 'string' ? BigInt('0x' + value) : value])),
        text: entries.map(([variable, value]) => `${variable}=${value}`).join(' '),
    };
}

function load(moduleText) {
    // The module imports nothing, and is small enough to compile at once.
    const module = new WebAssembly.Module(bytesOf(moduleText));
    const exports = new WebAssembly.Instance(module, {}).exports;
    exports._initialize();
    const decoder = new TextDecoder();
    const answer = (length) => JSON.parse(decoder.decode(new Uint8Array(exports.memory.buffer, exports.answer(),
        length)));

    // Each machine's rules, named as the table of targets names it, x86-64
    // first, and x87's: the C++ rules' own fields, a NaN's bits as a BigInt.
    const machines = answer(exports.machines()).map(({ name, ...rules }) => ({ name, rules: {
        ...rules,
        default_nan: BigInt('0x' + rules.default_nan),
        quieting_clears: BigInt('0x' + rules.quieting_clears),
        quieting_sets: BigInt('0x' + rules.quieting_sets),
    } }));
    const machineIndex = new Map(machines.map(({ name }, index) => [name, index]));

    // The formats the routine multiplies in, binary64 among them, each
    // with its fields as soft_product --list formats prints them.
    const formats = answer(exports.formats());
    const formatIndex = new Map(formats.map(({ name }, index) => [name, index]));

    // The record of the product of two numbers' bits (BigInts) in the format
    // `format`, binary64 unless named, saturating if `saturate` (a format
    // with a saturating mode only), under the rules of the machine `name`,
    // as web/module/record.hpp describes it: its bits as a BigInt, the flags
    // an array of names in IEEE 754's order or null for a machine that
    // reports none, and every step, reached or not, in the routine's order,
    // with the rest of the record's facts as the module writes them.
    function product(name, aBits, bBits, format = 'binary64', saturate = false) {
        if (!machineIndex.has(name)) {
            throw new RangeError(`no machine named ${name}`);
        }
        if (!formatIndex.has(format)) {
            throw new RangeError(`no format named ${format}`);
        }
        const { bits, steps, ...record } = answer(exports.product(machineIndex.get(name),
            formatIndex.get(format), saturate ? 1 : 0, BigInt.asUintN(64, aBits), BigInt.asUintN(64, bBits)));
        return { ...record, bits: BigInt('0x' + bits), steps: steps.map(stepOf) };
    }

    // Inside the multiplier: the stages of the product of two operands of
    // `width` bits (2 to 64), as the lesson's multiplier --json prints
    // them, with where each bit of the array and of each level comes from.
    const multiplier = (width, a, b) => answer(exports.multiplier(width, BigInt.asUintN(64, a),
        BigInt.asUintN(64, b)));

    // The steps' names and keys, in order, from a product's trace: worked
    // out when first asked for, since the page's start needs none.
    let stepNames = null;
    return {
        polsmos: exports.polsmos, polsmos2: exports.polsmos2, machines, formats, product, multiplier,
        get stepNames() {
            stepNames ??= product(machines[0].name, 0n, 0n).steps.map(({ name, key }) => ({ name, key }));
            return stepNames;
        },
    };
}

module.exports = { load };
