// What the page's WebAssembly module exports: polsmos and polsmos2 of the
// multiply library, and the lesson's own soft_polsmos2, with every machine's
// rules and its trace, and the lesson's model of a hardware multiplier. The
// page computes none of these itself: it asks the module, which answers a
// product with its whole record (record.hpp).
//
// A number passes as a WebAssembly number (a 64-bit one as a BigInt); a
// record passes as JSON text that the module writes into its memory: the
// export returns the text's length, and `answer` its address.

#include "multiplier.hpp"
#include "multiply.hpp"
#include "record.hpp"
#include "soft_multiply.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The last JSON text written, which the page reads before its next call.
std::string& answer_text()
{
    static std::string text;
    return text;
}

std::uint32_t answered(std::string text)
{
    answer_text() = std::move(text);
    return static_cast<std::uint32_t>(answer_text().size());
}

const MachineRules& rules_at(std::uint32_t machine)
{
    const std::span<const NamedRules> every = every_machine_rules();
    return machine < every.size() ? every[machine].rules : x86_64_rules;
}

const FloatFormat& format_at(std::uint32_t format)
{
    const std::span<const FloatFormat> every = every_format();
    return format < every.size() ? every[format] : binary64;
}

// A row of bits, least significant first, as a string most significant first.
std::string row_text(const multiplier::Row& row)
{
    std::string text;
    for (auto bit = row.rbegin(); bit != row.rend(); ++bit) {
        text += static_cast<char>('0' + *bit);
    }
    return text;
}

void write_rows(Json& json, const std::vector<multiplier::Row>& rows)
{
    json.open('[');
    for (const multiplier::Row& row : rows) {
        json.text(row_text(row));
    }
    json.close(']');
}

// Where each bit of a level's rows comes from, most significant first: p, a
// bit of the array; s, an adder's sum; c, an adder's carry; . where the row
// has no bit.
void write_origins(Json& json, const multiplier::Level& level)
{
    json.open('[');
    for (int row = 0; row < level.height(); ++row) {
        std::string letters;
        for (int column = level.columns() - 1; column >= 0; --column) {
            const std::span<const multiplier::Bit> bits = level.column(column);
            const auto index = static_cast<std::size_t>(row);
            letters += index >= bits.size()                                        ? '.'
                       : bits[index].origin == multiplier::Origin::partial_product ? 'p'
                       : bits[index].origin == multiplier::Origin::sum             ? 's'
                                                                                   : 'c';
        }
        json.text(letters);
    }
    json.close(']');
}

std::string hex_of(const multiplier::Row& row)
{
    std::string digits;
    for (std::size_t low = 0; low < row.size(); low += 4) {
        int digit = 0;
        for (std::size_t bit = 0; bit < 4 && low + bit < row.size(); ++bit) {
            digit |= row[low + bit] << bit;
        }
        digits.insert(digits.begin(), "0123456789abcdef"[digit]);
    }
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

} // namespace

extern "C" {

__attribute__((export_name("polsmos"))) std::int32_t exported_polsmos(std::int32_t first, std::int32_t second)
{
    return polsmos(first, second);
}

__attribute__((export_name("polsmos2"))) double exported_polsmos2(double first, double second)
{
    return polsmos2(first, second);
}

__attribute__((export_name("answer"))) const char* answer()
{
    return answer_text().data();
}

// The machines, in the order of the table, x86-64 first, each with its rules.
__attribute__((export_name("machines"))) std::uint32_t machines()
{
    Json json;
    json.open('[');
    for (const NamedRules& named : every_machine_rules()) {
        write_fields(json, rules_fields(named));
    }
    json.close(']');
    return answered(json.done());
}

// The formats the routine multiplies in, each with its fields.
__attribute__((export_name("formats"))) std::uint32_t formats()
{
    Json json;
    json.open('[');
    for (const FloatFormat& format : every_format()) {
        write_fields(json, format_fields(format));
    }
    json.close(']');
    return answered(json.done());
}

// The record of the product of two numbers' bits in the format at
// `format` in `formats`, saturating where `saturate` is 1 and the format has
// a saturating mode, under the rules of the machine at `machine` in
// `machines`, as record.hpp describes it.
__attribute__((export_name("product"))) std::uint32_t product(std::uint32_t machine, std::uint32_t format_index,
                                                              std::uint32_t saturate, std::uint64_t first,
                                                              std::uint64_t second)
{
    FloatFormat format = format_at(format_index);
    format.saturates = saturate == 1 && format.has_saturating_mode;
    Json json;
    write_record(json, first, second, format, rules_at(machine));
    return answered(json.done());
}

// The multiplier's stages for two operands of `width` bits (2 to 64), as the
// lesson's helper prints them with `multiplier --json`, with where each bit
// of the array and of each level comes from.
__attribute__((export_name("multiplier"))) std::uint32_t
multiplier_stages(std::int32_t width, std::uint64_t multiplicand, std::uint64_t multiplier_bits)
{
    const multiplier::Level array = multiplier::array_level(width, multiplicand, multiplier_bits);
    const std::vector<int> digits = multiplier::booth_digits(width, multiplier_bits);
    const std::vector<multiplier::Level> levels = multiplier::dadda_levels(array);
    Json json;
    json.open('{');
    json.key("width").number(width);
    json.key("array");
    write_rows(json, multiplier::array_rows(width, multiplicand, multiplier_bits));
    // Row i of the array holds bits in columns i to i + width - 1.
    json.key("array_origins").open('[');
    for (int row = 0; row < width; ++row) {
        std::string letters;
        for (int column = 2 * width - 1; column >= 0; --column) {
            letters += column >= row && column < row + width ? 'p' : '.';
        }
        json.text(letters);
    }
    json.close(']');
    json.key("booth").open('{');
    json.key("digits").open('[');
    for (const int digit : digits) {
        json.number(digit);
    }
    json.close(']');
    json.key("rows");
    write_rows(json, multiplier::booth_rows(width, multiplicand, digits));
    json.close('}');
    json.key("levels").open('[');
    for (const multiplier::Level& level : levels) {
        json.open('{');
        json.key("rows");
        write_rows(json, multiplier::level_rows(level));
        json.key("origins");
        write_origins(json, level);
        json.key("full_adders").number(level.full_adders);
        json.key("half_adders").number(level.half_adders);
        json.close('}');
    }
    json.close(']');
    json.key("product").text(hex_of(multiplier::final_sum(levels.empty() ? array : levels.back())));
    json.close('}');
    return answered(json.done());
}
}
