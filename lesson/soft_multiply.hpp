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

// soft_polsmos2's variables as each step leaves them, for a product of two
// finite doubles other than zero; a NaN, infinity or zero operand settles the
// product at the step "Special operands", and leaves only `sign` and `raised`.
// An exponent says where a significand's binary point stands: one whose point
// follows bit k is worth significand x 2^(exponent - k). A normalised one has
// its leading 1 at bit k, so a subnormal operand's exponent lies below -1022;
// the significands' product, 1x.xx… or 01.xx…, has its point after bit 104.
struct SoftTrace {
    std::uint64_t sign = 0;            // Signs: 0 or 1
    int exponents_added = 0;           // Exponents
    Wide product{};                    // Significands multiplied: 106 bits
    Wide normalised{};                 // Normalise: the leading 1 at bit 105
    int normalised_exponent = 0;       // Normalise
    std::uint64_t cut = 0;             // Cut: 64 bits, the last one sticky
    bool tiny = false;                 // Below the range: tiny, by the rules
    std::uint64_t bits = 0;            // Below the range
    int exponent = 0;                  // Below the range
    std::uint64_t kept = 0;            // Guard, round and sticky: 53 bits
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

// Whether `bits` are a NaN that signals under the rules, by its bit 51.
bool is_signalling_nan(std::uint64_t bits, const MachineRules& rules);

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
