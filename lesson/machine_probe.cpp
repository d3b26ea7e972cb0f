// What this machine answers where IEEE 754 leaves it a choice: multiplies a
// table of pairs with polsmos2, as the programs do, and prints for each the
// product's bits and the exceptions that fetestexcept reports after it. Built
// for every target, its output is recorded for each in lesson/machines/, and
// each target's tests compare the two. On x86-64 it measures x87's answer
// too: the same products in long double, then rounded to a double.
//
// usage: machine_probe

#include "multiply.hpp"

#include <array>
#include <bit>
#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

struct Case {
    const char* name;
    std::uint64_t first;
    std::uint64_t second;
};

// Each pair is named by what it shows. Hex, so that a NaN's payload and a
// signalling NaN, which no decimal text gives, are kept.
constexpr std::array cases{
    Case{"exact", 0x4008000000000000, 0x4010000000000000},            // 3 × 4
    Case{"inexact", 0x3fb999999999999a, 0x4008000000000000},          // 0.1 × 3, a tie
    Case{"inexact-mulshow3", 0x4035333333333333, 0x4079c1f7ced91687}, // 21.2 × 412.123
    Case{"tiny-before-rounding-only", 0x000fffffffffffff, 0x3ff0000000000001},
    Case{"tiny-before-rounding-only-negative", 0x800fffffffffffff, 0x3ff0000000000001},
    Case{"tiny-both-ways-rounds-to-normal", 0x0010000000000000, 0x3fefffffffffffff},
    Case{"tiny-both-ways-inexact", 0x0000000000000003, 0x3fe0000000000000}, // 3 × 2^-1074 × 0.5
    Case{"subnormal-exact", 0x0000000000000004, 0x3fe0000000000000},        // 4 × 2^-1074 × 0.5
    Case{"subnormal-from-normals-exact", 0x0010000000000000, 0x3fd0000000000000},
    Case{"subnormal-from-normals-inexact", 0x0018000000000001, 0x3fe0000000000000},
    Case{"smallest-subnormal-times-half", 0x0000000000000001, 0x3fe0000000000000},
    Case{"smallest-subnormal-times-three-quarters", 0x0000000000000001, 0x3fe8000000000000},
    Case{"underflow-to-zero", 0x1a56e1fc2f8f359f, 0x1a56e1fc2f8f359f}, // 1e-180 squared
    Case{"underflow-to-negative-zero", 0x9a56e1fc2f8f359f, 0x1a56e1fc2f8f359f},
    Case{"overflow-before-rounding", 0x7fe1ccf385ebc8a0, 0x4024000000000000}, // 1e308 × 10
    Case{"overflow-by-rounding", 0x3ff8000000000000, 0x7fe5555555555556},
    Case{"overflow-by-rounding-negative", 0xbff8000000000000, 0x7fe5555555555556},
    Case{"largest-exact", 0x7fefffffffffffff, 0x3ff0000000000000},
    Case{"quiet-nan-first", 0x7ff800000000beef, 0x3ff0000000000000},
    Case{"quiet-nan-second", 0x3ff0000000000000, 0x7ff800000000beef},
    Case{"quiet-nan-negative", 0xfff800000000beef, 0x3ff0000000000000},
    Case{"signalling-nan-first", 0x7ff0000000000001, 0x3ff0000000000000},
    Case{"signalling-nan-second", 0x3ff0000000000000, 0x7ff0000000000001},
    Case{"signalling-nan-negative", 0xfff000000000beef, 0x3ff0000000000000},
    Case{"signalling-nan-high-payload", 0x7ff7ffffffffffff, 0x3ff0000000000000},
    Case{"quiet-nan-quiet-nan", 0x7ff800000000beef, 0xfff8000000000123},
    Case{"quiet-nan-quiet-nan-swapped", 0xfff8000000000123, 0x7ff800000000beef},
    Case{"signalling-nan-quiet-nan", 0x7ff0000000000001, 0xfff800000000beef},
    Case{"quiet-nan-signalling-nan", 0xfff800000000beef, 0x7ff0000000000001},
    Case{"signalling-nan-signalling-nan", 0x7ff0000000000001, 0xfff000000000beef},
    Case{"signalling-nan-signalling-nan-swapped", 0xfff000000000beef, 0x7ff0000000000001},
    // Pairs that tell apart the rules for two NaNs: equal fractions of
    // opposite signs, and a signalling NaN with a larger fraction than the
    // quiet one.
    Case{"quiet-nans-equal-fractions", 0xfff8000000000000, 0x7ff8000000000000},
    Case{"quiet-nans-equal-fractions-swapped", 0x7ff8000000000000, 0xfff8000000000000},
    Case{"signalling-nans-equal-fractions", 0xfff0000000000001, 0x7ff0000000000001},
    Case{"signalling-nans-equal-fractions-swapped", 0x7ff0000000000001, 0xfff0000000000001},
    Case{"quiet-nan-larger-signalling-nan", 0xfff8000000000001, 0x7ff0000000000002},
    Case{"larger-signalling-nan-quiet-nan", 0x7ff0000000000002, 0xfff8000000000001},
    Case{"quiet-nan-times-infinity", 0x7ff800000000beef, 0x7ff0000000000000},
    Case{"quiet-nan-times-zero", 0x7ff800000000beef, 0x0000000000000000},
    Case{"signalling-nan-times-zero", 0x7ff000000000beef, 0x8000000000000000},
    Case{"infinity-times-zero", 0x7ff0000000000000, 0x0000000000000000},
    Case{"zero-times-infinity", 0x0000000000000000, 0x7ff0000000000000},
    Case{"negative-infinity-times-zero", 0xfff0000000000000, 0x0000000000000000},
    Case{"infinity-times-negative-zero", 0x7ff0000000000000, 0x8000000000000000},
    Case{"zero-times-negative-infinity", 0x0000000000000000, 0xfff0000000000000},
    Case{"negative-zero-times-infinity", 0x8000000000000000, 0x7ff0000000000000},
    Case{"infinity-times-two", 0x7ff0000000000000, 0x4000000000000000},
    Case{"negative-infinity-times-minus-three", 0xfff0000000000000, 0xc008000000000000},
    Case{"infinity-times-infinity", 0x7ff0000000000000, 0xfff0000000000000},
    Case{"infinity-times-subnormal", 0x7ff0000000000000, 0x0000000000000001},
    Case{"zero-times-five", 0x0000000000000000, 0x4014000000000000},
    Case{"negative-zero-times-five", 0x8000000000000000, 0x4014000000000000},
    Case{"zero-times-negative-zero", 0x0000000000000000, 0x8000000000000000},
    Case{"rounded-twice-otherwise", 0x3ff7d521e9146f66, 0x3ffc49f176c21677},
    Case{"rounded-twice-overflows", 0x5ff5d1cebd621716, 0x5fe7771644abf650},
};

// The exceptions this target's <cfenv> can report, in the order that
// soft_product --flags writes them.
struct Flag {
    const char* name;
    int mask;
};

#if defined(FE_INVALID) && defined(FE_OVERFLOW) && defined(FE_UNDERFLOW) && defined(FE_INEXACT)
constexpr std::array flags{Flag{"invalid", FE_INVALID}, Flag{"overflow", FE_OVERFLOW}, Flag{"underflow", FE_UNDERFLOW},
                           Flag{"inexact", FE_INEXACT}};
#else
constexpr std::array<Flag, 0> flags{};
#endif

std::string raised()
{
    if (flags.empty()) {
        return "-";
    }
    std::string names;
    for (const Flag& flag : flags) {
        if (std::fetestexcept(flag.mask) != 0) {
            names += names.empty() ? flag.name : std::string(" ") + flag.name;
        }
    }
    return names.empty() ? "none" : names;
}

void clear_flags()
{
#ifdef FE_ALL_EXCEPT
    std::feclearexcept(FE_ALL_EXCEPT);
#endif
}

template <typename Multiply>
void probe(const char* title, Multiply multiply)
{
    std::printf("%s\n", title);
    for (const Case& pair : cases) {
        // Read at run time, so that no product is worked out by the compiler,
        // which raises no exception.
        const volatile std::uint64_t first = pair.first;
        const volatile std::uint64_t second = pair.second;
        clear_flags();
        const double product =
            multiply(std::bit_cast<double>(std::uint64_t{first}), std::bit_cast<double>(std::uint64_t{second}));
        const std::string names = raised();
        std::printf("%-40s %016llx %016llx  %016llx %s\n", pair.name, static_cast<unsigned long long>(pair.first),
                    static_cast<unsigned long long>(pair.second),
                    static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(product)), names.c_str());
    }
}

#if defined(__x86_64__)
// The x87 unit, in one fixed sequence of instructions, since which operand a
// compiler loads first, or takes from memory, decides which of two NaNs comes
// out: each operand loaded into an 80-bit register (a signalling NaN is
// quieted there), the two multiplied to a 64-bit significand, and the product
// stored as a double, rounded a second time.
double x87_product(double first, double second)
{
    double product = 0;
    asm volatile("fldl %1\n\t"
                 "fldl %2\n\t"
                 "fmulp\n\t"
                 "fstpl %0"
                 : "=m"(product)
                 : "m"(first), "m"(second));
    return product;
}
#endif

} // namespace

int main()
{
    std::printf("exceptions: %s\n", flags.empty() ? "none: <cfenv> reports no floating-point exception here"
                                                  : "invalid overflow underflow inexact, as fetestexcept reports them");
    probe("polsmos2:", polsmos2);
#if defined(__x86_64__)
    probe("x87, rounding to 64 bits and then to a double:", x87_product);
#endif
    return std::fflush(stdout) == 0 ? 0 : 1;
}
