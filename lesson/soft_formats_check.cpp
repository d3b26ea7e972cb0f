// Proves the multiplying routine in the formats narrower than binary64
// against exact arithmetic, and against the machine where it multiplies the
// format itself. Every product of two binary16, bfloat16, binary32 or 8-bit
// numbers is exact in a double, so the exact product here is a double one,
// rounded to the format by scaling it to an integer significand and
// std::nearbyint: other operations than the routine's, which has none of
// them. The routine must give its bits, a NaN for a NaN, and IEEE 754's
// exceptions with tininess after rounding, x86-64's. With --saturate, the
// 8-bit formats saturate.
//
// With --machine NAME, for the target NAME of cmake/targets.cmake, it also
// follows that target's rules against the machine's own multiplication in
// the format, where the processor has one (format_routes.hpp): bits, NaNs
// included, and the exceptions that fetestexcept reports, where it reports
// any. On x86-64 with AVX512-BF16, it shows how far vcvtneps2bf16 differs.
//
// PAIRS pairs are drawn with std::mt19937_64, the same on every run: half of
// them any bits, half with the low half of each fraction cleared, whose
// products often end exactly halfway; every pair of a table of edges comes
// first. With "all" for PAIRS, it takes every pair instead, 2^16 for the
// 8-bit formats, 2^32 for the 16-bit ones, and prints the time it took.
//
// With --zfh, on riscv64, for a processor with Zfh (qemu-riscv64 -cpu
// rv64,Zfh=true), binary16 is proven against fmul.h too.
//
// A route that the processor lacks is skipped, and a line says so. With
// --expect KEY, the caller says that the processor has the route of that key
// (f16c, avx512-bf16, fp16, bf16; format_routes.cpp names them), as it knows
// from elsewhere than the route's own look at the processor: then the proof
// fails where the route reports itself missing, naming it, and where it runs
// no route of that key.
//
// usage: soft_formats_check FORMAT PAIRS|all [--saturate] [--machine NAME [--zfh]] [--expect KEY]...

#include "format_routes.hpp"
#include "soft_multiply.hpp"
#include "soft_trace.hpp"

#include <bit>
#include <cfenv>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace {

std::uint64_t field(std::uint64_t bits, int shift, int width)
{
    return (bits >> shift) & ((std::uint64_t{1} << width) - 1);
}

bool is_nan(std::uint64_t bits, const FloatFormat& format)
{
    const std::uint64_t exponent = field(bits, format.precision - 1, format.exponent_bits);
    const std::uint64_t fraction = field(bits, 0, format.precision - 1);
    const std::uint64_t top = (std::uint64_t{1} << format.exponent_bits) - 1;
    const std::uint64_t all_ones = (std::uint64_t{1} << (format.precision - 1)) - 1;
    return exponent == top && (format.has_infinity ? fraction != 0 : fraction == all_ones);
}

// The number's value as a double, exactly: infinity for an infinity.
double value_of(std::uint64_t bits, const FloatFormat& format)
{
    const std::uint64_t exponent = field(bits, format.precision - 1, format.exponent_bits);
    const auto fraction = static_cast<double>(field(bits, 0, format.precision - 1));
    const double sign = field(bits, format.width() - 1, 1) != 0 ? -1.0 : 1.0;
    const int fraction_bits = format.precision - 1;
    if (format.has_infinity && exponent == (std::uint64_t{1} << format.exponent_bits) - 1) {
        return sign * INFINITY;
    }
    if (exponent == 0) {
        return sign * std::ldexp(fraction, format.smallest_normal_exponent() - fraction_bits);
    }
    const int unbiased = static_cast<int>(exponent) - format.bias();
    return sign * std::ldexp(std::ldexp(1.0, fraction_bits) + fraction, unbiased - fraction_bits);
}

// `magnitude` rounded to p bits, ties to even, with its exponent not below
// `lowest`.
double rounded(double magnitude, int precision, int lowest)
{
    const int exponent = std::max(std::ilogb(magnitude), lowest);
    const double step = std::ldexp(1.0, exponent - (precision - 1));
    return std::nearbyint(magnitude / step) * step;
}

// The bits of a finite magnitude that the format holds exactly.
std::uint64_t encoded(double magnitude, const FloatFormat& format)
{
    const int fraction_bits = format.precision - 1;
    if (magnitude < std::ldexp(1.0, format.smallest_normal_exponent())) {
        return static_cast<std::uint64_t>(std::ldexp(magnitude, fraction_bits - format.smallest_normal_exponent()));
    }
    const int exponent = std::ilogb(magnitude);
    const auto significand = static_cast<std::uint64_t>(std::ldexp(magnitude, fraction_bits - exponent));
    return (static_cast<std::uint64_t>(exponent + format.bias()) << fraction_bits) |
           (significand - (std::uint64_t{1} << fraction_bits));
}

// A format's special numbers' bits, and its largest number's value.
struct Specials {
    std::uint64_t quiet_bit;
    std::uint64_t nan;
    std::uint64_t infinity; // E4M3's NaN, which stands for what would be infinite
    std::uint64_t largest;
    double largest_value;
};

Specials specials_of(const FloatFormat& format)
{
    const std::uint64_t quiet_bit = std::uint64_t{1} << (format.precision - 2);
    const std::uint64_t nan = (std::uint64_t{1} << (format.width() - 1)) - 1;
    const double largest_value = std::ldexp(static_cast<double>(format.largest_significand()),
                                            format.largest_exponent() - (format.precision - 1));
    return {.quiet_bit = quiet_bit,
            .nan = nan,
            .infinity = format.has_infinity ? nan - (quiet_bit * 2 - 1) : nan,
            .largest = encoded(largest_value, format),
            .largest_value = largest_value};
}

// The product as exact arithmetic rounds it, with IEEE 754's exceptions;
// any NaN stands for a NaN.
Answer exact_product(std::uint64_t first, std::uint64_t second, const FloatFormat& format, const Specials& specials)
{
    const std::uint64_t sign = (first ^ second) & (std::uint64_t{1} << (format.width() - 1));
    const std::uint64_t quiet_bit = specials.quiet_bit;
    const std::uint64_t nan = specials.nan;
    const std::uint64_t too_large = sign | (format.saturates ? specials.largest : specials.infinity);
    if (is_nan(first, format) || is_nan(second, format)) {
        const auto signals = [&](std::uint64_t bits) {
            return format.has_infinity && is_nan(bits, format) && (bits & quiet_bit) == 0;
        };
        return {nan, {.invalid = signals(first) || signals(second)}};
    }
    const double exact = std::fabs(value_of(first, format) * value_of(second, format));
    if (std::isnan(exact)) {
        return {nan, {.invalid = true}};
    }
    if (std::isinf(exact)) {
        return {too_large, {}};
    }
    if (exact == 0) {
        return {sign, {}};
    }
    const double result = rounded(exact, format.precision, format.smallest_normal_exponent());
    const bool inexact = result != exact;
    const bool tiny =
        rounded(exact, format.precision, std::ilogb(exact)) < std::ldexp(1.0, format.smallest_normal_exponent());
    if (result > specials.largest_value) {
        return {too_large, {.overflow = true, .inexact = true}};
    }
    return {sign | encoded(result, format), {.underflow = tiny && inexact, .inexact = inexact}};
}

std::string hex(std::uint64_t bits, const FloatFormat& format)
{
    return hex_text(bits, format.hex_digits());
}

// Compares the routine's products with the other answers, and prints the
// first few that differ.
class Comparison {
public:
    using MachineAnswer = Answer (*)(std::uint64_t, std::uint64_t);

    Comparison(const FloatFormat& compared_format, const MachineRules* machine_rules, MachineAnswer machine_multiply)
        : format(compared_format), specials(specials_of(compared_format)), rules(machine_rules),
          machine(machine_multiply)
    {
    }

    void compare(std::uint64_t first, std::uint64_t second)
    {
        ++pairs;
        compare_differing(first, second);
        Answer soft{};
        soft.bits = soft_multiply_raising(first, second, format, x86_64_rules, soft.raised);
        const Answer exact = exact_product(first, second, format, specials);
        const bool same_bits = soft.bits == exact.bits || (is_nan(soft.bits, format) && is_nan(exact.bits, format));
        if (!same_bits || soft.raised != exact.raised) {
            report("exact arithmetic", first, second, soft, exact);
        }
        if (machine == nullptr) {
            return;
        }
        Answer ruled{};
        ruled.bits = soft_multiply_raising(first, second, format, *rules, ruled.raised);
        Answer own = machine(first, second);
        if (!rules->reports_exceptions) {
            own.raised = ruled.raised;
        }
        if (ruled.bits != own.bits || ruled.raised != own.raised) {
            report("the machine", first, second, ruled, own);
        }
    }

    // A machine that multiplies the format otherwise than IEEE 754 does,
    // whose differences are counted and shown, not failed.
    void show_differing(const char* name, MachineAnswer other)
    {
        differing_name = name;
        differing = other;
    }

    void compare_differing(std::uint64_t first, std::uint64_t second)
    {
        if (differing == nullptr) {
            return;
        }
        Answer soft{};
        soft.bits = soft_multiply_raising(first, second, format, x86_64_rules, soft.raised);
        const Answer theirs = differing(first, second);
        differing_bits += theirs.bits != soft.bits ? 1 : 0;
        differing_flags += theirs.raised != soft.raised ? 1 : 0;
        if (theirs.bits != soft.bits && !is_nan(soft.bits, format) && differing_shown++ < shown_differing) {
            std::printf("%s x %s: IEEE 754 %s %s, %s %s %s\n", hex(first, format).c_str(), hex(second, format).c_str(),
                        hex(soft.bits, format).c_str(), exception_names(soft.raised, ',').c_str(), differing_name,
                        hex(theirs.bits, format).c_str(), exception_names(theirs.raised, ',').c_str());
        }
    }

    void print_differing() const
    {
        if (differing != nullptr) {
            std::printf("%s differs from IEEE 754 in %lld products' bits and %lld products' exceptions of %lld\n",
                        differing_name, differing_bits, differing_flags, pairs);
        }
    }

    [[nodiscard]] long long compared() const { return pairs; }
    [[nodiscard]] long long different() const { return differences; }

private:
    void report(const char* other, std::uint64_t first, std::uint64_t second, const Answer& soft, const Answer& answer)
    {
        if (++differences <= shown) {
            std::printf("%s x %s: the routine %s %s, %s %s %s\n", hex(first, format).c_str(),
                        hex(second, format).c_str(), hex(soft.bits, format).c_str(),
                        exception_names(soft.raised, ',').c_str(), other, hex(answer.bits, format).c_str(),
                        exception_names(answer.raised, ',').c_str());
        }
    }

    static constexpr int shown = 10;
    static constexpr int shown_differing = 3;
    const char* differing_name = nullptr;
    MachineAnswer differing = nullptr;
    long long differing_bits = 0;
    long long differing_flags = 0;
    int differing_shown = 0;
    const FloatFormat& format;
    Specials specials;
    const MachineRules* rules;
    MachineAnswer machine;
    long long pairs = 0;
    long long differences = 0;
};

// The routes that the caller says this processor has, by their keys
// (--expect). Each must be one that the proof runs and that finds its
// instructions here, or the proof fails, naming it.
class Expectations {
public:
    enum class Presence {
        available, // the route runs
        lacking,   // the processor does not have it, as far as anyone said
        missing,   // the caller said it has it, but the route found it missing
    };

    explicit Expectations(std::vector<std::string_view> route_keys)
        : keys(std::move(route_keys)), consulted(keys.size(), false)
    {
    }

    // Whether the route runs here; where it was expected and does not, says
    // so on standard error.
    Presence presence(const FormatRoute& route, const FloatFormat& format)
    {
        bool expected = false;
        for (std::size_t index = 0; index < keys.size(); ++index) {
            if (keys[index] == route.key) {
                consulted[index] = true;
                expected = true;
            }
        }
        if (route.available()) {
            return Presence::available;
        }
        if (!expected) {
            return Presence::lacking;
        }
        std::fprintf(stderr,
                     "soft_formats_check: %s against %s: this processor has it, but the check found it missing\n",
                     format.name, route.name);
        missing = true;
        return Presence::missing;
    }

    // Whether every expected route was run, having named those that were
    // missing and said which keys the proof has no route for.
    [[nodiscard]] bool met(const FloatFormat& format) const
    {
        bool all_run = !missing;
        for (std::size_t index = 0; index < keys.size(); ++index) {
            if (!consulted[index]) {
                std::fprintf(stderr, "soft_formats_check: --expect %.*s: this proof of %s runs no route of that key\n",
                             static_cast<int>(keys[index].size()), keys[index].data(), format.name);
                all_run = false;
            }
        }
        return all_run;
    }

private:
    std::vector<std::string_view> keys;
    std::vector<bool> consulted;
    bool missing = false;
};

// The machine's own multiplication in the format, where this processor has
// one, or nullptr, having said why where one is built but the processor
// lacks it. With `zfh`, riscv64's Zfh for binary16.
const FormatRoute* machine_route(const FloatFormat& format, bool zfh, Expectations& expectations)
{
    if (zfh) {
        const FormatRoute* route = zfh_route();
        return expectations.presence(*route, format) == Expectations::Presence::available ? route : nullptr;
    }
    for (const FormatRoute& route : format_routes()) {
        if (std::string_view(route.format) == format.name) {
            const Expectations::Presence presence = expectations.presence(route, format);
            if (presence == Expectations::Presence::available) {
                return &route;
            }
            if (presence == Expectations::Presence::lacking) {
                std::printf("%s against %s: skipped, as this processor does not have it\n", format.name, route.name);
            }
        }
    }
    return nullptr;
}

// The numbers that IEEE 754 treats apart, and those next to the edges of
// the range, each of both signs: every pair of them comes before the drawn
// ones. The largest subnormal number times 1 + 2^(1 - p) is tiny before
// rounding only; infinity times zero is the default NaN.
std::vector<std::uint64_t> edge_operands(const FloatFormat& format)
{
    const int fraction_bits = format.precision - 1;
    const std::uint64_t hidden_one = std::uint64_t{1} << fraction_bits;
    const std::uint64_t top_field = (std::uint64_t{1} << format.exponent_bits) - 1;
    const auto one = static_cast<std::uint64_t>(format.bias()) << fraction_bits;
    const std::vector<std::uint64_t> magnitudes{
        0,
        1,
        hidden_one - 1,
        hidden_one,
        one,
        one + 1,
        one - 1,
        one + hidden_one,
        (top_field << fraction_bits) - 1,
        top_field << fraction_bits,
        (top_field << fraction_bits) | (hidden_one >> 1),
        (top_field << fraction_bits) | 1,
    };
    std::vector<std::uint64_t> operands;
    for (const std::uint64_t magnitude : magnitudes) {
        operands.push_back(magnitude);
        operands.push_back(magnitude | (std::uint64_t{1} << (format.width() - 1)));
    }
    return operands;
}

// x86-64's AVX512-BF16 for bfloat16, where the processor has it: a machine
// that differs, whose conversion reads a subnormal float as zero and raises
// no exception, as the pairs that it prints show.
void show_differing_machine(Comparison& comparison, const FloatFormat& format, Expectations& expectations)
{
    const FormatRoute* route = differing_bfloat16_route();
    if (route == nullptr || std::string_view(format.name) != route->format) {
        return;
    }
    const Expectations::Presence presence = expectations.presence(*route, format);
    if (presence == Expectations::Presence::available) {
        comparison.show_differing(route->name, route->multiply);
    } else if (presence == Expectations::Presence::lacking) {
        std::printf("%s: not shown, as this processor does not have it\n", route->name);
    }
}

// Every pair of the edges, then `pairs` drawn pairs.
void compare_edges_and_drawn(Comparison& comparison, const FloatFormat& format, long long pairs)
{
    const std::vector<std::uint64_t> edges = edge_operands(format);
    for (const std::uint64_t first : edges) {
        for (const std::uint64_t second : edges) {
            comparison.compare(first, second);
        }
    }
    std::mt19937_64 generator{20261218}; // NOLINT(cert-msc32-c,cert-msc51-cpp): the same pairs on every run
    const std::uint64_t bits = (std::uint64_t{1} << format.width()) - 1;
    const std::uint64_t short_fraction = ~((std::uint64_t{1} << (format.precision / 2)) - 1);
    for (long long pair = 0; pair < pairs; ++pair) {
        const std::uint64_t kind = (pair % 2 == 0) ? bits : bits & short_fraction;
        const std::uint64_t first = generator() & kind;
        const std::uint64_t second = generator() & kind;
        comparison.compare(first, second);
    }
}

void compare_every_pair(Comparison& comparison, const FloatFormat& format)
{
    const std::uint64_t count = std::uint64_t{1} << format.width();
    for (std::uint64_t first = 0; first < count; ++first) {
        for (std::uint64_t second = 0; second < count; ++second) {
            comparison.compare(first, second);
        }
    }
}

struct Options {
    FloatFormat format;
    std::optional<long long> pairs; // none: every pair
    const char* machine = nullptr;
    bool zfh = false;
    std::vector<std::string_view> expected; // the keys of --expect
};

std::optional<Options> read_options(std::span<char*> arguments)
{
    if (arguments.size() < 3) {
        return std::nullopt;
    }
    const FloatFormat* format = format_named(arguments[1]);
    if (format == nullptr || format->precision > 24) {
        return std::nullopt;
    }
    Options options{.format = *format, .pairs = std::nullopt, .expected = {}};
    const std::string_view count = arguments[2];
    if (count != "all") {
        long long pairs = 0;
        const auto [end, error] = std::from_chars(count.data(), std::to_address(count.end()), pairs);
        if (error != std::errc{} || end != std::to_address(count.end()) || pairs < 0) {
            return std::nullopt;
        }
        options.pairs = pairs;
    }
    for (std::size_t index = 3; index < arguments.size(); ++index) {
        const std::string_view name = arguments[index];
        if (name == "--saturate" && format->has_saturating_mode) {
            options.format.saturates = true;
        } else if (name == "--zfh" && zfh_route() != nullptr && std::string_view(format->name) == binary16.name) {
            options.zfh = true;
        } else if (name == "--machine" && index + 1 < arguments.size()) {
            options.machine = arguments[++index];
        } else if (name == "--expect" && index + 1 < arguments.size()) {
            options.expected.emplace_back(arguments[++index]);
        } else {
            return std::nullopt;
        }
    }
    if (options.zfh && options.machine == nullptr) {
        return std::nullopt;
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const auto options = read_options(std::span(argv, static_cast<std::size_t>(argc)));
    if (!options) {
        std::fprintf(stderr, "usage: soft_formats_check binary16|bfloat16|binary32|e4m3|e5m2 PAIRS|all "
                             "[--saturate] [--machine NAME [--zfh]] [--expect KEY]...\n");
        return 2;
    }
    const FloatFormat& format = options->format;
    const MachineRules* rules = options->machine != nullptr ? machine_rules(options->machine) : nullptr;
    if (options->machine != nullptr && rules == nullptr) {
        std::fprintf(stderr, "soft_formats_check: --machine: no machine named '%s'\n", options->machine);
        return 2;
    }
    if (rules != nullptr && rules->reports_exceptions && !has_exception_flags) {
        std::fprintf(stderr, "soft_formats_check: --machine: this machine's <cfenv> names no exception flags\n");
        return 2;
    }
    Expectations expectations(options->expected);
    const FormatRoute* route = rules != nullptr ? machine_route(format, options->zfh, expectations) : nullptr;
    std::string against = "exact arithmetic";
    if (route != nullptr) {
        against.append(" and ").append(route->name);
    }
    const Comparison::MachineAnswer machine = route != nullptr ? route->multiply : nullptr;
    Comparison comparison(format, rules, machine);
    show_differing_machine(comparison, format, expectations);
    if (!expectations.met(format)) {
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    if (options->pairs) {
        compare_edges_and_drawn(comparison, format, *options->pairs);
    } else {
        compare_every_pair(comparison, format);
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    comparison.print_differing();
    std::printf("%lld %s%s pairs against %s", comparison.compared(), format.name, format.saturates ? " saturating" : "",
                against.c_str());
    if (machine != nullptr) {
        std::printf(" under %s's rules", options->machine);
    }
    if (!options->pairs) {
        std::printf(", in %.0f s", seconds.count());
    }
    if (comparison.different() > 0) {
        std::printf(": %lld differences\n", comparison.different());
        return 1;
    }
    std::printf(": no difference\n");
    return 0;
}
