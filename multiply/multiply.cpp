#include "multiply.hpp"

#include <cfloat>
#include <cstdint>
#include <limits>

static_assert(std::numeric_limits<double>::is_iec559, "polsmos2 promises IEEE 754 binary64 arithmetic");
// A target that evaluates doubles in a wider format (x87) would round the
// product twice.
static_assert(FLT_EVAL_METHOD == 0, "polsmos2 promises a product rounded once, to double");

std::int32_t polsmos(std::int32_t first, std::int32_t second)
{
    // Signed overflow is undefined behaviour, so multiply in unsigned
    // arithmetic, which wraps; converting the result back to a signed type is
    // two's complement by definition since C++20. Where int is wider than 32
    // bits, two std::uint32_t operands would be promoted to int, which is
    // signed: 1U * makes the multiplication unsigned there too, and its low 32
    // bits are the same.
    const auto wrapped =
        static_cast<std::uint32_t>(1U * static_cast<std::uint32_t>(first) * static_cast<std::uint32_t>(second));
    return static_cast<std::int32_t>(wrapped);
}

double polsmos2(double first, double second)
{
    return first * second;
}
