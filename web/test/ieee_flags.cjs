// IEEE 754's exceptions for a product, stated here apart from the routine on
// purpose, as an independent oracle: from the exact arithmetic of
// exact_arithmetic.cjs, in any format it rounds to, with tininess after or
// before rounding. routine.test.cjs holds the routine to it, practice.test.cjs
// the practice's grading.
'use strict';

const { DOUBLE, decodeBits, exactProduct, roundValue, signed } = require('./exact_arithmetic.cjs');

const differ = (x, y) => x.kind !== y.kind
    || (x.kind === 'finite' && signed(x, Math.min(x.e, y.e)) !== signed(y, Math.min(x.e, y.e)));

// IEEE 754's exceptions for the product of two numbers' bits in `format`
// (exact_arithmetic.cjs's formatOf, the double's by default), rounded to
// nearest, ties to even, tininess detected `when` ('after' or 'before'
// rounding), underflow only for an inexact result; a signalling NaN has its
// top fraction bit clear (E4M3's one NaN never signals). Past the largest
// number, a format without infinities or a saturating one raises overflow
// all the same.
function expectedFlags(aBits, bBits, when, format = DOUBLE) {
    const [a, b] = [aBits, bBits].map((bits) => decodeBits(bits, format));
    const quietBit = 1n << BigInt(format.fractionBits - 1);
    const signalling = (bits, value) => value.kind === 'nan' && format.hasInfinity && (bits & quietBit) === 0n;
    if (a.kind === 'nan' || b.kind === 'nan') {
        return signalling(aBits, a) || signalling(bBits, b) ? ['invalid'] : [];
    }
    const exact = exactProduct(a, b);
    if (exact.kind === 'nan') {
        return ['invalid'];
    }
    if (exact.kind === 'inf') {
        return [];
    }
    const unsaturated = { ...format, saturates: false, hasInfinity: true };
    const result = roundValue(exact, unsaturated, 'nearest');
    if (result.kind === 'inf') {
        return ['overflow', 'inexact'];
    }
    if (!differ(result, exact)) {
        return [];
    }
    const smallestNormal = { kind: 'finite', sign: 0, m: 1n, e: format.emin };
    const measured = when === 'before' ? exact
        : roundValue(exact, { precision: format.precision, emin: null, emax: null }, 'nearest');
    const e = Math.min(measured.e, format.emin);
    const tiny = exact.m !== 0n && signed({ ...measured, sign: 0 }, e) < signed(smallestNormal, e);
    return tiny ? ['underflow', 'inexact'] : ['inexact'];
}

module.exports = { expectedFlags };
