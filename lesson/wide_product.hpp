#pragma once

#include <cstdint>

// The exact product of two significands below 2^53, up to 106 bits, in two
// 64-bit words, from the four products of their 32-bit pieces, none of which
// exceeds 64 bits: unsigned __int128 does not exist on 32-bit targets.
struct Wide {
    std::uint64_t high;
    std::uint64_t low;
};

inline Wide multiplied(std::uint64_t first, std::uint64_t second)
{
    constexpr std::uint64_t low_piece = 0xFFFFFFFF;
    const std::uint64_t low = (first & low_piece) * (second & low_piece);
    const std::uint64_t middle = (first >> 32) * (second & low_piece) + (first & low_piece) * (second >> 32);
    const std::uint64_t low_sum = low + (middle << 32);
    const std::uint64_t carry = low_sum < low ? 1 : 0;
    return {(first >> 32) * (second >> 32) + (middle >> 32) + carry, low_sum};
}
