// The names that the page calls: polsmos and polsmos2 of the multiply library,
// exported from the WebAssembly module under their own names. The routines
// have C++ linkage, so their symbols are mangled; these two functions give the
// module's exports plain names and pass the operands and the product through.

#include "multiply.hpp"

#include <cstdint>

extern "C" {

__attribute__((export_name("polsmos"))) std::int32_t exported_polsmos(std::int32_t first, std::int32_t second)
{
    return polsmos(first, second);
}

__attribute__((export_name("polsmos2"))) double exported_polsmos2(double first, double second)
{
    return polsmos2(first, second);
}
}
