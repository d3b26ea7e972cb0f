#pragma once

// The machines' own multiplications in the formats narrower than binary64,
// each built only where its instructions exist, with the exceptions that
// fetestexcept reports after it: what lesson/soft_formats_check.cpp proves
// the routine against.

#include "machine_answer.hpp"

#include <cstdint>
#include <span>

struct FormatRoute {
    const char* format;  // the format's name, as FloatFormat names it
    const char* name;    // what multiplies, for the checker's verdict
    const char* key;     // the route's word for the checker's --expect
    bool (*available)(); // whether this processor has the instructions
    Answer (*multiply)(std::uint64_t first, std::uint64_t second);
};

// Every route built for this target: float's multiplication for binary32 on
// every target; for binary16, x86-64's F16C conversions around a float
// product, exact because 24 bits hold the 22 of two 11-bit significands, and
// arm64's FP16 multiplication; for bfloat16, arm64's BF16 instructions.
std::span<const FormatRoute> format_routes();

// riscv64's Zfh multiplication for binary16, or nullptr on another target:
// only its caller can say whether the processor has Zfh, since nothing on
// Linux tells.
const FormatRoute* zfh_route();

// x86-64's AVX512-BF16 conversion of a float product to bfloat16, a machine
// that multiplies otherwise than IEEE 754, or nullptr on another target.
const FormatRoute* differing_bfloat16_route();
