// Stage 3: an integer product from polsmos and a real product from polsmos2,
// printed with three decimals.

#include "finish_output.hpp"
#include "multiply.hpp"

#include <cstdint>
#include <cstdio>

int main()
{
    const std::int32_t integer_product = polsmos(41, 12);
    const double real_product = polsmos2(21.2, 412.123);

    // "%d" takes an int, and std::int32_t may be another type of the same width.
    std::printf("To ginomeno 41 * 12 einai %d \n", static_cast<int>(integer_product));
    std::printf("To ginomeno 21.2 * 412.123 einai %.3f \n", real_product);
    return finish_output("mulshow3");
}
