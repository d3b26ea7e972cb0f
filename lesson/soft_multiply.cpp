// polsmos2 as a machine without a floating-point unit runs it: integer
// operations only, each step marked by a comment `// Step: NAME.`, and the
// exceptions that x86-64 raises, or another machine's, under its rules. The
// same steps multiply in every format of soft_multiply.hpp, from binary64
// down to the 8-bit ones. This file has no floating-point type or operation
// at all.

#include "soft_multiply.hpp"
#include "wide_product.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string_view>

namespace {

constexpr std::uint64_t one = 1;

// binary64's sign bit and NaNs, in which the machines' rules are written.
constexpr std::uint64_t sign_bit = one << 63;
constexpr std::uint64_t fraction_mask = (one << 52) - 1;
constexpr std::uint64_t quiet_bit = one << 51;

// The bits of one format's fields and its special values.
struct Fields {
    std::uint64_t sign_bit;
    std::uint64_t hidden_one;
    std::uint64_t fraction_mask;
    std::uint64_t infinity; // the top exponent field: E4M3 has no infinity there
    std::uint64_t magnitude_mask;
};

constexpr Fields fields_of(const FloatFormat& format)
{
    const std::uint64_t sign = one << (format.width() - 1);
    const std::uint64_t hidden = one << (format.precision - 1);
    return {.sign_bit = sign,
            .hidden_one = hidden,
            .fraction_mask = hidden - 1,
            .infinity = ((one << format.exponent_bits) - 1) << (format.precision - 1),
            .magnitude_mask = sign - 1};
}

// A finite number other than zero as significand x 2^(exponent - (p - 1)),
// its leading 1 at bit p - 1: a subnormal one is shifted up to it.
struct Unpacked {
    std::uint64_t significand;
    int exponent;
};

constexpr Unpacked unpacked(std::uint64_t bits, const FloatFormat& format)
{
    const Fields fields = fields_of(format);
    const auto biased = static_cast<int>((bits & fields.magnitude_mask) >> (format.precision - 1));
    const std::uint64_t fraction = bits & fields.fraction_mask;
    if (biased != 0) {
        return {fields.hidden_one | fraction, biased - format.bias()};
    }
    const int shift = std::countl_zero(fraction) - (64 - format.precision);
    return {fraction << shift, format.smallest_normal_exponent() - shift};
}

// bits shifted right by count, with a 1 in the last place if any 1 fell out.
constexpr std::uint64_t shifted_right_sticky(std::uint64_t bits, int count)
{
    if (count >= 64) {
        return bits != 0 ? 1 : 0;
    }
    const std::uint64_t fallen = bits & ((one << count) - 1);
    return (bits >> count) | (fallen != 0 ? 1 : 0);
}

// A product whose leading 1 is at bit `leading`, moved to bit 63, the last
// bit sticky where 1s fall out.
constexpr std::uint64_t top_64_bits(const Wide& product, int leading)
{
    const int shift = leading - 63;
    if (shift <= 0) {
        return product.low << -shift;
    }
    return (product.high << (64 - shift)) | (product.low >> shift) | ((product.low << (64 - shift)) != 0 ? 1 : 0);
}

constexpr bool is_infinity(std::uint64_t bits, const FloatFormat& format)
{
    const Fields fields = fields_of(format);
    return format.has_infinity && (bits & fields.magnitude_mask) == fields.infinity;
}

constexpr bool is_nan(std::uint64_t bits, const FloatFormat& format)
{
    const Fields fields = fields_of(format);
    const std::uint64_t magnitude = bits & fields.magnitude_mask;
    return format.has_infinity ? magnitude > fields.infinity : magnitude == fields.magnitude_mask;
}

// A NaN of the format as binary64 has it, its fraction in the top bits, as
// converting it to binary64 leaves it: the rules are written for binary64.
std::uint64_t widened_nan(std::uint64_t bits, const FloatFormat& format)
{
    const Fields fields = fields_of(format);
    return ((bits & fields.sign_bit) != 0 ? sign_bit : 0) | (std::uint64_t{0x7FF} << 52) |
           ((bits & fields.fraction_mask) << (53 - format.precision));
}

// A binary64 NaN in the format, its fraction cut to the format's top bits,
// or E4M3's one NaN of its sign.
std::uint64_t narrowed_nan(std::uint64_t bits, const FloatFormat& format)
{
    const Fields fields = fields_of(format);
    const std::uint64_t sign = (bits & sign_bit) != 0 ? fields.sign_bit : 0;
    if (!format.has_infinity) {
        return sign | fields.magnitude_mask;
    }
    return sign | fields.infinity | ((bits & fraction_mask) >> (53 - format.precision));
}

bool is_signalling(std::uint64_t bits, const MachineRules& rules)
{
    return (bits & ~sign_bit) > (std::uint64_t{0x7FF} << 52) &&
           ((bits & quiet_bit) != 0) == rules.signalling_when_bit_51_is_set;
}

// Whether `bits` are a NaN of the format that signals under the rules; E4M3's
// one NaN never signals.
bool signals(std::uint64_t bits, const FloatFormat& format, const MachineRules& rules)
{
    return format.has_infinity && is_nan(bits, format) && is_signalling(widened_nan(bits, format), rules);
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
std::uint64_t propagated_nan(std::uint64_t first, std::uint64_t second, const FloatFormat& format,
                             const MachineRules& rules)
{
    if (rules.every_nan_is_default) {
        return narrowed_nan(rules.default_nan, format);
    }
    if (!is_nan(first, format) || !is_nan(second, format)) {
        return narrowed_nan(quieted(widened_nan(is_nan(first, format) ? first : second, format), rules), format);
    }
    const std::uint64_t first_nan = widened_nan(first, format);
    const std::uint64_t second_nan = widened_nan(second, format);
    const bool first_signals = signals(first, format, rules);
    const bool second_signals = signals(second, format, rules);
    std::uint64_t chosen = first_nan;
    switch (rules.nan_choice) {
    case NanChoice::first:
        break;
    case NanChoice::signalling_first:
        chosen = second_signals && !first_signals ? second_nan : first_nan;
        break;
    case NanChoice::quiet_first_then_larger_fraction:
        if (first_signals != second_signals) {
            chosen = first_signals ? second_nan : first_nan;
        } else {
            chosen = larger_fraction(first_nan, second_nan);
        }
        break;
    case NanChoice::larger_quieted_fraction:
        chosen = larger_fraction(quieted(first_nan, rules), quieted(second_nan, rules));
        break;
    }
    return narrowed_nan(quieted(chosen, rules), format);
}

// The NaN of infinity times zero.
std::uint64_t invalid_nan(std::uint64_t first, std::uint64_t second, const FloatFormat& format,
                          const MachineRules& rules)
{
    const Fields fields = fields_of(format);
    const std::uint64_t default_nan = narrowed_nan(rules.default_nan, format);
    if (rules.invalid_sign == InvalidSign::default_nan) {
        return default_nan;
    }
    const std::uint64_t infinite = is_infinity(first, format) ? first : second;
    return (default_nan & ~fields.sign_bit) | (infinite & fields.sign_bit);
}

// What a product too large for the format becomes: infinity; the largest
// finite number where the format saturates; E4M3's NaN, as it has no
// infinity.
std::uint64_t overflowed(const FloatFormat& format)
{
    if (format.saturates) {
        return format.largest_bits();
    }
    return format.has_infinity ? format.top_exponent_field() : format.quiet_nan_bits();
}

// Tiny by the rules, for a product normalised to 2^exponent whose 64 bits,
// the last one sticky, are `bits`. After rounding: below the smallest normal
// number even once rounded to p bits with no bound on the exponent, which
// only 1.11…1|1 x 2^(emin - 1) escapes, the p + 1 bits all 1s. Before
// rounding: below the smallest normal number.
constexpr bool is_tiny(int exponent, std::uint64_t bits, const FloatFormat& format, const MachineRules& rules)
{
    if (exponent >= format.smallest_normal_exponent()) {
        return false;
    }
    const std::uint64_t p_and_one_bits = (one << (format.precision + 1)) - 1;
    const bool escapes_by_rounding =
        exponent == format.smallest_normal_exponent() - 1 && (bits >> (63 - format.precision)) == p_and_one_bits;
    return rules.tininess == Tininess::before_rounding || !escapes_by_rounding;
}

// The product of the normalised significands, leading 1 at bit `leading`,
// rounded to a 64-bit significand, to nearest, ties to even, as x87 rounds it,
// where the rules say so and the product is longer; its exponent goes up by
// one where the rounding carries out.
Wide rounded_to_64_bits(Wide product, int leading, int& exponent, bool& inexact, const MachineRules& rules)
{
    inexact = false;
    const int shift = leading - 63;
    if (!rules.rounds_to_64_bits_first || shift <= 0) {
        return product;
    }
    std::uint64_t kept = (product.high << (64 - shift)) | (product.low >> shift);
    const bool guard = ((product.low >> (shift - 1)) & 1) != 0;
    const bool sticky = (product.low & ((one << (shift - 1)) - 1)) != 0;
    inexact = guard || sticky;
    if (guard && (sticky || (kept & 1) != 0)) {
        // 1.11…1 rounded up is 10.00…0, one more for the exponent.
        const bool carries = kept == ~std::uint64_t{0};
        kept = carries ? sign_bit : kept + 1;
        exponent += carries ? 1 : 0;
    }
    return {kept >> (64 - shift), kept << shift};
}

constexpr bool bit_set(const Wide& value, int bit)
{
    return ((bit >= 64 ? value.high >> (bit - 64) : value.low >> bit) & 1) != 0;
}

} // namespace

bool is_special_operand(std::uint64_t bits, const FloatFormat& format)
{
    return (bits & fields_of(format).magnitude_mask) == 0 || is_infinity(bits, format) || is_nan(bits, format);
}

bool is_nan_in(std::uint64_t bits, const FloatFormat& format)
{
    return is_nan(bits, format);
}

bool is_infinity_in(std::uint64_t bits, const FloatFormat& format)
{
    return is_infinity(bits, format);
}

int unpacked_exponent(std::uint64_t bits, const FloatFormat& format)
{
    return unpacked(bits, format).exponent;
}

std::uint64_t unpacked_significand(std::uint64_t bits, const FloatFormat& format)
{
    return unpacked(bits, format).significand;
}

std::uint64_t converted_nan(std::uint64_t bits, const FloatFormat& format, const MachineRules& rules)
{
    return narrowed_nan(quieted(bits, rules), format);
}

bool is_signalling_nan(std::uint64_t bits, const FloatFormat& format, const MachineRules& rules)
{
    return signals(bits, format, rules);
}

std::uint64_t soft_multiply_traced(std::uint64_t first, std::uint64_t second, const FloatFormat& format,
                                   const MachineRules& rules, SoftTrace& trace)
{
    const Fields fields = fields_of(format);
    const int precision = format.precision;
    Exceptions& raised = trace.raised;

    // Step: Signs.
    const std::uint64_t sign = (first ^ second) & fields.sign_bit;
    trace.sign = sign >> (format.width() - 1);

    // Step: Special operands.
    if (is_nan(first, format) || is_nan(second, format)) {
        raised.invalid = rules.can_raise.invalid && (signals(first, format, rules) || signals(second, format, rules));
        return propagated_nan(first, second, format, rules);
    }
    const bool has_zero = (first & fields.magnitude_mask) == 0 || (second & fields.magnitude_mask) == 0;
    if (is_infinity(first, format) || is_infinity(second, format)) {
        raised.invalid = rules.can_raise.invalid && has_zero;
        // E5M2 saturating: an infinite product is the largest number too.
        return has_zero ? invalid_nan(first, second, format, rules) : sign | overflowed(format);
    }
    if (has_zero) {
        return sign;
    }

    // Step: Exponents.
    const Unpacked multiplicand = unpacked(first, format);
    const Unpacked multiplier = unpacked(second, format);
    int exponent = multiplicand.exponent + multiplier.exponent;
    trace.exponents_added = exponent;

    // Step: Significands multiplied.
    Wide product = multiplied(multiplicand.significand, multiplier.significand);
    trace.product = product;

    // Step: Normalise.
    // 1x.xx… or 01.xx… times 2^exponent: the leading 1 goes to bit 2 x precision - 1.
    if (bit_set(product, 2 * precision - 1)) {
        ++exponent;
    } else {
        product = {(product.high << 1) | (product.low >> 63), product.low << 1};
    }
    trace.normalised = product;
    trace.normalised_exponent = exponent;

    // Step: Cut.
    // x87 rounds to 64 bits first, which leaves nothing below them.
    bool inexact_at_64_bits = false;
    product = rounded_to_64_bits(product, 2 * precision - 1, exponent, inexact_at_64_bits, rules);
    // The significand's bits kept, 53 in binary64, and the rest of 64 below the
    // cut, the last one sticky.
    std::uint64_t bits = top_64_bits(product, 2 * precision - 1);
    trace.cut = bits;
    trace.cut_exponent = exponent;

    // Step: Below the range.
    // Tiny as the rules say: after rounding on x86-64, before it on ARM.
    const bool tiny = is_tiny(exponent, bits, format, rules);
    if (exponent < format.smallest_normal_exponent()) {
        bits = shifted_right_sticky(bits, format.smallest_normal_exponent() - exponent);
        exponent = format.smallest_normal_exponent();
    }
    trace.tiny = tiny;
    trace.bits = bits;
    trace.exponent = exponent;

    // Step: Guard, round and sticky.
    std::uint64_t kept = bits >> (64 - precision);
    const bool guard = ((bits >> (63 - precision)) & 1) != 0;
    const bool round = ((bits >> (62 - precision)) & 1) != 0;
    const bool sticky = (bits & ((one << (62 - precision)) - 1)) != 0;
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
    if ((kept >> precision) != 0) {
        kept >>= 1;
        ++exponent;
    }
    trace.rounded = kept;
    trace.rounded_exponent = exponent;

    // Step: Above the range.
    if (is_above_the_range(exponent, kept, format)) {
        raised.overflow = rules.can_raise.overflow;
        raised.inexact = rules.can_raise.inexact;
        return sign | overflowed(format);
    }

    // Step: Encode.
    // A subnormal result keeps exponent field 0; one rounded up to the smallest normal number is normal.
    const std::uint64_t stored_exponent =
        kept >= fields.hidden_one ? static_cast<std::uint64_t>(exponent + format.bias()) : 0;
    trace.stored_exponent = stored_exponent;
    return sign | (stored_exponent << (precision - 1)) | (kept & fields.fraction_mask);
}

std::uint64_t soft_multiply_raising(std::uint64_t first, std::uint64_t second, const FloatFormat& format,
                                    const MachineRules& rules, Exceptions& raised)
{
    SoftTrace trace;
    const std::uint64_t product = soft_multiply_traced(first, second, format, rules, trace);
    raised = trace.raised;
    return product;
}

std::uint64_t soft_polsmos2_traced(std::uint64_t first, std::uint64_t second, const MachineRules& rules,
                                   SoftTrace& trace)
{
    return soft_multiply_traced(first, second, binary64, rules, trace);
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

constexpr std::array formats{binary16, bfloat16, binary32, binary64, e4m3, e5m2};

} // namespace

std::span<const FloatFormat> every_format()
{
    return formats;
}

const FloatFormat* format_named(std::string_view name)
{
    const auto* const found =
        std::find_if(formats.begin(), formats.end(), [name](const FloatFormat& format) { return name == format.name; });
    return found == formats.end() ? nullptr : found;
}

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
