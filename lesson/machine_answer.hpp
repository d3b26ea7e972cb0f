#pragma once

// A product as the machine makes it: its bits, and the exceptions that
// fetestexcept reports after it. Some machines, 32-bit ARM with soft float
// among them, report none; <cfenv> on others names no flags at all.

#include "soft_multiply.hpp"

#include <cfenv>
#include <cstdint>

struct Answer {
    std::uint64_t bits = 0;
    Exceptions raised;
};

// Whether <cfenv> names the four exceptions here.
constexpr bool has_exception_flags =
#if defined(FE_INVALID) && defined(FE_OVERFLOW) && defined(FE_UNDERFLOW) && defined(FE_INEXACT)
    true;
#else
    false;
#endif

// The product's bits that `multiply` gives for two operands' bits, with the
// exceptions that fetestexcept reports after it.
template <std::uint64_t (*multiply)(std::uint64_t, std::uint64_t)>
Answer answered(std::uint64_t first, std::uint64_t second)
{
#if defined(FE_INVALID) && defined(FE_OVERFLOW) && defined(FE_UNDERFLOW) && defined(FE_INEXACT)
    std::feclearexcept(FE_ALL_EXCEPT);
    const std::uint64_t bits = multiply(first, second);
    return {bits,
            {.invalid = std::fetestexcept(FE_INVALID) != 0,
             .overflow = std::fetestexcept(FE_OVERFLOW) != 0,
             .underflow = std::fetestexcept(FE_UNDERFLOW) != 0,
             .inexact = std::fetestexcept(FE_INEXACT) != 0}};
#else
    return {multiply(first, second), {}};
#endif
}
