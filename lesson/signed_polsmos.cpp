// polsmos as it must not be written: one signed multiplication, whose overflow
// is undefined behaviour. The lesson links it in place of multiply/multiply.cpp
// to show what UndefinedBehaviorSanitizer reports.

#include "multiply.hpp"

#include <cstdint>

std::int32_t polsmos(std::int32_t first, std::int32_t second)
{
    return first * second;
}
