#pragma once

#include "wide_product.hpp"

#include <cstdint>
#include <span>
#include <string_view>

// The IEEE 754 exceptions that one multiplication raises.
struct Exceptions {
    bool invalid = false;
    bool overflow = false;
    bool underflow = false;
    bool inexact = false;

    friend bool operator==(const Exceptions&, const Exceptions&) = default;
};

// A binary floating-point format of up to 64 bits, whose significand has
// up to 53, as `multiplied` takes them: a sign bit, then `exponent_bits` of
// biased exponent, then the fraction, the significand's `precision` bits
// but the first, which the exponent field hides: 1 where it is not 0, else
// 0, for a subnormal. IEEE 754's formats keep the top exponent field for
// infinity and the NaNs. E4M3, one of the 8-bit formats of the Open Compute
// Project (OCP), keeps only S.1111.111 for its NaNs and has no infinity,
// which gives it one more binade of numbers, up to 448; it and E5M2 may
// also saturate, turning what would overflow into the largest finite
// number, and an infinite product into it too.
struct FloatFormat {
    const char* name;
    int precision;     // the significand's bits, the hidden one included: 53 for binary64
    int exponent_bits; // 11 for binary64
    bool has_infinity = true;
    // Whether the format offers a saturating mode, and whether a product
    // takes it: the OCP 8-bit formats offer one; IEEE 754's do not.
    bool has_saturating_mode = false;
    bool saturates = false;

    [[nodiscard]] constexpr int width() const { return exponent_bits + precision; }
    [[nodiscard]] constexpr int bias() const { return (1 << (exponent_bits - 1)) - 1; }
    [[nodiscard]] constexpr int smallest_normal_exponent() const { return 1 - bias(); }
    // E4M3's top exponent field holds numbers: one more than the bias.
    [[nodiscard]] constexpr int largest_exponent() const { return has_infinity ? bias() : bias() + 1; }
    // 1.11…1, or 1.11…10 where 1.11…1 in the top exponent field is the NaN.
    [[nodiscard]] constexpr std::uint64_t largest_significand() const
    {
        return (std::uint64_t{1} << precision) - (has_infinity ? 1 : 2);
    }
    // The hex digits of a value's bits: 16 for binary64, 2 for the 8-bit ones.
    [[nodiscard]] constexpr int hex_digits() const { return (width() + 3) / 4; }
    // The smallest subnormal number is 2^smallest_subnormal_exponent(): -1074 for binary64.
    [[nodiscard]] constexpr int smallest_subnormal_exponent() const
    {
        return smallest_normal_exponent() - (precision - 1);
    }
    // The exponent field of infinity and the NaNs, all ones, in place.
    [[nodiscard]] constexpr std::uint64_t top_exponent_field() const
    {
        return ((std::uint64_t{1} << exponent_bits) - 1) << (precision - 1);
    }
    // The bits of the largest finite number, positive.
    [[nodiscard]] constexpr std::uint64_t largest_bits() const
    {
        const std::uint64_t field = static_cast<std::uint64_t>(largest_exponent() + bias()) << (precision - 1);
        return field | (largest_significand() & ((std::uint64_t{1} << (precision - 1)) - 1));
    }
    // The bits of the positive quiet NaN with no payload: the top exponent
    // field and the fraction's top bit, or E4M3's S.1111.111.
    [[nodiscard]] constexpr std::uint64_t quiet_nan_bits() const
    {
        return has_infinity ? top_exponent_field() | (std::uint64_t{1} << (precision - 2))
                            : top_exponent_field() | ((std::uint64_t{1} << (precision - 1)) - 1);
    }
};

// One line a format, so that each reads as one entry of the list.
// clang-format off
inline constexpr FloatFormat binary64{.name = "binary64", .precision = 53, .exponent_bits = 11};
inline constexpr FloatFormat binary32{.name = "binary32", .precision = 24, .exponent_bits = 8};
inline constexpr FloatFormat binary16{.name = "binary16", .precision = 11, .exponent_bits = 5};
// binary32's exponent with a significand of 8 bits: binary32 cut short.
inline constexpr FloatFormat bfloat16{.name = "bfloat16", .precision = 8, .exponent_bits = 8};
inline constexpr FloatFormat e5m2{.name = "e5m2", .precision = 3, .exponent_bits = 5, .has_saturating_mode = true};
inline constexpr FloatFormat e4m3{.name = "e4m3", .precision = 4, .exponent_bits = 4, .has_infinity = false, .has_saturating_mode = true};
// clang-format on

// Whether a product rounded to `kept` x 2^exponent, `kept` normalised to
// the format's precision, is past the format's largest number: E4M3's,
// 1.110 x 2^8, is short of its top exponent's 1.111.
constexpr bool is_above_the_range(int exponent, std::uint64_t kept, const FloatFormat& format)
{
    return exponent > format.largest_exponent() ||
           (exponent == format.largest_exponent() && kept > format.largest_significand());
}

// Every format above, by name: binary16, bfloat16, binary32, binary64, e4m3,
// e5m2.
std::span<const FloatFormat> every_format();

// The format named `name`, or nullptr for a name that has none.
const FloatFormat* format_named(std::string_view name);

// The multiplying routine's variables as each step leaves them, for a product
// of two finite numbers other than zero; a NaN, infinity or zero operand
// settles the product at the step "Special operands", and leaves only `sign`
// and `raised`. An exponent says where a significand's binary point stands:
// one whose point follows bit k is worth significand x 2^(exponent - k). A
// normalised one has its leading 1 at bit k, so a subnormal operand's
// exponent lies below the format's smallest normal exponent, -1022 for
// binary64; with p bits of precision, the significands' product, 1x.xx… or
// 01.xx…, has its point after bit 2p - 2, bit 104 for binary64.
struct SoftTrace {
    std::uint64_t sign = 0;            // Signs: 0 or 1
    int exponents_added = 0;           // Exponents
    Wide product{};                    // Significands multiplied: 2p bits, 106 for binary64
    Wide normalised{};                 // Normalise: the leading 1 at bit 2p - 1
    int normalised_exponent = 0;       // Normalise
    std::uint64_t cut = 0;             // Cut: 64 bits, the last one sticky
    int cut_exponent = 0;              // Cut: one more where x87's rounding to 64 bits carries
    bool tiny = false;                 // Below the range: tiny, by the rules
    std::uint64_t bits = 0;            // Below the range
    int exponent = 0;                  // Below the range
    std::uint64_t kept = 0;            // Guard, round and sticky: p bits
    bool guard = false;                // Guard, round and sticky
    bool round = false;                // Guard, round and sticky
    bool sticky = false;               // Guard, round and sticky
    std::uint64_t rounded = 0;         // Round
    int rounded_exponent = 0;          // Round
    std::uint64_t stored_exponent = 0; // Encode: the exponent field
    Exceptions raised;
};

// What IEEE 754 leaves to the machine, as each machine here decides it: the
// rules of one target's polsmos2 and fetestexcept. Each one was measured by
// lesson/machine_probe.cpp, whose answers lesson/machines/<target>.txt
// records; soft_multiply.cpp says which target follows which rule, and what
// else a rule there depends on. The default is x86-64's.
// Each rule is written for binary64; a narrower format takes the same rule
// with each NaN's fraction cut to the format's top fraction bits, as
// converting a NaN to that format cuts it: x86-64's default NaN
// fff8000000000000 is ffc00000 in binary32 and fe00 in binary16.
enum class Tininess {
    after_rounding,  // below 2^-1022 once rounded to 53 bits with no bound on the exponent
    before_rounding, // below 2^-1022 exactly, before any rounding
};

// Which NaN comes out where both operands are NaNs.
enum class NanChoice {
    first,            // the first operand's
    signalling_first, // a signalling one, the first if both are; else the first
    // A quiet one; if both or neither are, the larger fraction; if the
    // fractions are equal, the positive one.
    quiet_first_then_larger_fraction,
    // Both quieted first, as x87's loads quiet them; then the larger fraction;
    // if the fractions are equal, the positive one: x87's choice.
    larger_quieted_fraction,
};

// Whose sign the NaN of infinity times zero has.
enum class InvalidSign {
    default_nan, // always the default NaN's
    infinity,    // the infinite operand's
};

struct MachineRules {
    Tininess tininess = Tininess::after_rounding;
    // The NaN made where no operand is one: infinity times zero.
    std::uint64_t default_nan = 0xFFF8000000000000;
    InvalidSign invalid_sign = InvalidSign::default_nan;
    // Whether every NaN that comes out is the default NaN, whatever the
    // operands' payloads.
    bool every_nan_is_default = false;
    NanChoice nan_choice = NanChoice::first;
    // Which value of the fraction's top bit, bit 51, marks a signalling NaN:
    // 0 as IEEE 754-2008 recommends, or 1 in the older encoding.
    bool signalling_when_bit_51_is_set = false;
    // A signalling NaN that comes out is quieted by clearing these bits and
    // setting those.
    std::uint64_t quieting_clears = 0;
    std::uint64_t quieting_sets = std::uint64_t{1} << 51;
    // Whether <cfenv> reports exceptions at all, and which of them the
    // multiplication raises.
    bool reports_exceptions = true;
    Exceptions can_raise{.invalid = true, .overflow = true, .underflow = true, .inexact = true};
    // x87's multiplication: the product rounded to a 64-bit significand first,
    // with no bound on the exponent, then to a double when it is stored.
    bool rounds_to_64_bits_first = false;
};

// x86-64's rules, with SSE2, on Linux and on Windows: tininess after
// rounding, the first NaN, the default NaN fff8000000000000.
inline constexpr MachineRules x86_64_rules{};

// Whether `bits` are a zero, an infinity or a NaN of the format: an operand
// that the step "Special operands" settles the product for.
bool is_special_operand(std::uint64_t bits, const FloatFormat& format);

// Whether `bits` are a NaN, or an infinity, of the format.
bool is_nan_in(std::uint64_t bits, const FloatFormat& format);
bool is_infinity_in(std::uint64_t bits, const FloatFormat& format);

// The exponent of a finite number other than zero as the routine unpacks
// it, a subnormal one's first 1 moved up to the hidden bit: the number is
// 1.f x 2^exponent.
int unpacked_exponent(std::uint64_t bits, const FloatFormat& format);
// Its significand as the routine unpacks it: p bits, its first 1 the hidden one.
std::uint64_t unpacked_significand(std::uint64_t bits, const FloatFormat& format);

// A NaN of binary64 converted to `format` as the machine converts it:
// quieted by its rules, its fraction cut to the format's top fraction bits,
// or E4M3's one NaN of its sign.
std::uint64_t converted_nan(std::uint64_t bits, const FloatFormat& format, const MachineRules& rules);

// Whether `bits` are a NaN of the format that signals under the rules, by
// its fraction's top bit, bit 51 in binary64. E4M3's one NaN never signals.
bool is_signalling_nan(std::uint64_t bits, const FloatFormat& format, const MachineRules& rules);

struct NamedRules {
    const char* name; // a target's name, as in cmake/targets.cmake
    MachineRules rules;
};

// Every target's rules, and x87's (named x87), which x86-64 also has.
std::span<const NamedRules> every_machine_rules();

// The rules of the target `name`, or nullptr for a name that has none.
const MachineRules* machine_rules(std::string_view name);

// Returns the bits of the product of the two doubles whose bits are first and
// second, as polsmos2 returns it: one IEEE 754 binary64 multiplication,
// rounded to nearest, ties to even, computed with integer operations only. A
// NaN operand comes back quieted, the first one where both are NaN, and
// infinity times zero gives the NaN that x86 gives, as x86-64's polsmos2 does.
std::uint64_t soft_polsmos2(std::uint64_t first, std::uint64_t second);

// The same, with the exceptions that x86-64 raises for it: tininess detected
// after rounding, underflow only for an inexact result.
std::uint64_t soft_polsmos2_raising(std::uint64_t first, std::uint64_t second, Exceptions& raised);

// The same, with the variables of every step it takes.
std::uint64_t soft_polsmos2_traced(std::uint64_t first, std::uint64_t second, SoftTrace& trace);

// The same three under another machine's rules: its bits, NaNs included, and
// the exceptions that it raises.
std::uint64_t soft_polsmos2(std::uint64_t first, std::uint64_t second, const MachineRules& rules);
std::uint64_t soft_polsmos2_raising(std::uint64_t first, std::uint64_t second, const MachineRules& rules,
                                    Exceptions& raised);
std::uint64_t soft_polsmos2_traced(std::uint64_t first, std::uint64_t second, const MachineRules& rules,
                                   SoftTrace& trace);

// The same routine in any format of up to 64 bits: the bits of the product
// of the two numbers of `format` whose bits are first and second, rounded to
// nearest, ties to even, under the machine's rules. soft_polsmos2 is its
// binary64 form.
std::uint64_t soft_multiply_traced(std::uint64_t first, std::uint64_t second, const FloatFormat& format,
                                   const MachineRules& rules, SoftTrace& trace);
std::uint64_t soft_multiply_raising(std::uint64_t first, std::uint64_t second, const FloatFormat& format,
                                    const MachineRules& rules, Exceptions& raised);
