// Times soft_polsmos2 beside polsmos2: the same products of random doubles,
// each routine in turns, the fastest of several rounds each, and prints how
// many times as long soft_polsmos2 takes. Each routine is in a file of its
// own, so the compiler cannot see into either from here, and every product is
// used, so none is left out.

#include "multiply.hpp"
#include "soft_multiply.hpp"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int products = 1 << 20;
constexpr int rounds = 7;

struct Pair {
    std::uint64_t first;
    std::uint64_t second;
};

template <typename Multiply>
double fastest_seconds(const std::vector<Pair>& pairs, std::uint64_t& sum, Multiply multiply)
{
    double fastest = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (const Pair& pair : pairs) {
            sum += multiply(pair.first, pair.second);
        }
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
        fastest = round == 0 ? taken.count() : std::min(fastest, taken.count());
    }
    return fastest;
}

} // namespace

int main()
{
    // Doubles between 1 and 2 with random fractions, and random exponents
    // from 2^-500 to 2^500: normal products, each rounded.
    std::mt19937_64 generator(29); // NOLINT(cert-msc32-c,cert-msc51-cpp): the same products on every run
    std::vector<Pair> pairs(products);
    for (Pair& pair : pairs) {
        const auto exponent = [&generator] { return (generator() % 1001 + 523) << 52; };
        pair = {exponent() | generator() >> 12, exponent() | generator() >> 12};
    }
    std::uint64_t machine_sum = 0;
    std::uint64_t soft_sum = 0;
    const double machine = fastest_seconds(pairs, machine_sum, [](std::uint64_t first, std::uint64_t second) {
        return std::bit_cast<std::uint64_t>(polsmos2(std::bit_cast<double>(first), std::bit_cast<double>(second)));
    });
    const double soft = fastest_seconds(
        pairs, soft_sum, [](std::uint64_t first, std::uint64_t second) { return soft_polsmos2(first, second); });
    std::printf("polsmos2:      %.1f ns a product\n", machine / products * 1e9);
    std::printf("soft_polsmos2: %.1f ns a product\n", soft / products * 1e9);
    std::printf("soft_polsmos2 takes %.0f times as long%s\n", soft / machine,
                soft_sum == machine_sum ? "" : ", and gives other products");
    return soft_sum == machine_sum ? 0 : 1;
}
