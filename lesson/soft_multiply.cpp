// polsmos2 as a machine without a floating-point unit runs it: integer
// operations only, in the steps that the product explorer and LESSON.md name.
// This file has no floating-point type or operation at all.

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

} // namespace

std::uint64_t soft_polsmos2(std::uint64_t first, std::uint64_t second)
{
    // The signs: the product's is their exclusive or.
    const std::uint64_t sign = (first ^ second) & sign_bit;

    // NaN, infinity and zero have no significand to multiply.
    if (is_nan(first) || is_nan(second)) {
        return (is_nan(first) ? first : second) | quiet_bit;
    }
    const bool has_zero = (first & ~sign_bit) == 0 || (second & ~sign_bit) == 0;
    if ((first & ~sign_bit) == infinity || (second & ~sign_bit) == infinity) {
        return has_zero ? x86_default_nan : sign | infinity;
    }
    if (has_zero) {
        return sign;
    }

    // The exponents, added; the significands, multiplied exactly.
    const Unpacked multiplicand = unpacked(first);
    const Unpacked multiplier = unpacked(second);
    int exponent = multiplicand.exponent + multiplier.exponent + 1;
    Wide product = multiplied(multiplicand.significand, multiplier.significand);

    // Renormalisation: 1x.xx… or 01.xx…; move the leading 1 to bit 105.
    if ((product.high >> 41) == 0) {
        product = {(product.high << 1) | (product.low >> 63), product.low << 1};
        --exponent;
    }
    // The 53 bits kept and the 11 below the cut in 64, the last one sticky.
    std::uint64_t bits = (product.high << 22) | (product.low >> 42) | ((product.low << 22) != 0 ? 1 : 0);

    // The range, below: under 2^-1022 the cut moves up, and fewer bits are kept.
    if (exponent < smallest_normal_exponent) {
        bits = shifted_right_sticky(bits, smallest_normal_exponent - exponent);
        exponent = smallest_normal_exponent;
    }

    // Guard, round and sticky, and the decision: nearest, ties to even.
    std::uint64_t kept = bits >> 11;
    const bool guard = ((bits >> 10) & 1) != 0;
    const bool round = ((bits >> 9) & 1) != 0;
    const bool sticky = (bits & 0x1FF) != 0;
    if (guard && (round || sticky || (kept & 1) != 0)) {
        ++kept;
    }

    // Renormalisation again: 1.11…1 rounded up is 10.00…0.
    if ((kept >> 53) != 0) {
        kept >>= 1;
        ++exponent;
    }

    // The range, above: past the largest double is infinity.
    if (exponent > bias) {
        return sign | infinity;
    }
    // A subnormal result keeps exponent field 0; one rounded up to 2^-1022 is normal.
    const std::uint64_t biased = kept >= hidden_one ? static_cast<std::uint64_t>(exponent + bias) : 0;
    return sign | (biased << 52) | (kept & fraction_mask);
}
