// Multiplies two doubles with soft_polsmos2, integer operations only, and
// with polsmos2, the machine's multiplication, and says whether the two
// products are the same bits. With --trace, prints soft_polsmos2's variables
// after each step instead, and the exceptions it raises. With --hex, reads
// lines of two doubles' bits, each 16 hex digits, from standard input, and
// prints the bits of soft_polsmos2's product of each pair, with --flags
// followed by the exceptions it raises, or with --trace one line of
// key=value fields: for tests, and for your own checks. With --machine NAME,
// it follows the rules of the target NAME, as cmake/targets.cmake names it
// (or x87's, with NAME x87), instead of x86-64's: its NaNs and the
// exceptions it raises, or "-" for each product where the target reports no
// exception at all. With --format NAME, the lines hold numbers of another
// format of soft_multiply.hpp, binary16 or e4m3 say, each in as many hex
// digits as its bits need, and the products come out in it; --saturate
// makes an 8-bit format's overflow give its largest number. The options may
// come in any order. With --list formats or --list machines, it prints the
// formats or the machines' rules, one a line, as key=value fields: what the
// tests of the other languages read, so that each format and each machine
// is written once, here in C++.
//
// usage: soft_product [--trace] FIRST SECOND
//        soft_product --hex [--flags | --trace] [--machine NAME] [--format NAME [--saturate]]
//        soft_product --list formats|machines

#include "multiply.hpp"
#include "read_double.hpp"
#include "soft_multiply.hpp"
#include "soft_trace.hpp"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

constexpr const char* usage =
    "usage: soft_product [--trace] FIRST SECOND\n"
    "       soft_product --hex [--flags | --trace] [--machine NAME] [--format NAME [--saturate]]\n"
    "       soft_product --list formats|machines\n";

unsigned long long bits_of(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

void show(const char* name, std::uint64_t bits)
{
    std::printf("%-14s%016llx  %.17g\n", name, static_cast<unsigned long long>(bits), std::bit_cast<double>(bits));
}

bool read_hex(const std::string& text, int digits, std::uint64_t& value)
{
    const char* end = std::to_address(text.end());
    const auto [stop, error] = std::from_chars(text.data(), end, value, 16);
    return text.size() == static_cast<std::size_t>(digits) && error == std::errc{} && stop == end;
}

void print_trace(double first, double second)
{
    SoftTrace trace;
    const std::uint64_t product = soft_polsmos2_traced(bits_of(first), bits_of(second), trace);
    show("first", bits_of(first));
    show("second", bits_of(second));
    for (const TraceStep& step : traced_steps(bits_of(first), bits_of(second), binary64, trace)) {
        if (!step.reached) {
            continue;
        }
        std::string line = "Step: ";
        line.append(step.name).append(".");
        for (const TraceVariable& variable : step.variables) {
            line.append(" ").append(variable.name).append("=").append(variable.value);
        }
        if (!step.note.empty()) {
            line.append(" ").append(step.note);
        }
        std::printf("%s\n", line.c_str());
    }
    show("soft_polsmos2", product);
    std::printf("exceptions    %s\n", exception_names(trace.raised, ' ').c_str());
}

void print_fields(const std::vector<ListedField>& fields)
{
    std::string line;
    for (const ListedField& field : fields) {
        line.append(line.empty() ? "" : " ").append(field.key).append("=").append(field.value);
    }
    std::printf("%s\n", line.c_str());
}

// Every format, or every machine's rules, one a line; false for a list that
// has no such name.
bool print_list(std::string_view name)
{
    if (name == "formats") {
        for (const FloatFormat& format : every_format()) {
            print_fields(format_fields(format));
        }
        return true;
    }
    if (name == "machines") {
        for (const NamedRules& named : every_machine_rules()) {
            print_fields(rules_fields(named));
        }
        return true;
    }
    return false;
}

enum class HexOutput { product, flags, trace };

int multiply_hex_lines(HexOutput output, const FloatFormat& format, const MachineRules& rules)
{
    const int digits = format.hex_digits();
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
        if (space == std::string::npos || !read_hex(line.substr(0, space), digits, first) ||
            !read_hex(line.substr(space + 1), digits, second)) {
            const std::string numbers = std::string_view(format.name) == binary64.name
                                            ? "doubles'"
                                            : std::string(format.name).append(" numbers'");
            std::fprintf(stderr, "soft_product: line %ld is not two %s bits, %d hex digits each: %s\n", number,
                         numbers.c_str(), digits, line.c_str());
            return 2;
        }
        if (output == HexOutput::trace) {
            std::printf("%s\n", trace_line(first, second, format, rules).c_str());
        } else {
            Exceptions raised;
            const std::uint64_t product = soft_multiply_raising(first, second, format, rules, raised);
            std::printf("%s", hex_text(product, digits).c_str());
            if (output == HexOutput::flags) {
                std::printf(" %s", rules.reports_exceptions ? exception_names(raised, ' ').c_str() : "-");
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

// The format named `name`, or nullptr, having said so, for a name that has
// none.
const FloatFormat* format_of(const char* name)
{
    const FloatFormat* format = format_named(name);
    if (format == nullptr) {
        std::string names;
        for (const FloatFormat& known : every_format()) {
            names.append(names.empty() ? "" : ", ").append(known.name);
        }
        std::fprintf(stderr, "soft_product: no format named '%s': the names are %s\n", name, names.c_str());
    }
    return format;
}

struct Options {
    bool hex_lines = false;
    bool traced = false;
    bool flags = false;
    bool saturate = false;
    const char* machine = nullptr;
    const char* format = nullptr;
    std::vector<const char*> operands;
};

// The option that `argument` switches on, or nullptr.
bool* switch_named(Options& options, std::string_view argument)
{
    return argument == "--hex"        ? &options.hex_lines
           : argument == "--trace"    ? &options.traced
           : argument == "--flags"    ? &options.flags
           : argument == "--saturate" ? &options.saturate
                                      : nullptr;
}

// The option that `argument` names, whose value follows it, or nullptr.
const char** value_named(Options& options, std::string_view argument)
{
    return argument == "--machine" ? &options.machine : argument == "--format" ? &options.format : nullptr;
}

// Whether the options make one of the usages: hex lines, or two operands.
bool is_a_usage(const Options& options)
{
    if (options.hex_lines) {
        return options.operands.empty() && !(options.traced && options.flags);
    }
    return options.operands.size() == 2 && !options.flags && options.machine == nullptr && options.format == nullptr &&
           !options.saturate;
}

// The options, in any order, and the operands, every other argument; or
// nothing where they make no usage.
std::optional<Options> options_of(std::span<char*> arguments)
{
    Options options;
    bool understood = true;
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        bool* const option = switch_named(options, argument);
        const char** const named = value_named(options, argument);
        if (option != nullptr) {
            understood = understood && !*option;
            *option = true;
        } else if (named != nullptr) {
            understood = understood && *named == nullptr && index + 1 < arguments.size();
            *named = index + 1 < arguments.size() ? arguments[++index] : nullptr;
        } else if (argument.starts_with("--")) {
            understood = false;
        } else {
            options.operands.push_back(arguments[index]);
        }
    }
    if (!understood || !is_a_usage(options)) {
        return std::nullopt;
    }
    return options;
}

// Prints the list that --list names, or says that there is none: the exit status.
int list_named(std::string_view name)
{
    if (!print_list(name)) {
        std::fprintf(stderr, "soft_product: --list: no list named '%.*s': the names are formats, machines\n",
                     static_cast<int>(name.size()), name.data());
        return 2;
    }
    return 0;
}

// Multiplies the hex lines of standard input as the options say: the exit status.
int multiply_hex_lines(const Options& options)
{
    const MachineRules* rules = options.machine != nullptr ? rules_named(options.machine) : &x86_64_rules;
    const FloatFormat* named_format = options.format != nullptr ? format_of(options.format) : &binary64;
    if (rules == nullptr || named_format == nullptr) {
        return 2;
    }
    FloatFormat format = *named_format;
    if (options.saturate && !format.has_saturating_mode) {
        std::string names;
        for (const FloatFormat& known : every_format()) {
            if (known.has_saturating_mode) {
                names.append(names.empty() ? "" : ", ").append(known.name);
            }
        }
        std::fprintf(stderr, "soft_product: --saturate is for the formats with a saturating mode, %s, not %s\n",
                     names.c_str(), format.name);
        return 2;
    }
    format.saturates = options.saturate;
    const HexOutput output = options.traced ? HexOutput::trace : options.flags ? HexOutput::flags : HexOutput::product;
    return multiply_hex_lines(output, format, *rules);
}

} // namespace

int main(int argc, char** argv)
{
    const std::span arguments(argv, static_cast<std::size_t>(argc));
    if (arguments.size() == 3 && std::string_view(arguments[1]) == "--list") {
        return list_named(arguments[2]);
    }
    const std::optional<Options> options = options_of(arguments);
    if (!options) {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    if (options->hex_lines) {
        return multiply_hex_lines(*options);
    }
    const double first = read_operand("soft_product", options->operands[0]);
    const double second = read_operand("soft_product", options->operands[1]);
    if (options->traced) {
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
