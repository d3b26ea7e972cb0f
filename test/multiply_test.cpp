#include "multiply.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>

namespace {

// Each table row has a name, which names its test and stands for it in messages.
template <typename Case>
std::string case_name(const testing::TestParamInfo<Case>& param_info)
{
    return param_info.param.name;
}

struct IntegerCase {
    const char* name;
    std::int32_t first;
    std::int32_t second;
    std::int32_t product;
};

constexpr std::int32_t int32_max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32_min = std::numeric_limits<std::int32_t>::min();

// Products past the 32-bit range keep their low 32 bits, read as two's
// complement.
constexpr auto integer_cases = std::to_array<IntegerCase>({
    {"mulshow2_first_line", 22, 100, 2200},
    {"mulshow2_second_line", -20, 34, -680},
    {"mulshow3_first_line", 41, 12, 492},
    {"zero", 0, 123456, 0},
    {"zero_times_negative", 0, -7, 0},
    {"two_negatives", -7, -6, 42},
    {"just_below_the_largest_value", 46340, 46341, 2147441940},
    {"two_to_the_16th_squared_wraps_to_zero", 65536, 65536, 0},
    {"largest_times_two_wraps_to_minus_two", int32_max, 2, -2},
    {"largest_squared_wraps_to_one", int32_max, int32_max, 1},
    {"smallest_negated_wraps_to_itself", int32_min, -1, int32_min},
    {"smallest_squared_wraps_to_zero", int32_min, int32_min, 0},
});

void PrintTo(const IntegerCase& row, std::ostream* out)
{
    *out << row.name;
}

class PolsmosTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(PolsmosTest, ReturnsTheLow32BitsOfTheProductInEitherOrder)
{
    const IntegerCase& row = GetParam();
    EXPECT_EQ(polsmos(row.first, row.second), row.product);
    EXPECT_EQ(polsmos(row.second, row.first), row.product);
}

INSTANTIATE_TEST_SUITE_P(Cases, PolsmosTest, testing::ValuesIn(integer_cases), case_name<IntegerCase>);

struct RealCase {
    const char* name;
    double first;
    double second;
    double product;
};

constexpr double largest = std::numeric_limits<double>::max();
constexpr double smallest_normal = std::numeric_limits<double>::min();
constexpr double smallest_subnormal = std::numeric_limits<double>::denorm_min();
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

constexpr auto real_cases = std::to_array<RealCase>({
    // The exact double product, once rounded: neither the double nearest
    // 8737.0076 (one unit in the last place above) nor the single-precision
    // product 8737.0078125.
    {"mulshow3_second_line", 21.2, 412.123, 8737.007599999999001738615334033966064453125},
    {"two_negatives", -2.5, -4.0, 10.0},
    {"zero_keeps_the_sign_of_the_product", 0.0, -3.5, -0.0},
    {"negative_zero_times_negative", -0.0, -3.5, 0.0},
    // 3 * (1 + 3 * 2^-52) lies halfway between two doubles; the even one wins.
    {"rounds_a_tie_to_even", 3.0, 1.0 + 0x3p-52, 3.0 + 0x1p-49},
    {"overflow_gives_infinity", largest, 2.0, infinity},
    {"overflow_keeps_the_sign", -largest, 2.0, -infinity},
    {"underflow_gives_a_subnormal", smallest_normal, 0.5, smallest_normal / 2},
    {"underflow_below_the_smallest_subnormal_gives_zero", smallest_subnormal, 0.5, 0.0},
    {"nan_operand_gives_nan", nan, 1.0, nan},
    {"infinity_times_zero_gives_nan", infinity, 0.0, nan},
});

void PrintTo(const RealCase& row, std::ostream* out)
{
    *out << row.name;
}

// Exact equality down to the sign of zero; any NaN matches any NaN.
bool same_double(double actual, double expected)
{
    if (std::isnan(expected)) {
        return std::isnan(actual);
    }
    return std::bit_cast<std::uint64_t>(actual) == std::bit_cast<std::uint64_t>(expected);
}

class Polsmos2Test : public testing::TestWithParam<RealCase> {};

TEST_P(Polsmos2Test, ReturnsTheProductRoundedOnceInEitherOrder)
{
    const RealCase& row = GetParam();
    const double forward = polsmos2(row.first, row.second);
    const double backward = polsmos2(row.second, row.first);
    EXPECT_TRUE(same_double(forward, row.product)) << std::hexfloat << forward << " != " << row.product;
    EXPECT_TRUE(same_double(backward, row.product)) << std::hexfloat << backward << " != " << row.product;
}

INSTANTIATE_TEST_SUITE_P(Cases, Polsmos2Test, testing::ValuesIn(real_cases), case_name<RealCase>);

// A double with a random sign and significand and an exponent in [-30, 30]:
// products of two of them are always normal, so their rounding error is exact.
// cppcheck-suppress constParameter ; calling the generator advances it
double random_double(std::mt19937_64& generator)
{
    constexpr std::uint64_t significand_mask = (std::uint64_t{1} << 52) - 1;
    constexpr std::uint64_t exponent_bias = 1023;
    constexpr std::uint64_t exponent_span = 61;
    const std::uint64_t bits = generator();
    const std::uint64_t exponent = exponent_bias - 30 + (bits >> 52) % exponent_span;
    const std::uint64_t sign = (bits >> 63) << 63;
    return std::bit_cast<double>(sign | exponent << 52 | (bits & significand_mask));
}

// Whether product is the exact first * second rounded once to nearest, ties to
// even. fma gives the rounding error exactly; it may be at most half the gap to
// the neighbouring double on its side, and exactly half only for an even
// product. A product rounded twice, first to x87's 64-bit significand and then
// to double, breaks this for about one random product in four thousand, as
// lesson/double_rounding.cpp counts.
bool is_rounded_once(double first, double second, double product)
{
    const double error = std::fma(first, second, -product);
    if (error == 0.0) {
        return true;
    }
    const double neighbour = std::nextafter(product, error > 0.0 ? infinity : -infinity);
    const double twice_error = std::abs(2.0 * error);
    const double gap = std::abs(neighbour - product);
    const bool even = (std::bit_cast<std::uint64_t>(product) & 1U) == 0;
    return twice_error < gap || (twice_error == gap && even);
}

TEST(Polsmos2Rounding, RoundsRandomProductsOnceToNearest)
{
    constexpr int pair_count = 100000;
    // A fixed seed: every run, on every target, checks the same pairs.
    constexpr std::uint64_t seed = 20261216;
    std::mt19937_64 generator(seed); // NOLINT(cert-msc32-c,cert-msc51-cpp)
    for (int pair = 0; pair < pair_count; ++pair) {
        const double first = random_double(generator);
        const double second = random_double(generator);
        const double product = polsmos2(first, second);
        ASSERT_TRUE(is_rounded_once(first, second, product))
            << "pair " << pair << ": " << std::hexfloat << first << " * " << second << " gave " << product;
    }
}

} // namespace
