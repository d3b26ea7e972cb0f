// Counts how often a product rounded twice, as x87 arithmetic rounds it,
// differs from polsmos2's, rounded once. The x87 unit multiplies two doubles
// exactly and rounds the product to its own 64-bit significand; storing it as a
// double rounds it again, to 53 bits. On x86-64, long double is that 80-bit x87
// format, so a product of two doubles taken as long doubles and then converted
// to double is rounded as x87 rounds it.
//
// Two roundings differ from one only where x87's extra bits round to exactly
// one half, and the tie then goes to the even double rather than the nearer
// one: the program prints how often that is expected beside the count.
//
// The operands are random doubles in [1, 2). std::mt19937_64's sequence is
// fixed by the C++ standard, so with a fixed seed every run counts the same
// pairs.

#include "multiply.hpp"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>

namespace {

// 1 as a double's bits, with 52 random bits of fraction.
// cppcheck-suppress constParameter ; calling the generator advances it
double random_operand(std::mt19937_64& generator)
{
    constexpr std::uint64_t one = 0x3FF0000000000000;
    return std::bit_cast<double>(one | generator() >> 12);
}

} // namespace

int main()
{
    if (std::numeric_limits<long double>::digits != 64) {
        std::fprintf(stderr, "double_rounding: long double is not x87's 80-bit format here\n");
        return 1;
    }
    constexpr std::uint64_t seed = 1;
    constexpr long pair_count = 10000000;
    std::mt19937_64 generator(seed); // NOLINT(cert-msc32-c,cert-msc51-cpp)
    long differing = 0;
    for (long pair = 0; pair < pair_count; ++pair) {
        const double first = random_operand(generator);
        const double second = random_operand(generator);
        const double once = polsmos2(first, second);
        const auto twice = static_cast<double>(static_cast<long double>(first) * static_cast<long double>(second));
        if (twice != once) {
            if (differing == 0) {
                std::printf("first: %.17g * %.17g\n", first, second);
            }
            ++differing;
        }
    }
    std::printf("%ld of %ld products differ: 1 in %.0f\n", differing, pair_count,
                static_cast<double>(pair_count) / static_cast<double>(differing));
    constexpr int x87_extra_bits = std::numeric_limits<long double>::digits - std::numeric_limits<double>::digits;
    std::printf("expected: about 1 in 2^%d = %d, as x87's %d extra bits round to one half 1 time in 2^%d, and the tie "
                "goes the wrong way 1 time in 2\n",
                x87_extra_bits + 1, 1 << (x87_extra_bits + 1), x87_extra_bits, x87_extra_bits);
    return 0;
}
