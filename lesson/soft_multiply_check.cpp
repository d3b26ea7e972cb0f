// Proves soft_polsmos2 against polsmos2, the machine's own multiplication, on
// a table of the cases that IEEE 754 treats apart and on random pairs of
// operands: the same bits for every product, and a NaN for a NaN, since
// machines differ on a NaN's sign and payload; but soft_polsmos2's NaN is
// quiet by x86's rules, which it follows, on every machine. With --x86-nans,
// for an x86 processor, whose NaNs soft_polsmos2 copies, NaNs must have the
// same bits too. (An emulator of x86 may choose another NaN than the
// processor does.) With --x86-flags, for an x86-64 processor, whose rules for
// the exceptions soft_polsmos2 follows, the exceptions that fetestexcept
// reports after polsmos2 must be the ones that soft_polsmos2 raises. With
// --machine NAME, for the target NAME of cmake/targets.cmake, soft_polsmos2
// follows that target's rules, and both must hold: the same bits, NaNs
// included, and the same exceptions, where the target reports any.
//
// The random operands are drawn so that subnormal products, products near
// the largest double and ties are common: half of them with exponents that
// put the product near 2^-1074, 2^-1022 or 2^1024, and some with short
// significands, whose products often end exactly halfway between two
// doubles. std::mt19937_64's sequence is fixed by the C++ standard, so every
// run and every target draws the same pairs.
//
// With - for PAIRS, it compares the pairs of lines of standard input instead,
// each two doubles' bits in 16 hex digits: the pairs of another test.
//
// usage: soft_multiply_check PAIRS|- [--x86-nans] [--x86-flags] [--machine NAME]

#include "machine_answer.hpp"
#include "multiply.hpp"
#include "soft_multiply.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

struct Case {
    const char* name;
    std::uint64_t first;
    std::uint64_t second;
};

constexpr std::uint64_t quiet_nan = 0x7FF8000000000000;
constexpr std::uint64_t payload_nan = 0xFFF80000DEADBEEF;

const std::array cases{
    Case{"exact", 0x3FF8000000000000, 0xC002000000000000},
    Case{"rounded", 0x4035333333333333, 0x4079C1F7CED91687},
    Case{"rounded_negative", 0xC035333333333333, 0x4079C1F7CED91687},
    Case{"tie_to_even_down", 0x4008000000000000, 0x3FF0000000000003},
    Case{"tie_to_even_up", 0x4008000000000000, 0x3FF0000000000001},
    Case{"rounding_carries_into_the_exponent", 0x3FF6A09E667F3BCC, 0x3FF6A09E667F3BCD},
    Case{"largest_times_one", 0x7FEFFFFFFFFFFFFF, 0x3FF0000000000000},
    Case{"overflow", 0x7FE1CCF385EBC8A0, 0x4024000000000000},
    Case{"negative_overflow", 0xFFE1CCF385EBC8A0, 0x4024000000000000},
    Case{"overflow_by_rounding", 0x5FE6A09E667F3BCD, 0x5FF6A09E667F3BCC},
    Case{"largest_by_a_product", 0x5FEFFFFFFFFFFFFF, 0x5FF0000000000000},
    Case{"smallest_normal_times_one", 0x0010000000000000, 0x3FF0000000000000},
    Case{"exact_subnormal", 0x0010000000000000, 0x3FE0000000000000},
    Case{"rounded_subnormal", 0x01A56E1FC2F8F359, 0x3DDB7CDFD9D7BDBB},
    Case{"subnormal_rounds_up_to_normal", 0x0010000000000000, 0x3FEFFFFFFFFFFFFF},
    Case{"subnormal_tie_to_even_down", 0x0010000000000001, 0x3FE0000000000000},
    Case{"subnormal_tie_to_even_up", 0x0010000000000003, 0x3FE0000000000000},
    Case{"half_the_smallest_subnormal_ties_to_zero", 0x1E50000000000000, 0x1E60000000000000},
    Case{"above_half_the_smallest_subnormal", 0x1E58000000000000, 0x1E60000000000000},
    Case{"underflow_to_zero", 0x01A56E1FC2F8F359, 0x0000000000000001},
    Case{"underflow_to_minus_zero", 0x8000000000000001, 0x3FD0000000000000},
    Case{"subnormal_operand", 0x0000000000000001, 0x4008000000000000},
    Case{"subnormal_times_large", 0x0000000000002710, 0x7E37E43C8800759C},
    Case{"two_subnormals", 0x000FFFFFFFFFFFFF, 0x800FFFFFFFFFFFFF},
    Case{"zero", 0x0000000000000000, 0x4079C1F7CED91687},
    Case{"minus_zero", 0x8000000000000000, 0x4079C1F7CED91687},
    Case{"two_minus_zeros", 0x8000000000000000, 0x8000000000000000},
    Case{"zero_times_subnormal", 0x0000000000000000, 0x800FFFFFFFFFFFFF},
    Case{"infinity", 0x7FF0000000000000, 0xC000000000000000},
    Case{"infinity_times_subnormal", 0xFFF0000000000000, 0x0000000000000001},
    Case{"two_infinities", 0xFFF0000000000000, 0xFFF0000000000000},
    Case{"infinity_times_zero", 0x7FF0000000000000, 0x0000000000000000},
    Case{"minus_zero_times_infinity", 0x8000000000000000, 0x7FF0000000000000},
    Case{"quiet_nan", quiet_nan, 0x3FF0000000000000},
    Case{"nan_with_payload_and_sign", 0x3FF0000000000000, payload_nan},
    Case{"signaling_nan", 0x7FF0000000000001, 0x3FF0000000000000},
    Case{"two_nans", 0x7FF4000000000123, 0xFFF8000000000456},
    Case{"infinity_times_nan", 0x7FF0000000000000, 0x7FF8000000000099},
    Case{"zero_times_nan", 0x8000000000000000, 0x7FF0000000000077},
    Case{"signaling_nan_with_payload_and_sign", 0xFFF00000DEADBEEF, 0xC000000000000000},
    Case{"signaling_nan_second", 0x4000000000000000, 0x7FF0000000000002},
    // Tiny before rounding only, where x86-64 raises no underflow.
    Case{"rounds_up_to_normal_from_above_half", 0x000FFFFFFFFFFFFF, 0x3FF0000000000001},
    // Subnormal products whose only 1 below the round bit is the first bit
    // that the shift below the range moves out: the sticky bit alone decides.
    Case{"subnormal_sticky_from_the_first_bit_out_of_53", 0x1E60020000000000, 0x1E50000000000000},
    Case{"subnormal_sticky_from_the_first_bit_out_of_2", 0x1FF0000000000002, 0x1FF0020000000000},
};

bool is_nan(std::uint64_t bits)
{
    return (bits & ~(std::uint64_t{1} << 63)) > 0x7FF0000000000000;
}

// Quiet as x86 has it, with bit 51 set; some machines read that bit otherwise.
bool is_x86_quiet_nan(std::uint64_t bits)
{
    return is_nan(bits) && (bits & (std::uint64_t{1} << 51)) != 0;
}

std::uint64_t machine_product(std::uint64_t first, std::uint64_t second)
{
    return std::bit_cast<std::uint64_t>(polsmos2(std::bit_cast<double>(first), std::bit_cast<double>(second)));
}

class Draw {
public:
    // A random pair, of one of the kinds that the comment at the top names.
    std::array<std::uint64_t, 2> pair()
    {
        if (uniform(0, 3) == 0) {
            return {generator(), generator()};
        }
        // The sum of the two exponents, e1 + e2: around -1074, -1022 or 1023.
        const std::array<int, 3> aims{-1074, -1022, largest_exponent};
        const int aim = aims.at(static_cast<std::size_t>(uniform(0, 2))) + uniform(-4, 4);
        const int first_exponent = uniform(std::max(smallest_exponent, aim - largest_exponent),
                                           std::min(largest_exponent, aim - smallest_exponent));
        int first_length = 53;
        int second_length = 53;
        if (uniform(0, 1) == 0) {
            // Two significands whose lengths add up to two more than the bits
            // that a product near 2^aim keeps: a tie about half of the time.
            const int lengths = std::clamp(aim - smallest_exponent + 1, 0, 53) + 2;
            first_length = uniform(std::max(1, lengths - 53), std::min(53, lengths - 1));
            second_length = lengths - first_length;
        }
        return {encoded(first_exponent, first_length), encoded(aim - first_exponent, second_length)};
    }

private:
    static constexpr int smallest_exponent = -1074;
    static constexpr int largest_exponent = 1023;

    int uniform(int lowest, int highest)
    {
        return lowest + static_cast<int>(generator() % static_cast<unsigned>(highest - lowest + 1));
    }

    // A random double near 2^exponent, with a random sign, whose significand
    // has `length` bits, the first and the last 1; below 2^-1022 the bits that
    // a subnormal double has no room for are cut.
    std::uint64_t encoded(int exponent, int length)
    {
        const std::uint64_t sign = generator() >> 63 << 63;
        const std::uint64_t odd = (generator() >> (64 - length)) | (std::uint64_t{1} << (length - 1)) | 1;
        const std::uint64_t significand = odd << (53 - length);
        if (exponent < -1022) {
            return sign | significand >> (-1022 - exponent);
        }
        const int biased = exponent + 1023;
        return sign | static_cast<std::uint64_t>(biased) << 52 | (significand & ((std::uint64_t{1} << 52) - 1));
    }

    std::mt19937_64 generator{20260829}; // NOLINT(cert-msc32-c,cert-msc51-cpp): the same pairs on every run
};

// Whether the exact product of two positive finite doubles whose double
// product is normal lies exactly halfway between two doubles: its error,
// which fma gives exactly there, is half the step to the next double.
bool is_tie(double first, double second)
{
    const double product = first * second;
    if (!std::isnormal(product) || product < 0x1p-960 || std::isinf(product)) {
        return false;
    }
    const double error = std::fma(first, second, -product);
    const double step =
        error > 0 ? std::nextafter(product, INFINITY) - product : product - std::nextafter(product, 0.0);
    return error != 0 && 2 * std::fabs(error) == step;
}

struct Counts {
    long subnormal = 0;
    long overflow = 0;
    long tie = 0;
};

void count(Counts& counts, std::uint64_t first, std::uint64_t second, std::uint64_t product)
{
    const double first_value = std::fabs(std::bit_cast<double>(first));
    const double second_value = std::fabs(std::bit_cast<double>(second));
    if (!std::isfinite(first_value) || !std::isfinite(second_value)) {
        return;
    }
    const auto product_value = std::bit_cast<double>(product);
    counts.subnormal += std::fpclassify(product_value) == FP_SUBNORMAL ? 1 : 0;
    counts.overflow += std::isinf(product_value) ? 1 : 0;
    counts.tie += is_tie(first_value, second_value) ? 1 : 0;
}

std::string names(const Exceptions& raised)
{
    std::string text;
    for (const auto& [name, is_raised] :
         {std::pair{"invalid", raised.invalid}, std::pair{"overflow", raised.overflow},
          std::pair{"underflow", raised.underflow}, std::pair{"inexact", raised.inexact}}) {
        if (is_raised) {
            text.append(text.empty() ? "" : " ").append(name);
        }
    }
    return text.empty() ? "none" : text;
}

std::string hex(std::uint64_t bits)
{
    std::array<char, 16> digits{};
    auto* const end = std::to_chars(digits.begin(), digits.end(), bits, 16).ptr;
    const std::string text(digits.begin(), end);
    return std::string(digits.size() - text.size(), '0') + text;
}

// Compares the two routines' products, and prints the first few that differ.
class Comparison {
public:
    Comparison(bool x86_nans, bool x86_flags, const MachineRules& machine)
        : exact_nans(x86_nans), flags(x86_flags), rules(machine)
    {
    }

    void compare(const char* name, std::uint64_t first, std::uint64_t second)
    {
        Exceptions soft_raised;
        const std::uint64_t soft = soft_polsmos2_raising(first, second, rules, soft_raised);
        const Answer answer = answered<machine_product>(first, second);
        const std::uint64_t machine = answer.bits;
        const bool same_bits = soft == machine || (!exact_nans && is_x86_quiet_nan(soft) && is_nan(machine));
        const Exceptions machine_raised = flags ? answer.raised : soft_raised;
        if (same_bits && machine_raised == soft_raised) {
            return;
        }
        if (++differences <= shown) {
            std::printf("%s: %s x %s: soft_polsmos2 %s, polsmos2 %s", name, hex(first).c_str(), hex(second).c_str(),
                        hex(soft).c_str(), hex(machine).c_str());
            if (flags) {
                std::printf("; raised: soft_polsmos2 %s, polsmos2 %s", names(soft_raised).c_str(),
                            names(machine_raised).c_str());
            }
            std::printf("\n");
        }
    }

    [[nodiscard]] int different() const { return differences; }

private:
    static constexpr int shown = 10;
    bool exact_nans;
    bool flags;
    const MachineRules& rules;
    int differences = 0;
};

std::optional<std::uint64_t> hex_bits(std::string_view text)
{
    std::uint64_t bits = 0;
    const auto [end, error] = std::from_chars(text.data(), std::to_address(text.end()), bits, 16);
    if (text.size() != 16 || error != std::errc{} || end != std::to_address(text.end())) {
        return std::nullopt;
    }
    return bits;
}

// The pairs of standard input, or none if a line is not one.
std::optional<std::vector<std::array<std::uint64_t, 2>>> given_pairs()
{
    std::vector<std::array<std::uint64_t, 2>> pairs;
    std::array<char, 64> line{};
    while (std::fgets(line.data(), static_cast<int>(line.size()), stdin) != nullptr) {
        const std::string_view text(line.data());
        const auto first = hex_bits(text.substr(0, 16));
        const auto second = hex_bits(text.substr(std::min<std::size_t>(text.size(), 17), 16));
        if (text.size() != 34 || text[16] != ' ' || text[33] != '\n' || !first || !second) {
            std::fprintf(stderr, "soft_multiply_check: line %zu is not two doubles' bits, 16 hex digits each\n",
                         pairs.size() + 1);
            return std::nullopt;
        }
        pairs.push_back({*first, *second});
    }
    return pairs;
}

int verdict(const Comparison& comparison, bool x86_nans, bool x86_flags, const char* machine)
{
    if (comparison.different() > 0) {
        std::printf("soft_polsmos2 and polsmos2 differ on %d of them\n", comparison.different());
        return 1;
    }
    if (machine != nullptr) {
        std::printf("under %s's rules, ", machine);
    }
    std::printf("soft_polsmos2 gives polsmos2's bits for every one%s%s\n", x86_nans ? "" : ", NaNs as NaNs",
                x86_flags ? ", and the exceptions that fetestexcept reports" : "");
    return 0;
}

struct Options {
    long pairs = 0;
    bool from_input = false;
    bool x86_nans = false;
    bool x86_flags = false;
    const char* machine = nullptr;
};

// The command line's options, or none where they are not ones it takes.
std::optional<Options> read_options(std::span<char*> arguments)
{
    Options options;
    bool options_read = arguments.size() >= 2;
    for (std::size_t index = 2; index < arguments.size(); ++index) {
        const std::string_view name = arguments[index];
        if (name == "--machine" && index + 1 < arguments.size()) {
            options.machine = arguments[++index];
            continue;
        }
        options.x86_nans = options.x86_nans || name == "--x86-nans";
        options.x86_flags = options.x86_flags || name == "--x86-flags";
        options_read = options_read && (name == "--x86-nans" || name == "--x86-flags");
    }
    const std::string_view text = options_read ? arguments[1] : "";
    options.from_input = text == "-";
    if (const auto [end, error] = std::from_chars(text.data(), std::to_address(text.end()), options.pairs);
        !options.from_input && (error != std::errc{} || end != std::to_address(text.end()) || options.pairs < 0)) {
        return std::nullopt;
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const auto options = read_options(std::span(argv, static_cast<std::size_t>(argc)));
    if (!options) {
        std::fprintf(stderr, "usage: soft_multiply_check PAIRS|- [--x86-nans] [--x86-flags] [--machine NAME]\n");
        return 2;
    }
    const long pairs = options->pairs;
    const bool from_input = options->from_input;
    bool x86_nans = options->x86_nans;
    bool x86_flags = options->x86_flags;
    const char* const machine = options->machine;
    const MachineRules* rules = machine != nullptr ? machine_rules(machine) : &x86_64_rules;
    if (rules == nullptr) {
        std::fprintf(stderr, "soft_multiply_check: --machine: no machine named '%s'\n", machine);
        return 2;
    }
    if (machine != nullptr) {
        x86_nans = true;
        x86_flags = x86_flags || rules->reports_exceptions;
    }
    if (x86_flags && !has_exception_flags) {
        std::fprintf(stderr, "soft_multiply_check: %s: this machine's <cfenv> names no exception flags\n",
                     machine != nullptr ? "--machine" : "--x86-flags");
        return 2;
    }
    Comparison comparison(x86_nans, x86_flags, *rules);
    if (from_input) {
        const auto given = given_pairs();
        if (!given) {
            return 2;
        }
        for (const auto& [first, second] : *given) {
            comparison.compare("given", first, second);
        }
        std::printf("%zu given pairs\n", given->size());
        return verdict(comparison, x86_nans, x86_flags, machine);
    }
    for (const Case& edge : cases) {
        comparison.compare(edge.name, edge.first, edge.second);
    }
    Draw draw;
    Counts counts;
    for (long pair = 0; pair < pairs; ++pair) {
        const auto [first, second] = draw.pair();
        comparison.compare("random", first, second);
        count(counts, first, second, machine_product(first, second));
    }
    std::printf("%d cases and %ld random pairs, with %ld subnormal products, %ld overflows and %ld ties above 2^-960\n",
                static_cast<int>(cases.size()), pairs, counts.subnormal, counts.overflow, counts.tie);
    if (verdict(comparison, x86_nans, x86_flags, machine) != 0) {
        return 1;
    }
    std::printf("polsmos2's NaNs here: infinity x 0 = %s, 1 x %s = %s\n",
                hex(machine_product(0x7FF0000000000000, 0)).c_str(), hex(payload_nan).c_str(),
                hex(machine_product(0x3FF0000000000000, payload_nan)).c_str());
    return 0;
}
