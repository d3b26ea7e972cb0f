// Stage 1: two integer products computed directly in main.

#include "finish_output.hpp"

#include <cstdint>
#include <cstdio>

int main()
{
    const std::int32_t first_multiplicand = 100;
    const std::int32_t first_multiplier = 22;
    const std::int32_t second_multiplicand = -20;
    const std::int32_t second_multiplier = 34;

    // "%d" takes an int, and std::int32_t may be another type of the same width.
    std::printf("To ginomeno tou 22 me to 100 einai iso me %d\n",
                static_cast<int>(first_multiplicand * first_multiplier));
    std::printf("To ginomeno tou -20 me to 34 einai iso me %d\n",
                static_cast<int>(second_multiplicand * second_multiplier));
    return finish_output("mulshow1");
}
