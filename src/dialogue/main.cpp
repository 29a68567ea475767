#include <cerrno>
#include <cstdio>
#include <iostream>

#include "dialogue.h"

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {

// Where the C++ library reads standard input through C's stdin, a failed read shows there.
int standard_input_error() {
    if (std::ferror(stdin) == 0) return 0;
    return errno > 0 ? errno : -1;
}

}  // namespace

int main() {
    // The dialogue flushes where it must; the stdio sync only adds work per character.
    std::ios::sync_with_stdio(false);
    console where;
    where.input_is_terminal = isatty(fileno(stdin)) != 0;
    where.output_is_terminal = isatty(fileno(stdout)) != 0;
    where.error_is_terminal = isatty(fileno(stderr)) != 0;
    where.input_error = standard_input_error;
    return run_dialogue(std::cin, std::cout, std::cerr, where);
}
