#include "multiply.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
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

} // namespace
