#include "multiplier.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <span>
#include <vector>

namespace multiplier {

namespace {

std::size_t index(int position)
{
    return static_cast<std::size_t>(position);
}

// Bit `position` of a value, 0 outside its `width` bits.
std::uint8_t bit(std::uint64_t value, int width, int position)
{
    if (position < 0 || position >= width) {
        return 0;
    }
    return static_cast<std::uint8_t>((value >> position) & 1);
}

// A broken precondition or invariant, named by `what`, aborts the program:
// no exceptions, since one target's C++ library (WebAssembly's) has none, and
// no message, since the page's module, which runs this model, has no output
// to write one to. A debugger shows `what` in the aborted frame.
void expect(bool holds, [[maybe_unused]] const char* what)
{
    if (!holds) {
        std::abort();
    }
}

void check_width(int width)
{
    expect(width >= smallest_width && width <= largest_width, "the width must be from 2 to 64 bits");
}

// Adds counts of bits by column, each weighted by its column, with carries:
// as many bits as the sum needs, at least as many as there are columns.
Row added_columns(const std::vector<int>& counts)
{
    Row sum;
    int carry = 0;
    for (std::size_t column = 0; column < counts.size() || carry != 0; ++column) {
        const int total = carry + (column < counts.size() ? counts[column] : 0);
        sum.push_back(static_cast<std::uint8_t>(total & 1));
        carry = total >> 1;
    }
    return sum;
}

// The number of 1s among bits.
int ones(std::span<const Bit> bits)
{
    return std::accumulate(bits.begin(), bits.end(), 0, [](int count, const Bit& one) { return count + one.value; });
}

} // namespace

std::span<const Bit> Level::column(int index) const
{
    const std::span all(bits);
    const std::size_t start = starts.at(static_cast<std::size_t>(index));
    return all.subspan(start, starts.at(static_cast<std::size_t>(index) + 1) - start);
}

int Level::height() const
{
    int height = 0;
    for (int position = 0; position < columns(); ++position) {
        height = std::max(height, static_cast<int>(column(position).size()));
    }
    return height;
}

std::vector<Row> array_rows(int width, std::uint64_t multiplicand, std::uint64_t multiplier)
{
    check_width(width);
    std::vector<Row> rows;
    for (int row = 0; row < width; ++row) {
        Row bits(index(2 * width), 0);
        for (int column = row; column < row + width; ++column) {
            bits[index(column)] = bit(multiplicand, width, column - row) & bit(multiplier, width, row);
        }
        rows.push_back(bits);
    }
    return rows;
}

Level array_level(int width, std::uint64_t multiplicand, std::uint64_t multiplier)
{
    check_width(width);
    Level level(2 * width, index(width * width));
    for (int column = 0; column < 2 * width; ++column) {
        for (int row = std::max(0, column - width + 1); row <= std::min(column, width - 1); ++row) {
            level.add({static_cast<std::uint8_t>(bit(multiplicand, width, column - row) & bit(multiplier, width, row)),
                       Origin::partial_product});
        }
        level.end_column();
    }
    return level;
}

std::vector<int> booth_digits(int width, std::uint64_t multiplier)
{
    check_width(width);
    std::vector<int> digits;
    for (int digit = 0; digit <= width / 2; ++digit) {
        digits.push_back(-2 * bit(multiplier, width, 2 * digit + 1) + bit(multiplier, width, 2 * digit) +
                         bit(multiplier, width, 2 * digit - 1));
    }
    return digits;
}

std::vector<Row> booth_rows(int width, std::uint64_t multiplicand, std::span<const int> digits)
{
    check_width(width);
    std::vector<Row> rows;
    for (std::size_t digit = 0; digit < digits.size(); ++digit) {
        const int value = digits[digit];
        // The magnitude: the multiplicand, or twice it, shifted two places a digit.
        const int shift = 2 * static_cast<int>(digit) + (value == 2 || value == -2 ? 1 : 0);
        Row bits(index(2 * width), 0);
        for (int column = 0; column < 2 * width; ++column) {
            bits[index(column)] = value == 0 ? 0 : bit(multiplicand, width, column - shift);
        }
        // A negative row: its two's complement, the complement plus 1.
        if (value < 0) {
            int carry = 1;
            for (std::uint8_t& one_bit : bits) {
                const int total = (1 - one_bit) + carry;
                one_bit = static_cast<std::uint8_t>(total & 1);
                carry = total >> 1;
            }
        }
        rows.push_back(bits);
    }
    return rows;
}

std::vector<int> dadda_heights(int height)
{
    std::vector<int> heights;
    for (int next = 2; next < height; next = next * 3 / 2) {
        heights.push_back(next);
    }
    std::reverse(heights.begin(), heights.end());
    return heights;
}

Level reduced(const Level& level, int target)
{
    Level next(level.columns(), level.size());
    // The carries from the column to the right, and from this column.
    std::vector<Bit> carries_in;
    std::vector<Bit> carries_out;
    for (int column = 0; column < level.columns(); ++column) {
        const std::span<const Bit> bits = level.column(column);
        const int height = static_cast<int>(bits.size());
        const int carried = static_cast<int>(carries_in.size());
        // As few adders as cut the column to the target: a full adder takes
        // three bits and gives back one, a half adder takes two and gives one.
        int full = 0;
        int half = 0;
        for (int excess = height + carried - target; excess > 0; excess = height + carried - 2 * full - half - target) {
            if (excess >= 2) {
                ++full;
            } else {
                ++half;
            }
        }
        const int taken = 3 * full + 2 * half;
        expect(taken <= height, "a column has too few bits for its adders");
        for (const Bit& untouched : bits.subspan(index(taken))) {
            next.add(untouched);
        }
        carries_out.clear();
        for (int adder = 0; adder < full + half; ++adder) {
            const bool is_full = adder < full;
            const int first = is_full ? 3 * adder : 3 * full + 2 * (adder - full);
            int total = bits[index(first)].value + bits[index(first + 1)].value;
            if (is_full) {
                total += bits[index(first + 2)].value;
            }
            next.add({static_cast<std::uint8_t>(total & 1), Origin::sum});
            carries_out.push_back({static_cast<std::uint8_t>(total >> 1), Origin::carry});
        }
        for (const Bit& carry : carries_in) {
            next.add(carry);
        }
        next.end_column();
        next.full_adders += full;
        next.half_adders += half;
        carries_in.swap(carries_out);
    }
    // Carries out of the top column, which a product never makes, would make
    // a column more, and the level wider than its product.
    if (!carries_in.empty()) {
        for (const Bit& carry : carries_in) {
            next.add(carry);
        }
        next.end_column();
    }
    return next;
}

std::vector<Level> dadda_levels(const Level& array)
{
    const std::vector<int> heights = dadda_heights(array.height());
    std::vector<Level> levels;
    levels.reserve(heights.size());
    for (std::size_t level = 0; level < heights.size(); ++level) {
        levels.push_back(reduced(level == 0 ? array : levels[level - 1], heights[level]));
    }
    return levels;
}

std::vector<Row> level_rows(const Level& level)
{
    std::vector<Row> rows(index(level.height()), Row(index(level.columns()), 0));
    for (int column = 0; column < level.columns(); ++column) {
        const std::span<const Bit> bits = level.column(column);
        for (std::size_t row = 0; row < bits.size(); ++row) {
            rows[row][index(column)] = bits[row].value;
        }
    }
    return rows;
}

Row weighted_sum(const Level& level)
{
    std::vector<int> counts;
    counts.reserve(index(level.columns()));
    for (int column = 0; column < level.columns(); ++column) {
        counts.push_back(ones(level.column(column)));
    }
    return added_columns(counts);
}

Row sum_of_rows(std::span<const Row> rows)
{
    std::vector<int> counts(rows.empty() ? 0 : rows.front().size(), 0);
    for (const Row& row : rows) {
        for (std::size_t column = 0; column < counts.size(); ++column) {
            counts[column] += row.at(column);
        }
    }
    return added_columns(counts);
}

Row final_sum(const Level& last)
{
    expect(last.height() <= 2, "the final add takes two rows");
    Row sum;
    int carry = 0;
    for (int column = 0; column < last.columns(); ++column) {
        const int total = carry + ones(last.column(column));
        sum.push_back(static_cast<std::uint8_t>(total & 1));
        carry = total >> 1;
    }
    if (carry != 0) {
        sum.push_back(1);
    }
    return sum;
}

Row product(int width, std::uint64_t multiplicand, std::uint64_t multiplier)
{
    const Level array = array_level(width, multiplicand, multiplier);
    const std::vector<Level> levels = dadda_levels(array);
    return final_sum(levels.empty() ? array : levels.back());
}

bool sticky_from_trailing_zeros(std::uint64_t multiplicand, std::uint64_t multiplier, int cut)
{
    // A zero operand gives a zero product, with no 1 anywhere.
    if (multiplicand == 0 || multiplier == 0) {
        return false;
    }
    return std::countr_zero(multiplicand) + std::countr_zero(multiplier) < cut;
}

Row bits_of(std::uint64_t value, int length)
{
    Row bits;
    for (int position = 0; position < length; ++position) {
        bits.push_back(bit(value, largest_width, position));
    }
    return bits;
}

std::uint64_t value_of(const Row& row, int from, int length)
{
    std::uint64_t value = 0;
    for (int position = std::min(length, largest_width) - 1; position >= 0; --position) {
        const std::size_t column = index(from + position);
        value = (value << 1) | (column < row.size() ? row[column] : 0U);
    }
    return value;
}

std::int32_t wrapped(const Row& product)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value_of(product, 0, 32)));
}

} // namespace multiplier
