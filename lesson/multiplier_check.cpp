// Proves the lesson's model of a hardware multiplier, lesson/multiplier.hpp,
// at every level, against products formed apart from it: for operands of up
// to 32 bits the product of two std::uint64_t, for 53-bit significands the
// 106 bits of multiplied (lesson/wide_product.hpp), which soft_polsmos2 and
// double_bits use, and for 32-bit integers polsmos, this build's own.
//
// For each pair: the array's rows, and its bits by column, add up to the
// product; Booth's digits make the multiplier, each in {-2, ..., 2}, and their
// rows add up to the product modulo 2^(2 x width); every level of Dadda's
// reduction adds up to the product, and the levels have the heights of Dadda's
// sequence; the final add gives the product; the sticky bit from the trailing
// zeros is the OR of the product's bits below each cut; and for 32-bit
// integers, the low 32 columns are polsmos's wrapped product. For each width,
// the adders number (n - 1)(n - 3) full and n - 1 half, Dadda's count for an
// n x n array, and are printed level by level.
//
// One width a run: every pair of 8-bit operands; PAIRS drawn pairs of 16-bit
// operands; of 53-bit significands, after every pair of a table of edge
// significands; or of 32-bit integers, after every pair of a table of edge
// integers. std::mt19937_64's sequence is fixed by the C++ standard, so every
// run and every target draws the same pairs.
//
// usage: multiplier_check 8
//        multiplier_check 16|53|32 PAIRS

#include "multiplier.hpp"
#include "multiply.hpp"
#include "wide_product.hpp"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

using multiplier::Row;

// The product's bits, 2 x width of them, from its two 64-bit words.
Row product_bits(std::uint64_t high, std::uint64_t low, int width)
{
    Row bits = multiplier::bits_of(low, 64);
    const Row high_bits = multiplier::bits_of(high, 64);
    bits.insert(bits.end(), high_bits.begin(), high_bits.end());
    bits.resize(2 * static_cast<std::size_t>(width));
    return bits;
}

// The value of Booth's digits, sum of digit i x 4^i, modulo 2^64, which for
// widths below 62 is the value itself.
std::uint64_t booth_value(std::span<const int> digits)
{
    std::uint64_t value = 0;
    for (std::size_t digit = digits.size(); digit-- > 0;) {
        value = value * 4 + static_cast<std::uint64_t>(static_cast<std::int64_t>(digits[digit]));
    }
    return value;
}

class Proof {
public:
    explicit Proof(int operand_width) : width(operand_width), heights(multiplier::dadda_heights(operand_width)) {}

    // Checks every level of the model's product of a pair against the
    // product formed apart, and returns the model's product.
    Row check(std::uint64_t multiplicand, std::uint64_t multiplier_bits, const Row& expected)
    {
        ++pairs;
        const std::vector<Row> rows = multiplier::array_rows(width, multiplicand, multiplier_bits);
        const multiplier::Level array = multiplier::array_level(width, multiplicand, multiplier_bits);
        require(rows.size() == static_cast<std::size_t>(width) && multiplier::sum_of_rows(rows) == expected,
                "the array's rows add up to the product", multiplicand, multiplier_bits);
        require(array.columns() == 2 * width && multiplier::weighted_sum(array) == expected,
                "the array's columns add up to the product", multiplicand, multiplier_bits);

        const std::vector<int> digits = multiplier::booth_digits(width, multiplier_bits);
        bool digits_in_range = digits.size() == static_cast<std::size_t>(width) / 2 + 1;
        for (const int digit : digits) {
            digits_in_range = digits_in_range && digit >= -2 && digit <= 2;
        }
        require(digits_in_range && booth_value(digits) == multiplier_bits,
                "Booth's digits, each from -2 to 2, make the multiplier", multiplicand, multiplier_bits);
        Row booth_sum = multiplier::sum_of_rows(multiplier::booth_rows(width, multiplicand, digits));
        booth_sum.resize(2 * static_cast<std::size_t>(width));
        require(booth_sum == expected, "Booth's rows add up to the product modulo 2^(2 x width)", multiplicand,
                multiplier_bits);

        const std::vector<multiplier::Level> levels = multiplier::dadda_levels(array);
        bool follows_dadda = levels.size() == heights.size();
        for (std::size_t level = 0; level < levels.size(); ++level) {
            const multiplier::Level& next = levels[level];
            follows_dadda = follows_dadda && next.height() == heights[level];
            require(next.columns() == 2 * width && multiplier::weighted_sum(next) == expected,
                    "every level adds up to the product", multiplicand, multiplier_bits);
            if (pairs == 1) {
                full_adders.push_back(next.full_adders);
                half_adders.push_back(next.half_adders);
            } else {
                require(full_adders.at(level) == next.full_adders && half_adders.at(level) == next.half_adders,
                        "every pair uses the same adders", multiplicand, multiplier_bits);
            }
        }
        require(follows_dadda, "the levels have the heights of Dadda's sequence", multiplicand, multiplier_bits);

        Row product = multiplier::final_sum(levels.empty() ? array : levels.back());
        require(product == expected, "the final add gives the product", multiplicand, multiplier_bits);

        bool below = false;
        for (int cut = 0; cut <= 2 * width; ++cut) {
            if (multiplicand != 0 && multiplier_bits != 0) {
                require(multiplier::sticky_from_trailing_zeros(multiplicand, multiplier_bits, cut) == below,
                        "the sticky bit from trailing zeros is the OR of the bits below the cut", multiplicand,
                        multiplier_bits);
            }
            below = below || (cut < 2 * width && product[static_cast<std::size_t>(cut)] != 0);
        }
        return product;
    }

    void require(bool holds, const char* claim, std::uint64_t multiplicand, std::uint64_t multiplier_bits)
    {
        if (!holds && ++failures <= shown) {
            std::printf("%d bits, %llx x %llx: not so that %s\n", width, static_cast<unsigned long long>(multiplicand),
                        static_cast<unsigned long long>(multiplier_bits), claim);
        }
    }

    // Prints the levels' heights and adders, and checks the totals against
    // Dadda's count for an n x n array, n > 2: (n - 1)(n - 3) full adders and
    // n - 1 half adders, which leave 4n - 3 of the n^2 bits, 2 in each column
    // but the lowest, which has 1, and the highest, which has none.
    void summary(const char* pairs_text)
    {
        std::printf("%d x %d bits, %s: %ld pairs\n", width, width, pairs_text, pairs);
        int full = 0;
        int half = 0;
        std::printf("  rows (full adders, half adders):");
        for (std::size_t level = 0; level < full_adders.size(); ++level) {
            std::printf(" %d (%d, %d)", heights[level], full_adders[level], half_adders[level]);
            full += full_adders[level];
            half += half_adders[level];
        }
        std::printf("\n");
        const bool dadda_count = full == (width - 1) * (width - 3) && half == width - 1;
        std::printf("  %d full adders and %d half adders: %s\n", full, half,
                    dadda_count ? "(n - 1)(n - 3) and n - 1" : "not Dadda's count");
        if (!dadda_count) {
            ++failures;
        }
    }

    [[nodiscard]] int failed() const { return failures; }

private:
    static constexpr int shown = 10;
    int width;
    std::vector<int> heights;
    std::vector<int> full_adders;
    std::vector<int> half_adders;
    long pairs = 0;
    int failures = 0;
};

// Operands of `width` bits: uniform, or short, with a run of trailing zeros,
// as many significands of doubles are, for the sticky bit.
class Draw {
public:
    explicit Draw(int operand_width) : width(operand_width) {}

    std::uint64_t operand()
    {
        const std::uint64_t bits = generator() >> (64 - width);
        if (generator() % 4 != 0) {
            return bits;
        }
        const auto zeros = static_cast<int>(generator() % static_cast<std::uint64_t>(width));
        return bits >> zeros << zeros;
    }

    // A significand of a normal double: its top bit, bit 52, is 1.
    std::uint64_t significand() { return operand() | (std::uint64_t{1} << 52); }

private:
    int width;
    std::mt19937_64 generator{20261217}; // NOLINT(cert-msc32-c,cert-msc51-cpp): the same pairs on every run
};

int every_8_bit_pair()
{
    Proof proof(8);
    for (std::uint64_t multiplicand = 0; multiplicand < 256; ++multiplicand) {
        for (std::uint64_t multiplier_bits = 0; multiplier_bits < 256; ++multiplier_bits) {
            proof.check(multiplicand, multiplier_bits, product_bits(0, multiplicand * multiplier_bits, 8));
        }
    }
    proof.summary("every pair");
    return proof.failed();
}

// Every width from 2 to 64, on its largest operands: Dadda's heights, every
// level adding up to the array's sum, the shape of the two rows left, and
// Dadda's count of adders from 3 bits on. (A 2 x 2 array has two rows
// already, and needs no adder.)
int every_width()
{
    int failures = 0;
    for (int width = multiplier::smallest_width; width <= multiplier::largest_width; ++width) {
        const std::uint64_t largest = ~std::uint64_t{0} >> (64 - width);
        const Row exact = multiplier::sum_of_rows(multiplier::array_rows(width, largest, largest));
        const std::vector<multiplier::Level> levels =
            multiplier::dadda_levels(multiplier::array_level(width, largest, largest));
        const std::vector<int> heights = multiplier::dadda_heights(width);
        bool holds = levels.size() == heights.size() && exact.size() == 2 * static_cast<std::size_t>(width);
        int full = 0;
        int half = 0;
        for (std::size_t level = 0; level < levels.size() && holds; ++level) {
            holds = levels[level].height() == heights[level] && multiplier::weighted_sum(levels[level]) == exact;
            full += levels[level].full_adders;
            half += levels[level].half_adders;
        }
        // The two rows left: 1 bit in the lowest column, 2 in each of the
        // others up to column 2n - 2, none in the top one; 4n - 3 bits.
        for (int column = 0; column < 2 * width && !levels.empty(); ++column) {
            const int shape = column == 0 ? 1 : (column <= 2 * width - 2 ? 2 : 0);
            holds = holds && static_cast<int>(levels.back().column(column).size()) == shape;
        }
        if (!holds || (width > 2 && (full != (width - 1) * (width - 3) || half != width - 1)) ||
            (width == 2 && full + half != 0)) {
            std::printf("%d x %d bits: %d full adders and %d half adders, or a level wrong\n", width, width, full,
                        half);
            ++failures;
        }
    }
    if (failures == 0) {
        std::printf("every width from 2 to 64: Dadda's heights, (n - 1)(n - 3) full and n - 1 half adders, 4n - 3 "
                    "bits left\n");
    }
    return failures;
}

int drawn_16_bit_pairs(long pairs)
{
    Proof proof(16);
    Draw draw(16);
    for (long pair = 0; pair < pairs; ++pair) {
        const std::uint64_t multiplicand = draw.operand();
        const std::uint64_t multiplier_bits = draw.operand();
        proof.check(multiplicand, multiplier_bits, product_bits(0, multiplicand * multiplier_bits, 16));
    }
    proof.summary("drawn pairs");
    return proof.failed();
}

// Significands at the edges: 1 and the largest, 1 + 2^-52, 1.5, sqrt(2) above
// and below, the ones of the lesson's tie, 3 x 1.0000000000000007, and of
// subnormals, the smallest, the largest and 10000, and zero.
constexpr std::array edge_significands{
    std::uint64_t{0x10000000000000},
    std::uint64_t{0x1FFFFFFFFFFFFF},
    std::uint64_t{0x10000000000001},
    std::uint64_t{0x18000000000000},
    std::uint64_t{0x16A09E667F3BCC},
    std::uint64_t{0x16A09E667F3BCD},
    std::uint64_t{0x10000000000003},
    std::uint64_t{1},
    std::uint64_t{0xFFFFFFFFFFFFF},
    std::uint64_t{0x2710},
    std::uint64_t{0},
};

void check_significands(Proof& proof, std::uint64_t first, std::uint64_t second)
{
    const Wide exact = multiplied(first, second);
    proof.check(first, second, product_bits(exact.high, exact.low, 53));
}

int significand_pairs(long pairs)
{
    Proof proof(53);
    for (const std::uint64_t first : edge_significands) {
        for (const std::uint64_t second : edge_significands) {
            check_significands(proof, first, second);
        }
    }
    Draw draw(53);
    for (long pair = 0; pair < pairs; ++pair) {
        const std::uint64_t first = draw.significand();
        check_significands(proof, first, draw.significand());
    }
    const std::string text = "every pair of " + std::to_string(edge_significands.size()) +
                             " edge significands and drawn significands of normal doubles";
    proof.summary(text.c_str());
    return proof.failed();
}

// The page's integers at the edges: 0, 1, -1, the largest and smallest, 2^16,
// 46341, whose square is the first above 2^31, and its negative.
constexpr std::array edge_integers{0, 1, -1, 2147483647, -2147483647 - 1, 65536, 46341, -46341, 22, 100};

void check_integers(Proof& proof, std::int32_t first, std::int32_t second)
{
    const auto first_bits = static_cast<std::uint32_t>(first);
    const auto second_bits = static_cast<std::uint32_t>(second);
    const Row product = proof.check(first_bits, second_bits,
                                    product_bits(0, std::uint64_t{first_bits} * std::uint64_t{second_bits}, 32));
    proof.require(multiplier::wrapped(product) == polsmos(first, second),
                  "the low 32 columns are polsmos's wrapped product", first_bits, second_bits);
}

int integer_pairs(long pairs)
{
    Proof proof(32);
    for (const std::int32_t first : edge_integers) {
        for (const std::int32_t second : edge_integers) {
            check_integers(proof, first, second);
        }
    }
    Draw draw(32);
    for (long pair = 0; pair < pairs; ++pair) {
        const auto first = static_cast<std::int32_t>(static_cast<std::uint32_t>(draw.operand()));
        check_integers(proof, first, static_cast<std::int32_t>(static_cast<std::uint32_t>(draw.operand())));
    }
    const std::string text = "every pair of " + std::to_string(edge_integers.size()) +
                             " edge integers and drawn integers, polsmos's product in the low 32 columns";
    proof.summary(text.c_str());
    return proof.failed();
}

bool read_count(std::string_view text, long& count)
{
    const auto [end, error] = std::from_chars(text.data(), std::to_address(text.end()), count);
    return !text.empty() && error == std::errc{} && end == std::to_address(text.end()) && count >= 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::span arguments(argv, static_cast<std::size_t>(argc));
    const std::string_view width = arguments.size() >= 2 ? arguments[1] : "";
    long pairs = 0;
    int failures = 0;
    if (arguments.size() == 2 && width == "8") {
        failures = every_8_bit_pair() + every_width();
    } else if (arguments.size() == 3 && read_count(arguments[2], pairs) && width == "16") {
        failures = drawn_16_bit_pairs(pairs);
    } else if (arguments.size() == 3 && read_count(arguments[2], pairs) && width == "53") {
        failures = significand_pairs(pairs);
    } else if (arguments.size() == 3 && read_count(arguments[2], pairs) && width == "32") {
        failures = integer_pairs(pairs);
    } else {
        std::fprintf(stderr, "usage: multiplier_check 8\n       multiplier_check 16|53|32 PAIRS\n");
        return 2;
    }
    if (failures > 0) {
        std::printf("%d checks failed\n", failures);
        return 1;
    }
    std::printf("every level of every product adds up to it\n");
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
}
