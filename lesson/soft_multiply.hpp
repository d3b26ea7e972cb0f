#pragma once

#include "wide_product.hpp"

#include <cstdint>

// The IEEE 754 exceptions that one multiplication raises.
struct Exceptions {
    bool invalid = false;
    bool overflow = false;
    bool underflow = false;
    bool inexact = false;

    friend bool operator==(const Exceptions&, const Exceptions&) = default;
};

// soft_polsmos2's variables as each step leaves them, for a product of two
// finite doubles other than zero; a NaN, infinity or zero operand settles the
// product at the step "Special operands", and leaves only `sign` and `raised`.
// An exponent says where a significand's binary point stands: one whose point
// follows bit k is worth significand x 2^(exponent - k). A normalised one has
// its leading 1 at bit k, so a subnormal operand's exponent lies below -1022;
// the significands' product, 1x.xx… or 01.xx…, has its point after bit 104.
struct SoftTrace {
    std::uint64_t sign = 0;            // Signs: 0 or 1
    int exponents_added = 0;           // Exponents
    Wide product{};                    // Significands multiplied: 106 bits
    Wide normalised{};                 // Normalise: the leading 1 at bit 105
    int normalised_exponent = 0;       // Normalise
    std::uint64_t cut = 0;             // Cut: 64 bits, the last one sticky
    bool tiny = false;                 // Below the range: tiny after rounding
    std::uint64_t bits = 0;            // Below the range
    int exponent = 0;                  // Below the range
    std::uint64_t kept = 0;            // Guard, round and sticky: 53 bits
    bool guard = false;                // Guard, round and sticky
    bool round = false;                // Guard, round and sticky
    bool sticky = false;               // Guard, round and sticky
    std::uint64_t rounded = 0;         // Round
    int rounded_exponent = 0;          // Round
    std::uint64_t stored_exponent = 0; // Encode: the exponent field
    Exceptions raised;
};

// Returns the bits of the product of the two doubles whose bits are first and
// second, as polsmos2 returns it: one IEEE 754 binary64 multiplication,
// rounded to nearest, ties to even, computed with integer operations only. A
// NaN operand comes back quieted, the first one where both are NaN, and
// infinity times zero gives the NaN that x86 gives, as x86-64's polsmos2 does.
std::uint64_t soft_polsmos2(std::uint64_t first, std::uint64_t second);

// The same, with the exceptions that x86-64 raises for it: tininess detected
// after rounding, underflow only for an inexact result.
std::uint64_t soft_polsmos2_raising(std::uint64_t first, std::uint64_t second, Exceptions& raised);

// The same, with the variables of every step it takes.
std::uint64_t soft_polsmos2_traced(std::uint64_t first, std::uint64_t second, SoftTrace& trace);
