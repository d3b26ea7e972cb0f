// polsmos2 as a machine without a floating-point unit runs it: integer
// operations only, each step marked by a comment `// Step: NAME.`, and the
// exceptions that x86-64 raises, or another machine's, under its rules. This
// file has no floating-point type or operation at all.

#include "soft_multiply.hpp"
#include "wide_product.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string_view>

namespace {

constexpr int bias = 1023;
constexpr int smallest_normal_exponent = 1 - bias; // -1022
constexpr std::uint64_t sign_bit = std::uint64_t{1} << 63;
constexpr std::uint64_t hidden_one = std::uint64_t{1} << 52;
constexpr std::uint64_t fraction_mask = hidden_one - 1;
constexpr std::uint64_t infinity = std::uint64_t{0x7FF} << 52;
constexpr std::uint64_t quiet_bit = hidden_one >> 1;
constexpr std::uint64_t all_54_bits = (std::uint64_t{1} << 54) - 1;

// A finite double other than zero as significand x 2^(exponent - 52), its
// leading 1 at bit 52: a subnormal one is shifted up to it.
struct Unpacked {
    std::uint64_t significand;
    int exponent;
};

Unpacked unpacked(std::uint64_t bits)
{
    const auto biased = static_cast<int>((bits & ~sign_bit) >> 52);
    const std::uint64_t fraction = bits & fraction_mask;
    if (biased != 0) {
        return {hidden_one | fraction, biased - bias};
    }
    const int shift = std::countl_zero(fraction) - 11;
    return {fraction << shift, smallest_normal_exponent - shift};
}

// bits shifted right by count, with a 1 in the last place if any 1 fell out.
std::uint64_t shifted_right_sticky(std::uint64_t bits, int count)
{
    if (count >= 64) {
        return bits != 0 ? 1 : 0;
    }
    const std::uint64_t fallen = bits & ((std::uint64_t{1} << count) - 1);
    return (bits >> count) | (fallen != 0 ? 1 : 0);
}

bool is_nan(std::uint64_t bits)
{
    return (bits & ~sign_bit) > infinity;
}

bool is_signalling(std::uint64_t bits, const MachineRules& rules)
{
    return is_nan(bits) && ((bits & quiet_bit) != 0) == rules.signalling_when_bit_51_is_set;
}

// A NaN quieted as the rules quiet one, or as it is if it is quiet.
std::uint64_t quieted(std::uint64_t bits, const MachineRules& rules)
{
    return is_signalling(bits, rules) ? (bits & ~rules.quieting_clears) | rules.quieting_sets : bits;
}

// Of two NaNs, the one with the larger fraction, or the positive one where
// the fractions are equal.
std::uint64_t larger_fraction(std::uint64_t first, std::uint64_t second)
{
    if ((first & fraction_mask) != (second & fraction_mask)) {
        return (second & fraction_mask) > (first & fraction_mask) ? second : first;
    }
    return (first & sign_bit) == 0 ? first : second;
}

// The NaN that comes out where one operand or both are NaNs.
std::uint64_t propagated_nan(std::uint64_t first, std::uint64_t second, const MachineRules& rules)
{
    if (rules.every_nan_is_default) {
        return rules.default_nan;
    }
    std::uint64_t chosen = is_nan(first) ? first : second;
    if (is_nan(first) && is_nan(second)) {
        const bool first_signals = is_signalling(first, rules);
        const bool second_signals = is_signalling(second, rules);
        switch (rules.nan_choice) {
        case NanChoice::first:
            break;
        case NanChoice::signalling_first:
            chosen = second_signals && !first_signals ? second : first;
            break;
        case NanChoice::quiet_first_then_larger_fraction:
            if (first_signals != second_signals) {
                chosen = first_signals ? second : first;
            } else {
                chosen = larger_fraction(first, second);
            }
            break;
        case NanChoice::larger_quieted_fraction:
            chosen = larger_fraction(quieted(first, rules), quieted(second, rules));
            break;
        }
    }
    return quieted(chosen, rules);
}

// The NaN of infinity times zero.
std::uint64_t invalid_nan(std::uint64_t first, std::uint64_t second, const MachineRules& rules)
{
    if (rules.invalid_sign == InvalidSign::default_nan) {
        return rules.default_nan;
    }
    const std::uint64_t infinite = (first & ~sign_bit) == infinity ? first : second;
    return (rules.default_nan & ~sign_bit) | (infinite & sign_bit);
}

// Tiny by the rules, for a product normalised to 2^exponent whose 64 bits,
// the last one sticky, are `bits`. After rounding: below 2^-1022 even once
// rounded to 53 bits with no bound on the exponent, which only
// 1.11…1|1 x 2^-1023 escapes. Before rounding: below 2^-1022.
bool is_tiny(int exponent, std::uint64_t bits, const MachineRules& rules)
{
    if (exponent >= smallest_normal_exponent) {
        return false;
    }
    const bool escapes_by_rounding = exponent == smallest_normal_exponent - 1 && (bits >> 10) == all_54_bits;
    return rules.tininess == Tininess::before_rounding || !escapes_by_rounding;
}

// The product of the normalised significands, leading 1 at bit 105, rounded
// to a 64-bit significand, to nearest, ties to even, as x87 rounds it, where
// the rules say so; its exponent goes up by one where the rounding carries
// out.
Wide rounded_to_64_bits(Wide product, int& exponent, bool& inexact, const MachineRules& rules)
{
    inexact = false;
    if (!rules.rounds_to_64_bits_first) {
        return product;
    }
    std::uint64_t kept = (product.high << 22) | (product.low >> 42);
    const bool guard = ((product.low >> 41) & 1) != 0;
    const bool sticky = (product.low & ((std::uint64_t{1} << 41) - 1)) != 0;
    inexact = guard || sticky;
    if (guard && (sticky || (kept & 1) != 0)) {
        // 1.11…1 rounded up is 10.00…0, one more for the exponent.
        const bool carries = kept == ~std::uint64_t{0};
        kept = carries ? sign_bit : kept + 1;
        exponent += carries ? 1 : 0;
    }
    return {kept >> 22, kept << 42};
}

} // namespace

bool is_signalling_nan(std::uint64_t bits, const MachineRules& rules)
{
    return is_signalling(bits, rules);
}

std::uint64_t soft_polsmos2_traced(std::uint64_t first, std::uint64_t second, const MachineRules& rules,
                                   SoftTrace& trace)
{
    Exceptions& raised = trace.raised;

    // Step: Signs.
    const std::uint64_t sign = (first ^ second) & sign_bit;
    trace.sign = sign >> 63;

    // Step: Special operands.
    if (is_nan(first) || is_nan(second)) {
        raised.invalid = rules.can_raise.invalid && (is_signalling(first, rules) || is_signalling(second, rules));
        return propagated_nan(first, second, rules);
    }
    const bool has_zero = (first & ~sign_bit) == 0 || (second & ~sign_bit) == 0;
    if ((first & ~sign_bit) == infinity || (second & ~sign_bit) == infinity) {
        raised.invalid = rules.can_raise.invalid && has_zero;
        return has_zero ? invalid_nan(first, second, rules) : sign | infinity;
    }
    if (has_zero) {
        return sign;
    }

    // Step: Exponents.
    const Unpacked multiplicand = unpacked(first);
    const Unpacked multiplier = unpacked(second);
    int exponent = multiplicand.exponent + multiplier.exponent;
    trace.exponents_added = exponent;

    // Step: Significands multiplied.
    Wide product = multiplied(multiplicand.significand, multiplier.significand);
    trace.product = product;

    // Step: Normalise.
    // 1x.xx… or 01.xx… times 2^exponent: the leading 1 goes to bit 105.
    if ((product.high >> 41) != 0) {
        ++exponent;
    } else {
        product = {(product.high << 1) | (product.low >> 63), product.low << 1};
    }
    trace.normalised = product;
    trace.normalised_exponent = exponent;

    // Step: Cut.
    // x87 rounds to 64 bits first, which leaves nothing below them.
    bool inexact_at_64_bits = false;
    product = rounded_to_64_bits(product, exponent, inexact_at_64_bits, rules);
    // The 53 bits kept and the 11 below the cut in 64, the last one sticky.
    std::uint64_t bits = (product.high << 22) | (product.low >> 42) | ((product.low << 22) != 0 ? 1 : 0);
    trace.cut = bits;

    // Step: Below the range.
    // Tiny as the rules say: after rounding on x86-64, before it on ARM.
    const bool tiny = is_tiny(exponent, bits, rules);
    if (exponent < smallest_normal_exponent) {
        bits = shifted_right_sticky(bits, smallest_normal_exponent - exponent);
        exponent = smallest_normal_exponent;
    }
    trace.tiny = tiny;
    trace.bits = bits;
    trace.exponent = exponent;

    // Step: Guard, round and sticky.
    std::uint64_t kept = bits >> 11;
    const bool guard = ((bits >> 10) & 1) != 0;
    const bool round = ((bits >> 9) & 1) != 0;
    const bool sticky = (bits & 0x1FF) != 0;
    const bool inexact = guard || round || sticky;
    raised.underflow = rules.can_raise.underflow && tiny && inexact;
    raised.inexact = rules.can_raise.inexact && (inexact || inexact_at_64_bits);
    trace.kept = kept;
    trace.guard = guard;
    trace.round = round;
    trace.sticky = sticky;

    // Step: Round.
    // To nearest, ties to even; 1.11…1 rounded up is 10.00…0.
    if (guard && (round || sticky || (kept & 1) != 0)) {
        ++kept;
    }
    if ((kept >> 53) != 0) {
        kept >>= 1;
        ++exponent;
    }
    trace.rounded = kept;
    trace.rounded_exponent = exponent;

    // Step: Above the range.
    if (exponent > bias) {
        raised.overflow = rules.can_raise.overflow;
        raised.inexact = rules.can_raise.inexact;
        return sign | infinity;
    }

    // Step: Encode.
    // A subnormal result keeps exponent field 0; one rounded up to 2^-1022 is normal.
    const std::uint64_t stored_exponent = kept >= hidden_one ? static_cast<std::uint64_t>(exponent + bias) : 0;
    trace.stored_exponent = stored_exponent;
    return sign | (stored_exponent << 52) | (kept & fraction_mask);
}

std::uint64_t soft_polsmos2_raising(std::uint64_t first, std::uint64_t second, const MachineRules& rules,
                                    Exceptions& raised)
{
    SoftTrace trace;
    const std::uint64_t product = soft_polsmos2_traced(first, second, rules, trace);
    raised = trace.raised;
    return product;
}

std::uint64_t soft_polsmos2(std::uint64_t first, std::uint64_t second, const MachineRules& rules)
{
    SoftTrace trace;
    return soft_polsmos2_traced(first, second, rules, trace);
}

std::uint64_t soft_polsmos2_traced(std::uint64_t first, std::uint64_t second, SoftTrace& trace)
{
    return soft_polsmos2_traced(first, second, x86_64_rules, trace);
}

std::uint64_t soft_polsmos2_raising(std::uint64_t first, std::uint64_t second, Exceptions& raised)
{
    return soft_polsmos2_raising(first, second, x86_64_rules, raised);
}

std::uint64_t soft_polsmos2(std::uint64_t first, std::uint64_t second)
{
    return soft_polsmos2(first, second, x86_64_rules);
}

namespace {

constexpr std::uint64_t bit_50 = std::uint64_t{1} << 50;
constexpr std::uint64_t bit_51 = std::uint64_t{1} << 51;
constexpr Exceptions no_exception{};

// Each target's rules, as lesson/machine_probe.cpp measured them under the
// target's runner: natively on this x86-64 processor, under Wine (windows),
// under Node.js's WASI (wasm32-wasi), or under qemu-user 7.2 (the others).
// Where a rule was measured under an emulator alone, it is the emulator's
// answer as much as the architecture's; doc/machines.md marks the cells that
// the emulator decides.
constexpr MachineRules arm{.tininess = Tininess::before_rounding,
                           .default_nan = 0x7FF8000000000000,
                           .nan_choice = NanChoice::signalling_first};
constexpr MachineRules power{.tininess = Tininess::before_rounding, .default_nan = 0x7FF8000000000000};
// The fraction's top bit set marks a signalling NaN: MIPS's legacy encoding,
// which Debian's MIPS targets use; every NaN that comes out is the default
// one under qemu-user 7.2 (with QEMU_CPU=MIPS64R2-generic for mips64 and
// mips64el, whose default processor there keeps the flags from one product
// to the next).
constexpr MachineRules mips{.default_nan = 0x7FF7FFFFFFFFFFFF,
                            .every_nan_is_default = true,
                            .signalling_when_bit_51_is_set = true,
                            .quieting_clears = bit_51,
                            .quieting_sets = 0};
// Of two NaNs, a quiet one first, then the larger fraction, then the positive
// one, where the instruction is SSE2's mulsd (linux-i386 builds with -msse2
// -mfpmath=sse): qemu-i386's choice, as it is qemu-sparc64's and
// qemu-alpha's, not the processor's, which takes the first natively and
// under Wine.
constexpr MachineRules i386_under_qemu{.nan_choice = NanChoice::quiet_first_then_larger_fraction};

constexpr std::array every_rules{
    NamedRules{"linux-amd64", x86_64_rules},
    NamedRules{"linux-arm64", arm},
    // Soft float: GCC's __aeabi_dmul, which raises no exception, though
    // <cfenv> has the flags; infinity times zero takes the infinity's sign.
    NamedRules{"linux-armel",
               {.default_nan = 0x7FF8000000000000, .invalid_sign = InvalidSign::infinity, .can_raise = no_exception}},
    NamedRules{"linux-armhf", arm},
    NamedRules{"linux-i386", i386_under_qemu},
    NamedRules{"linux-mips", mips},
    NamedRules{"linux-mipsel", mips},
    NamedRules{"linux-mips64", mips},
    NamedRules{"linux-mips64el", mips},
    // Alpha reports inexact only for code built with -mieee-with-inexact;
    // the project builds it with GCC's defaults, so inexact is never raised.
    NamedRules{"linux-alpha",
               {.default_nan = 0x7FF8000000000000,
                .nan_choice = NanChoice::quiet_first_then_larger_fraction,
                .can_raise = {.invalid = true, .overflow = true, .underflow = true, .inexact = false}}},
    // PA-RISC: the fraction's top bit set marks a signalling NaN, quieted by
    // clearing it and setting the next one.
    NamedRules{"linux-hppa",
               {.default_nan = 0x7FF4000000000000,
                .nan_choice = NanChoice::signalling_first,
                .signalling_when_bit_51_is_set = true,
                .quieting_clears = bit_51,
                .quieting_sets = bit_50}},
    NamedRules{"linux-powerpc", power},
    NamedRules{"linux-ppc64", power},
    NamedRules{"linux-ppc64el", power},
    // RISC-V returns its one canonical NaN for every NaN result.
    NamedRules{"linux-riscv64", {.default_nan = 0x7FF8000000000000, .every_nan_is_default = true}},
    NamedRules{"linux-s390x", arm},
    NamedRules{"linux-sparc64",
               {.default_nan = 0x7FFFFFFFFFFFFFFF, .nan_choice = NanChoice::quiet_first_then_larger_fraction}},
    NamedRules{"windows", x86_64_rules},
    // WebAssembly has no exception flags; its NaNs' bits are the host's, here
    // Node.js on this x86-64 processor.
    NamedRules{"wasm32-wasi", {.reports_exceptions = false, .can_raise = no_exception}},
    // x86-64's x87 unit, which the probe measures natively beside polsmos2,
    // with the precision control at 64 bits, Linux's default for a process:
    // set to 53 bits, it would round once. Its loads quiet a signalling NaN,
    // so its multiply meets two quiet NaNs, and takes the larger fraction.
    NamedRules{"x87", {.nan_choice = NanChoice::larger_quieted_fraction, .rounds_to_64_bits_first = true}},
};

} // namespace

std::span<const NamedRules> every_machine_rules()
{
    return every_rules;
}

const MachineRules* machine_rules(std::string_view name)
{
    const auto* const found = std::find_if(every_rules.begin(), every_rules.end(),
                                           [name](const NamedRules& named) { return name == named.name; });
    return found == every_rules.end() ? nullptr : &found->rules;
}
