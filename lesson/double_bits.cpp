// Shows how polsmos2 multiplies two doubles, step by step as the hardware does:
// the sign, exponent and fraction of each operand; their significands
// multiplied exactly and their exponents added; the product normalised and
// rounded once to 53 bits, ties to even. Then the two doubles around the exact
// product, and what x87 arithmetic, which rounds twice, would choose. Last, the
// product, and whether polsmos2 returns it. Normal numbers only.
//
// usage: double_bits FIRST SECOND

#include "multiply.hpp"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <span>
#include <string>

namespace {

constexpr int fraction_bits = 52;
constexpr int exponent_bias = 1023;
constexpr std::uint64_t implicit_one = std::uint64_t{1} << fraction_bits;

struct Fields {
    std::uint64_t sign;
    std::uint64_t biased_exponent;
    int exponent; // biased_exponent - exponent_bias
    std::uint64_t fraction;
};

Fields fields_of(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const std::uint64_t biased_exponent = (bits >> fraction_bits) & 0x7FF;
    return {bits >> 63, biased_exponent, static_cast<int>(biased_exponent) - exponent_bias, bits & (implicit_one - 1)};
}

// The last `count` bits of value, the most significant first.
std::string binary(std::uint64_t value, int count)
{
    return std::bitset<64>(value).to_string().substr(static_cast<std::size_t>(64 - count));
}

// glibc's printf prints the exact decimal value of a double when asked for
// enough digits, and %g leaves out the zeros after the last one.
void show(const char* name, double value)
{
    const Fields fields = fields_of(value);
    std::printf("%-9s= %.800g\n", name, value);
    std::printf("  sign %s, exponent %s = %d + %d, fraction %s\n", binary(fields.sign, 1).c_str(),
                binary(fields.biased_exponent, 11).c_str(), exponent_bias, fields.exponent,
                binary(fields.fraction, fraction_bits).c_str());
}

double read_operand(const char* text)
{
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (*end != '\0' || !std::isnormal(value)) {
        std::fprintf(stderr, "double_bits: not a normal double: %s\n", text);
        std::exit(2);
    }
    return value;
}

// The exact product of two significands of 53 bits each: 105 or 106 bits, in
// two 64-bit halves, from the products of their 32-bit halves.
struct Wide {
    std::uint64_t high;
    std::uint64_t low;
};

Wide multiply_exactly(std::uint64_t first, std::uint64_t second)
{
    constexpr std::uint64_t low_half = 0xFFFFFFFF;
    const std::uint64_t low_product = (first & low_half) * (second & low_half);
    const std::uint64_t middle = (first >> 32) * (second & low_half) + (first & low_half) * (second >> 32);
    const std::uint64_t low = low_product + (middle << 32);
    const std::uint64_t carry = low < low_product ? 1 : 0;
    return {(first >> 32) * (second >> 32) + (middle >> 32) + carry, low};
}

// Whether bits dropped from a number round it away from zero, to nearest,
// ties to even: `dropped` holds the dropped bits, `count` of them.
bool rounds_away(std::uint64_t dropped, int count, bool last_kept_bit_odd)
{
    const std::uint64_t half = std::uint64_t{1} << (count - 1);
    return dropped > half || (dropped == half && last_kept_bit_odd);
}

// x87 rounds the product to its 64-bit significand first, keeping 11 bits
// after the 53 of a double, and again to 53 bits when it is stored as a
// double. Says whether that gives the same double as rounding once.
void show_x87(std::uint64_t kept, std::uint64_t dropped, int dropped_bits, bool once_away, std::uint64_t sign)
{
    constexpr int x87_extra_bits = 11;
    const int rest_bits = dropped_bits - x87_extra_bits;
    std::uint64_t extra = dropped >> rest_bits;
    if (rounds_away(dropped & ((std::uint64_t{1} << rest_bits) - 1), rest_bits, (extra & 1) == 1)) {
        ++extra; // it may carry into the 53 bits: 2^11 is one whole step
    }
    const bool twice_away =
        extra == (std::uint64_t{1} << x87_extra_bits) || rounds_away(extra, x87_extra_bits, (kept & 1) == 1);
    std::printf("x87 would first keep 11 bits after |, %s, then round %s: %s\n",
                binary(extra, extra >> x87_extra_bits == 1 ? x87_extra_bits + 1 : x87_extra_bits).c_str(),
                twice_away == (sign == 0) ? "up" : "down",
                twice_away == once_away ? "the same double" : "the other one");
}

} // namespace

int main(int argc, char** argv)
{
    const std::span arguments(argv, static_cast<std::size_t>(argc));
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: double_bits FIRST SECOND\n");
        return 2;
    }
    const double first = read_operand(arguments[1]);
    const double second = read_operand(arguments[2]);
    show("first", first);
    show("second", second);

    // Each significand is 1.fraction: 53 bits, with the leading 1 that the
    // format leaves out. The signs are multiplied, the exponents added.
    const Fields first_fields = fields_of(first);
    const Fields second_fields = fields_of(second);
    const std::uint64_t sign = first_fields.sign ^ second_fields.sign;
    const Wide product = multiply_exactly(implicit_one | first_fields.fraction, implicit_one | second_fields.fraction);
    const std::string product_bits = binary(product.high, 42) + binary(product.low, 64);
    int exponent = first_fields.exponent + second_fields.exponent;
    std::printf("\n  1.%s x 2^%d\n", binary(first_fields.fraction, fraction_bits).c_str(), first_fields.exponent);
    std::printf("x 1.%s x 2^%d\n", binary(second_fields.fraction, fraction_bits).c_str(), second_fields.exponent);
    const bool two_before_the_point = product_bits[0] == '1';
    std::printf("= %s.%s x 2^%d  exactly\n", two_before_the_point ? "10" : "1", product_bits.substr(2).c_str(),
                exponent);

    // Normalised, one bit before the point: the first 52 bits after it are
    // kept, and those after | decide the rounding.
    const int dropped_bits = two_before_the_point ? 53 : 52;
    exponent += dropped_bits - fraction_bits;
    const std::string fraction = product_bits.substr(two_before_the_point ? 1 : 2);
    std::printf("= 1.%s|%s x 2^%d  normalised\n", fraction.substr(0, fraction_bits).c_str(),
                fraction.substr(fraction_bits).c_str(), exponent);
    const std::uint64_t kept = (product.high << (64 - dropped_bits)) | (product.low >> dropped_bits);
    const std::uint64_t dropped = product.low & ((std::uint64_t{1} << dropped_bits) - 1);
    const std::uint64_t half = std::uint64_t{1} << (dropped_bits - 1);
    const bool away = rounds_away(dropped, dropped_bits, (kept & 1) == 1);
    const char* direction = away == (sign == 0) ? "up" : "down";
    if (dropped == 0) {
        std::printf("nothing but zeros after |: the product is exact\n");
    } else if (dropped == half) {
        std::printf("after |, exactly one half of the last place: a tie, rounded %s, to the even last bit\n",
                    direction);
    } else {
        std::printf("after |, %s one half of the last place: rounded %s\n", dropped < half ? "less than" : "more than",
                    direction);
    }

    // The exact product lies between two neighbouring doubles, one step apart:
    // a unit in the last place, or ulp.
    const auto toward_zero = std::bit_cast<double>(
        sign << 63 | static_cast<std::uint64_t>(exponent + exponent_bias) << fraction_bits | (kept - implicit_one));
    const double infinity = std::numeric_limits<double>::infinity();
    const double away_from_zero = std::nextafter(toward_zero, sign == 1 ? -infinity : infinity);
    const double chosen = away ? away_from_zero : toward_zero;
    if (dropped != 0) {
        const double below = std::min(toward_zero, away_from_zero);
        const double above = std::max(toward_zero, away_from_zero);
        const double past_toward_zero = std::ldexp(static_cast<double>(dropped), -dropped_bits);
        std::printf("\nbelow    = %.800g%s\n", below, below == chosen ? "  chosen" : "");
        std::printf("above    = %.800g%s\n", above, above == chosen ? "  chosen" : "");
        std::printf("a step   = 2^%d = %.17g\n", exponent - fraction_bits, above - below);
        std::printf("the exact product lies %.4f of a step above the double below\n",
                    sign == 0 ? past_toward_zero : 1 - past_toward_zero);
        show_x87(kept, dropped, dropped_bits, away, sign);
    }
    std::printf("\n");
    show("product", chosen);
    const double returned = polsmos2(first, second);
    if (std::bit_cast<std::uint64_t>(returned) == std::bit_cast<std::uint64_t>(chosen)) {
        std::printf("polsmos2 returns this same double\n");
    } else {
        std::printf("polsmos2 returns another double: %.800g\n", returned);
    }
    return 0;
}
