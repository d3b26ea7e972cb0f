#pragma once

#include <cstdint>

// Returns first * second wrapped to 32 bits: the low 32 bits of the exact
// product, read as a two's-complement number. Overflow is not reported.
std::int32_t polsmos(std::int32_t first, std::int32_t second);

// Returns first * second as one IEEE 754 double-precision multiplication,
// rounded to nearest. Overflow, underflow and NaN give their IEEE 754 values.
double polsmos2(double first, double second);
