// Shows how polsmos2 multiplies two doubles, step by step as the hardware does:
// the sign, exponent and fraction of each operand; their significands
// multiplied exactly and their exponents added; the product normalised and
// rounded once to 53 bits, ties to even, or to fewer bits where it is
// subnormal, or past the largest double to infinity. Then the two doubles
// around the exact product, and what x87 arithmetic, which rounds twice, would
// choose. Last, the product, and whether polsmos2 returns it. A zero, infinite
// or NaN operand gets the product that IEEE 754 gives it, and why. Text out of
// a double's range is read as strtod reads it, as infinity or zero, with a note.
//
// usage: double_bits FIRST SECOND

#include "multiply.hpp"
#include "read_double.hpp"
#include "wide_product.hpp"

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
constexpr int significand_bits = fraction_bits + 1;
constexpr int exponent_bias = 1023;
constexpr int smallest_normal_exponent = 1 - exponent_bias;                           // -1022
constexpr int largest_exponent = exponent_bias;                                       // 1023
constexpr int smallest_subnormal_exponent = smallest_normal_exponent - fraction_bits; // -1074
constexpr int x87_significand_bits = 64;
constexpr std::uint64_t implicit_one = std::uint64_t{1} << fraction_bits;
constexpr std::uint64_t all_ones_exponent = 0x7FF;

struct Fields {
    std::uint64_t sign;
    std::uint64_t biased_exponent;
    std::uint64_t fraction;
};

Fields fields_of(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return {bits >> 63, (bits >> fraction_bits) & all_ones_exponent, bits & (implicit_one - 1)};
}

// A finite double is significand x 2^exponent, the significand a whole number
// of 53 bits: with the leading 1 that the format leaves out for a normal
// number, and without it for a subnormal one, whose exponent is fixed.
std::uint64_t significand_of(const Fields& fields)
{
    return fields.biased_exponent == 0 ? fields.fraction : implicit_one | fields.fraction;
}

int exponent_of(const Fields& fields)
{
    return fields.biased_exponent == 0 ? smallest_normal_exponent
                                       : static_cast<int>(fields.biased_exponent) - exponent_bias;
}

// The last `count` bits of value, the most significant first.
std::string binary(std::uint64_t value, int count)
{
    return std::bitset<64>(value).to_string().substr(static_cast<std::size_t>(64 - count));
}

std::string exponent_meaning(const Fields& fields)
{
    if (fields.biased_exponent == all_ones_exponent) {
        return fields.fraction == 0 ? "infinity" : "NaN, not a number";
    }
    if (fields.biased_exponent == 0) {
        return fields.fraction == 0 ? "zero" : "subnormal: 0.fraction x 2^" + std::to_string(smallest_normal_exponent);
    }
    const int exponent = exponent_of(fields);
    return std::to_string(exponent_bias) + (exponent < 0 ? " - " : " + ") + std::to_string(std::abs(exponent));
}

// glibc's printf prints the exact decimal value of a double when asked for
// enough digits, and %g leaves out the zeros after the last one.
void show(const char* name, double value)
{
    const Fields fields = fields_of(value);
    std::printf("%-9s= %.800g\n", name, value);
    std::printf("  sign %s, exponent %s = %s, fraction %s\n", binary(fields.sign, 1).c_str(),
                binary(fields.biased_exponent, 11).c_str(), exponent_meaning(fields).c_str(),
                binary(fields.fraction, fraction_bits).c_str());
}

// Rounding on strings of bits, most significant first, so that any number of
// them can be kept: whether dropping `dropped` after `kept` rounds the number
// away from zero, to nearest, ties to even.
bool rounds_away(const std::string& kept, const std::string& dropped)
{
    if (dropped.empty() || dropped[0] == '0') {
        return false;
    }
    if (dropped.find('1', 1) != std::string::npos) {
        return true;
    }
    return !kept.empty() && kept.back() == '1';
}

std::string plus_one(std::string bits)
{
    auto position = bits.size();
    while (position > 0 && bits[position - 1] == '1') {
        bits[--position] = '0';
    }
    if (position == 0) {
        return "1" + bits;
    }
    bits[position - 1] = '1';
    return bits;
}

// The first `count` bits, with zeros after the last one where there are fewer.
std::string first_bits(const std::string& bits, int count)
{
    const auto size = static_cast<std::size_t>(count);
    return size <= bits.size() ? bits.substr(0, size) : bits + std::string(size - bits.size(), '0');
}

std::string after_first_bits(const std::string& bits, int count)
{
    const auto size = static_cast<std::size_t>(count);
    return size <= bits.size() ? bits.substr(size) : "";
}

std::uint64_t value_of(const std::string& bits)
{
    return bits.empty() ? 0 : std::stoull(bits, nullptr, 2);
}

// x87 rounds the product to its 64-bit significand first, keeping 64 - kept
// bits after |, and again to `kept` bits when it is stored as a double. Says
// whether that gives the same double as rounding once.
void show_x87(const std::string& significand, int kept, const std::string& once, std::uint64_t sign)
{
    std::string x87 = first_bits(significand, x87_significand_bits);
    if (rounds_away(x87, after_first_bits(significand, x87_significand_bits))) {
        x87 = plus_one(x87); // a carry may reach the kept bits: 2^(64 - kept) is one whole step
    }
    const int extra_bits = x87_significand_bits - kept;
    const std::string extra = x87.substr(x87.size() - static_cast<std::size_t>(extra_bits));
    std::string twice = x87.substr(0, x87.size() - static_cast<std::size_t>(extra_bits));
    const bool carried = value_of(twice) != value_of(first_bits(significand, kept));
    if (rounds_away(twice, extra)) {
        twice = plus_one(twice);
    }
    const bool twice_away = value_of(twice) != value_of(first_bits(significand, kept));
    std::printf("x87 would first keep %d bits after |, %s, then round %s: %s\n", extra_bits,
                ((carried ? "1" : "") + extra).c_str(), twice_away == (sign == 0) ? "up" : "down",
                value_of(twice) == value_of(once) ? "the same double" : "the other one");
}

// The product of a zero, infinite or NaN operand, with the rule that gives it.
double special_product(double first, double second, std::uint64_t sign)
{
    const double signed_one = sign == 0 ? 1.0 : -1.0;
    if (std::isnan(first) || std::isnan(second)) {
        std::printf("\na NaN operand gives a NaN product: it stands for no number, and stays so\n\n");
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (std::isinf(first) || std::isinf(second)) {
        if (first == 0 || second == 0) {
            std::printf("\ninfinity times zero has no value: an invalid operation, whose product is a NaN\n\n");
            return std::numeric_limits<double>::quiet_NaN();
        }
        std::printf("\ninfinity times a number other than zero is an infinity, of the product's sign\n\n");
        return signed_one * std::numeric_limits<double>::infinity();
    }
    std::printf("\nzero times a finite number is a zero, of the product's sign\n\n");
    return signed_one * 0.0;
}

void show_rounding(const std::string& dropped, bool away, std::uint64_t sign)
{
    const char* direction = away == (sign == 0) ? "up" : "down";
    if (dropped.find('1') == std::string::npos) {
        std::printf("nothing but zeros after |: the product is exact\n");
    } else if (dropped[0] == '1' && dropped.find('1', 1) == std::string::npos) {
        std::printf("after |, exactly one half of the last place: a tie, rounded %s, to the even last bit\n",
                    direction);
    } else {
        std::printf("after |, %s one half of the last place: rounded %s\n",
                    dropped[0] == '0' ? "less than" : "more than", direction);
    }
}

// The exact product lies between two neighbouring doubles, one step apart: a
// unit in the last place, or ulp. `dropped` says how far past the one toward
// zero.
void show_neighbours(double toward_zero, double chosen, int step_exponent, const std::string& dropped,
                     std::uint64_t sign)
{
    const double away_from_zero =
        std::nextafter(toward_zero, (sign == 0 ? 1.0 : -1.0) * std::numeric_limits<double>::infinity());
    const double below = sign == 0 ? toward_zero : away_from_zero;
    const double above = sign == 0 ? away_from_zero : toward_zero;
    const double past_toward_zero = std::ldexp(static_cast<double>(value_of(first_bits(dropped, 63))), -63);
    std::printf("\nbelow    = %.800g%s\n", below, below == chosen ? "  chosen" : "");
    std::printf("above    = %.800g%s\n", above, above == chosen ? "  chosen" : "");
    std::printf("a step   = 2^%d = %.17g\n", step_exponent, std::ldexp(1.0, step_exponent));
    std::printf("the exact product lies %.4f of a step above the double below\n",
                sign == 0 ? past_toward_zero : 1 - past_toward_zero);
}

std::string kept_bits_words(int kept)
{
    if (kept == 0) {
        return "and below 2^" + std::to_string(smallest_subnormal_exponent) +
               " too: no significant bit is kept, and the product rounds to 0 or to 2^" +
               std::to_string(smallest_subnormal_exponent);
    }
    return "only " + std::to_string(kept) + " significant bit" + (kept == 1 ? " is" : "s are") + " kept";
}

// Multiplies two finite operands other than zero as the hardware does, shows
// each step, and returns the product.
double multiplied_product(const Fields& first_fields, const Fields& second_fields, std::uint64_t sign)
{
    const std::uint64_t first_significand = significand_of(first_fields);
    const std::uint64_t second_significand = significand_of(second_fields);
    const int first_exponent = exponent_of(first_fields);
    const int second_exponent = exponent_of(second_fields);
    std::printf("\n  %d.%s x 2^%d\n", first_fields.biased_exponent == 0 ? 0 : 1,
                binary(first_fields.fraction, fraction_bits).c_str(), first_exponent);
    std::printf("x %d.%s x 2^%d\n", second_fields.biased_exponent == 0 ? 0 : 1,
                binary(second_fields.fraction, fraction_bits).c_str(), second_exponent);

    // Two bits before the point, 104 after it.
    const Wide product = multiplied(first_significand, second_significand);
    const std::string product_bits = binary(product.high, 42) + binary(product.low, 64);
    std::printf("= %s.%s x 2^%d  exactly\n", product_bits[0] == '1' ? "10" : product_bits.substr(1, 1).c_str(),
                product_bits.substr(2).c_str(), first_exponent + second_exponent);

    // Normalised, one 1 before the point. A normal double keeps 53 bits from
    // that 1; below 2^-1022 a subnormal one keeps those down to 2^-1074 only.
    const auto leading_one = static_cast<int>(product_bits.find('1'));
    const std::string significand = product_bits.substr(static_cast<std::size_t>(leading_one));
    const int exponent = first_exponent + second_exponent + 1 - leading_one;
    const int kept =
        exponent >= smallest_normal_exponent ? significand_bits : exponent - smallest_subnormal_exponent + 1;
    if (kept == significand_bits) {
        std::printf("= 1.%s|%s x 2^%d  normalised\n", first_bits(significand, kept).substr(1).c_str(),
                    after_first_bits(significand, kept).c_str(), exponent);
    } else {
        std::printf("= 1.%s x 2^%d  normalised\n", significand.substr(1).c_str(), exponent);
    }
    if (kept < 0) {
        std::printf("2^%d is below 2^%d, half of the smallest subnormal double: the product underflows to zero\n",
                    exponent, smallest_subnormal_exponent - 1);
        std::printf("\n");
        return (sign == 0 ? 1.0 : -1.0) * 0.0;
    }
    if (kept < significand_bits) {
        const std::string aligned = std::string(static_cast<std::size_t>(fraction_bits - kept), '0') + significand;
        std::printf("= 0.%s|%s x 2^%d  subnormal: below 2^%d, %s\n", aligned.substr(0, fraction_bits).c_str(),
                    aligned.substr(fraction_bits).c_str(), smallest_normal_exponent, smallest_normal_exponent,
                    kept_bits_words(kept).c_str());
    }

    const std::string toward_zero_bits = first_bits(significand, kept);
    const std::string dropped = after_first_bits(significand, kept);
    const bool away = rounds_away(toward_zero_bits, dropped);
    const std::string rounded = away ? plus_one(toward_zero_bits) : toward_zero_bits;
    show_rounding(dropped, away, sign);

    // The result is its kept bits, a whole number, times the weight of the
    // last one; ldexp scales without rounding, or gives infinity past the
    // largest double.
    const int step_exponent = exponent - kept + 1;
    const double signed_one = sign == 0 ? 1.0 : -1.0;
    const double chosen = signed_one * std::ldexp(static_cast<double>(value_of(rounded)), step_exponent);
    if (std::isinf(chosen)) {
        std::printf("that is past the largest double, (2 - 2^-52) x 2^%d: the product overflows to infinity\n",
                    largest_exponent);
    }
    if (dropped.find('1') != std::string::npos && exponent <= largest_exponent) {
        const double toward_zero =
            signed_one * std::ldexp(static_cast<double>(value_of(toward_zero_bits)), step_exponent);
        show_neighbours(toward_zero, chosen, step_exponent, dropped, sign);
        show_x87(significand, kept, rounded, sign);
    }
    std::printf("\n");
    return chosen;
}

} // namespace

int main(int argc, char** argv)
{
    const std::span arguments(argv, static_cast<std::size_t>(argc));
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: double_bits FIRST SECOND\n");
        return 2;
    }
    const double first = read_operand("double_bits", arguments[1]);
    const double second = read_operand("double_bits", arguments[2]);
    show("first", first);
    show("second", second);

    // The signs are multiplied, the exponents added, the significands
    // multiplied.
    const Fields first_fields = fields_of(first);
    const Fields second_fields = fields_of(second);
    const std::uint64_t sign = first_fields.sign ^ second_fields.sign;
    const bool special = !std::isfinite(first) || !std::isfinite(second) || first == 0 || second == 0;
    const double chosen =
        special ? special_product(first, second, sign) : multiplied_product(first_fields, second_fields, sign);

    const double returned = polsmos2(first, second);
    if (std::isnan(chosen) && std::isnan(returned)) {
        show("product", returned);
        std::printf("polsmos2 returns this NaN: IEEE 754 leaves its sign and fraction to the machine\n");
        return 0;
    }
    show("product", chosen);
    if (std::bit_cast<std::uint64_t>(returned) == std::bit_cast<std::uint64_t>(chosen)) {
        std::printf("polsmos2 returns this same double\n");
    } else {
        std::printf("polsmos2 returns another double: %.800g\n", returned);
    }
    return 0;
}
