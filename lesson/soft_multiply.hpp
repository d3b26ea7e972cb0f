#pragma once

#include <cstdint>

// Returns the bits of the product of the two doubles whose bits are first and
// second, as polsmos2 returns it: one IEEE 754 binary64 multiplication,
// rounded to nearest, ties to even, computed with integer operations only. A
// NaN operand comes back quieted, the first one where both are NaN, and
// infinity times zero gives the NaN that x86 gives, as x86-64's polsmos2 does.
std::uint64_t soft_polsmos2(std::uint64_t first, std::uint64_t second);
