#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>

// Flushes standard output and returns the program's exit status: 0 when every
// line reached its destination, 1 after a message on standard error when any
// write failed. Without this check a full disk or a closed stdout would leave a
// missing or cut output behind an exit status that says all went well.
inline int finish_output(const char* program_name)
{
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int flush_error = flushed ? 0 : errno;
    if (flushed && std::ferror(stdout) == 0) {
        return 0;
    }
    // An earlier write may have failed while the final flush succeeded; its
    // errno is long gone then, so the message names no reason.
    if (flush_error != 0) {
        std::fprintf(stderr, "%s: write error: %s\n", program_name, std::strerror(flush_error));
    } else {
        std::fprintf(stderr, "%s: write error\n", program_name);
    }
    return 1;
}
