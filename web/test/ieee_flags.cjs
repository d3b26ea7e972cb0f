// IEEE 754's exceptions for a product of two doubles, stated here apart
// from the routine on purpose, as an independent oracle: from the exact
// arithmetic of exact_arithmetic.cjs, with tininess after or before
// rounding. routine.test.cjs holds the routine to it, practice.test.cjs the
// practice's grading.
'use strict';

const { DOUBLE, decodeDouble, exactProduct, roundValue, signed } = require('./exact_arithmetic.cjs');

const MAGNITUDE = (1n << 63n) - 1n;
const INFINITY = 0x7ffn << 52n;
const isNan = (bits) => (bits & MAGNITUDE) > INFINITY;
const SMALLEST_NORMAL = { kind: 'finite', sign: 0, m: 1n, e: DOUBLE.emin };
const UNBOUNDED = { precision: 53, emin: null, emax: null };

const differ = (x, y) => x.kind !== y.kind
    || (x.kind === 'finite' && signed(x, Math.min(x.e, y.e)) !== signed(y, Math.min(x.e, y.e)));
const belowSmallestNormal = (x) => {
    const e = Math.min(x.e, DOUBLE.emin);
    return signed({ ...x, sign: 0 }, e) < signed(SMALLEST_NORMAL, e);
};

// IEEE 754's exceptions for the product of two doubles' bits, rounded to
// nearest, ties to even, tininess detected `when` ('after' or 'before'
// rounding), underflow only for an inexact result; a signalling NaN has
// bit 51 clear.
function expectedFlags(aBits, bBits, when) {
    const signalling = (bits) => isNan(bits) && (bits & (1n << 51n)) === 0n;
    const [a, b] = [aBits, bBits].map(decodeDouble);
    const exact = exactProduct(a, b);
    if (isNan(aBits) || isNan(bBits)) {
        return signalling(aBits) || signalling(bBits) ? ['invalid'] : [];
    }
    if (exact.kind === 'nan') {
        return ['invalid'];
    }
    if (exact.kind === 'inf') {
        return [];
    }
    const result = roundValue(exact, DOUBLE, 'nearest');
    if (result.kind === 'inf') {
        return ['overflow', 'inexact'];
    }
    if (!differ(result, exact)) {
        return [];
    }
    const tiny = exact.m !== 0n && belowSmallestNormal(when === 'before' ? exact
        : roundValue(exact, UNBOUNDED, 'nearest'));
    return tiny ? ['underflow', 'inexact'] : ['inexact'];
}

module.exports = { expectedFlags };
