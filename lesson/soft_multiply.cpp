// polsmos2 as a machine without a floating-point unit runs it: integer
// operations only, each step marked by a comment `// Step: NAME.`, and the
// exceptions that x86-64 raises. This file has no floating-point type or
// operation at all.

#include "soft_multiply.hpp"
#include "wide_product.hpp"

#include <bit>
#include <cstdint>

namespace {

constexpr int bias = 1023;
constexpr int smallest_normal_exponent = 1 - bias; // -1022
constexpr std::uint64_t sign_bit = std::uint64_t{1} << 63;
constexpr std::uint64_t hidden_one = std::uint64_t{1} << 52;
constexpr std::uint64_t fraction_mask = hidden_one - 1;
constexpr std::uint64_t infinity = std::uint64_t{0x7FF} << 52;
constexpr std::uint64_t quiet_bit = hidden_one >> 1;
constexpr std::uint64_t x86_default_nan = sign_bit | infinity | quiet_bit;
constexpr std::uint64_t all_54_bits = (std::uint64_t{1} << 54) - 1;

// A finite double other than zero as significand x 2^(exponent - 52), its
// leading 1 at bit 52: a subnormal one is shifted up to it.
struct Unpacked {
    std::uint64_t significand;
    int exponent;
};

Unpacked unpacked(std::uint64_t bits)
{
    const auto biased = static_cast<int>((bits & ~sign_bit) >> 52);
    const std::uint64_t fraction = bits & fraction_mask;
    if (biased != 0) {
        return {hidden_one | fraction, biased - bias};
    }
    const int shift = std::countl_zero(fraction) - 11;
    return {fraction << shift, smallest_normal_exponent - shift};
}

// bits shifted right by count, with a 1 in the last place if any 1 fell out.
std::uint64_t shifted_right_sticky(std::uint64_t bits, int count)
{
    if (count >= 64) {
        return bits != 0 ? 1 : 0;
    }
    const std::uint64_t fallen = bits & ((std::uint64_t{1} << count) - 1);
    return (bits >> count) | (fallen != 0 ? 1 : 0);
}

bool is_nan(std::uint64_t bits)
{
    return (bits & ~sign_bit) > infinity;
}

bool is_signalling(std::uint64_t bits)
{
    return is_nan(bits) && (bits & quiet_bit) == 0;
}

} // namespace

std::uint64_t soft_polsmos2_traced(std::uint64_t first, std::uint64_t second, SoftTrace& trace)
{
    Exceptions& raised = trace.raised;

    // Step: Signs.
    const std::uint64_t sign = (first ^ second) & sign_bit;
    trace.sign = sign >> 63;

    // Step: Special operands.
    if (is_nan(first) || is_nan(second)) {
        raised.invalid = is_signalling(first) || is_signalling(second);
        return (is_nan(first) ? first : second) | quiet_bit;
    }
    const bool has_zero = (first & ~sign_bit) == 0 || (second & ~sign_bit) == 0;
    if ((first & ~sign_bit) == infinity || (second & ~sign_bit) == infinity) {
        raised.invalid = has_zero;
        return has_zero ? x86_default_nan : sign | infinity;
    }
    if (has_zero) {
        return sign;
    }

    // Step: Exponents.
    const Unpacked multiplicand = unpacked(first);
    const Unpacked multiplier = unpacked(second);
    int exponent = multiplicand.exponent + multiplier.exponent;
    trace.exponents_added = exponent;

    // Step: Significands multiplied.
    Wide product = multiplied(multiplicand.significand, multiplier.significand);
    trace.product = product;

    // Step: Normalise.
    // 1x.xx… or 01.xx… times 2^exponent: the leading 1 goes to bit 105.
    if ((product.high >> 41) != 0) {
        ++exponent;
    } else {
        product = {(product.high << 1) | (product.low >> 63), product.low << 1};
    }
    trace.normalised = product;
    trace.normalised_exponent = exponent;

    // Step: Cut.
    // The 53 bits kept and the 11 below the cut in 64, the last one sticky.
    std::uint64_t bits = (product.high << 22) | (product.low >> 42) | ((product.low << 22) != 0 ? 1 : 0);
    trace.cut = bits;

    // Step: Below the range.
    // Tiny, as x86-64 detects it: below 2^-1022 even once rounded to 53 bits
    // with no bound on the exponent, which only 1.11…1|1 x 2^-1023 escapes.
    const bool escapes_by_rounding = exponent == smallest_normal_exponent - 1 && (bits >> 10) == all_54_bits;
    const bool tiny = exponent < smallest_normal_exponent && !escapes_by_rounding;
    if (exponent < smallest_normal_exponent) {
        bits = shifted_right_sticky(bits, smallest_normal_exponent - exponent);
        exponent = smallest_normal_exponent;
    }
    trace.tiny = tiny;
    trace.bits = bits;
    trace.exponent = exponent;

    // Step: Guard, round and sticky.
    std::uint64_t kept = bits >> 11;
    const bool guard = ((bits >> 10) & 1) != 0;
    const bool round = ((bits >> 9) & 1) != 0;
    const bool sticky = (bits & 0x1FF) != 0;
    raised.inexact = guard || round || sticky;
    raised.underflow = tiny && raised.inexact;
    trace.kept = kept;
    trace.guard = guard;
    trace.round = round;
    trace.sticky = sticky;

    // Step: Round.
    // To nearest, ties to even; 1.11…1 rounded up is 10.00…0.
    if (guard && (round || sticky || (kept & 1) != 0)) {
        ++kept;
    }
    if ((kept >> 53) != 0) {
        kept >>= 1;
        ++exponent;
    }
    trace.rounded = kept;
    trace.rounded_exponent = exponent;

    // Step: Above the range.
    if (exponent > bias) {
        raised.overflow = true;
        raised.inexact = true;
        return sign | infinity;
    }

    // Step: Encode.
    // A subnormal result keeps exponent field 0; one rounded up to 2^-1022 is normal.
    const std::uint64_t stored_exponent = kept >= hidden_one ? static_cast<std::uint64_t>(exponent + bias) : 0;
    trace.stored_exponent = stored_exponent;
    return sign | (stored_exponent << 52) | (kept & fraction_mask);
}

std::uint64_t soft_polsmos2_raising(std::uint64_t first, std::uint64_t second, Exceptions& raised)
{
    SoftTrace trace;
    const std::uint64_t product = soft_polsmos2_traced(first, second, trace);
    raised = trace.raised;
    return product;
}

std::uint64_t soft_polsmos2(std::uint64_t first, std::uint64_t second)
{
    SoftTrace trace;
    return soft_polsmos2_traced(first, second, trace);
}
