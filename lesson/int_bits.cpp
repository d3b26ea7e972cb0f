// Shows how polsmos multiplies two 32-bit integers: the bits of the operands,
// of their exact product read as signed and as unsigned numbers, and of what
// polsmos returns. Both exact products end in the same 32 bits, and those are
// the product that polsmos returns.
//
// usage: int_bits FIRST SECOND

#include "multiply.hpp"

#include <bitset>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace {

std::int32_t read_operand(std::string_view text)
{
    // from_chars reads no plus sign, which a learner may well type.
    const bool plus = text.starts_with('+');
    const std::string_view digits = plus ? text.substr(1) : text;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), std::to_address(digits.end()), value);
    const bool whole = end == std::to_address(digits.end()) && !(plus && digits.starts_with('-'));
    if (whole && error == std::errc::result_out_of_range) {
        std::fprintf(stderr, "int_bits: %s is outside the 32-bit range, %d to %d\n", std::string(text).c_str(),
                     std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
        std::exit(2);
    }
    if (!whole || error != std::errc{}) {
        std::fprintf(stderr, "int_bits: not a 32-bit integer: %s\n", std::string(text).c_str());
        std::exit(2);
    }
    return value;
}

// One line: a name, 64 bits in two groups of 32 (only the low group for a
// 32-bit value, under the low group of the others), and what they stand for.
void show(const char* name, std::uint64_t bits, bool wide, const std::string& meaning)
{
    const std::string all = std::bitset<64>(bits).to_string();
    const std::string high = wide ? all.substr(0, 32) : std::string(32, ' ');
    std::printf("%-17s%s %s  %s\n", name, high.c_str(), all.substr(32).c_str(), meaning.c_str());
}

std::string signed_and_unsigned(std::int32_t value)
{
    const auto as_unsigned = static_cast<std::uint32_t>(value);
    if (value >= 0) {
        return std::to_string(value);
    }
    return std::to_string(value) + " signed, " + std::to_string(as_unsigned) + " unsigned";
}

} // namespace

int main(int argc, char** argv)
{
    const std::span arguments(argv, static_cast<std::size_t>(argc));
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: int_bits FIRST SECOND\n");
        return 2;
    }
    const std::int32_t first = read_operand(arguments[1]);
    const std::int32_t second = read_operand(arguments[2]);

    // 64 bits hold any product of two 32-bit numbers exactly.
    const std::int64_t signed_product = std::int64_t{first} * second;
    const std::uint64_t unsigned_product =
        std::uint64_t{static_cast<std::uint32_t>(first)} * static_cast<std::uint32_t>(second);
    const std::int32_t product = polsmos(first, second);

    show("first", static_cast<std::uint32_t>(first), false, signed_and_unsigned(first));
    show("second", static_cast<std::uint32_t>(second), false, signed_and_unsigned(second));
    show("signed product", static_cast<std::uint64_t>(signed_product), true, std::to_string(signed_product));
    show("unsigned product", unsigned_product, true, std::to_string(unsigned_product));
    show("polsmos", static_cast<std::uint32_t>(product), false, signed_and_unsigned(product));
    return 0;
}
