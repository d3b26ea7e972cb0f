// Multiplies two doubles with soft_polsmos2, integer operations only, and
// with polsmos2, the machine's multiplication, and says whether the two
// products are the same bits. With --trace, prints soft_polsmos2's variables
// after each step instead, and the exceptions it raises. With --hex, reads
// lines of two doubles' bits, each 16 hex digits, from standard input, and
// prints the bits of soft_polsmos2's product of each pair, with --flags
// followed by the exceptions it raises, or with --trace one line of
// key=value fields: for tests, and for your own checks. With --machine NAME,
// it follows the rules of the target NAME, as cmake/targets.cmake names it
// (or x87's, with NAME x87), instead of x86-64's: its NaNs and the exceptions it raises, or "-" for
// each product where the target reports no exception at all.
//
// usage: soft_product [--trace] FIRST SECOND
//        soft_product --hex [--flags | --trace] [--machine NAME]

#include "multiply.hpp"
#include "read_double.hpp"
#include "soft_multiply.hpp"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

constexpr int hex_digits = 16;
constexpr const char* usage =
    "usage: soft_product [--trace] FIRST SECOND\n       soft_product --hex [--flags | --trace] [--machine NAME]\n";

unsigned long long bits_of(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

void show(const char* name, std::uint64_t bits)
{
    std::printf("%-14s%016llx  %.17g\n", name, static_cast<unsigned long long>(bits), std::bit_cast<double>(bits));
}

bool read_hex(const std::string& text, std::uint64_t& value)
{
    const char* end = std::to_address(text.end());
    const auto [stop, error] = std::from_chars(text.data(), end, value, 16);
    return text.size() == hex_digits && error == std::errc{} && stop == end;
}

// Digits, most significant first, `width` of them, padded with zeros.
std::string hex(std::uint64_t value, int width)
{
    std::array<char, hex_digits> digits{};
    char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16).ptr;
    const auto length = static_cast<std::size_t>(end - digits.data());
    std::string text(static_cast<std::size_t>(width) - length, '0');
    return text.append(digits.data(), end);
}

// The 106 bits of a significands' product, as 27 hex digits.
std::string hex(const Wide& value)
{
    return hex(value.high, 11) + hex(value.low, hex_digits);
}

// The names of the exceptions raised, in IEEE 754's order, or "none".
std::string flag_names(const Exceptions& raised, char separator)
{
    std::string names;
    for (const auto& [name, is_raised] :
         {std::pair{"invalid", raised.invalid}, std::pair{"overflow", raised.overflow},
          std::pair{"underflow", raised.underflow}, std::pair{"inexact", raised.inexact}}) {
        if (is_raised) {
            if (!names.empty()) {
                names += separator;
            }
            names += name;
        }
    }
    return names.empty() ? "none" : names;
}

struct Field {
    std::string name;
    std::string value;
};

// One of soft_polsmos2's steps, as its comment names it, and the variables it
// leaves, or none for a step that it does not reach.
struct Step {
    std::string name;
    bool reached;
    std::vector<Field> fields;
    std::string note{};
};

bool is_special(std::uint64_t bits)
{
    const std::uint64_t magnitude = bits & ~(std::uint64_t{1} << 63);
    return magnitude == 0 || (magnitude >> 52) == 0x7FF;
}

std::vector<Step> steps_of(std::uint64_t first, std::uint64_t second, const SoftTrace& trace)
{
    const bool finite = !is_special(first) && !is_special(second);
    const auto number = [](auto value) { return std::to_string(value); };
    const auto bit = [](bool value) { return std::string(value ? "1" : "0"); };
    return {
        {"Signs", true, {{"sign", number(trace.sign)}}},
        {"Special operands", true, {}, finite ? "none" : "the product is settled here"},
        {"Exponents", finite, {{"exponent", number(trace.exponents_added)}}},
        {"Significands multiplied", finite, {{"product", hex(trace.product)}}},
        {"Normalise", finite, {{"product", hex(trace.normalised)}, {"exponent", number(trace.normalised_exponent)}}},
        {"Cut", finite, {{"bits", hex(trace.cut, hex_digits)}}},
        {"Below the range",
         finite,
         {{"tiny", bit(trace.tiny)}, {"bits", hex(trace.bits, hex_digits)}, {"exponent", number(trace.exponent)}}},
        {"Guard, round and sticky",
         finite,
         {{"kept", hex(trace.kept, 14)},
          {"guard", bit(trace.guard)},
          {"round", bit(trace.round)},
          {"sticky", bit(trace.sticky)}}},
        {"Round", finite, {{"kept", hex(trace.rounded, 14)}, {"exponent", number(trace.rounded_exponent)}}},
        {"Above the range", finite, {}, trace.raised.overflow ? "overflow: the product is infinity" : "none"},
        {"Encode", finite && !trace.raised.overflow, {{"stored_exponent", number(trace.stored_exponent)}}},
    };
}

// A step's name as a key: "Below the range" is below-the-range.
std::string key_of(std::string_view name)
{
    std::string key;
    for (const char character : name) {
        if (character >= 'A' && character <= 'Z') {
            key += static_cast<char>(character - 'A' + 'a');
        } else if (character == ' ') {
            key += '-';
        } else if (character != ',') {
            key += character;
        }
    }
    return key;
}

// For --hex --trace: step-key.variable=value for each variable of each step
// reached, then the product's bits and its exceptions.
std::string trace_line(std::uint64_t first, std::uint64_t second, const MachineRules& rules)
{
    SoftTrace trace;
    const std::uint64_t product = soft_polsmos2_traced(first, second, rules, trace);
    std::string line;
    for (const Step& step : steps_of(first, second, trace)) {
        for (const Field& field : step.reached ? step.fields : std::vector<Field>{}) {
            line.append(key_of(step.name)).append(".").append(field.name).append("=").append(field.value).append(" ");
        }
    }
    return line.append("result=")
        .append(hex(product, hex_digits))
        .append(" flags=")
        .append(rules.reports_exceptions ? flag_names(trace.raised, ',') : "-");
}

void print_trace(double first, double second)
{
    SoftTrace trace;
    const std::uint64_t product = soft_polsmos2_traced(bits_of(first), bits_of(second), trace);
    show("first", bits_of(first));
    show("second", bits_of(second));
    for (const Step& step : steps_of(bits_of(first), bits_of(second), trace)) {
        if (!step.reached) {
            continue;
        }
        std::string line = "Step: ";
        line.append(step.name).append(".");
        for (const Field& field : step.fields) {
            line.append(" ").append(field.name).append("=").append(field.value);
        }
        if (!step.note.empty()) {
            line.append(" ").append(step.note);
        }
        std::printf("%s\n", line.c_str());
    }
    show("soft_polsmos2", product);
    std::printf("exceptions    %s\n", flag_names(trace.raised, ' ').c_str());
}

enum class HexOutput { product, flags, trace };

int multiply_hex_lines(HexOutput output, const MachineRules& rules)
{
    std::string line;
    long number = 0;
    int character = 0;
    while ((character = std::getchar()) != EOF) {
        if (character != '\n') {
            line += static_cast<char>(character);
            continue;
        }
        ++number;
        std::uint64_t first = 0;
        std::uint64_t second = 0;
        const auto space = line.find(' ');
        if (space == std::string::npos || !read_hex(line.substr(0, space), first) ||
            !read_hex(line.substr(space + 1), second)) {
            std::fprintf(stderr, "soft_product: line %ld is not two doubles' bits, 16 hex digits each: %s\n", number,
                         line.c_str());
            return 2;
        }
        if (output == HexOutput::trace) {
            std::printf("%s\n", trace_line(first, second, rules).c_str());
        } else {
            Exceptions raised;
            const std::uint64_t product = soft_polsmos2_raising(first, second, rules, raised);
            std::printf("%s", hex(product, hex_digits).c_str());
            if (output == HexOutput::flags) {
                std::printf(" %s", rules.reports_exceptions ? flag_names(raised, ' ').c_str() : "-");
            }
            std::printf("\n");
        }
        line.clear();
    }
    if (!line.empty()) {
        std::fprintf(stderr, "soft_product: the last line has no line feed: %s\n", line.c_str());
        return 2;
    }
    return 0;
}

// The rules of the target `name`, or nullptr, having said so, for a name
// that has none.
const MachineRules* rules_named(const char* name)
{
    const MachineRules* rules = machine_rules(name);
    if (rules == nullptr) {
        std::string names;
        for (const NamedRules& named : every_machine_rules()) {
            names.append(names.empty() ? "" : ", ").append(named.name);
        }
        std::fprintf(stderr, "soft_product: no machine named '%s': the names are %s\n", name, names.c_str());
    }
    return rules;
}

} // namespace

int main(int argc, char** argv)
{
    const std::span arguments(argv, static_cast<std::size_t>(argc));
    const auto option_at = [&](std::size_t index, const char* option) {
        return arguments.size() > index && std::strcmp(arguments[index], option) == 0;
    };
    const bool has_output = option_at(2, "--flags") || option_at(2, "--trace");
    const std::size_t machine_at = has_output ? 3 : 2;
    const bool has_machine = option_at(machine_at, "--machine");
    if (option_at(1, "--hex") && arguments.size() == machine_at + (has_machine ? 2 : 0)) {
        const MachineRules* rules = has_machine ? rules_named(arguments[machine_at + 1]) : &x86_64_rules;
        if (rules == nullptr) {
            return 2;
        }
        const HexOutput output = !has_output               ? HexOutput::product
                                 : option_at(2, "--flags") ? HexOutput::flags
                                                           : HexOutput::trace;
        return multiply_hex_lines(output, *rules);
    }
    const bool traced = option_at(1, "--trace");
    if (arguments.size() != (traced ? 4 : 3)) {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    const double first = read_operand("soft_product", arguments[arguments.size() - 2]);
    const double second = read_operand("soft_product", arguments[arguments.size() - 1]);
    if (traced) {
        print_trace(first, second);
        return 0;
    }
    const std::uint64_t soft = soft_polsmos2(bits_of(first), bits_of(second));
    const std::uint64_t machine = bits_of(polsmos2(first, second));
    show("first", bits_of(first));
    show("second", bits_of(second));
    show("soft_polsmos2", soft);
    show("polsmos2", machine);
    std::printf("%s\n", soft == machine ? "the same bits" : "different bits");
    return 0;
}
