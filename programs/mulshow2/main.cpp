// Stage 2: the same integer products, each obtained from the routine polsmos.

#include "finish_output.hpp"
#include "multiply.hpp"

#include <cstdint>
#include <cstdio>

int main()
{
    const std::int32_t first_product = polsmos(22, 100);
    const std::int32_t second_product = polsmos(-20, 34);

    // "%d" takes an int, and std::int32_t may be another type of the same width.
    std::printf("To ginomeno 22 * 100 einai iso me %d \n", static_cast<int>(first_product));
    std::printf("To ginomeno -20 * 34 einai iso me %d \n", static_cast<int>(second_product));
    return finish_output("mulshow2");
}
