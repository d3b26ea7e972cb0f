#pragma once

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// An operand of a lesson helper, read as strtod reads it. Text that is not a
// number ends the program with a message and status 2; text out of a double's
// range becomes infinity or zero, as strtod makes it, with a note. strtod
// reports ERANGE for a subnormal too, which is kept as it is.
inline double read_operand(const char* program, const char* text)
{
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0') {
        std::fprintf(stderr, "%s: not a number: %s\n", program, text);
        std::exit(2);
    }
    if (errno == ERANGE && (std::isinf(value) || value == 0)) {
        std::printf("%s is out of a double's range: strtod reads it as %g\n", text, value);
    }
    return value;
}
