#pragma once

// A model of how a hardware multiplier forms the product of two unsigned
// operands of 2 to 64 bits, with integer operations only, step by step as the
// lesson's "Inside the multiplier" draws it:
//
// - the array: row i is the multiplicand where bit i of the multiplier is 1,
//   zeros where it is 0, shifted i places; every one of its width x width bits
//   is a bit of the tree, zeros included;
// - Booth's radix-4 digits of the multiplier, each in {-2, -1, 0, 1, 2}, and
//   the rows that they select;
// - Dadda's reduction of the array, column by column, with full adders (three
//   bits in, a sum and a carry out) and half adders (two in), level by level
//   to the heights of Dadda's sequence, until no column holds more than two;
// - the final add of the last two rows, a carry-propagate adder;
// - the sticky bit from the operands' trailing zeros.
//
// A row here is a number's bits, one std::uint8_t of 0 or 1 for each column,
// least significant first: row[c] weighs 2^c. A product of two 64-bit operands
// has 128 bits, more than any integer type that every target has. A width
// outside 2 to 64 ends the program with a message, as a broken invariant
// would: one target's C++ library, WebAssembly's, has no exceptions.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace multiplier {

constexpr int smallest_width = 2;
constexpr int largest_width = 64;

using Row = std::vector<std::uint8_t>;

// Where a bit of a level comes from: the array, or an adder of the level above.
enum class Origin : std::uint8_t { partial_product, sum, carry };

struct Bit {
    std::uint8_t value = 0;
    Origin origin = Origin::partial_product;
};

// The bits of one step of the reduction, column by column: column c weighs
// 2^c and holds its bits from the top down. A level also counts the adders
// that made it from the level above.
class Level {
public:
    // An empty level, with room for `columns` columns and `size` bits.
    Level(int columns, std::size_t size)
    {
        starts.reserve(static_cast<std::size_t>(columns) + 1);
        bits.reserve(size);
    }

    // Adds the next column, whose bits are the ones added since the last call.
    void end_column() { starts.push_back(bits.size()); }
    void add(Bit bit) { bits.push_back(bit); }

    [[nodiscard]] int columns() const { return static_cast<int>(starts.size()) - 1; }
    [[nodiscard]] std::size_t size() const { return bits.size(); }
    [[nodiscard]] std::span<const Bit> column(int index) const;
    // The number of rows: the height of the highest column.
    [[nodiscard]] int height() const;

    int full_adders = 0;
    int half_adders = 0;

private:
    std::vector<Bit> bits;
    std::vector<std::size_t> starts{0};
};

// The width x width partial products of multiplicand x multiplier, as rows:
// row i is the multiplicand shifted i places if bit i of the multiplier is 1,
// zeros if it is 0. Each row has 2 x width bits.
std::vector<Row> array_rows(int width, std::uint64_t multiplicand, std::uint64_t multiplier);

// The same bits as the first level of the tree, column by column, row 0 at the
// top of each column.
Level array_level(int width, std::uint64_t multiplicand, std::uint64_t multiplier);

// Booth's radix-4 digits of an unsigned multiplier, least significant first:
// digit i is -2 b(2i+1) + b(2i) + b(2i-1), with b(-1) = 0 and zeros above the
// top bit, so width / 2 + 1 digits, whose sum of digit i x 4^i is the multiplier.
std::vector<int> booth_digits(int width, std::uint64_t multiplier);

// The rows that the digits select: digit i x multiplicand x 4^i, in 2 x width
// bits of two's complement. A negative row is the complement of its magnitude
// plus 1, its sign extended with 1s to the left edge (sign extension to the
// full width, the textbook's first form), so that the rows add up to the
// product modulo 2^(2 x width): the carries out of the top column are dropped.
std::vector<Row> booth_rows(int width, std::uint64_t multiplicand, std::span<const int> digits);

// Dadda's sequence of heights, 2, 3, 4, 6, 9, 13, 19, 28, 42, 63, each the
// one before times 3/2, rounded down: the heights that the levels below an
// array of `height` rows reduce to, the largest below `height` first.
std::vector<int> dadda_heights(int height);

// One level of Dadda's reduction: every column cut to at most `target` bits
// with as few adders as that needs, from the right-hand column to the left,
// counting the carries that come in from the right. Each adder takes the
// column's bits from the top; the next level's column holds, from the top, the
// bits that no adder took, then the sums of the column's adders, then the
// carries from the column to its right.
Level reduced(const Level& level, int target);

// The levels of Dadda's reduction of a level, down to height 2.
std::vector<Level> dadda_levels(const Level& array);

// The rows of a level, 2 x width bits each: its bits packed to the top of
// each column, 0 where a column is shorter than the level.
std::vector<Row> level_rows(const Level& level);

// The exact sum of a level's bits, each weighted by its column: as many bits
// as it needs, at least the level's columns.
Row weighted_sum(const Level& level);

// The exact sum of rows of the same length: as many bits as it needs, at least
// the rows' length.
Row sum_of_rows(std::span<const Row> rows);

// The final add: the last level's two rows added by one carry-propagate adder
// into the product, 2 x width bits.
Row final_sum(const Level& last);

// The product by the whole model: the array, Dadda's levels and the final add.
Row product(int width, std::uint64_t multiplicand, std::uint64_t multiplier);

// Whether any bit of the product below bit `cut` is 1, from the operands'
// trailing zeros alone: the product of two operands other than zero ends in
// exactly as many zeros as the two of them together.
bool sticky_from_trailing_zeros(std::uint64_t multiplicand, std::uint64_t multiplier, int cut);

// The bits of a value, `length` of them (at most 64).
Row bits_of(std::uint64_t value, int length);

// The value of up to 64 bits of a row, from bit `from` on.
std::uint64_t value_of(const Row& row, int from, int length);

// The low 32 columns of a product, read as two's complement: the product of
// two 32-bit integers as polsmos wraps it.
std::int32_t wrapped(const Row& product);

} // namespace multiplier
