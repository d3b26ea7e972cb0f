// Draws how a hardware multiplier forms the product of two unsigned operands
// of WIDTH bits (2 to 64), A the multiplicand and B the multiplier, both in
// hex: the array of partial products, Booth's radix-4 digits of B and the rows
// that they select, each level of Dadda's reduction of the array with the
// adders that made it, and the final add. Each bit is drawn in its column,
// most significant on the left; a level's bits are packed to the top of each
// column. With --json, prints the same as one JSON object, for tests and for
// the product explorer's view of it: width, array, booth (digits, least
// significant first, and rows), levels (rows, full_adders, half_adders) and
// product, in hex; each row a string of 2 x WIDTH bits. With --json-lines,
// reads lines of two operands, A and B in hex with a space between, from
// standard input, and prints the JSON object of each on a line: for tests.
//
// usage: multiplier WIDTH A B
//        multiplier --json WIDTH A B
//        multiplier --json-lines WIDTH

#include "multiplier.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstddef>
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

using multiplier::Row;

const char* const usage =
    "usage: multiplier WIDTH A B\n       multiplier --json WIDTH A B\n       multiplier --json-lines WIDTH\n";

bool read_width(std::string_view text, int& width)
{
    const char* end = std::to_address(text.end());
    const auto [stop, error] = std::from_chars(text.data(), end, width);
    return !text.empty() && error == std::errc{} && stop == end && width >= multiplier::smallest_width &&
           width <= multiplier::largest_width;
}

// An operand in hex digits, with or without 0x, of at most `width` bits.
bool read_operand(std::string_view text, int width, std::uint64_t& value, const char* name)
{
    const std::string_view digits = text.starts_with("0x") || text.starts_with("0X") ? text.substr(2) : text;
    const char* end = std::to_address(digits.end());
    const auto [stop, error] = std::from_chars(digits.data(), end, value, 16);
    if (digits.empty() || error == std::errc::invalid_argument || stop != end) {
        std::fprintf(stderr, "multiplier: %s is not a number in hex: %s\n", name, std::string(text).c_str());
        return false;
    }
    if (error == std::errc::result_out_of_range || (width < multiplier::largest_width && (value >> width) != 0)) {
        std::fprintf(stderr, "multiplier: %s does not fit in %d bits: %s\n", name, width, std::string(text).c_str());
        return false;
    }
    return true;
}

// A row's bits, most significant first.
std::string text_of(const Row& row)
{
    std::string text(row.size(), '0');
    std::transform(row.rbegin(), row.rend(), text.begin(),
                   [](std::uint8_t bit) { return static_cast<char>('0' + bit); });
    return text;
}

// A product's value in hex, without leading zeros.
std::string hex_of(const Row& row)
{
    std::string text;
    const int length = static_cast<int>(row.size());
    for (int digit = (length + 3) / 4 - 1; digit >= 0; --digit) {
        const auto value = static_cast<unsigned>(multiplier::value_of(row, 4 * digit, 4));
        if (!text.empty() || value != 0 || digit == 0) {
            text += std::string_view("0123456789abcdef").at(value);
        }
    }
    return text;
}

// A level's rows as text: each bit in its column, a space where a column has
// fewer bits than the level has rows.
std::vector<std::string> drawn_rows(const multiplier::Level& level)
{
    std::vector<std::string> rows;
    for (int row = 0; row < level.height(); ++row) {
        std::string text;
        for (int column = level.columns() - 1; column >= 0; --column) {
            const std::span<const multiplier::Bit> bits = level.column(column);
            text += static_cast<std::size_t>(row) < bits.size()
                        ? static_cast<char>('0' + bits[static_cast<std::size_t>(row)].value)
                        : ' ';
        }
        text.erase(text.find_last_not_of(' ') + 1);
        rows.push_back(text);
    }
    return rows;
}

// "1 full adder", "2 full adders".
std::string counted(int count, const char* name)
{
    return std::to_string(count) + " " + name + (count == 1 ? "" : "s");
}

void print_json_rows(const std::vector<Row>& rows)
{
    std::printf("[");
    for (std::size_t row = 0; row < rows.size(); ++row) {
        std::printf(R"(%s"%s")", row == 0 ? "" : ", ", text_of(rows[row]).c_str());
    }
    std::printf("]");
}

void print_json(int width, std::uint64_t multiplicand, std::uint64_t multiplier_bits)
{
    const multiplier::Level array = multiplier::array_level(width, multiplicand, multiplier_bits);
    const std::vector<int> digits = multiplier::booth_digits(width, multiplier_bits);
    const std::vector<multiplier::Level> levels = multiplier::dadda_levels(array);
    std::printf(R"({"width": %d, "array": )", width);
    print_json_rows(multiplier::array_rows(width, multiplicand, multiplier_bits));
    std::printf(R"(, "booth": {"digits": [)");
    for (std::size_t digit = 0; digit < digits.size(); ++digit) {
        std::printf("%s%d", digit == 0 ? "" : ", ", digits[digit]);
    }
    std::printf(R"(], "rows": )");
    print_json_rows(multiplier::booth_rows(width, multiplicand, digits));
    std::printf(R"(}, "levels": [)");
    for (std::size_t level = 0; level < levels.size(); ++level) {
        std::printf(R"(%s{"rows": )", level == 0 ? "" : ", ");
        print_json_rows(multiplier::level_rows(levels[level]));
        std::printf(R"(, "full_adders": %d, "half_adders": %d})", levels[level].full_adders, levels[level].half_adders);
    }
    const Row product = multiplier::final_sum(levels.empty() ? array : levels.back());
    std::printf(R"(], "product": "%s"})"
                "\n",
                hex_of(product).c_str());
}

void print_text(int width, std::uint64_t multiplicand, std::uint64_t multiplier_bits)
{
    const int columns = 2 * width;
    std::printf("A = %s and B = %s, %d bits each; A x B has %d columns\n",
                hex_of(multiplier::bits_of(multiplicand, width)).c_str(),
                hex_of(multiplier::bits_of(multiplier_bits, width)).c_str(), width, columns);

    std::printf("the array: row i is A shifted i places if bit i of B is 1, else zeros\n");
    const std::vector<Row> rows = multiplier::array_rows(width, multiplicand, multiplier_bits);
    for (int row = 0; row < width; ++row) {
        // Only the row's own bits, from column i to column i + width - 1.
        const std::string text = text_of(rows[static_cast<std::size_t>(row)]);
        const auto start = static_cast<std::size_t>(width - row);
        std::printf("  %s%s%s  bit %d of B\n", std::string(start, ' ').c_str(),
                    text.substr(start, static_cast<std::size_t>(width)).c_str(),
                    std::string(static_cast<std::size_t>(row), ' ').c_str(), row);
    }

    const std::vector<int> digits = multiplier::booth_digits(width, multiplier_bits);
    std::printf("Booth's radix-4 digits of B, least significant first:");
    for (const int digit : digits) {
        std::printf(" %d", digit);
    }
    std::printf("\nthe rows they select, digit i x A x 4^i in two's complement, %d digits for %d bits:\n",
                static_cast<int>(digits.size()), width);
    const std::vector<Row> booth = multiplier::booth_rows(width, multiplicand, digits);
    for (std::size_t digit = 0; digit < booth.size(); ++digit) {
        std::printf("  %s  %+d x A x 4^%d\n", text_of(booth[digit]).c_str(), digits[digit], static_cast<int>(digit));
    }

    const multiplier::Level array = multiplier::array_level(width, multiplicand, multiplier_bits);
    const std::vector<multiplier::Level> levels = multiplier::dadda_levels(array);
    std::printf("Dadda's reduction of the array, %d rows:\n", array.height());
    int full_adders = 0;
    int half_adders = 0;
    for (std::size_t level = 0; level < levels.size(); ++level) {
        const multiplier::Level& next = levels[level];
        std::printf("level %d: %d rows, %s, %s\n", static_cast<int>(level) + 1, next.height(),
                    counted(next.full_adders, "full adder").c_str(), counted(next.half_adders, "half adder").c_str());
        for (const std::string& row : drawn_rows(next)) {
            std::printf("  %s\n", row.c_str());
        }
        full_adders += next.full_adders;
        half_adders += next.half_adders;
    }
    std::printf("%s, %s and %s in all\n", counted(static_cast<int>(levels.size()), "level").c_str(),
                counted(full_adders, "full adder").c_str(), counted(half_adders, "half adder").c_str());
    const Row product = multiplier::final_sum(levels.empty() ? array : levels.back());
    std::printf("the final add of the two rows:\n  %s\nproduct %s\n", text_of(product).c_str(),
                hex_of(product).c_str());
    if (multiplicand == 0 || multiplier_bits == 0) {
        std::printf("A or B is zero, and so is every bit of the product\n");
        return;
    }
    const int zeros = std::countr_zero(multiplicand) + std::countr_zero(multiplier_bits);
    std::printf("trailing zeros: %d of A and %d of B, so the product's bits below column c are all 0 exactly "
                "for c up to %d\n",
                std::countr_zero(multiplicand), std::countr_zero(multiplier_bits), zeros);
}

// Prints the JSON object of each line of two operands on standard input.
int print_json_lines(int width)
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
        const auto space = line.find(' ');
        std::uint64_t multiplicand = 0;
        std::uint64_t multiplier_bits = 0;
        if (space == std::string::npos) {
            std::fprintf(stderr, "multiplier: line %ld is not two operands in hex: %s\n", number, line.c_str());
            return 2;
        }
        if (!read_operand(std::string_view(line).substr(0, space), width, multiplicand, "A") ||
            !read_operand(std::string_view(line).substr(space + 1), width, multiplier_bits, "B")) {
            return 2;
        }
        print_json(width, multiplicand, multiplier_bits);
        line.clear();
    }
    if (!line.empty()) {
        std::fprintf(stderr, "multiplier: the last line has no line feed: %s\n", line.c_str());
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::span arguments(argv, static_cast<std::size_t>(argc));
    if (arguments.size() == 3 && std::strcmp(arguments[1], "--json-lines") == 0) {
        int width = 0;
        if (!read_width(arguments[2], width)) {
            std::fprintf(stderr, "multiplier: the width must be a whole number from 2 to 64: %s\n", arguments[2]);
            return 2;
        }
        const int status = print_json_lines(width);
        return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? status : 1;
    }
    const bool json = arguments.size() == 5 && std::strcmp(arguments[1], "--json") == 0;
    if ((arguments.size() != 4 && !json) || (arguments.size() == 4 && arguments[1][0] == '-')) {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    const std::span operands = arguments.subspan(json ? 2 : 1);
    int width = 0;
    if (!read_width(operands[0], width)) {
        std::fprintf(stderr, "multiplier: the width must be a whole number from 2 to 64: %s\n", operands[0]);
        return 2;
    }
    std::uint64_t multiplicand = 0;
    std::uint64_t multiplier_bits = 0;
    if (!read_operand(operands[1], width, multiplicand, "A") ||
        !read_operand(operands[2], width, multiplier_bits, "B")) {
        return 2;
    }
    if (json) {
        print_json(width, multiplicand, multiplier_bits);
    } else {
        print_text(width, multiplicand, multiplier_bits);
    }
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
}
