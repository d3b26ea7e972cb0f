// Multiplies two doubles with soft_polsmos2, integer operations only, and
// with polsmos2, the machine's multiplication, and says whether the two
// products are the same bits. With --hex, reads lines of two doubles' bits,
// each 16 hex digits, from standard input, and prints the bits of
// soft_polsmos2's product of each pair: for tests, and for your own checks.
//
// usage: soft_product FIRST SECOND
//        soft_product --hex

#include "multiply.hpp"
#include "read_double.hpp"
#include "soft_multiply.hpp"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <system_error>

namespace {

constexpr int hex_digits = 16;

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

int multiply_hex_lines()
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
        std::printf("%016llx\n", static_cast<unsigned long long>(soft_polsmos2(first, second)));
        line.clear();
    }
    if (!line.empty()) {
        std::fprintf(stderr, "soft_product: the last line has no line feed: %s\n", line.c_str());
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::span arguments(argv, static_cast<std::size_t>(argc));
    if (arguments.size() == 2 && std::strcmp(arguments[1], "--hex") == 0) {
        return multiply_hex_lines();
    }
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: soft_product FIRST SECOND\n       soft_product --hex\n");
        return 2;
    }
    const double first = read_operand("soft_product", arguments[1]);
    const double second = read_operand("soft_product", arguments[2]);
    const std::uint64_t soft = soft_polsmos2(bits_of(first), bits_of(second));
    const std::uint64_t machine = bits_of(polsmos2(first, second));
    show("first", bits_of(first));
    show("second", bits_of(second));
    show("soft_polsmos2", soft);
    show("polsmos2", machine);
    std::printf("%s\n", soft == machine ? "the same bits" : "different bits");
    return 0;
}
