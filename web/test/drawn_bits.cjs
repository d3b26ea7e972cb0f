// A fixed sequence of 64-bit patterns for the tests that draw operands:
// xorshift64 from a seed, so that every run draws the same pairs.
'use strict';

// A function that gives the next pattern, a BigInt of 64 bits, each call.
function xorshift(seed) {
    let state = seed;
    return () => {
        state ^= (state << 13n) & 0xffffffffffffffffn;
        state ^= state >> 7n;
        state ^= (state << 17n) & 0xffffffffffffffffn;
        return state;
    };
}

module.exports = { xorshift };
